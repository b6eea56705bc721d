// Under node: the data file is found beside this script, and the host's folders appear at their
// own paths beside the preloaded content, so the program reads and writes host files (scenarios,
// the data folder) by the paths it is given. In a browser this does nothing.
if (typeof process === 'object' && typeof require === 'function') {
  Module['locateFile'] = function (path, prefix) {
    return (prefix || __dirname + '/') + path;
  };
  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function mountHostFolders() {
    var fs = require('fs');
    fs.readdirSync('/').forEach(function (name) {
      var path = '/' + name;
      // The in-memory file system keeps its own devices and the preloaded content.
      if (name === 'dev' || name === 'proc' || name === 'sys') return;
      var stat;
      try { stat = fs.statSync(path); } catch (e) { return; }
      if (!stat.isDirectory()) return;
      var here = FS.analyzePath(path);
      if (here.exists && here.object.contents && Object.keys(here.object.contents).length) return;
      if (!here.exists) FS.mkdir(path);
      FS.mount(NODEFS, { root: path }, path);
    });
    FS.chdir(process.cwd());
  });
}
