// Saves that survive in the page (a --pre-js of the page build). The data folder where the
// stored settings live is an IndexedDB-backed folder: SQLite commits into memory, and a commit
// reaches IndexedDB only when the folder is synced, which is asynchronous. So:
// - before the game starts, the folder is filled from IndexedDB (the run waits for it);
// - after each commit of the store (engine/store/CommitNotice), a sync starts;
// - one sync at a time: a commit during a sync marks the folder dirty, and exactly one more sync
//   runs when it ends;
// - the page being hidden or closed syncs again.
// A failed sync is said on the console with what failed; the values stay in memory, and the
// next commit (or the page being hidden) tries again. If the saved progress cannot be read at
// the start, the run saves nothing rather than overwrite it with a fresh start.
// window.skyguard.savesSynced() is true when no sync is running or due and every commit has
// reached IndexedDB (the browser test waits for it).
//
// Under node (the headless build's tests) none of this runs: the host's folders are used.
if (typeof window === 'object' && typeof indexedDB === 'object') {
  (function () {
    // The store's folder is $XDG_DATA_HOME/skyguard (engine/store/StoredSettings::defaultDir);
    // the mount holds it.
    var mountPoint = '/skyguard/saves';
    var commits = 0;       // commits told by the store
    var syncedUpTo = 0;    // commits that a finished sync covered
    var syncing = false;
    var dirty = false;
    var lastFailure = null;
    // False when the saved progress could not be read: syncing the fresh folder over it would
    // lose it, so nothing is synced this run.
    var canSave = true;

    function describe(error) {
      if (!error) return 'unknown error';
      if (error.errno !== undefined) return (error.message || 'errno') + ' (errno ' + error.errno + ')';
      return error.message || error.name || String(error);
    }

    function sync(why) {
      if (!canSave) return;
      if (syncing) {
        dirty = true;
        return;
      }
      syncing = true;
      dirty = false;
      var covers = commits;
      FS.syncfs(false, function (error) {
        syncing = false;
        if (error) {
          lastFailure = describe(error);
          console.error('Skyguard: saving the progress in ' + mountPoint + ' to IndexedDB failed (' + why +
                        '): ' + lastFailure + '; it is kept in memory and saved with the next write');
        } else {
          syncedUpTo = Math.max(syncedUpTo, covers);
          lastFailure = null;
        }
        if (dirty) sync('a write during the last sync');
      });
    }

    Module['onStoreCommitted'] = function () {
      ++commits;
      sync('after a write');
    };

    Module['preRun'] = Module['preRun'] || [];
    Module['preRun'].push(function mountSaves() {
      FS.mkdirTree(mountPoint);
      FS.mount(IDBFS, {}, mountPoint);
      ENV['XDG_DATA_HOME'] = mountPoint;
      addRunDependency('skyguard-saves');
      FS.syncfs(true, function (error) {
        if (error) {
          canSave = false;
          lastFailure = describe(error);
          console.error('Skyguard: reading the saved progress from IndexedDB into ' + mountPoint + ' failed: ' +
                        lastFailure + '; playing from a fresh start, and this run saves nothing, so that ' +
                        'what IndexedDB holds is not overwritten');
        }
        removeRunDependency('skyguard-saves');
      });
    });

    function syncWhenLeaving() {
      sync('the page was hidden or closed');
    }
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'hidden') syncWhenLeaving();
    });
    window.addEventListener('pagehide', syncWhenLeaving);

    var api = window.skyguard = window.skyguard || {};
    api.savesSynced = function () {
      return canSave && !syncing && !dirty && syncedUpTo === commits;
    };
    api.savesFailure = function () {
      return lastFailure;
    };
  })();
}
