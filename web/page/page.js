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
  var retryAction = null;
  // Stops the page at a message; `retry`, when given, is what the Retry button does.
  function showMessage(text, retry) {
    console.info('page: ' + text);
    $('loading').hidden = true;
    $('waiting').hidden = true;
    $('message-text').textContent = text;
    retryAction = retry || null;
    $('retry').hidden = !retry;
    $('message').hidden = false;
  }
  $('retry').addEventListener('click', function () {
    var again = retryAction;
    retryAction = null;
    $('message').hidden = true;
    console.info('page: retrying');
    if (again) again();
  });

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
  // Fetches a file of the site whole, telling onBytes(n) as its bytes arrive;
  // rejects with a short reason on any failure (the network, an HTTP error).
  function download(url, onBytes) {
    return fetch(url).then(function (response) {
      if (!response.ok) throw new Error(url + ': HTTP ' + response.status);
      if (!response.body || !response.body.getReader) {
        return response.arrayBuffer().then(function (b) { onBytes(b.byteLength); return b; });
      }
      var reader = response.body.getReader(), chunks = [], size = 0;
      function next() {
        return reader.read().then(function (step) {
          if (step.done) {
            var whole = new Uint8Array(size), at = 0;
            chunks.forEach(function (c) { whole.set(c, at); at += c.byteLength; });
            return whole.buffer;
          }
          chunks.push(step.value);
          size += step.value.byteLength;
          onBytes(step.value.byteLength);
          return next();
        });
      }
      return next();
    }, function (e) { throw new Error(url + ': ' + (e && e.message || 'the network failed')); });
  }

  // --- the content's packs ----------------------------------------------------------
  // packs.json (made with the site): each pack's file, size and the content
  // files in it, the first pack first; the rest in the order they are fetched.
  var packs = {
    index: null,
    arrived: {},        // pack name -> true once its files are in the file system
    fetching: {},       // pack name -> its promise
    failed: {},         // pack name -> why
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
  packs.fetch = function (name) {
    if (packs.arrived[name]) return Promise.resolve();
    if (packs.fetching[name]) return packs.fetching[name];
    var pack = packs.named(name);
    delete packs.failed[name];
    packs.received[name] = 0;
    var done = download(pack.url, function (n) { packs.received[name] += n; packs.progressed(); })
      .then(function (buffer) {
        if (buffer.byteLength !== pack.size) throw new Error(pack.url + ': ' + buffer.byteLength + ' bytes, not ' + pack.size);
        packs.bytes[name] = buffer;
        if (packs.fsReady) packs.write(name);
      }, function (e) {
        delete packs.fetching[name];
        packs.failed[name] = e.message;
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
    $('waiting').hidden = false;
    packs.wanted.packs.forEach(function (name) {
      packs.fetch(name).catch(function (e) {
        if (packs.wanted) showMessage('A download failed (' + e.message + '). Check the connection and retry.',
                                      packs.fetchWanted);
      });
    });
  };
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
    }
  };
  // After the main menu's first frame: the other packs one after another, in
  // the index's order (what a player meets first comes first).
  packs.fetchInBackground = function () {
    var rest = packs.index.packs.slice(1).map(function (p) { return p.name; });
    (function next() {
      var name = rest.shift();
      if (!name) return;
      packs.fetch(name).then(next, function () { setTimeout(next, 0); });  // a level that needs it retries
    })();
  };

  // --- the first stage: the index, the code and the first pack -----------------------
  var first = {
    loading: true,
    wasm: null,           // the .wasm's bytes
    wasmReceived: 0,
    progressed: function () {
      if (!packs.index) return;
      var menu = packs.index.packs[0];
      var total = packs.index.wasmSize + menu.size;
      var got = first.wasmReceived + (packs.arrived[menu.name] || packs.bytes[menu.name] ? menu.size
                                                                                         : packs.received[menu.name] || 0);
      setProgress('loading', got / total);
    },
  };
  function loadFirstStage() {
    var index = packs.index ? Promise.resolve() : download('packs.json', function () {}).then(function (b) {
      packs.index = JSON.parse(new TextDecoder().decode(b));
      packs.index.packs.forEach(function (p) { p.files.forEach(function (f) { packs.byPath[f[0]] = p.name; }); });
      first.progressed();
    });
    var code = first.wasm ? Promise.resolve() : download('hiddenten.wasm', function (n) {
      first.wasmReceived += n;
      first.progressed();
    }).then(function (b) { first.wasm = b; }, function (e) { first.wasmReceived = 0; throw e; });
    return Promise.all([index.then(function () { return packs.fetch(packs.index.packs[0].name); }), code]);
  }
  var firstStage = null;
  function startFirstStage() {
    firstStage = loadFirstStage();
    firstStage.catch(function (e) {
      showMessage('The game could not be downloaded (' + e.message + '). Check the connection and retry.',
                  function () { startFirstStage(); waitForFirstStage(); });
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
  if ('serviceWorker' in navigator && window.isSecureContext) {
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('sw.js').then(function (registration) {
        console.info('page: service worker registered');
        // A new build (a new sw.js) is looked for on every visit; offline the look fails quietly.
        registration.update().catch(function () {});
      }, function (e) {
        console.info('page: no service worker (' + (e && e.message || e) + ')');
      });
    });
  }
})();
