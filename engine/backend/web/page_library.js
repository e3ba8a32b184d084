// The page's side of the engine in a browser (linked with --js-library): the data folder in
// IndexedDB, the page's address, and what the page and its test read (Module.pillarState,
// Module.pillarTrace, Module.pillarShots).

mergeInto(LibraryManager.library, {
  // Mounts `folder` on IndexedDB, reads it back, then calls pillar_storage_ready(self). One copy
  // to IndexedDB at a time (emscripten allows no more); asked for during one, one more follows.
  pillar_storage_mount: function (folder, self) {
    const path = UTF8ToString(folder);
    const storage = (Module.pillarStorage = { busy: false, again: false });
    storage.sync = function () {
      if (storage.busy) {
        storage.again = true;
        return;
      }
      storage.busy = true;
      FS.syncfs(false, function (error) {
        storage.busy = false;
        if (error) console.error('Pillar Climb: the preferences could not be stored: ' + error);
        if (storage.again) {
          storage.again = false;
          storage.sync();
        }
      });
    };
    try {
      FS.mkdirTree(path);
      FS.mount(IDBFS, {}, path);
    } catch (e) {
      console.warn('Pillar Climb: no stored preferences in this browser: ' + e);
      _pillar_storage_ready(self);
      return;
    }
    // A hidden tab or a closed page may never run another frame: store at once.
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'hidden') storage.sync();
    });
    window.addEventListener('pagehide', function () {
      storage.sync();
    });
    FS.syncfs(true, function (error) {
      if (error) console.warn('Pillar Climb: the stored preferences could not be read: ' + error);
      _pillar_storage_ready(self);
    });
  },

  pillar_storage_sync: function () {
    if (Module.pillarStorage) Module.pillarStorage.sync();
  },

  // The value as a new UTF-8 text for the caller to free, or 0.
  pillar_page_parameter__deps: ['malloc'],
  pillar_page_parameter: function (name) {
    const value = new URLSearchParams(location.search).get(UTF8ToString(name));
    if (value === null) return 0;
    const size = lengthBytesUTF8(value) + 1;
    const text = _malloc(size);
    stringToUTF8(value, text, size);
    return text;
  },

  pillar_page_port: function () {
    return Number(location.port) || 0;
  },

  pillar_page_fail: function (text) {
    const message = UTF8ToString(text);
    console.error('Pillar Climb: ' + message);
    (Module.pillarState = Module.pillarState || {}).failed = message;
    const box = document.getElementById('message');
    if (box) {
      box.textContent = message;
      box.hidden = false;
    }
  },

  // A word to the player over the page (the game has ended), not an error.
  pillar_page_say: function (text) {
    const box = document.getElementById('message');
    if (box) {
      box.textContent = UTF8ToString(text);
      box.hidden = false;
    }
  },

  pillar_page_state_number: function (key, value) {
    (Module.pillarState = Module.pillarState || {})[UTF8ToString(key)] = value;
  },

  pillar_page_state_text: function (key, value) {
    (Module.pillarState = Module.pillarState || {})[UTF8ToString(key)] = UTF8ToString(value);
  },

  pillar_page_trace_line: function (line) {
    const text = UTF8ToString(line);
    (Module.pillarTrace = Module.pillarTrace || []).push(text);
    console.log(text);
  },

  // The picture file's bytes as Module.pillarShots[index] (empty when it was not written).
  pillar_page_picture: function (index, file, written) {
    const path = UTF8ToString(file);
    const shots = (Module.pillarShots = Module.pillarShots || []);
    shots[index] = written ? FS.readFile(path) : new Uint8Array(0);
    if (written) FS.unlink(path);
  },
});
