// Runs inside the game's script before main. The game finds its resources, fonts and folders through the
// same environment variables as at home; the profile and the picture cache live under /persist, which is
// the browser's IndexedDB through emscripten's IDBFS: read once before main starts, written back after
// every change (a SQLite transaction runs within one frame, so a copy taken after the frame is whole).
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  ENV.SDL_VIDEODRIVER = 'emscripten';
  ENV.FLICKBOARD_ASSETS = '/assets';
  ENV.FB_FONT_DIR = '/fonts';
  ENV.FLICKBOARD_PICTURES = '';
  ENV.XDG_DATA_HOME = '/persist/data';
  ENV.XDG_CACHE_HOME = '/persist/cache';

  var storageFailed = function (what, err) {
    var text = 'Your progress cannot be saved in this browser (' + what + ': ' +
               (err && err.message ? err.message : String(err)) + '); the game goes on without saving.';
    console.warn('flickboard: ' + text);
    if (Module.onStorageError) Module.onStorageError(text);
  };
  var folders = function () {
    ['/persist/data', '/persist/cache'].forEach(function (d) {
      try { FS.mkdir(d); } catch (e) { /* already there */ }
    });
  };

  FS.mkdir('/persist');
  try {
    FS.mount(IDBFS, {}, '/persist');
  } catch (e) {
    storageFailed('no storage', e);
    folders();
    return;
  }

  var busy = false, again = false, failed = false;
  var sync = function () {
    if (failed) return;
    if (busy) { again = true; return; }
    busy = true;
    FS.syncfs(false, function (err) {
      busy = false;
      if (err) { failed = true; storageFailed('storage full or refused', err); return; }
      if (again) { again = false; sync(); }
    });
  };
  var queued = false;
  var changed = function (path) {
    if (typeof path !== 'string' || path.indexOf('/persist/') !== 0 || queued) return;
    queued = true;
    // After the frame that wrote: a transaction's writes all land before the copy is taken.
    setTimeout(function () { queued = false; sync(); }, 0);
  };
  var watch = function (name, pathOf) {
    var real = FS[name];
    FS[name] = function () {
      var result = real.apply(this, arguments);
      changed(pathOf.apply(null, arguments));
      return result;
    };
  };
  var streamPath = function (stream) { return stream && stream.path; };
  var firstPath = function (p) { return typeof p === 'string' ? p : p && p.path; };
  Module.fbPersist = sync;

  addRunDependency('fb-storage');
  busy = true; // a copy back asked for meanwhile (the page hidden) waits for the read
  again = false;
  FS.syncfs(true, function (err) {
    busy = false;
    if (err) { failed = true; storageFailed('storage refused', err); }
    folders();
    watch('write', streamPath);
    watch('ftruncate', function (fd) { return streamPath(FS.getStream(fd)); });
    watch('truncate', firstPath);
    watch('unlink', firstPath);
    watch('rename', firstPath);
    removeRunDependency('fb-storage');
    if (again) { again = false; sync(); }
  });
  window.addEventListener('pagehide', sync);
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') sync();
  });
});
