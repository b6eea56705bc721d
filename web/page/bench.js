// The page's bench mode: index.html?bench=1 (scripts/web --bench reads it through WebDriver).
// Once the game is running, each level 1 to 10 is played and timed in turn
// (skyguard_bench_level, game/page/PageBench.cpp), one level per turn of the browser; the
// name=value lines go to the console and to window.skyguard.bench:
//   { done: false | true, lines: [...] }
// ?bench=1&frames=N times N frames a level (60 unless given).
(function () {
  if (typeof window !== 'object' || !/[?&]bench=1(&|$)/.test(window.location.search)) return;
  var framesAsked = /[?&]frames=(\d+)/.exec(window.location.search);
  var frames = framesAsked ? Number(framesAsked[1]) : 60;
  var api = window.skyguard = window.skyguard || {};
  var bench = api.bench = { done: false, lines: [] };
  Module['postRun'] = Module['postRun'] || [];
  Module['postRun'].push(function () {
    var level = 1;
    function next() {
      if (level > 10) {
        bench.done = true;
        console.log('bench: done');
        return;
      }
      var text = UTF8ToString(Module['_skyguard_bench_level'](level, frames));
      text.split('\n').filter(Boolean).forEach(function (line) {
        bench.lines.push(line);
        console.log(line);
      });
      ++level;
      setTimeout(next, 0);
    }
    // After the game's first frames, so its context and the page are settled.
    (api.ready || Promise.resolve()).then(function () { setTimeout(next, 500); });
  });
})();
