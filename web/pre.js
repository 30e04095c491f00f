// Runs inside the game's module before main: the saved progress is read from IndexedDB into
// /data first, and every save is copied back at once.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/data');
  // The level editor plays its levels with a fresh store of its own, in memory: the player's
  // progress is never touched.
  if (Module.roadholdEditor) return;
  addRunDependency('roadhold-store');
  // Storage refused: the page asks the player whether to play on without saving.
  function refused(why) {
    console.error('roadhold: cannot read the saved progress: ' + why);
    var playOn = function () { removeRunDependency('roadhold-store'); };
    if (Module.roadholdStorageRefused) Module.roadholdStorageRefused(why, playOn);
    else playOn();
  }
  // Without IndexedDB at all /data stays in memory; emscripten's store would abort on it.
  if (typeof indexedDB === 'undefined' || !indexedDB) return refused('this browser offers no IndexedDB');
  FS.mount(IDBFS, {}, '/data');
  FS.syncfs(true, function (err) {
    if (err) refused(String(err));
    else removeRunDependency('roadhold-store');
  });
});

// One copy to IndexedDB at a time (each in one transaction); a save made during a copy is
// copied right after it, so the last save always reaches IndexedDB.
(function () {
  var copying = false, again = false;
  Module.roadholdSyncStore = function () {
    if (copying) { again = true; return; }
    copying = true;
    FS.syncfs(false, function (err) {
      copying = false;
      if (err) console.error('roadhold: cannot keep the saved progress: ' + err);
      if (again) { again = false; Module.roadholdSyncStore(); }
    });
  };
})();
