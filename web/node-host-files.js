// Under node the host's folders appear at their own paths beside the preloaded content (this
// runs after the content loader made its folder), so the program reads and writes host files
// (scenarios, the data folder) by the paths it is given, and its default data folder is the
// host user's, as on the desktop. In a browser this does nothing.
if (typeof process === 'object' && typeof require === 'function') {
  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function mountHostFolders() {
    var fs = require('fs');
    fs.readdirSync('/').forEach(function (name) {
      var path = '/' + name;
      if (name === 'dev' || name === 'proc' || name === 'sys') return;  // the in-memory ones stay
      var stat;
      try { stat = fs.statSync(path); } catch (e) { return; }
      if (!stat.isDirectory()) return;
      var here = FS.analyzePath(path);
      // The preloaded content keeps its folder; the in-memory /home (only web_user) gives way.
      if (here.exists && name !== 'home' && Object.keys(here.object.contents || {}).length) return;
      if (!here.exists) FS.mkdir(path);
      FS.mount(NODEFS, { root: path }, path);
    });
    FS.chdir(process.cwd());
    ['HOME', 'XDG_DATA_HOME'].forEach(function (name) {
      if (process.env[name] !== undefined) ENV[name] = process.env[name];
    });
  });
}
