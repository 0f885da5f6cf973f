// The page's side of the web platform (linked with --js-library): Web Audio,
// host commands as DOM events, and status lines. The C++ side is WebAudio.cpp,
// WebHost.cpp and WebPlatform.cpp.
mergeInto(LibraryManager.library, {
  // --- Web Audio -------------------------------------------------------------
  // One context for the page. Until it runs (the first gesture resumes it) the
  // music is only a state (what to play, where, paused or not) and effects wait
  // in a short queue; once it runs, what is due starts.
  $HiddenTenAudio: {
    context: null,
    buffers: {},          // file -> AudioBuffer once decoded
    decoding: {},         // file -> [callbacks waiting for the buffer]
    waitingEffects: [],   // effects asked while the context was suspended
    effects: [],          // playing effect sources
    generation: 0,        // stopAllEffects drops the effects of earlier generations still decoding
    music: { file: null, loop: false, state: 'stopped', source: null, startedAt: 0, offset: 0, token: 0 },
    owner: 0,             // the WebAudio (C++) that hears of undecodable files; 0: none
    mostWaitingEffects: 16,

    running: function () { return HiddenTenAudio.context !== null && HiddenTenAudio.context.state === 'running'; },
    // Calls then(buffer) when the file is decoded (at once when it is); never on a failure.
    withBuffer: function (file, then) {
      var a = HiddenTenAudio;
      if (a.buffers[file]) { then(a.buffers[file]); return; }
      if (a.decoding[file]) a.decoding[file].push(then);
    },
    started: function (what, file) { console.info('audio: ' + what + ' started ' + file); },
    startMusic: function () {
      var a = HiddenTenAudio, m = a.music;
      if (m.state !== 'playing' || m.source || !a.running()) return;
      var token = m.token;
      a.withBuffer(m.file, function (buffer) {
        if (m.token !== token || m.state !== 'playing' || m.source || !a.running()) return;
        var source = a.context.createBufferSource();
        source.buffer = buffer;
        source.loop = m.loop;
        source.connect(a.context.destination);
        var offset = buffer.duration > 0 ? m.offset % buffer.duration : 0;
        source.start(0, offset);
        m.source = source;
        m.startedAt = a.context.currentTime - offset;
        source.onended = function () {
          // A track that played to its end is over; a stopped or paused one was handled by its caller.
          if (m.source === source) { m.source = null; m.state = 'stopped'; m.offset = 0; }
        };
        if (offset > 0) console.info('audio: music resumed ' + m.file + ' at ' + offset.toFixed(1) + ' s');
        else a.started('music', m.file);
      });
    },
    // Keeps where the playing track is, in seconds, and stops its source;
    // `what` names it on the console ("paused", "stopped") when one really played.
    haltMusic: function (what) {
      var a = HiddenTenAudio, m = a.music;
      if (!m.source) return;
      var source = m.source;
      m.source = null;
      m.offset = a.context.currentTime - m.startedAt;
      try { source.stop(); } catch (e) {}
      if (what) console.info('audio: music ' + what + ' ' + m.file);
    },
    startEffect: function (file, loop, generation) {
      var a = HiddenTenAudio;
      a.withBuffer(file, function (buffer) {
        if (generation !== a.generation || !a.running()) return;
        var source = a.context.createBufferSource();
        source.buffer = buffer;
        source.loop = loop;
        source.connect(a.context.destination);
        source.onended = function () {
          var i = a.effects.indexOf(source);
          if (i >= 0) a.effects.splice(i, 1);
        };
        source.start();
        a.effects.push(source);
        a.started('effect', file);
      });
    },
    // The context runs: what waited starts now.
    flush: function () {
      var a = HiddenTenAudio;
      var waiting = a.waitingEffects;
      a.waitingEffects = [];
      for (var i = 0; i < waiting.length; ++i) a.startEffect(waiting[i].file, waiting[i].loop, a.generation);
      a.startMusic();
    },
  },

  hiddenten_audio_open__deps: ['$HiddenTenAudio'],
  hiddenten_audio_open: function (owner) {
    var a = HiddenTenAudio;
    a.owner = owner;
    var Context = typeof AudioContext !== 'undefined' ? AudioContext
                : typeof webkitAudioContext !== 'undefined' ? webkitAudioContext : null;
    if (!Context) return 0;
    try { a.context = new Context(); } catch (e) { return 0; }
    a.context.onstatechange = function () { if (a.running()) a.flush(); };
    return 1;
  },

  hiddenten_audio_close__deps: ['$HiddenTenAudio'],
  hiddenten_audio_close: function () { HiddenTenAudio.owner = 0; },

  hiddenten_audio_gesture__deps: ['$HiddenTenAudio'],
  hiddenten_audio_gesture: function () {
    var a = HiddenTenAudio;
    if (a.context && a.context.state === 'suspended') a.context.resume().catch(function () {});
  },

  hiddenten_audio_load__deps: ['$HiddenTenAudio', '$hiddenTenAudioDecode'],
  hiddenten_audio_load: function (fileText, bytes, size, music) {
    // decodeAudioData takes its buffer over: hand it a copy of the wasm's bytes.
    hiddenTenAudioDecode(UTF8ToString(fileText), HEAPU8.slice(bytes, bytes + size).buffer, music);
  },

  // A sound whose pack is still on its way (web/page/page.js fetches the
  // content in packs): decoded when it arrives. 0 when it is not coming.
  hiddenten_audio_arrives_later__deps: ['$hiddenTenAudioDecode'],
  hiddenten_audio_arrives_later: function (fileText, pathText, music) {
    var packs = typeof window !== 'undefined' ? window['HiddenTenPacks'] : null;
    if (!packs) return 0;
    var file = UTF8ToString(fileText);
    return packs.later(UTF8ToString(pathText), function (bytes) { hiddenTenAudioDecode(file, bytes, music); }) ? 1 : 0;
  },

  $hiddenTenAudioDecode__deps: ['$HiddenTenAudio'],
  $hiddenTenAudioDecode: function (file, arrayBuffer, music) {
    var a = HiddenTenAudio;
    if (a.buffers[file] || a.decoding[file]) return;
    a.decoding[file] = [];
    a.context.decodeAudioData(arrayBuffer).then(function (buffer) {
      a.buffers[file] = buffer;
      var waiting = a.decoding[file];
      delete a.decoding[file];
      for (var i = 0; i < waiting.length; ++i) waiting[i](buffer);
      // Music asked before its file arrived starts now, if it is still the one asked for.
      if (a.music.file === file) a.startMusic();
    }, function (error) {
      delete a.decoding[file];
      if (!a.owner) return;  // the game that asked has gone
      var why = String((error && error.message) || error || 'unknown');
      withStackSave(function () {
        _hiddenten_audio_undecodable(a.owner, allocateUTF8OnStack(file), allocateUTF8OnStack(why), music);
      });
    });
  },

  hiddenten_audio_effect__deps: ['$HiddenTenAudio'],
  hiddenten_audio_effect: function (fileText, loop) {
    var a = HiddenTenAudio, file = UTF8ToString(fileText);
    if (a.running()) { a.startEffect(file, !!loop, a.generation); return; }
    if (a.waitingEffects.length < a.mostWaitingEffects) a.waitingEffects.push({ file: file, loop: !!loop });
  },

  hiddenten_audio_music__deps: ['$HiddenTenAudio'],
  hiddenten_audio_music: function (fileText, loop) {
    var a = HiddenTenAudio, m = a.music;
    a.haltMusic('stopped');
    m.file = UTF8ToString(fileText);
    m.loop = !!loop;
    m.state = 'playing';
    m.offset = 0;
    m.token++;
    a.startMusic();
  },

  hiddenten_audio_stop_music__deps: ['$HiddenTenAudio'],
  hiddenten_audio_stop_music: function () {
    var a = HiddenTenAudio;
    a.haltMusic('stopped');
    a.music.state = 'stopped';
    a.music.offset = 0;
  },

  hiddenten_audio_pause_music__deps: ['$HiddenTenAudio'],
  hiddenten_audio_pause_music: function () {
    var a = HiddenTenAudio;
    if (a.music.state !== 'playing') return;
    a.haltMusic('paused');  // keeps the offset; a track that had not started yet stays at 0
    a.music.state = 'paused';
  },

  hiddenten_audio_resume_music__deps: ['$HiddenTenAudio'],
  hiddenten_audio_resume_music: function () {
    var a = HiddenTenAudio;
    if (a.music.state !== 'paused') return;  // a stopped track stays silent
    a.music.state = 'playing';
    a.startMusic();
  },

  hiddenten_audio_stop_effects__deps: ['$HiddenTenAudio'],
  hiddenten_audio_stop_effects: function () {
    var a = HiddenTenAudio;
    a.generation++;
    a.waitingEffects = [];
    var playing = a.effects;
    a.effects = [];
    for (var i = 0; i < playing.length; ++i) { try { playing[i].stop(); } catch (e) {} }
    if (playing.length) console.info('audio: effects stopped ' + playing.length);
  },

  // The game has ended: the track and every effect stop at once, and the
  // decoded sounds go (a game played again loads them anew).
  hiddenten_audio_end__deps: ['$HiddenTenAudio', 'hiddenten_audio_stop_effects'],
  hiddenten_audio_end: function () {
    var a = HiddenTenAudio;
    a.haltMusic('stopped');
    a.music.state = 'stopped';
    a.music.offset = 0;
    a.music.token++;
    _hiddenten_audio_stop_effects();
    a.buffers = {};  // a decode still under way adds its buffer back when it lands
  },

  // --- host commands -----------------------------------------------------------
  // Each command is a "hiddenten-host" CustomEvent on the window, its text the
  // detail; the page decides what it does (web/index.html).
  hiddenten_host_command: function (commandText) {
    var command = UTF8ToString(commandText);
    if (typeof window === 'undefined' || typeof CustomEvent === 'undefined') return;
    window.dispatchEvent(new CustomEvent('hiddenten-host', { detail: command }));
  },

  // --- content that arrives after the start ----------------------------------------
  // The game needs a part (engine/ContentParts.h): 1 when the page is still
  // fetching it, and calls _hiddenten_web_parts_arrived once it is there.
  hiddenten_parts_need: function (partText) {
    var packs = typeof window !== 'undefined' ? window['HiddenTenPacks'] : null;
    return packs && packs.index && packs.need(UTF8ToString(partText)) ? 1 : 0;
  },

  // --- status lines --------------------------------------------------------------
  // Lines apart from the trace (console.info, not console.log): the tests wait on them.
  hiddenten_web_status: function (text) { console.info('web: ' + UTF8ToString(text)); },
  // The director has ended (Back in the main menu; its sounds ended with it,
  // hiddenten_audio_end): the page shows its end screen (Module.onGameEnded),
  // which can play again.
  hiddenten_web_ended: function () {
    console.info('web: the game has ended');
    if (Module['onGameEnded']) Module['onGameEnded']();
  },
  // --- the surface -------------------------------------------------------------------
  // A phone or tablet: the primary pointer is a finger (the same test as the
  // page's turn hint in page.css).
  hiddenten_web_touch_device: function () {
    return typeof matchMedia === 'function' && matchMedia('(pointer: coarse)').matches ? 1 : 0;
  },
  // Held upright, the game waits for a landscape surface: the page asks for a turn.
  hiddenten_web_turn_to_start: function () {
    console.info('web: waiting for a landscape surface');
    if (Module['onTurnToStart']) Module['onTurnToStart']();
  },
  // The frame's place on the canvas, in canvas pixels, after every surface.
  hiddenten_web_frame_placed: function (left, top, width, height) {
    console.info('web: frame at ' + left + ',' + top + ' ' + width + 'x' + height);
    if (Module['onFramePlaced']) Module['onFramePlaced']({ left: left, top: top, width: width, height: height });
  },
  hiddenten_web_first_frame: function () {
    console.info('web: first frame drawn ' + performance.now().toFixed(0) + ' ms after navigation');
    if (Module['onFirstFrame']) Module['onFirstFrame']();
  },
});
