// Runs inside the game's module before main: the saved progress is read from IndexedDB into
// /data first, and every save is copied back at once.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('roadhold-store');
  FS.syncfs(true, function (err) {
    if (err) console.error('roadhold: cannot read the saved progress: ' + err);
    removeRunDependency('roadhold-store');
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
