// The page's side of the web build (see WebPage.h): IndexedDB, sound, touches, the canvas size.
mergeInto(LibraryManager.library, {
  $CarparkStorage: {
    busy: false,
    again: false,
    requests: 0,  // writes asked for
    syncs: 0,  // reads and writes done
    stored: 0,  // files put straight into IndexedDB
    failures: 0,
    folder: '',
    failed: function(what, error) {
      // Said once: without IndexedDB (some private modes) every save would say it again.
      if (CarparkStorage.failures++ == 0) {
        err('carpark: IndexedDB ' + what + ' failed: ' + error +
            '; progress is kept only while the page is open');
      }
    },
    // A written file goes to IndexedDB at once, in a transaction of its own, not behind a
    // whole-folder sync that may be running: a page hidden and then killed keeps its last save.
    // The transaction is opened before this returns, so IndexedDB commits it after any sync
    // that began before (and a later sync reads the same or newer bytes).
    store: function(path) {
      IDBFS.getDB(CarparkStorage.folder, function(error, db) {
        if (error) return CarparkStorage.failed('write', error);
        IDBFS.loadLocalEntry(path, function(error, entry) {
          if (error) return;  // gone again: the sync takes the removal
          var transaction;
          try {
            transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
          } catch (e) {
            return CarparkStorage.failed('write', e);
          }
          transaction.oncomplete = function() { CarparkStorage.stored++; };
          transaction.onerror = function(e) {
            CarparkStorage.failed('write', transaction.error);
            e.preventDefault();
          };
          IDBFS.storeRemoteEntry(transaction.objectStore(IDBFS.DB_STORE_NAME), path, entry,
                                 function() {});
          // Committed now, not once the page has run its event loop again (it may not).
          if (transaction.commit) transaction.commit();
        });
      });
    },
    // FS.syncfs must never run twice at once; a write asked for meanwhile runs after this one.
    sync: function(populate, done) {
      if (CarparkStorage.busy) {
        CarparkStorage.again = true;
        return;
      }
      CarparkStorage.busy = true;
      FS.syncfs(populate, function(error) {
        CarparkStorage.busy = false;
        if (error) {
          CarparkStorage.failed(populate ? 'read' : 'write', error);
        } else {
          CarparkStorage.syncs++;
        }
        if (done) done(!error);
        if (CarparkStorage.again) {
          CarparkStorage.again = false;
          CarparkStorage.sync(false);
        }
      });
    },
  },
  // For tests: what the storage has done so far (quoted names survive the closure compiler).
  $CarparkStorage__postset: "Module['carparkStorage'] = function() { return {" +
      "'busy': CarparkStorage.busy, 'requests': CarparkStorage.requests, " +
      "'syncs': CarparkStorage.syncs, 'stored': CarparkStorage.stored, " +
      "'failures': CarparkStorage.failures}; };",

  carpark_web_mount_storage__deps: ['$CarparkStorage', '$IDBFS', '$FS', '$callUserCallback'],
  carpark_web_mount_storage: function(folder, ready) {
    var done = function(loaded) {
      callUserCallback(function() {
        {{{ makeDynCall('vi', 'ready') }}}(loaded ? 1 : 0);
      });
    };
    CarparkStorage.folder = UTF8ToString(folder);
    try {
      FS.mount(IDBFS, {}, CarparkStorage.folder);
    } catch (e) {
      err('carpark: cannot keep progress in IndexedDB: ' + e);
      done(false);
      return;
    }
    CarparkStorage.sync(true, done);
  },

  carpark_web_persist_storage__deps: ['$CarparkStorage', '$IDBFS'],
  carpark_web_persist_storage: function(path) {
    CarparkStorage.requests++;
    CarparkStorage.store(UTF8ToString(path));
    // The whole folder still follows: removals, and files written another way (the kit's log).
    CarparkStorage.sync(false);
  },

  $CarparkSound: {
    unlocked: false,
    hidden: false,
    each: function(action) {
      for (var id in AL.contexts) {
        if (AL.contexts[id]) action(AL.contexts[id].audioCtx);
      }
    },
  },
  $CarparkSound__postset: "Module['carparkSound'] = function() { return {" +
      "'unlocked': CarparkSound.unlocked, 'hidden': CarparkSound.hidden}; };",

  // Kept for the whole run: a phone may suspend the output again (a call, another app's sound),
  // and the next tap brings it back.
  carpark_web_unlock_sound__deps: ['$CarparkSound', '$AL'],
  carpark_web_unlock_sound: function() {
    var resume = function() {
      CarparkSound.unlocked = true;
      if (CarparkSound.hidden) return;
      CarparkSound.each(function(audio) {
        if (audio.state !== 'running') audio.resume();
      });
    };
    ['touchend', 'pointerup', 'click', 'keydown'].forEach(function(type) {
      document.addEventListener(type, resume, true);
    });
  },

  carpark_web_pause_sound__deps: ['$CarparkSound', '$AL'],
  carpark_web_pause_sound: function(paused) {
    CarparkSound.hidden = !!paused;
    CarparkSound.each(function(audio) {
      if (paused) audio.suspend();
      else if (CarparkSound.unlocked) audio.resume();
    });
  },

  carpark_web_take_touches__deps: ['$GLFW'],
  carpark_web_take_touches: function() {
    var canvas = Module['canvas'];
    canvas.removeEventListener('touchmove', GLFW.onMousemove, true);
    canvas.removeEventListener('touchstart', GLFW.onMouseButtonDown, true);
    canvas.removeEventListener('touchcancel', GLFW.onMouseButtonUp, true);
    canvas.removeEventListener('touchend', GLFW.onMouseButtonUp, true);
  },

  carpark_web_pixel_ratio: function() {
    var cap = Module['maxPixelRatio'] > 0 ? Module['maxPixelRatio'] : Infinity;
    return Math.min(window.devicePixelRatio || 1, cap);
  },

  carpark_web_set_canvas_size__deps: ['$Browser'],
  carpark_web_set_canvas_size: function(width, height) {
    Browser.setCanvasSize(width, height);
  },

  // env(safe-area-inset-*) as the page's #safe-area probe shows them in its padding, in CSS
  // pixels: left, right, top, bottom. Zeros where the page has no probe.
  carpark_web_safe_area: function(out) {
    var probe = document.getElementById('safe-area');
    var style = probe ? getComputedStyle(probe) : null;
    var sides = ['left', 'right', 'top', 'bottom'];
    for (var i = 0; i < 4; i++)
      HEAPF32[(out >> 2) + i] = style ? parseFloat(style['padding-' + sides[i]]) || 0 : 0;
  },

  carpark_web_first_frame: function() {
    if (Module['onFirstFrame']) Module['onFirstFrame']();
  },

  // Debug lines go to console.debug, which the console shows only at its verbose level.
  carpark_web_log: function(level, text) {
    var line = UTF8ToString(text);
    if (level == 0) console.debug(line);
    else if (level == 1) console.log(line);
    else if (level == 2) console.warn(line);
    else console.error(line);
  },

  carpark_web_verbose: function() {
    return /(^|[?&])verbose(=|&|$)/.test(location.search.substring(1)) ? 1 : 0;
  },

  carpark_web_fail: function(reason) {
    var text = UTF8ToString(reason);
    err('carpark: ' + text);
    if (Module['onFailure']) Module['onFailure'](text);
  },
});
