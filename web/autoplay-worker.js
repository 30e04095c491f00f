// The level editor's Autoplay: the game's own autoplay players play the edited level headless in
// this worker, with a module and a store of its own, while the page stays free.
'use strict';
var lines = [];
var asked = [];
var ready = false;
var Module = {
  noInitialRun: true,
  roadholdEditor: true,
  print: function (t) { lines.push(t); },
  printErr: function (t) { lines.push(t); },
  onRuntimeInitialized: function () { ready = true; asked.splice(0).forEach(play); },
};

// {number, text}: the level written where the game reads it, then played by each skill in turn.
function play(job) {
  Module.FS.writeFile('/content/levels/' + job.number + '.json', job.text);
  ['good', 'weak'].forEach(function (skill) {
    lines = [];
    var failed = Module.ccall('roadhold_autoplay', 'number', ['number', 'string'], [job.number, skill]);
    postMessage({ skill: skill, failed: failed !== 0, lines: lines });
  });
  postMessage({ done: true });
}

onmessage = function (e) { if (ready) play(e.data); else asked.push(e.data); };
importScripts('roadhold.js');
