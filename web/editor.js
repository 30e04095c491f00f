// The level editor: one level of the game (content/levels/N.json) drawn from above or through its
// battle camera, its roads, objects and waves edited with the mouse or a finger, every change
// checked by the game's own checker in the game's WebAssembly module, played in the same page.
'use strict';

var LEVELS = 30, MAX_ROADS = 3, ROAD_FAR = 64, ROAD_NEAR = 4;
var STORE = 'roadhold-editor-level-';
var SEASONS = ['summer', 'autumn', 'winter'];
var $ = function (id) { return document.getElementById(id); };
var SVG = 'http://www.w3.org/2000/svg';

// What the game's content says every level shares, read from the module's files.
var shared = { roster: [], palettes: [] };
var shipped = {};        // number -> the shipped level's text
var flagOffsets = [];    // the flags of scenery/field_flags, around its node
var number = 1;
var level = null;        // the level being edited, as its JSON object
var brokenText = null;   // an imported text the editor cannot show (not JSON, not an object)
var errors = [];
var selected = null;     // {kind: 'point'|'scenery'|'emplacements'|'minePlaces'|'base'|'camera', road, index}
var tool = 'move';
var selectedRoad = 0;
var lastResult = '';

// ---- the module --------------------------------------------------------------------------------

var Module = {
  canvas: $('canvas'),
  noInitialRun: true,
  roadholdEditor: true,
  print: function (t) { console.log(t); },
  printErr: function (t) { console.error(t); },
  onRuntimeInitialized: function () { ready(); },
  roadholdStartFailed: function () { say('The game could not start: see the console.'); },
};

function say(text) { $('note').textContent = text; }

function readFile(path) { return Module.FS.readFile(path, { encoding: 'utf8' }); }

function ready() {
  var scene = JSON.parse(readFile('/content/scenes/game.json'));
  shared.roster = scene.levels.roster.map(function (r) { return r.enemy; });
  shared.palettes = Object.keys(scene.levels.palettes);
  for (var n = 1; n <= LEVELS; n++) shipped[n] = readFile('/content/' + scene.levels.folder + '/' + n + '.json');
  try {
    var kit = JSON.parse(readFile('/content/prefabs/scenery/field_flags.json'));
    (kit.children || []).forEach(function (c) { if (c.position) flagOffsets.push(c.position); });
  } catch (e) { /* the flags are drawn as one mark */ }
  var pick = $('number');
  for (var i = 1; i <= LEVELS; i++) {
    var o = document.createElement('option');
    o.value = o.textContent = i;
    pick.appendChild(o);
  }
  var asked = Number(new URLSearchParams(location.search).get('level')) || 2;
  pick.value = number = Math.min(LEVELS, Math.max(1, asked));
  openLevel(number);
  say('');
}

function check(text) {
  return JSON.parse(Module.ccall('roadhold_check_level', 'string', ['string', 'number'], [text, number]));
}
function canonical(text) { return Module.ccall('roadhold_level_text', 'string', ['string'], [text]); }

// ---- the level's state ----------------------------------------------------------------------

function currentText() { return brokenText !== null ? brokenText : JSON.stringify(level); }

function load(text, source) {
  brokenText = null;
  level = null;
  var parsed;
  try { parsed = JSON.parse(text); } catch (e) { parsed = undefined; }
  if (parsed && typeof parsed === 'object' && !Array.isArray(parsed)) level = parsed;
  else brokenText = text;
  selected = null;
  selectedRoad = 0;
  say(source);
  changed(true);
}

function openLevel(n) {
  number = n;
  var kept = localStorage.getItem(STORE + n);
  load(kept !== null ? kept : shipped[n], kept !== null ? 'Level ' + n + ': your edit, kept in this browser.' : 'Level ' + n + ' as shipped.');
}

function freshLevel() {
  var base = JSON.parse(shipped[number]);
  return {
    palette: SEASONS[Math.floor((number - 1) / 10)] || 'summer',
    firstCoins: 200,
    moneyReward: base.moneyReward,
    unlockedCards: base.unlockedCards,
    unlockedPowerupCards: base.unlockedPowerupCards,
    camera: base.camera,
    base: { position: [0, 1.5, 0] },
    roads: [{ points: [[0, 0, ROAD_FAR], [0, 0, ROAD_NEAR]], spawn: { position: [0, 0, ROAD_FAR], rotation: [0, 180, 0] } }],
    waves: [{ enemy: shared.roster[0], count: 3, road: 1 }],
    scenery: [],
  };
}

// Every change: kept in the browser, checked, drawn. `rebuild` redraws the side panel too (a
// change of its lists), which a typed number does not need.
function changed(rebuild) {
  try {
    localStorage.setItem(STORE + number, currentText());
  } catch (e) { /* storage refused: the edit lives as long as the page */ }
  errors = check(currentText());
  if (rebuild) drawPanel();
  drawField();
  showErrors();
}

var round = function (v) { return Math.round(v * 100) / 100; };

// The spawn point stands at its road's first point, turned down the road.
function followSpawn(road) {
  var p = road.points;
  if (!p || !p.length) return;
  road.spawn = road.spawn || {};
  road.spawn.position = [p[0][0], p[0][1], p[0][2]];
  if (p.length > 1) {
    var yaw = (Math.atan2(p[1][0] - p[0][0], p[1][2] - p[0][2]) * 180) / Math.PI;
    road.spawn.rotation = [0, round(yaw < 0 ? yaw + 360 : yaw), 0];
  } else if (!road.spawn.rotation) {
    road.spawn.rotation = [0, 180, 0];
  }
}

// ---- the field: from above, or through the battle camera --------------------------------------

var battle = function () { return $('battleView').checked && level && level.camera; };
var unit = function () { return battle() ? 0.025 : 1; };

function cameraFrame() {
  var c = level.camera, r = c.rotation || [0, 0, 0];
  var pitch = (r[0] * Math.PI) / 180, yaw = (r[1] * Math.PI) / 180;
  return { at: c.position, pitch: pitch, yaw: yaw, f: 1 / Math.tan((((c.fieldOfView || 32) * Math.PI) / 180) / 2) };
}

// A world point to the view's coordinates; null behind the camera.
function project(p) {
  if (!battle()) return [p[0], -p[2]];
  var k = cameraFrame();
  var dx = p[0] - k.at[0], dy = p[1] - k.at[1], dz = p[2] - k.at[2];
  // Undo the yaw (about y), then the pitch (about x): the camera looks down its own +z.
  var x1 = dx * Math.cos(k.yaw) - dz * Math.sin(k.yaw), z1 = dx * Math.sin(k.yaw) + dz * Math.cos(k.yaw);
  var y2 = dy * Math.cos(k.pitch) + z1 * Math.sin(k.pitch), z2 = -dy * Math.sin(k.pitch) + z1 * Math.cos(k.pitch);
  if (z2 < 0.1) return null;
  return [(k.f * x1) / z2, (-k.f * y2) / z2];
}

// A point of the view to the ground it shows (y = 0); null above the horizon.
function unproject(sx, sy) {
  if (!battle()) return [sx, -sy];
  var k = cameraFrame();
  var x = sx / k.f, y = -sy / k.f, z = 1;
  var y1 = y * Math.cos(k.pitch) - z * Math.sin(k.pitch), z1 = y * Math.sin(k.pitch) + z * Math.cos(k.pitch);
  var x2 = x * Math.cos(k.yaw) + z1 * Math.sin(k.yaw), z2 = -x * Math.sin(k.yaw) + z1 * Math.cos(k.yaw);
  if (y1 >= -1e-6) return null;
  var t = -k.at[1] / y1;
  return [k.at[0] + t * x2, k.at[2] + t * z2];
}

function el(name, attrs, parent) {
  var e = document.createElementNS(SVG, name);
  for (var a in attrs) e.setAttribute(a, attrs[a]);
  if (parent) parent.appendChild(e);
  return e;
}

function isSelected(kind, road, index) {
  return selected && selected.kind === kind && selected.road === road && selected.index === index;
}

function handle(g, p, shape, colour, size, path, pick) {
  var s = project(p);
  if (!s) return;
  var r = size * unit();
  var e = shape === 'square' ? el('rect', { x: s[0] - r, y: s[1] - r, width: 2 * r, height: 2 * r }, g)
    : shape === 'diamond' ? el('polygon', { points: [s[0], s[1] - r, s[0] + r, s[1], s[0], s[1] + r, s[0] - r, s[1]].join(' ') }, g)
    : el('circle', { cx: s[0], cy: s[1], r: r }, g);
  e.setAttribute('fill', colour);
  e.setAttribute('stroke', '#1d2b16');
  e.setAttribute('stroke-width', 0.3 * unit());
  e.dataset.path = path;
  if (pick) e.dataset.pick = JSON.stringify(pick);
  if (pick && isSelected(pick.kind, pick.road, pick.index)) e.classList.add('selected');
  return e;
}

function drawField() {
  var svg = $('view');
  while (svg.firstChild) svg.removeChild(svg.firstChild);
  if (!level) return;
  var wide = battle();
  svg.setAttribute('viewBox', wide ? '-1.78 -1 3.56 2' : '-50 -75 100 112');
  svg.classList.toggle('battle', !!wide);
  var g = el('g', {}, svg);
  // The ground and a grid every 10 m.
  if (!wide) {
    for (var x = -50; x <= 50; x += 10) el('line', { x1: x, y1: -75, x2: x, y2: 37, stroke: '#5d7f3a', 'stroke-width': 0.2 }, g);
    for (var z = -35; z <= 75; z += 10) el('line', { x1: -50, y1: -z, x2: 50, y2: -z, stroke: '#5d7f3a', 'stroke-width': 0.2 }, g);
  } else {
    var grid = [];
    for (var gx = -50; gx <= 50; gx += 10) grid.push([[gx, 0, -30], [gx, 0, 80]]);
    for (var gz = -30; gz <= 80; gz += 10) grid.push([[-50, 0, gz], [50, 0, gz]]);
    grid.forEach(function (l) {
      var a = project(l[0]), b = project(l[1]);
      if (a && b) el('line', { x1: a[0], y1: a[1], x2: b[0], y2: b[1], stroke: '#5d7f3a', 'stroke-width': 0.004 }, g);
    });
  }
  var roads = Array.isArray(level.roads) ? level.roads : [];
  roads.forEach(function (road, r) {
    var pts = (road && Array.isArray(road.points) ? road.points : []).filter(isVector);
    var line = pts.map(project).filter(Boolean).map(function (s) { return s.join(','); }).join(' ');
    var strip = el('polyline', { points: line, fill: 'none', stroke: r === selectedRoad ? '#c8a46a' : '#a4865a',
      'stroke-width': 3 * (wide ? 0.02 : 1), 'stroke-linejoin': 'round', 'stroke-linecap': 'round', opacity: 0.9 }, g);
    strip.dataset.path = 'roads[' + r + ']';
    strip.dataset.pick = JSON.stringify({ kind: 'road', road: r });
    pts.forEach(function (p, i) {
      handle(g, p, 'circle', i === 0 ? '#ff7043' : '#f5e6c8', i === 0 ? 1.6 : 1.1, 'roads[' + r + '].points[' + i + ']',
        { kind: 'point', road: r, index: i });
    });
    var first = pts[0] && project(pts[0]);
    if (first) {
      var t = el('text', { x: first[0], y: first[1] - 2.2 * unit(), 'font-size': 3 * unit(), fill: '#fff', 'text-anchor': 'middle' }, g);
      t.textContent = 'road ' + (r + 1);
    }
  });
  ['scenery', 'emplacements'].forEach(function (key) {
    (Array.isArray(level[key]) ? level[key] : []).forEach(function (node, i) {
      if (!node || typeof node !== 'object') return;
      var prefab = String(node.prefab || '');
      var at = isVector(node.position) ? node.position : [0, 0, 0];
      var pick = { kind: key, index: i };
      if (prefab === 'scenery/field_flags') {
        flagOffsets.forEach(function (o) {
          handle(g, [at[0] + o[0], 0, at[2] + o[2]], 'diamond', '#e53935', 0.9, key + '[' + i + ']', pick);
        });
        if (!node.position) return;
      }
      if (!isVector(node.position)) return;
      var scale = isVector(node.scale) ? node.scale[0] : 1;
      if (key === 'emplacements') handle(g, at, 'square', '#ffb300', 1.4, key + '[' + i + ']', pick);
      else if (prefab.indexOf('tree') >= 0) handle(g, at, 'circle', '#2e7d32', 1.8 * scale, key + '[' + i + ']', pick);
      else if (prefab.indexOf('rock') >= 0) handle(g, at, 'circle', '#9e9e9e', 1.4 * scale, key + '[' + i + ']', pick);
      else handle(g, at, 'circle', '#7e57c2', 1.0, key + '[' + i + ']', pick);
    });
  });
  (Array.isArray(level.minePlaces) ? level.minePlaces : []).forEach(function (p, i) {
    if (isVector(p)) handle(g, p, 'diamond', '#d50000', 1.1, 'minePlaces[' + i + ']', { kind: 'minePlaces', index: i });
  });
  if (level.base && isVector(level.base.position)) handle(g, level.base.position, 'square', '#42a5f5', 2.4, 'base', { kind: 'base' });
  if (!wide && level.camera && isVector(level.camera.position)) {
    var c = level.camera.position;
    var cam = el('polygon', { points: [c[0], -c[2] - 2.5, c[0] - 2, -c[2] + 1.5, c[0] + 2, -c[2] + 1.5].join(' '), fill: '#fff', stroke: '#1d2b16', 'stroke-width': 0.3 }, g);
    cam.dataset.path = 'camera';
    cam.dataset.pick = JSON.stringify({ kind: 'camera' });
    if (isSelected('camera')) cam.classList.add('selected');
  }
  markBad();
}

function isVector(v) { return Array.isArray(v) && v.length === 3 && v.every(function (n) { return typeof n === 'number'; }); }

// ---- pointing: the mouse and a finger alike ------------------------------------------------------

function viewPoint(ev) {
  var svg = $('view'), pt = svg.createSVGPoint();
  pt.x = ev.clientX;
  pt.y = ev.clientY;
  var m = svg.getScreenCTM();
  var s = pt.matrixTransform(m.inverse());
  return unproject(s.x, s.y);
}

function positionOf(pick) {
  if (pick.kind === 'point') return level.roads[pick.road].points[pick.index];
  if (pick.kind === 'minePlaces') return level.minePlaces[pick.index];
  if (pick.kind === 'base') return level.base.position;
  if (pick.kind === 'camera') return level.camera.position;
  var node = level[pick.kind][pick.index];
  if (!isVector(node.position)) node.position = [0, 0, 0];
  return node.position;
}

var dragging = null, lastCheck = 0;
function pointerDown(ev) {
  if (!level) return;
  var at = viewPoint(ev);
  var target = ev.target.dataset && ev.target.dataset.pick ? JSON.parse(ev.target.dataset.pick) : null;
  if (tool === 'move' || (target && target.kind !== 'road')) {
    if (target && target.kind === 'road') { selectedRoad = target.road; select(null); return; }
    select(target);
    if (target && at) {
      var p = positionOf(target);
      dragging = { pick: target, dx: p[0] - at[0], dz: p[2] - at[1], id: ev.pointerId };
      $('view').setPointerCapture(ev.pointerId);
    }
    return;
  }
  // A tap on another road's strip while drawing still draws the chosen road.
  if (!at) return;
  place(tool, round(at[0]), round(at[1]));
}

function pointerMove(ev) {
  if (!dragging || ev.pointerId !== dragging.id) return;
  var at = viewPoint(ev);
  if (!at) return;
  var p = positionOf(dragging.pick);
  p[0] = round(at[0] + dragging.dx);
  p[2] = round(at[1] + dragging.dz);
  if (dragging.pick.kind === 'point' && dragging.pick.index === 0) followSpawn(level.roads[dragging.pick.road]);
  if (dragging.pick.kind === 'point' && dragging.pick.index === 1) followSpawn(level.roads[dragging.pick.road]);
  // The checker runs at most a few times a second while a thing is dragged, and once when it lands.
  if (Date.now() - lastCheck > 150) { lastCheck = Date.now(); changed(false); } else drawField();
}

function pointerUp(ev) {
  if (!dragging || ev.pointerId !== dragging.id) return;
  dragging = null;
  changed(true);
}

function select(pick) {
  selected = pick;
  $('remove').disabled = !pick || pick.kind === 'base' || pick.kind === 'camera';
  if (pick && pick.kind === 'point') selectedRoad = pick.road;
  drawField();
}

function distanceToSegment(p, a, b) {
  var dx = b[0] - a[0], dz = b[2] - a[2], l = dx * dx + dz * dz;
  var t = l ? Math.max(0, Math.min(1, ((p[0] - a[0]) * dx + (p[2] - a[2]) * dz) / l)) : 0;
  return Math.hypot(p[0] - a[0] - t * dx, p[2] - a[2] - t * dz);
}

function uniqueName(stem) {
  var names = {};
  ['scenery', 'emplacements'].forEach(function (k) { (level[k] || []).forEach(function (n) { if (n && n.name) names[n.name] = true; }); });
  for (var i = 0; ; i++) if (!names[stem + i]) return stem + i;
}

function season() { return level.palette === 'autumn' ? '_autumn' : level.palette === 'winter' ? '_winter' : ''; }

function place(what, x, z) {
  if (what === 'point') {
    if (!Array.isArray(level.roads) || !level.roads.length) level.roads = [{ points: [], spawn: {} }];
    var road = level.roads[Math.min(selectedRoad, level.roads.length - 1)];
    if (!Array.isArray(road.points)) road.points = [];
    var p = [x, 0, z], pts = road.points, at = pts.length;
    // Between the two points of the nearest stretch; past an end, at that end.
    if (pts.length >= 2) {
      var best = Infinity;
      for (var i = 0; i + 1 < pts.length; i++) {
        var d = distanceToSegment(p, pts[i], pts[i + 1]);
        if (d < best) { best = d; at = i + 1; }
      }
      if (Math.hypot(p[0] - pts[0][0], p[2] - pts[0][2]) <= best + 1e-6) at = 0;
      var last = pts[pts.length - 1];
      if (Math.hypot(p[0] - last[0], p[2] - last[2]) <= best + 1e-6) at = pts.length;
    }
    pts.splice(at, 0, p);
    followSpawn(road);
    selected = { kind: 'point', road: level.roads.indexOf(road), index: at };
  } else if (what === 'tree' || what === 'rock') {
    level.scenery = Array.isArray(level.scenery) ? level.scenery : [];
    level.scenery.push({ name: uniqueName(what === 'tree' ? 'Tree' : 'Rock'), prefab: 'scenery/' + what + season(), position: [x, 0, z] });
    selected = { kind: 'scenery', index: level.scenery.length - 1 };
  } else if (what === 'emplacement') {
    var kind = $('emplacementKind').value;
    level.emplacements = Array.isArray(level.emplacements) ? level.emplacements : [];
    var stem = kind === 'army/machine_gun' ? 'MachineGun' : kind === 'army/flame_thrower' ? 'FlameThrower' : 'RocketLauncher';
    level.emplacements.push({ name: uniqueName(stem), prefab: kind, position: [x, 0, z] });
    selected = { kind: 'emplacements', index: level.emplacements.length - 1 };
  } else if (what === 'mine') {
    level.minePlaces = Array.isArray(level.minePlaces) ? level.minePlaces : [];
    level.minePlaces.push([x, 0, z]);
    selected = { kind: 'minePlaces', index: level.minePlaces.length - 1 };
  } else if (what === 'flags') {
    level.scenery = Array.isArray(level.scenery) ? level.scenery : [];
    var have = level.scenery.findIndex(function (n) { return n && n.prefab === 'scenery/field_flags'; });
    if (have < 0) { level.scenery.push({ name: 'FieldFlags', prefab: 'scenery/field_flags' }); have = level.scenery.length - 1; }
    selected = { kind: 'scenery', index: have };
  }
  $('remove').disabled = false;
  changed(true);
}

function removeSelected() {
  if (!selected || !level) return;
  if (selected.kind === 'point') {
    var road = level.roads[selected.road];
    road.points.splice(selected.index, 1);
    followSpawn(road);
  } else if (selected.kind === 'scenery' || selected.kind === 'emplacements' || selected.kind === 'minePlaces') {
    level[selected.kind].splice(selected.index, 1);
  }
  select(null);
  changed(true);
}

function newRoad() {
  if (!level) return;
  level.roads = Array.isArray(level.roads) ? level.roads : [];
  if (level.roads.length >= MAX_ROADS) return say('A level has at most ' + MAX_ROADS + ' roads.');
  var x = [-18, 18, 0][level.roads.length % 3];
  level.roads.push({ points: [[x, 0, ROAD_FAR], [0, 0, ROAD_NEAR]], spawn: {} });
  followSpawn(level.roads[level.roads.length - 1]);
  selectedRoad = level.roads.length - 1;
  changed(true);
}

// ---- the side panel: the level's numbers, its roads and its waves ----------------------------------

// A row of the side panel for the value at `path` (errors on that path show beside it), with
// its label; the label holds the row's inputs.
function labelledRow(parent, label, path) {
  var row = document.createElement('div');
  row.className = 'row';
  row.dataset.path = path;
  var l = document.createElement('label');
  l.textContent = label;
  row.appendChild(l);
  parent.appendChild(row);
  return { row: row, label: l };
}

function field(parent, label, path, get, set, optional) {
  var r = labelledRow(parent, label, path);
  var input = document.createElement('input');
  input.type = 'number';
  input.step = 'any';
  var v = get();
  input.value = v === undefined ? '' : v;
  if (optional) input.placeholder = 'default';
  input.addEventListener('input', function () { set(numberOf(input.value, optional)); changed(false); });
  r.label.appendChild(input);
  return r.row;
}

// What the author typed: a number, nothing (an optional key left out), or the text as it is for
// the checker to name.
function numberOf(text, optional) {
  if (text === '' && optional) return undefined;
  var n = Number(text);
  return text !== '' && isFinite(n) ? n : text;
}

function setKey(object, key, value) { if (value === undefined) delete object[key]; else object[key] = value; }

function vectorFields(parent, label, path, vector) {
  var r = labelledRow(parent, label, path);
  ['x', 'y', 'z'].forEach(function (axis, i) {
    var input = document.createElement('input');
    input.type = 'number';
    input.step = 'any';
    input.title = axis;
    input.value = vector[i];
    input.addEventListener('input', function () { vector[i] = numberOf(input.value, false); changed(false); });
    r.row.appendChild(input);
  });
}

function heading(parent, text, path) {
  var h = document.createElement('h2');
  h.textContent = text;
  if (path !== undefined) h.dataset.path = path;
  parent.appendChild(h);
  return h;
}

function drawPanel() {
  var panel = $('panel');
  panel.textContent = '';
  var top = document.createElement('div');
  top.dataset.path = '';
  panel.appendChild(top);
  var n = number, seasonName = SEASONS[Math.floor((n - 1) / 10)];
  var about = document.createElement('p');
  about.id = 'about';
  about.textContent = 'Plays as level ' + n + ' of 30 (' + seasonName + '): that number\u2019s tutorials, weapons, cards and ' +
    'reward apply.';
  top.appendChild(about);
  var result = document.createElement('p');
  result.id = 'result';
  result.textContent = lastResult;
  top.appendChild(result);
  var auto = document.createElement('pre');
  auto.id = 'autoplayLines';
  auto.textContent = autoplayText;
  top.appendChild(auto);
  if (!level) {
    var p = document.createElement('p');
    p.textContent = 'This file is not a level the editor can show. Mend it in a text editor, or open a level.';
    top.appendChild(p);
    return;
  }
  heading(panel, 'Level');
  var palRow = labelledRow(panel, 'Palette ', 'palette');
  var pal = document.createElement('select');
  shared.palettes.forEach(function (name) { var o = document.createElement('option'); o.value = o.textContent = name; pal.appendChild(o); });
  if (shared.palettes.indexOf(level.palette) < 0) { var o = document.createElement('option'); o.value = o.textContent = String(level.palette); pal.appendChild(o); }
  pal.value = level.palette;
  pal.addEventListener('change', function () { level.palette = pal.value; changed(false); });
  palRow.label.appendChild(pal);
  [['Coins at the start', 'firstCoins'], ['Reward', 'moneyReward'], ['Unit cards', 'unlockedCards'],
    ['Powerup cards', 'unlockedPowerupCards']].forEach(function (f) {
    field(panel, f[0], f[1], function () { return level[f[1]]; }, function (v) { setKey(level, f[1], v); }, false);
  });
  [['Seconds between waves', 'longTime'], ['Enemy health \u00d7', 'enemyHealth'], ['Enemy damage \u00d7', 'enemyDamage']].forEach(function (f) {
    field(panel, f[0], f[1], function () { return level[f[1]]; }, function (v) { setKey(level, f[1], v); }, true);
  });

  heading(panel, 'Battle camera', 'camera');
  if (level.camera && typeof level.camera === 'object') {
    if (Array.isArray(level.camera.position)) vectorFields(panel, 'Position', 'camera.position', level.camera.position);
    if (Array.isArray(level.camera.rotation)) vectorFields(panel, 'Rotation (degrees)', 'camera.rotation', level.camera.rotation);
    field(panel, 'Field of view', 'camera.fieldOfView', function () { return level.camera.fieldOfView; },
      function (v) { setKey(level.camera, 'fieldOfView', v); }, true);
  }

  heading(panel, 'Roads', 'roads');
  (Array.isArray(level.roads) ? level.roads : []).forEach(function (road, r) {
    var line = document.createElement('div');
    line.className = 'row';
    line.dataset.path = 'roads[' + r + ']';
    var name = document.createElement('span');
    var count = road && Array.isArray(road.points) ? road.points.length : 0;
    name.textContent = 'Road ' + (r + 1) + ': ' + count + ' point' + (count === 1 ? '' : 's') + (r === selectedRoad ? ' (drawing)' : '');
    line.appendChild(name);
    var draw = document.createElement('button');
    draw.textContent = 'Draw';
    draw.onclick = function () { selectedRoad = r; setTool('point'); drawPanel(); drawField(); showErrors(); };
    line.appendChild(draw);
    var drop = document.createElement('button');
    drop.textContent = 'Remove';
    drop.onclick = function () { level.roads.splice(r, 1); selectedRoad = 0; select(null); changed(true); };
    line.appendChild(drop);
    var pts = document.createElement('div');
    pts.dataset.path = 'roads[' + r + '].points';
    line.appendChild(pts);
    var spawn = document.createElement('div');
    spawn.dataset.path = 'roads[' + r + '].spawn';
    line.appendChild(spawn);
    panel.appendChild(line);
  });

  heading(panel, 'Waves', 'waves');
  var table = document.createElement('table');
  table.innerHTML = '<tr><th>#</th><th>enemy</th><th>count</th><th>road</th><th>health \u00d7</th><th>damage \u00d7</th><th>scale</th><th></th></tr>';
  (Array.isArray(level.waves) ? level.waves : []).forEach(function (w, i) { waveRow(table, w, i); });
  panel.appendChild(table);
  var add = document.createElement('button');
  add.id = 'addWave';
  add.textContent = 'Add a wave';
  add.onclick = function () {
    level.waves = Array.isArray(level.waves) ? level.waves : [];
    var last = level.waves[level.waves.length - 1];
    level.waves.push(last && typeof last === 'object' ? JSON.parse(JSON.stringify(last)) : { enemy: shared.roster[0], count: 5, road: 1 });
    changed(true);
  };
  panel.appendChild(add);

  heading(panel, 'Objects', 'scenery');
  var list = document.createElement('div');
  ['scenery', 'emplacements'].forEach(function (key) {
    (Array.isArray(level[key]) ? level[key] : []).forEach(function (node, i) {
      var line = document.createElement('div');
      line.className = 'row';
      line.dataset.path = key + '[' + i + ']';
      line.textContent = (node && node.name ? node.name : key + ' ' + i) + (node && node.prefab ? ' (' + node.prefab + ')' : '');
      list.appendChild(line);
    });
  });
  var mines = document.createElement('div');
  mines.className = 'row';
  mines.dataset.path = 'minePlaces';
  mines.textContent = 'Mine places: ' + (Array.isArray(level.minePlaces) ? level.minePlaces.length : 0);
  list.appendChild(mines);
  var base = document.createElement('div');
  base.className = 'row';
  base.dataset.path = 'base';
  base.textContent = 'Base';
  list.appendChild(base);
  panel.appendChild(list);
}

function waveRow(table, w, i) {
  var tr = document.createElement('tr');
  tr.dataset.path = 'waves[' + i + ']';
  var cell = function (child) { var td = document.createElement('td'); if (child) td.appendChild(child); tr.appendChild(td); return td; };
  var n = document.createElement('span');
  n.textContent = i + 1;
  cell(n);
  if (!w || typeof w !== 'object') { table.appendChild(tr); return; }
  var kind = document.createElement('select');
  kind.dataset.path = 'waves[' + i + '].enemy';
  shared.roster.concat(shared.roster.indexOf(w.enemy) < 0 ? [String(w.enemy)] : []).forEach(function (e) {
    var o = document.createElement('option');
    o.value = o.textContent = e;
    kind.appendChild(o);
  });
  kind.value = w.enemy;
  kind.addEventListener('change', function () { w.enemy = kind.value; changed(false); });
  cell(kind);
  [['count', false], ['road', false], ['health', true], ['damage', true], ['scale', true]].forEach(function (f) {
    var input = document.createElement('input');
    input.type = 'number';
    input.step = 'any';
    input.dataset.path = 'waves[' + i + '].' + f[0];
    input.value = w[f[0]] === undefined ? '' : w[f[0]];
    if (f[1]) input.placeholder = '1';
    input.addEventListener('input', function () { setKey(w, f[0], numberOf(input.value, f[1])); changed(false); });
    cell(input);
  });
  var drop = document.createElement('button');
  drop.textContent = '\u00d7';
  drop.title = 'Remove this wave';
  drop.onclick = function () { level.waves.splice(i, 1); changed(true); };
  cell(drop);
  table.appendChild(tr);
}

// ---- the checker's errors, beside what they name ---------------------------------------------------

function parentPath(path) {
  var dot = path.lastIndexOf('.'), bracket = path.lastIndexOf('[');
  var cut = Math.max(dot, bracket);
  return cut <= 0 ? '' : path.slice(0, cut);
}

function showErrors() {
  document.querySelectorAll('#panel .err').forEach(function (e) { e.remove(); });
  var panel = $('panel');
  errors.forEach(function (e) {
    var path = e.path, at = null;
    for (;;) {
      at = panel.querySelector('[data-path="' + CSS.escape(path) + '"]');
      if (at || path === '') break;
      path = parentPath(path);
    }
    var line = document.createElement('div');
    line.className = 'err';
    line.dataset.errorPath = e.path;
    line.textContent = e.file + (e.path ? ': ' + e.path : '') + ': ' + e.message;
    var box = at || panel;
    // Beside a field of a table row: under the row's table cell.
    if (box.tagName === 'INPUT' || box.tagName === 'SELECT') box.parentNode.appendChild(line);
    else if (box.tagName === 'TR') box.lastChild.appendChild(line);
    else if (box.tagName === 'H2') box.parentNode.insertBefore(line, box.nextSibling);
    else box.appendChild(line);
  });
  markBad();
  var s = $('summary');
  s.textContent = errors.length ? errors.length + ' error' + (errors.length === 1 ? '' : 's') + ': the level cannot be played or exported'
    : 'No errors: ready to play and export';
  s.className = errors.length ? 'bad' : 'good';
  $('playButton').disabled = $('export').disabled = errors.length > 0;
  $('autoplay').disabled = errors.length > 0 || autoplaying;
}

// The drawn things an error names (or one of their parts) are outlined.
function markBad() {
  var marks = document.querySelectorAll('#view [data-path]');
  marks.forEach(function (m) {
    var p = m.dataset.path;
    var bad = errors.some(function (e) { return e.path === p || e.path.indexOf(p + '.') === 0 || e.path.indexOf(p + '[') === 0; });
    m.classList.toggle('bad', bad);
  });
}

// ---- export, import, play -------------------------------------------------------------------

function exportLevel() {
  if (errors.length) return;
  var text = canonical(currentText());
  var a = document.createElement('a');
  a.href = URL.createObjectURL(new Blob([text], { type: 'application/json' }));
  a.download = number + '.json';
  document.body.appendChild(a);
  a.click();
  a.remove();
  say('Exported as ' + number + '.json: put it in content/levels/ in place of the shipped one.');
}

function importLevel(file) {
  var reader = new FileReader();
  reader.onload = function () { load(String(reader.result), 'Imported ' + file.name + ' as level ' + number + '.'); };
  reader.readAsText(file);
}

var battleWatch = null, gameStarted = false;
function play() {
  if (errors.length) return;
  var path = '/content/levels/' + number + '.json';
  Module.FS.writeFile(path, canonical(currentText()));
  $('play').hidden = false;
  lastResult = '';
  var start = function () {
    Module.ccall('roadhold_play_level', null, ['number'], [number]);
    watch(0);
  };
  if (!gameStarted) {
    gameStarted = true;
    say('Starting the game\u2026');
    Module.callMain([]);
    // The game scene is up once the running scene's manager answers.
    var wait = setInterval(function () {
      if (battleState().level !== undefined) {
        clearInterval(wait);
        start();
      }
    }, 200);
  } else {
    start();
  }
}

function battleState() { return JSON.parse(Module.ccall('roadhold_battle_state', 'string', [], [])); }

// The battle's clock from its first wave to its end, then back to the editor with the result.
function watch(tries) {
  clearInterval(battleWatch);
  var began = null, ended = null, asked = Date.now();
  battleWatch = setInterval(function () {
    var s = battleState();
    // A reload asked for while the game was still settling into its menu can end in the menu:
    // the level is asked for again.
    if (began === null && !s.running && !s.over && s.level !== undefined && Date.now() - asked > 5000 && tries < 3) {
      console.warn('roadhold editor: the game stayed in its menu; level ' + number + ' asked for again');
      Module.ccall('roadhold_play_level', null, ['number'], [number]);
      return watch(tries + 1);
    }
    if (began === null && s.running && s.level === number) began = s.time;
    if (began !== null && s.over && ended === null) {
      ended = s.time;
      var seconds = Math.round(ended - began);
      lastResult = 'Level ' + number + (s.won ? ' won, ' + s.stars + ' star' + (s.stars === 1 ? '' : 's') : ' lost') +
        ' in ' + Math.floor(seconds / 60) + ':' + String(seconds % 60).padStart(2, '0') + ', base health ' +
        Math.round(s.baseHealth * 100) + ' %';
      document.body.dataset.result = JSON.stringify({ won: s.won, stars: s.stars, seconds: seconds, baseHealth: s.baseHealth });
      setTimeout(leave, 1500);
    }
  }, 100);
}

function leave() {
  clearInterval(battleWatch);
  $('play').hidden = true;
  say(lastResult);
  var r = $('result');
  if (r) r.textContent = lastResult;
}

// The game's autoplay players, in a worker with a module of its own: their result lines.
var worker = null, autoplaying = false, autoplayText = '';
function autoplay() {
  if (errors.length || autoplaying) return;
  autoplaying = true;
  $('autoplay').disabled = true;
  autoplayText = 'Autoplay: the good and weak players are playing level ' + number + '\u2026';
  var shown = $('autoplayLines');
  if (shown) shown.textContent = autoplayText;
  if (!worker) {
    worker = new Worker('autoplay-worker.js');
    worker.onmessage = function (e) {
      var d = e.data;
      if (d.done) {
        autoplaying = false;
        $('autoplay').disabled = errors.length > 0;
        document.body.dataset.autoplay = autoplayText;
        return;
      }
      var line = d.lines.filter(function (l) { return /^seed \d+ level \d+:/.test(l); }).join(' / ') || d.lines.slice(-2).join(' / ');
      autoplayText += '\n' + d.skill + ': ' + line;
      var box = $('autoplayLines');
      if (box) box.textContent = autoplayText;
    };
  }
  worker.postMessage({ number: number, text: canonical(currentText()) });
}

// ---- the page -------------------------------------------------------------------------------------

function setTool(t) {
  tool = t;
  document.querySelectorAll('button.tool').forEach(function (b) { b.setAttribute('aria-pressed', String(b.dataset.tool === t)); });
}

document.querySelectorAll('button.tool').forEach(function (b) { b.onclick = function () { setTool(b.dataset.tool); }; });
$('newRoad').onclick = newRoad;
$('remove').onclick = removeSelected;
$('battleView').onchange = function () { drawField(); };
$('open').onclick = function () { openLevel(Number($('number').value)); };
$('number').onchange = function () { openLevel(Number($('number').value)); };
$('fresh').onclick = function () { number = Number($('number').value); level = freshLevel(); brokenText = null; selected = null; say('A fresh level in the place of level ' + number + '.'); changed(true); };
$('revert').onclick = function () { number = Number($('number').value); localStorage.removeItem(STORE + number); openLevel(number); };
$('importButton').onclick = function () { $('import').click(); };
$('import').onchange = function () { if (this.files[0]) importLevel(this.files[0]); this.value = ''; };
$('export').onclick = exportLevel;
$('playButton').onclick = play;
$('autoplay').onclick = autoplay;
$('leave').onclick = leave;
var view = $('view');
view.addEventListener('pointerdown', pointerDown);
view.addEventListener('pointermove', pointerMove);
view.addEventListener('pointerup', pointerUp);
view.addEventListener('pointercancel', pointerUp);
document.addEventListener('keydown', function (e) {
  if ((e.key === 'Delete' || e.key === 'Backspace') && e.target === document.body) removeSelected();
});
say('Loading the game\u2019s checker\u2026');

var script = document.createElement('script');
script.src = 'roadhold.js';
script.onerror = function () { say('roadhold.js did not arrive: reload the page.'); };
document.body.appendChild(script);
