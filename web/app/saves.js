// The game's saves in the browser, linked into the game's script (--pre-js), so it runs inside the
// module beside FS.
//
// - One tab at a time: the data lock (Web Locks) is taken before anything else; a second tab gets
//   a message, and neither the game nor the saves start there.
// - The files of the data folder (save.db, prefs.db) live in Emscripten's in-memory file system
//   while the game runs. Before it starts (a run dependency), the copies kept in IndexedDB are
//   written back into it.
// - After each commit the engine calls committed(path) (engine/storage/web). The file is copied
//   there and then, between transactions, when it alone holds every commit (the browser build
//   writes with a rollback journal). The copies go into IndexedDB a moment later, all that are
//   waiting in one IndexedDB transaction, and at once when the page is hidden or left. A reload at
//   any moment leaves IndexedDB with the last copies written whole, never a file caught
//   mid-transaction.
// - A page being left may not live to see its IndexedDB write complete (the first one of a page
//   often does not). So when it is hidden or left with copies not yet confirmed there, all of them
//   also go into localStorage, which writes at once, as one item with the number of the write.
//   The next start takes that item when it is newer than what IndexedDB holds.
// - Export downloads the save; import checks an upload with the game's start checks
//   (ondelle_check_import) before it replaces the save, then reloads the page.
(function () {
  'use strict';
  var DB_NAME = 'ondelle-saves';
  var STORE = 'files';
  var LOCK_NAME = 'ondelle-data';
  var SEQ_KEY = '#seq'; // in the store beside the files: the number of the last write
  var BACKUP_KEY = 'ondelle-saves-backup';
  var IMPORT_DIR = '/tmp/ondelle-import';
  // A commit reaches IndexedDB within a second: a pause in commits of this long, or this long
  // after the first waiting one at most.
  var QUIET_MS = 250;
  var MAX_WAIT_MS = 800;
  var BUSY_TEXT = 'Ondelle is open in another tab';

  var db = null;
  var latest = {}; // path -> bytes of its last whole copy (null: the file is gone)
  var pending = {}; // path -> bytes waiting to be written (null: to be deleted)
  var pendingSince = 0;
  var timer = null;
  var seq = 0; // the number of the last write made (to IndexedDB or the backup)
  var inFlight = 0;
  var backupSeq = 0; // the number of the backup in localStorage, 0 for none

  var frozen = false; // after an import: the running game must not write over it
  var importDone = null;

  var saves = {
    // Counts what reached IndexedDB, for the page's tests and for the curious.
    flushes: 0,
    commits: 0, // commits the engine reported
    persisted: {}, // path -> byte length last written to IndexedDB
    committed: committed,
    flush: flush,
    exportSave: exportSave,
    importSave: importSave,
    importChecked: function (error) {
      if (importDone) importDone(error);
    },
  };
  Module.ondelleSaves = saves;

  function fail(what, error) {
    console.error('ondelle saves: ' + what + ': ' + (error && error.message ? error.message : error));
  }

  function openDb() {
    return new Promise(function (resolve, reject) {
      var request = indexedDB.open(DB_NAME, 1);
      request.onupgradeneeded = function () {
        request.result.createObjectStore(STORE);
      };
      request.onsuccess = function () {
        resolve(request.result);
      };
      request.onerror = function () {
        reject(request.error);
      };
    });
  }

  // path -> bytes as IndexedDB holds them, and the number of the write that put them there.
  function readAll(database) {
    return new Promise(function (resolve, reject) {
      var tx = database.transaction(STORE, 'readonly');
      var store = tx.objectStore(STORE);
      var keys = store.getAllKeys();
      var values = store.getAll();
      tx.oncomplete = function () {
        var files = {};
        var stored = 0;
        keys.result.forEach(function (key, i) {
          if (key === SEQ_KEY) stored = values.result[i];
          else files[key] = values.result[i];
        });
        resolve({ files: files, seq: stored });
      };
      tx.onerror = function () {
        reject(tx.error);
      };
    });
  }

  function toBase64(bytes) {
    var text = '';
    for (var i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
  }

  function fromBase64(text) {
    var raw = atob(text);
    var bytes = new Uint8Array(raw.length);
    for (var i = 0; i < raw.length; i++) bytes[i] = raw.charCodeAt(i);
    return bytes;
  }

  function readBackup() {
    try {
      var item = localStorage.getItem(BACKUP_KEY);
      return item ? JSON.parse(item) : null;
    } catch (e) {
      fail('reading the backup', e);
      return null;
    }
  }

  function dropBackup(upTo) {
    if (!backupSeq || backupSeq > upTo) return;
    backupSeq = 0;
    try {
      localStorage.removeItem(BACKUP_KEY);
    } catch (e) {}
  }

  // Every copy that IndexedDB may not have yet, in one item (one write: whole or not there).
  function writeBackup() {
    if (frozen || !db || (inFlight === 0 && Object.keys(pending).length === 0)) return;
    var files = {};
    Object.keys(latest).forEach(function (name) {
      files[name] = latest[name] === null ? null : toBase64(latest[name]);
    });
    try {
      localStorage.setItem(BACKUP_KEY, JSON.stringify({ seq: seq + 1, files: files }));
      backupSeq = seq + 1;
    } catch (e) {
      fail('writing the backup', e);
    }
  }

  // The backup when it is newer than IndexedDB, written back into it; resolves to the files.
  function takeBackup(database, stored) {
    var backup = readBackup();
    seq = stored.seq;
    backupSeq = backup ? backup.seq : 0;
    if (!backup || backup.seq <= stored.seq) {
      if (backup) dropBackup(stored.seq);
      return Promise.resolve(stored.files);
    }
    seq = backup.seq;
    var files = stored.files;
    return new Promise(function (resolve, reject) {
      var tx = database.transaction(STORE, 'readwrite');
      var store = tx.objectStore(STORE);
      Object.keys(backup.files).forEach(function (name) {
        var text = backup.files[name];
        if (text === null) {
          delete files[name];
          store.delete(name);
        } else {
          files[name] = fromBase64(text);
          store.put(files[name], name);
        }
      });
      store.put(backup.seq, SEQ_KEY);
      tx.oncomplete = function () {
        dropBackup(backup.seq);
        resolve(files);
      };
      tx.onerror = function () {
        reject(tx.error);
      };
    });
  }

  function dirname(path) {
    return path.substring(0, path.lastIndexOf('/')) || '/';
  }

  function restore(files) {
    for (var path in files) {
      var bytes = files[path];
      FS.mkdirTree(dirname(path));
      FS.writeFile(path, bytes);
      latest[path] = bytes;
      saves.persisted[path] = bytes.length;
    }
  }

  function readOrNull(path) {
    try {
      return FS.readFile(path); // a copy, not a view of the file's memory
    } catch (e) {
      return null;
    }
  }

  function committed(path) {
    if (path.indexOf(IMPORT_DIR + '/') === 0) return;
    saves.commits++;
    // A -wal beside the file would hold commits too (not on this build): copied with it, or
    // removed with it when there is none.
    [path, path + '-wal'].forEach(function (name) {
      var bytes = readOrNull(name);
      if (bytes === null && latest[name] === undefined) return;
      latest[name] = bytes;
      pending[name] = bytes;
    });
    schedule();
  }

  function schedule() {
    var now = Date.now();
    if (!timer) pendingSince = now;
    clearTimeout(timer);
    timer = setTimeout(flush, Math.max(0, Math.min(QUIET_MS, pendingSince + MAX_WAIT_MS - now)));
  }

  // Writes every waiting copy in one IndexedDB transaction. IndexedDB runs write transactions on
  // one store in the order they were made, so a later flush always lands after an earlier one.
  function flush() {
    clearTimeout(timer);
    timer = null;
    var batch = pending;
    pending = {};
    var names = Object.keys(batch);
    if (frozen || !db || names.length === 0) return Promise.resolve();
    var number = ++seq;
    inFlight++;
    return new Promise(function (resolve) {
      var tx = db.transaction(STORE, 'readwrite');
      var store = tx.objectStore(STORE);
      names.forEach(function (name) {
        if (batch[name] === null) store.delete(name);
        else store.put(batch[name], name);
      });
      store.put(number, SEQ_KEY);
      // No more requests: the commit starts now, not after this task, which may be the page's last.
      if (tx.commit) tx.commit();
      tx.oncomplete = function () {
        inFlight--;
        dropBackup(number);
        saves.flushes++;
        names.forEach(function (name) {
          if (batch[name] === null) delete saves.persisted[name];
          else saves.persisted[name] = batch[name].length;
        });
        resolve();
      };
      tx.onerror = tx.onabort = function () {
        inFlight--;
        fail('writing to IndexedDB', tx.error);
        // Tried again with the next flush, with the newest copy: a later flush may have landed
        // since, and this batch's older one must not go over it.
        names.forEach(function (name) {
          if (!(name in pending)) pending[name] = latest[name];
        });
        schedule();
        resolve();
      };
    });
  }

  function leaving() {
    writeBackup();
    flush();
  }

  function savePath() {
    return Object.keys(latest).filter(function (p) {
      return /\/save\.db$/.test(p) && latest[p] !== null;
    })[0];
  }

  // A message over the page; one that is not `lasting` goes after a few seconds.
  function notice(text, lasting) {
    var box = document.getElementById('ondelle-notice');
    if (!box) {
      box = document.createElement('div');
      box.id = 'ondelle-notice';
      box.setAttribute('role', 'alert');
      box.style.cssText =
        'position:fixed;left:50%;top:40%;transform:translate(-50%,-50%);max-width:80vw;padding:1em 1.4em;' +
        'background:rgba(6,24,40,0.92);color:#e8f4ff;font:16px/1.4 sans-serif;border-radius:10px;' +
        'text-align:center;z-index:30';
      document.body.appendChild(box);
    }
    box.textContent = text;
    box.hidden = false;
    clearTimeout(notice.timer);
    if (lasting !== true) {
      notice.timer = setTimeout(function () {
        box.hidden = true;
      }, 8000);
    }
    return box;
  }
  saves.notice = notice;

  function exportSave() {
    var path = savePath();
    if (!path) {
      notice('There is no save to export yet.');
      return false;
    }
    var url = URL.createObjectURL(new Blob([latest[path]], { type: 'application/vnd.sqlite3' }));
    var a = document.createElement('a');
    a.href = url;
    a.download = 'save.db';
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () {
      URL.revokeObjectURL(url);
    }, 10000);
    return true;
  }

  // Resolves to '' once the upload replaced the save (the page then reloads), or to why it was
  // refused, with the old save kept.
  function importSave(bytes) {
    bytes = new Uint8Array(bytes);
    var path = savePath();
    if (!path || !db) return Promise.resolve(reportRefusal('the game has not started yet'));
    ['', '-wal', '-journal'].forEach(function (suffix) {
      try {
        FS.unlink(IMPORT_DIR + '/save.db' + suffix);
      } catch (e) {}
    });
    FS.mkdirTree(IMPORT_DIR);
    FS.writeFile(IMPORT_DIR + '/save.db', bytes);
    var error = null;
    importDone = function (e) {
      error = e;
    };
    Module._ondelle_check_import();
    importDone = null;
    if (error === null) error = 'it could not be checked';
    if (error) return Promise.resolve(reportRefusal(error));

    // From here on the running game's commits are dropped: the page reloads into the new save.
    frozen = true;
    clearTimeout(timer);
    return new Promise(function (resolve) {
      var tx = db.transaction(STORE, 'readwrite');
      var store = tx.objectStore(STORE);
      // What else was waiting (the preferences) goes with it.
      Object.keys(pending).forEach(function (name) {
        if (name.indexOf(path) === 0) return;
        if (pending[name] === null) store.delete(name);
        else store.put(pending[name], name);
      });
      store.put(bytes, path);
      store.delete(path + '-wal');
      store.delete(path + '-journal');
      // Newer than any backup the running game left.
      store.put(seq + 1, SEQ_KEY);
      tx.oncomplete = function () {
        backupSeq = seq + 1;
        dropBackup(seq + 1);
        resolve('');
        location.reload();
      };
      tx.onerror = tx.onabort = function () {
        frozen = false;
        fail('importing', tx.error);
        resolve(reportRefusal('it could not be stored'));
      };
    });
  }

  function reportRefusal(why) {
    notice('That file was not imported (' + why + '). Your save is unchanged.');
    return why;
  }

  // A small tab on the page's left edge, half-way down: export and import. The game's own
  // buttons hold the corners and the bottom row (a phone's narrow window included), and a tab
  // there covers only a sliver of the water.
  function addMenu() {
    if (document.getElementById('ondelle-save-menu')) return;
    var menu = document.createElement('div');
    menu.id = 'ondelle-save-menu';
    menu.style.cssText =
      'position:fixed;left:0;top:50%;transform:translateY(-50%);z-index:20;display:flex;align-items:center;' +
      'font:14px sans-serif;opacity:0.55';
    var toggle = document.createElement('button');
    toggle.textContent = '\u22ee';
    toggle.title = 'Save file';
    toggle.setAttribute('aria-label', 'Save file');
    var panel = document.createElement('div');
    panel.hidden = true;
    var exportButton = document.createElement('button');
    exportButton.textContent = 'Export save';
    exportButton.id = 'ondelle-export';
    var importButton = document.createElement('button');
    importButton.textContent = 'Import save\u2026';
    importButton.id = 'ondelle-import';
    var input = document.createElement('input');
    input.type = 'file';
    input.id = 'ondelle-import-file';
    input.hidden = true;
    [toggle, exportButton, importButton].forEach(function (b) {
      b.style.cssText = 'margin:2px;padding:6px 10px;border:0;border-radius:6px;background:#0c3350;color:#e8f4ff';
    });
    toggle.style.margin = '0';
    toggle.style.padding = '12px 3px';
    toggle.style.borderRadius = '0 6px 6px 0';
    toggle.onclick = function () {
      panel.hidden = !panel.hidden;
      menu.style.opacity = panel.hidden ? '0.55' : '1';
    };
    exportButton.onclick = exportSave;
    importButton.onclick = function () {
      input.click();
    };
    input.onchange = function () {
      var file = input.files && input.files[0];
      input.value = '';
      if (!file) return;
      file.arrayBuffer().then(importSave);
    };
    panel.append(exportButton, importButton, input);
    menu.append(toggle, panel);
    document.body.appendChild(menu);
  }

  function takeLock() {
    if (!navigator.locks) {
      // No Web Locks (an old browser): play without the one-tab guard.
      console.warn('ondelle saves: no Web Locks here; a second tab would not be stopped');
      return Promise.resolve(true);
    }
    return new Promise(function (resolve) {
      navigator.locks
        .request(LOCK_NAME, { ifAvailable: true }, function (lock) {
          resolve(lock !== null);
          // Held for as long as the page lives.
          return lock ? new Promise(function () {}) : undefined;
        })
        .catch(function (e) {
          fail('taking the data lock', e);
          resolve(true);
        });
    });
  }

  function start() {
    return takeLock().then(function (mine) {
      if (!mine) {
        saves.refused = true;
        notice(BUSY_TEXT, true);
        // In place of the page's loading screen, where it has one (web/shell).
        var loading = document.getElementById('loading');
        if (loading) loading.hidden = true;
        if (Module.onOndelleRefused) Module.onOndelleRefused(BUSY_TEXT);
        return false;
      }
      return openDb()
        .then(function (database) {
          return readAll(database).then(function (stored) {
            return takeBackup(database, stored);
          }).then(function (files) {
            db = database;
            return files;
          });
        })
        .then(function (files) {
          restore(files);
          document.addEventListener('visibilitychange', function () {
            if (document.visibilityState === 'hidden') leaving();
          });
          window.addEventListener('pagehide', leaving);
          if (Module.ondelleSaveMenu !== false) addMenu();
          return true;
        });
    });
  }

  if (!Module.preRun) Module.preRun = [];
  else if (typeof Module.preRun === 'function') Module.preRun = [Module.preRun];
  Module.preRun.push(function () {
    addRunDependency('ondelle-saves');
    saves.ready = start().then(
      function (started) {
        // A refused tab never removes it: the game does not start there.
        if (started) removeRunDependency('ondelle-saves');
        return started;
      },
      function (e) {
        // Without IndexedDB (a private window that refuses it) the game still plays, unsaved.
        fail('opening the saved files; this session will not be kept', e);
        removeRunDependency('ondelle-saves');
        return true;
      }
    );
  });
})();
