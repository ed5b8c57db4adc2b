// The page around the game: starts the module with its folders, shows the loading bar,
// takes full screen and landscape on the first touch where the browser allows it, starts
// the sound on a touch, keeps the game's log lines for the page's test, and installs the
// offline copy.
(function () {
  'use strict';
  var canvas = document.getElementById('canvas');
  var lines = [];
  var page = {
    lines: lines,
    firstFrameMs: null,  // page time of the game's first drawn frame
    frames: 0,           // animation frames the browser has run
  };
  window.carservice = page;

  function note(line) {
    lines.push(line);
    if (lines.length > 2000) lines.splice(0, lines.length - 1000);
    if (page.firstFrameMs === null && /^first frame drawn/.test(line)) {
      page.firstFrameMs = performance.now();
      document.getElementById('loading').style.display = 'none';
    }
    console.log(line);
  }

  // Only what a tester needs is taken from the address: a trace of game state inside the
  // module's memory, the seed of its random numbers, and a scene to start in.
  // --verbose: the game's log lines reach the page too, not only its log file.
  var args = ['--content', '/content', '--data-dir', '/save', '--verbose'];
  var query = new URLSearchParams(location.search);
  if (query.has('trace')) args.push('--trace', '/trace.jsonl');
  if (/^[0-9]{1,9}$/.test(query.get('seed') || '')) args.push('--seed', query.get('seed'));
  if (/^[0-9A-Za-z]{1,40}$/.test(query.get('scene') || '')) args.push('--scene', query.get('scene'));

  window.Module = {
    canvas: canvas,
    arguments: args,
    print: note,
    printErr: note,
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) document.getElementById('progress').style.width = (100 * m[1] / m[2]) + '%';
    },
    onAbort: function () { document.getElementById('failed').hidden = false; },
  };

  function countFrames() {
    page.frames++;
    requestAnimationFrame(countFrames);
  }
  requestAnimationFrame(countFrames);

  // Full screen and landscape need a user gesture, and of a touch only its end counts as
  // one. Browsers that refuse either simply keep the page as it is.
  var asked = false;
  function fullScreen(e) {
    if (asked || e.pointerType !== 'touch') return;
    asked = true;
    var root = document.documentElement;
    if (!root.requestFullscreen || document.fullscreenElement) return;
    root.requestFullscreen({ navigationUI: 'hide' }).then(function () {
      if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
    }).catch(function () {});
  }
  document.addEventListener('pointerup', fullScreen, true);
  // Browsers hold sound until the player touches the page, and only the end of a touch (or
  // a key, or a mouse press) counts: SDL asks on touchstart, which is too early, and only
  // once. Every touch asks again until the sound runs.
  function startSound() {
    var sound = Module.SDL2 && Module.SDL2.audioContext;
    if (sound && sound.state === 'suspended') sound.resume().catch(function () {});
  }
  ['touchend', 'pointerup', 'keydown', 'mousedown'].forEach(function (type) {
    document.addEventListener(type, startSound, true);
  });

  // Pinch, double-tap zoom and the page's own gestures stay out of the game.
  ['gesturestart', 'dblclick'].forEach(function (type) {
    document.addEventListener(type, function (e) { e.preventDefault(); }, { passive: false });
  });
  document.addEventListener('touchmove', function (e) { e.preventDefault(); }, { passive: false });

  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('sw.js').catch(function (e) { note('offline copy not installed: ' + e); });
  }
})();
