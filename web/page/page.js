// The page around the game: the loading screen, the content's packs (the main
// menu's first, the rest in the background in the order a player needs them),
// the messages that stop the game (no WebGL, no or damaged WebAssembly, a
// failed download with Retry), the end screen with "Play again", host
// commands, the turn hint of a phone or tablet held upright, the full-screen
// button and the service worker. No inline script
// or handler anywhere: the page runs under a strict Content-Security-Policy.
'use strict';
(function () {
  var $ = function (id) { return document.getElementById(id); };
  var canvas = $('canvas');
  canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });

  // --- messages ---------------------------------------------------------------
  var retryAction = null, backAction = null;
  // Stops the page at a message; `retry`, when given, is what the Retry button
  // does, `back` what its "Back to the menu" does.
  function showMessage(text, retry, back) {
    console.info('page: ' + text);
    $('loading').hidden = true;
    $('waiting').hidden = true;
    $('message-text').textContent = text;
    retryAction = retry || null;
    backAction = back || null;
    $('retry').hidden = !retry;
    $('message-back').hidden = !back;
    $('message').hidden = false;
  }
  function messageButton(id, line, action) {
    $(id).addEventListener('click', function () {
      var then = action();
      retryAction = backAction = null;
      $('message').hidden = true;
      console.info('page: ' + line);
      if (then) then();
    });
  }
  messageButton('retry', 'retrying', function () { return retryAction; });
  messageButton('message-back', 'back to the menu', function () { return backAction; });

  function setProgress(prefix, share) {
    var percent = Math.max(0, Math.min(100, Math.floor(share * 100)));
    $(prefix + '-fill').style.width = percent + '%';
    $(prefix + '-percent').textContent = percent + '%';
    $(prefix + '-bar').setAttribute('aria-valuenow', String(percent));
  }

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    showMessage('This game needs WebAssembly, which this browser does not offer or has turned off. ' +
                'Please try a current browser.');
    return;
  }

  // --- downloads ----------------------------------------------------------------
  // A download that brings no byte for this long has stalled: it fails, and the
  // message offers Retry. (The test build of the page lowers it, test-hook.js.)
  var stallSeconds = (window.Module && window.Module.stallSeconds) || 10;
  function failure(text) {
    var e = new Error(text);
    e.said = true;  // already says which file and why
    return e;
  }
  // Fetches a file of the site whole, telling onBytes(n) as its bytes arrive;
  // rejects with a short reason on any failure: the network, an HTTP error, a
  // connection dropped mid-way, a stall. `fresh` goes past every cache (a
  // retry: a copy damaged on its way must not come back from one).
  function download(url, onBytes, fresh) {
    return new Promise(function (resolve, reject) {
      var abort = typeof AbortController === 'function' ? new AbortController() : null;
      var timer = null, over = false;
      function settle(then, value) {
        if (over) return;
        over = true;
        clearTimeout(timer);
        then(value);
      }
      function fail(e) { settle(reject, e && e.said ? e : failure(url + ': ' + (e && e.message || 'the network failed'))); }
      function progressed() {
        clearTimeout(timer);
        timer = setTimeout(function () {
          fail(failure(url + ': no data for ' + stallSeconds + ' s'));
          if (abort) abort.abort();
        }, stallSeconds * 1000);
      }
      progressed();
      var init = { cache: fresh ? 'reload' : 'default' };
      if (abort) init.signal = abort.signal;
      fetch(url, init).then(function (response) {
        progressed();
        if (!response.ok) throw failure(url + ': HTTP ' + response.status);
        if (!response.body || !response.body.getReader) {
          return response.arrayBuffer().then(function (b) { onBytes(b.byteLength); settle(resolve, b); });
        }
        var reader = response.body.getReader(), chunks = [], size = 0;
        function next() {
          return reader.read().then(function (step) {
            if (over) return reader.cancel().catch(function () {});
            if (step.done) {
              var whole = new Uint8Array(size), at = 0;
              chunks.forEach(function (c) { whole.set(c, at); at += c.byteLength; });
              return settle(resolve, whole.buffer);
            }
            progressed();
            chunks.push(step.value);
            size += step.value.byteLength;
            onBytes(step.value.byteLength);
            return next();
          });
        }
        return next();
      }).catch(fail);
    });
  }

  // Rejects unless `buffer` is `size` bytes whose SHA-256 is `hash`. (Without
  // WebCrypto, outside a secure context, only the size can be checked.)
  function checkBytes(url, buffer, size, hash) {
    if (buffer.byteLength !== size) {
      var short = failure(url + ': ' + buffer.byteLength + ' bytes, not ' + size);
      short.differs = true;
      return Promise.reject(short);
    }
    if (!(window.crypto && crypto.subtle)) return Promise.resolve(buffer);
    return crypto.subtle.digest('SHA-256', buffer).then(function (digest) {
      var got = Array.prototype.map.call(new Uint8Array(digest), function (b) { return (b < 16 ? '0' : '') + b.toString(16); }).join('');
      if (got !== hash) {
        var e = failure(url + ': damaged on its way (its content hash differs)');
        e.differs = true;
        throw e;
      }
      return buffer;
    });
  }

  // Why packs.json cannot be used (null when it holds together): every pack
  // named once, its file inside packs/, its size and hash given, its content
  // files inside the pack and inside /assets/, each part's packs there.
  function indexFault(index) {
    var hash = /^[0-9a-f]{64}$/;
    var count = function (n) { return typeof n === 'number' && n >= 0 && Math.floor(n) === n; };
    var inside = function (path, folder) {
      return typeof path === 'string' && path.indexOf(folder) === 0 && path.length > folder.length &&
             !path.split('/').some(function (s) { return s === '..' || s === '.'; }) && path.indexOf('\\') < 0;
    };
    if (!index || typeof index !== 'object') return 'no index';
    if (!count(index.wasmSize) || !hash.test(index.wasmHash)) return 'no size or hash of the code';
    if (!Array.isArray(index.packs) || !index.packs.length) return 'no packs';
    var names = {};
    for (var i = 0; i < index.packs.length; ++i) {
      var p = index.packs[i];
      if (!p || typeof p.name !== 'string' || names[p.name]) return 'pack ' + i + ' has no name of its own';
      names[p.name] = true;
      if (!inside(p.url, 'packs/')) return 'pack ' + p.name + ' lies outside packs/';
      if (!count(p.size) || !hash.test(p.hash)) return 'pack ' + p.name + ' has no size or hash';
      if (!Array.isArray(p.files)) return 'pack ' + p.name + ' lists no files';
      for (var j = 0; j < p.files.length; ++j) {
        var f = p.files[j];
        if (!Array.isArray(f) || !inside(f[0], '/assets/')) return 'pack ' + p.name + ' has a file outside the content folder';
        if (!count(f[1]) || !count(f[2]) || f[1] + f[2] > p.size) return f[0] + ' lies past the end of pack ' + p.name;
      }
    }
    var parts = index.parts;
    if (!parts || typeof parts !== 'object' || !parts.levelselect || !parts.level1) return 'parts missing';
    for (var part in parts) {
      if (!Array.isArray(parts[part]) || !parts[part].length ||
          !parts[part].every(function (n) { return names[n]; })) return 'part ' + part + ' names no pack of the index';
    }
    return null;
  }

  // --- the content's packs ----------------------------------------------------------
  // packs.json (made with the site): each pack's file, size, hash and the
  // content files in it, the first pack first; the rest in the order they are fetched.
  var packs = {
    index: null,
    arrived: {},        // pack name -> true once its files are in the file system
    fetching: {},       // pack name -> its promise
    failed: {},         // pack name -> why
    tries: {},          // pack name -> failed downloads so far (a retry goes past the caches)
    received: {},       // pack name -> bytes so far
    byPath: {},         // content path -> pack name
    whenArrived: {},    // content path -> [callbacks(bytes)] (music that waits for its pack)
    bytes: {},          // pack name -> ArrayBuffer, until written
    wanted: null,       // { part, packs: [...] } the game waits for
    fsReady: false,     // the game's memory is there: files can be written
  };
  window.HiddenTenPacks = packs;

  packs.named = function (name) {
    return packs.index.packs.filter(function (p) { return p.name === name; })[0];
  };
  // One pack, fetched and checked (size and hash); a failed one is forgotten,
  // so that the next ask fetches it again.
  packs.fetch = function (name) {
    if (packs.arrived[name]) return Promise.resolve();
    if (packs.fetching[name]) return packs.fetching[name];
    var pack = packs.named(name);
    delete packs.failed[name];
    packs.received[name] = 0;
    var done = download(pack.url, function (n) { packs.received[name] += n; packs.progressed(); }, packs.tries[name] > 0)
      .then(function (buffer) { return checkBytes(pack.url, buffer, pack.size, pack.hash); })
      .then(function (buffer) {
        packs.bytes[name] = buffer;
        if (packs.fsReady) packs.write(name);
      })
      .catch(function (e) {
        delete packs.fetching[name];
        packs.failed[name] = e.message;
        packs.tries[name] = (packs.tries[name] || 0) + 1;
        packs.received[name] = 0;
        packs.progressed();
        throw e;
      });
    packs.fetching[name] = done;
    return done;
  };
  // Puts a fetched pack's files into the game's file system.
  packs.write = function (name) {
    var buffer = packs.bytes[name];
    if (!buffer || packs.arrived[name]) return;
    delete packs.bytes[name];
    var FS = Module.FS;
    packs.named(name).files.forEach(function (f) {
      var path = f[0], bytes = new Uint8Array(buffer, f[1], f[2]);
      FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
      FS.writeFile(path, bytes);
      var waiting = packs.whenArrived[path];
      if (waiting) {
        delete packs.whenArrived[path];
        waiting.forEach(function (then) { then(bytes.slice().buffer); });
      }
    });
    packs.arrived[name] = true;
    console.info('page: pack ' + name + ' arrived');
    packs.progressed();
  };
  // The packs a part of the game needs: a level needs the shared pack too.
  packs.forPart = function (part) {
    var parts = packs.index.parts[part];
    return parts ? parts.filter(function (name) { return !packs.arrived[name]; }) : [];
  };
  // The game asks for a part (engine/platform/web/library_web.js): true when
  // it must wait; the page then calls Module._hiddenten_web_parts_arrived().
  packs.need = function (part) {
    var missing = packs.forPart(part);
    if (!missing.length) return false;
    console.info('page: waiting for ' + part + ' (' + missing.join(', ') + ')');
    packs.wanted = { part: part, packs: missing };
    $('waiting').hidden = false;
    packs.progressed();
    packs.fetchWanted();
    return true;
  };
  packs.fetchWanted = function () {
    var wanted = packs.wanted;
    if (!wanted) return;
    $('waiting').hidden = false;
    wanted.packs.forEach(function (name) {
      packs.fetch(name).catch(function (e) {
        if (packs.wanted === wanted && $('message').hidden) packs.wantedFailed(e);
      });
    });
  };
  // The levels the player can play now (their packs are here).
  packs.levelsHere = function () {
    var here = [];
    for (var n = 1; packs.index.parts['level' + n]; ++n) {
      if (!packs.forPart('level' + n).length) here.push(n);
    }
    return here;
  };
  // Level numbers as a player reads them: "1 to 4, 7".
  function spans(numbers) {
    var out = [];
    numbers.forEach(function (n, i) {
      if (i && numbers[i - 1] === n - 1) out[out.length - 1][1] = n;
      else out.push([n, n]);
    });
    return out.map(function (s) { return s[0] === s[1] ? String(s[0]) : s[0] + ' to ' + s[1]; }).join(', ');
  }
  // A pack the game waits for failed: Retry, and from a level or the level
  // select the way back to the main menu (the game's Back key), with the
  // levels that are here to play meanwhile, as when the device is offline.
  packs.wantedFailed = function (e) {
    // A new build took over the offline copy while this page plays the old
    // one: its packs differ from this page's index, and only a reload helps.
    if (e.differs && offlineUpdated()) return newVersion();
    var here = packs.levelsHere();
    var fromMenu = packs.wanted.part === 'levelselect';  // Back there would end the game
    var text = 'A download failed (' + e.message + '). Check the connection and retry';
    if (fromMenu) text += '.';
    else if (!here.length) text += ', or go back to the menu.';
    else text += ', or go back to the menu: ' + (here.length === 1 ? 'level ' : 'levels ') +
                 spans(here) + (here.length === 1 ? ' is' : ' are') + ' here to play.';
    showMessage(text, packs.fetchWanted, fromMenu ? null : packs.backToMenu);
  };
  // The player gave up waiting (the Back key, or the message's way back):
  // the wait ends with the panel, and the game, which took the Back key, goes
  // on from the menu. The pack still comes in the background.
  packs.cancelWait = function () {
    if (!packs.wanted) return;
    console.info('page: no longer waiting for ' + packs.wanted.part);
    packs.wanted = null;
    $('waiting').hidden = true;
    $('message').hidden = true;
    Module._hiddenten_web_parts_arrived();
    packs.resumeQueue();
  };
  packs.backToMenu = function () {
    window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', code: 'Escape', bubbles: true }));
  };
  window.addEventListener('keydown', function (e) {
    // In the main menu Back ends the game, and the end screen takes over.
    if ((e.key === 'Escape' || e.key === 'Backspace') && !e.repeat && packs.wanted) packs.cancelWait();
  });
  // Music asked before its pack: `then(bytes)` when it is there. False when the
  // file is in no pack still to come (it is there, or missing from the site).
  packs.later = function (path, then) {
    var name = packs.byPath[path];
    if (!name || packs.arrived[name]) return false;
    (packs.whenArrived[path] = packs.whenArrived[path] || []).push(then);
    return true;
  };
  packs.progressed = function () {
    if (first.loading) first.progressed();
    var wanted = packs.wanted;
    if (!wanted) return;
    var total = 0, got = 0;
    wanted.packs.forEach(function (name) {
      var size = packs.named(name).size;
      total += size;
      got += packs.arrived[name] ? size : Math.min(size, packs.received[name] || 0);
    });
    setProgress('waiting', total ? got / total : 1);
    if (wanted.packs.every(function (name) { return packs.arrived[name]; })) {
      packs.wanted = null;
      $('waiting').hidden = true;
      console.info('page: ' + wanted.part + ' is here');
      Module._hiddenten_web_parts_arrived();
      packs.resumeQueue();
    }
  };
  // After the main menu's first frame: the other packs one after another, in
  // the index's order (what the next screen needs first). While the game
  // waits for a part, the queue holds still: the link is that part's alone.
  // At its end the service worker keeps the rest of the site.
  packs.resumeQueue = function () {};
  packs.fetchInBackground = function () {
    var rest = packs.index.packs.slice(1).map(function (p) { return p.name; });
    (function next() {
      if (packs.wanted) {
        packs.resumeQueue = function () { packs.resumeQueue = function () {}; next(); };
        return;
      }
      var name = rest.shift();
      if (!name) {
        console.info('page: every pack fetched');
        keepForOffline();
        return;
      }
      packs.fetch(name).then(next, function () { setTimeout(next, 0); });  // a level that needs it retries
    })();
  };

  // --- the first stage: the index, the code and the first pack -----------------------
  var first = {
    loading: true,
    wasm: null,           // the .wasm's bytes, checked
    code: null,           // the .wasm's bytes, not checked yet
    wasmReceived: 0,
    tries: 0,             // failed first stages so far
    progressed: function () {
      if (!packs.index) return;
      var menu = packs.index.packs[0];
      var total = packs.index.wasmSize + menu.size;
      var got = first.wasmReceived + (packs.arrived[menu.name] || packs.bytes[menu.name] ? menu.size
                                                                                         : packs.received[menu.name] || 0);
      setProgress('loading', got / total);
    },
  };
  // Each step keeps what it got: a Retry fetches again only what failed, past
  // the caches. The index is checked before use, the code against its hash.
  function loadFirstStage() {
    var index = packs.index ? Promise.resolve() : download('packs.json', function () {}, first.tries > 0).then(function (b) {
      var parsed = null;
      try {
        parsed = JSON.parse(new TextDecoder().decode(b));
      } catch (e) {}
      var fault = parsed ? indexFault(parsed) : 'not JSON';
      if (fault) {
        var e = failure('packs.json: ' + fault);
        e.index = true;
        throw e;
      }
      packs.index = parsed;
      packs.index.packs.forEach(function (p) { p.files.forEach(function (f) { packs.byPath[f[0]] = p.name; }); });
      first.progressed();
    });
    var code = first.wasm || first.code ? Promise.resolve() : download('hiddenten.wasm', function (n) {
      first.wasmReceived += n;
      first.progressed();
    }, first.tries > 0).then(function (b) { first.code = b; }, function (e) { first.wasmReceived = 0; throw e; });
    var checkedCode = Promise.all([index, code]).then(function () {
      if (first.wasm) return;
      var bytes = first.code;
      first.code = null;
      return checkBytes('hiddenten.wasm', bytes, packs.index.wasmSize, packs.index.wasmHash).then(function (b) {
        first.wasm = b;
      }, function (e) {
        first.wasmReceived = 0;
        e.code = true;
        throw e;
      });
    });
    return Promise.all([index.then(function () { return packs.fetch(packs.index.packs[0].name); }), checkedCode]);
  }
  var firstStage = null;
  function startFirstStage() {
    firstStage = loadFirstStage();
    firstStage.catch(function (e) {
      ++first.tries;
      var again = function () { startFirstStage(); waitForFirstStage(); };
      if (e.differs && offlineUpdated()) newVersion();
      else if (e.index) showMessage('The game\'s list of content (packs.json) does not hold together (' + e.message +
                               '). Retry fetches it again.', again);
      else if (e.code) showMessage('The game\'s code arrived damaged (' + e.message + '). Retry fetches it again.', again);
      else showMessage('The game could not be downloaded (' + e.message + '). Check the connection and retry.', again);
    });
  }
  var afterFirstStage = [];
  function waitForFirstStage() {
    firstStage.then(function () { afterFirstStage.forEach(function (f) { f(); }); afterFirstStage = []; },
                    function () {});
  }
  startFirstStage();

  // --- the game's module ----------------------------------------------------------------
  var Module = window.Module = Object.assign(window.Module || {}, {
    canvas: canvas,
    // The game's console lines are its debug log and trace, one line each.
    print: function (line) { console.log(line); },
    printErr: function (line) { console.error(line); },
    // The page fetched the code itself (with progress and Retry); a damaged
    // file fails here and says so.
    instantiateWasm: function (imports, success) {
      function instantiate() {
        WebAssembly.instantiate(first.wasm, imports).then(function (result) {
          success(result.instance);
        }, function (e) {
          first.wasm = null;
          first.wasmReceived = 0;
          ++first.tries;  // fetched again past the caches
          showMessage('The game\'s code (hiddenten.wasm) is damaged and cannot start (' +
                      (e && e.message || e) + '). Retry fetches it again.',
                      function () { startFirstStage(); afterFirstStage.push(instantiate); waitForFirstStage(); });
        });
      }
      afterFirstStage.push(instantiate);
      waitForFirstStage();
      return {};
    },
    preRun: [function () {
      // main waits for the first pack's files (the test page's script lines,
      // played at once in script time, for every pack's).
      packs.fsReady = true;
      Module.addRunDependency('first-pack');
      afterFirstStage.push(function () {
        var before = Module.testScript ? packs.index.packs : packs.index.packs.slice(0, 1);
        Promise.all(before.map(function (p) { return packs.fetch(p.name); })).then(function () {
          before.forEach(function (p) { packs.write(p.name); });
          Module.removeRunDependency('first-pack');
        }, function (e) {
          showMessage('The game could not be downloaded (' + e.message + '). Reload the page to retry.');
        });
      });
      waitForFirstStage();
    }],
    onAbort: function (what) {
      showMessage('The game stopped: ' + what + '. Reload the page to start again.');
    },
    onNoWebGL: function () {
      showMessage('This game needs WebGL, which this browser or its graphics driver does not offer ' +
                  'or has turned off. Please turn on hardware acceleration or try another browser.');
    },
    onFirstFrame: function () {
      first.loading = false;
      $('loading').hidden = true;
      packs.fetchInBackground();
    },
    onGameEnded: function () {
      $('ended').hidden = false;
      $('play-again').focus();
    },
  });
  $('play-again').addEventListener('click', function () {
    $('ended').hidden = true;
    console.info('page: play again');
    Module._hiddenten_web_play_again();
  });
  // Keys on the end screen are its own (Enter presses Play again), not the game's Back key.
  $('ended').addEventListener('keydown', function (e) { e.stopPropagation(); });

  // The game's code, once the page is set up (it reads Module as it starts).
  var script = document.createElement('script');
  script.src = 'hiddenten.js';
  script.onerror = function () {
    showMessage('The game could not be downloaded (hiddenten.js). Check the connection and reload the page.');
  };
  document.body.appendChild(script);

  // --- host commands -----------------------------------------------------------------------
  // The game's host commands come as "hiddenten-host" events, the command in
  // their detail. "more" opens the page's more link in a new tab; the
  // advertising commands (the level's and the board's) show nothing here.
  function moreLink() {
    var raw = (document.body.dataset.moreUrl || '').trim();
    if (!raw) return null;  // an empty address would name this page itself
    try {
      var url = new URL(raw, location.href);
      return (url.protocol === 'https:' || url.protocol === 'http:') && url.href !== location.href ? url.href : null;
    } catch (e) {
      return null;
    }
  }
  window.addEventListener('hiddenten-host', function (e) {
    var command = String(e.detail);
    if (command !== 'more') {
      console.info('page: host command ignored: ' + command);
      return;
    }
    var url = moreLink();
    if (!url) {
      console.info('page: no usable more link (data-more-url); "more" does nothing');
      return;
    }
    console.info('page: more opens ' + url);
    window.open(url, '_blank', 'noopener,noreferrer');
  });

  // --- the turn hint -------------------------------------------------------------------------
  // A phone or tablet held upright is asked to turn (page.css shows the hint
  // over the top bar in play). Opened upright, the game waits for the first
  // landscape surface before it starts (engine/platform/web), and until then
  // the hint is all the page shows.
  function deviceName() {
    // Android's own line between phones and tablets: a shorter side of 600 CSS pixels.
    var side = Math.min(screen.width || innerWidth, screen.height || innerHeight);
    return side < 600 ? 'phone' : side < 1200 ? 'tablet' : null;
  }
  function writeTurnHint() {
    var device = deviceName();
    $('turn-text').textContent = device ? 'Turn your ' + device + ' sideways to play'
                                        : 'Turn the screen sideways to play';
  }
  writeTurnHint();
  Module.onTurnToStart = function () {
    $('loading').hidden = true;
    document.body.classList.add('turn-to-start');
    console.info('page: ' + $('turn-text').textContent);
  };
  function gameStarted() { document.body.classList.remove('turn-to-start'); }

  // --- full screen ------------------------------------------------------------------------
  // The button, an inline vector icon, keeps clear of what the game draws: on
  // a bar beside the frame where one has room for it, otherwise in the
  // frame's top strip between the level's banner and its home button, where
  // no screen of the game has anything (design grid x 880, 6 to 42 from the top).
  var root = document.documentElement;
  var full = $('fullscreen');
  var canGoFull = !!(root.requestFullscreen && document.fullscreenEnabled);
  if (canGoFull) {
    full.addEventListener('click', function () {
      if (document.fullscreenElement) document.exitFullscreen().catch(function () {});
      else root.requestFullscreen().catch(function () {});
    });
    // The icon follows by itself (page.css); its name says what a press does now.
    document.addEventListener('fullscreenchange', function () {
      var name = document.fullscreenElement ? 'Leave full screen' : 'Full screen';
      full.title = name;
      full.setAttribute('aria-label', name);
    });
  }
  // Where the button goes for a frame at `frame` (CSS pixels of the viewport) on the canvas `box`.
  function fullScreenPlace(frame, box) {
    var onBar = 40, margin = 8;
    var right = box.left + box.width - (frame.left + frame.width);
    if (right >= onBar + 2 * margin)
      return { side: onBar, left: frame.left + frame.width + (right - onBar) / 2, top: box.top + margin };
    var above = frame.top - box.top;  // just above the frame's top right corner
    if (above >= onBar + 2 * margin)
      return { side: onBar, left: frame.left + frame.width - margin - onBar, top: frame.top - margin - onBar };
    var scale = frame.height / 768;
    var side = Math.max(24, Math.min(44, 36 * scale));
    return { side: side, left: frame.left + frame.width * 880 / 1024 - side / 2, top: frame.top + 6 * scale };
  }
  // The game tells where its frame lies on the canvas (canvas pixels) after every surface.
  Module.onFramePlaced = function (frame) {
    gameStarted();
    if (!canGoFull) return;
    var box = canvas.getBoundingClientRect();
    var css = canvas.width > 0 ? box.width / canvas.width : 1;
    var place = fullScreenPlace({ left: box.left + frame.left * css, top: box.top + frame.top * css,
                                  width: frame.width * css, height: frame.height * css }, box);
    full.style.left = place.left + 'px';
    full.style.top = place.top + 'px';
    full.style.width = full.style.height = place.side + 'px';
    full.hidden = false;
  };

  // --- offline -------------------------------------------------------------------------------
  // The service worker keeps this build's files for playing offline (secure contexts only).
  var offline = 'serviceWorker' in navigator && window.isSecureContext;
  if (offline) {
    window.addEventListener('load', function () {
      // Under a worker already, a new build (a new sw.js) is looked for on every
      // visit (offline the look fails quietly); a first registration has just fetched it.
      var controlled = !!navigator.serviceWorker.controller;
      navigator.serviceWorker.register('sw.js').then(function (registration) {
        console.info('page: service worker registered');
        if (controlled) registration.update().catch(function () {});
      }, function (e) {
        console.info('page: no service worker (' + (e && e.message || e) + ')');
      });
    });
  }
  // Whether another build's worker took this page over (it had one at its load).
  var updated = false;
  if (offline) {
    var controlledAtLoad = !!navigator.serviceWorker.controller;
    navigator.serviceWorker.addEventListener('controllerchange', function () { updated = controlledAtLoad; });
  }
  function offlineUpdated() { return updated; }
  function newVersion() {
    showMessage('A new version of the game has arrived while this one played. Retry reloads the page ' +
                'to play the new version.', function () { location.reload(); });
  }
  // Once the page's own downloads are over, the worker keeps the rest of the
  // site, mostly from the HTTP cache those downloads filled.
  function keepForOffline() {
    if (!offline) return;
    navigator.serviceWorker.ready.then(function (registration) {
      if (registration.active) registration.active.postMessage('fill');
    });
  }
})();
