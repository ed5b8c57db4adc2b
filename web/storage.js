// Saved data (preferences, settings, analytics) in the browser's own storage: the data
// folder /save is an IndexedDB-backed folder, read in before the game starts and written
// back after every save, so a reload keeps the rate-us counter and the mutes. Where the
// browser refuses its storage (private modes, a full disk), the game plays on from memory
// and says once what could not be kept.
var carserviceSave = (function () {
  var dir = '/save';
  var syncing = false, again = false, warned = {};

  function say(line) {
    if (Module.printErr) Module.printErr(line);
  }
  function warnOnce(kind, line) {
    if (warned[kind]) return;
    warned[kind] = true;
    say(line);
  }
  function under(path) {
    return typeof path === 'string' && (path === dir || path.indexOf(dir + '/') === 0);
  }
  // Write-back runs after the frame that saved, so a save's temp file and its rename go
  // out together; one runs at a time, and a save during one queues the next.
  function persist() {
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    setTimeout(function () {
      var written = function (err) {
        syncing = false;
        if (err) warnOnce('write', 'saved data stays in memory only: the browser refused its storage (' + err + ')');
        else warned.write = false;
        if (again) {
          again = false;
          persist();
        }
      };
      try {
        FS.syncfs(false, written);
      } catch (e) {
        written(e);
      }
    }, 0);
  }
  function watch(name, pathOf) {
    var real = FS[name];
    FS[name] = function () {
      var result = real.apply(FS, arguments);
      if (pathOf.apply(null, arguments)) persist();
      return result;
    };
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir(dir);
    try {
      FS.mount(IDBFS, {}, dir);
    } catch (e) {
      warnOnce('read', 'saved data stays in memory only: no browser storage (' + e + ')');
      return;
    }
    watch('write', function (stream) { return stream && under(stream.path); });
    watch('rename', function (from, to) { return under(from) || under(to); });
    watch('unlink', function (path) { return under(path); });
    addRunDependency('carservice-save');
    var loaded = function (err) {
      if (err) warnOnce('read', 'saved data from an earlier visit could not be read (' + err + '); the game starts afresh');
      removeRunDependency('carservice-save');
    };
    try {
      FS.syncfs(true, loaded);
    } catch (e) {
      loaded(e);
    }
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function () {});
  });

  return {
    // Whether every save so far has reached the browser's storage.
    settled: function () { return !syncing && !again; },
  };
})();

// What the page and its test read of the running module.
Module.carserviceReadFile = function (path) {
  try {
    return FS.readFile(path, { encoding: 'utf8' });
  } catch (e) {
    return null;
  }
};
Module.carserviceHeapBytes = function () { return HEAP8.length; };
Module.carserviceSaved = carserviceSave.settled;
