// The page's side of the web host, linked into zanthe.js as an emscripten library: the turns the
// game gives the browser, the canvas, the text mirror, keys and pointer, tones through WebAudio,
// the state files in the browser's storage for the page's origin, and the page going away as a
// hang-up. The game's C++ side is web_host.cpp.

mergeInto(LibraryManager.library, {
  $ZantheWeb__deps: ['$FS'],
#if ASYNCIFY
  $ZantheWeb__postset: 'ZantheWeb.install();',
#else
  // Built without ASYNCIFY the game needs the browser's own suspending of WebAssembly (JSPI).
  $ZantheWeb__postset: 'ZantheWeb.install(); Module["instantiateWasm"] = ZantheWeb.instantiate;',
#endif
  $ZantheWeb: {
    // The state files, copied between the game's file system and the browser's storage.
    files: ['VORLIN.SET', 'VORLIN.SCR', 'VORLIN.TMP'],
    storagePrefix: 'zanthe/',
    storage: null,  // localStorage, or null where the browser refuses it
    storageNoted: false,
    textWidth: 640,
    textHeight: 400,
    overscan: 8,  // the margin kept around the screen at whole scales, in the screen's pixels
    // The names of the keys the game knows, as the C++ side numbers them (WebKeyName).
    keyNames: {
      F1: 1, F2: 2, F3: 3, F4: 4, F5: 5, F6: 6, F7: 7, F8: 8, F9: 9, F10: 10, F11: 11, F12: 12,
      ArrowUp: 13, ArrowDown: 14, ArrowLeft: 15, ArrowRight: 16, Home: 17, End: 18, PageUp: 19,
      PageDown: 20, Insert: 21, Delete: 22, Escape: 23, Enter: 24, Backspace: 25, Tab: 26,
    },
    sleeper: null,  // wakes the game where it waits
    timer: 0,
    channel: null,
    ended: false,
    canvas: null,
    context: null,
    image: null,
    audio: null,
    gain: null,
    toneEnd: 0,
    lines: [],

    install: function() {
      ZantheWeb.channel = new MessageChannel();
      ZantheWeb.channel.port1.onmessage = ZantheWeb.wake;
      addOnPreRun(ZantheWeb.loadFiles);
      if (typeof document === 'undefined') return;
      ZantheWeb.canvas = document.getElementById('screen');
      if (ZantheWeb.canvas) {
        ZantheWeb.context = ZantheWeb.canvas.getContext('2d', {alpha: false});
        ZantheWeb.canvas.addEventListener('contextmenu', (event) => event.preventDefault());
      }
      const text = document.getElementById('screen-text');
      if (text) {
        for (let row = 0; row < 25; ++row) {
          const line = document.createElement('span');
          text.appendChild(line);
          ZantheWeb.lines.push(line);
        }
      }
      document.addEventListener('keydown', ZantheWeb.onKey);
      document.addEventListener('pointermove', (event) => ZantheWeb.onPointer(0, event));
      document.addEventListener('pointerdown', (event) => ZantheWeb.onPointer(1, event));
      document.addEventListener('pointerup', (event) => ZantheWeb.onPointer(2, event));
      document.documentElement.addEventListener('pointerleave', (event) => ZantheWeb.onPointer(3, event));
      const full = document.getElementById('full-screen');
      if (full) full.addEventListener('click', ZantheWeb.toggleFullScreen);
      const again = document.getElementById('start-again');
      if (again) again.addEventListener('click', () => location.reload());
      window.addEventListener('resize', ZantheWeb.fit);
      document.addEventListener('fullscreenchange', ZantheWeb.fit);
      // Closing, reloading or leaving the page is a hang-up: the game stores itself now.
      window.addEventListener('pagehide', ZantheWeb.leave);
      // A page brought back from the browser's cache had its game end as it left: start anew.
      window.addEventListener('pageshow', (event) => { if (event.persisted) location.reload(); });
      ZantheWeb.fit();
    },

    // ---- Turns for the browser: the game's stack is put aside, by ASYNCIFY's unwinding or by
    // the browser itself (JSPI), until `sleep`'s wake-up is called.

#if !ASYNCIFY
    // The two imports that give the browser a turn suspend the game until their promise
    // settles, and the game's entry runs on a stack that can be suspended.
    instantiate: function(info, receiveInstance) {
      info.env.zanthe_web_yield = new WebAssembly.Suspending(
          () => new Promise((resolve) => ZantheWeb.sleep(resolve, -1)));
      info.env.zanthe_web_wait = new WebAssembly.Suspending(
          (milliseconds) => new Promise((resolve) => ZantheWeb.sleep(resolve, milliseconds)));
      // A server that does not call the file application/wasm gets it read whole first.
      const instantiated = WebAssembly.instantiateStreaming(
          fetch(wasmBinaryFile, {credentials: 'same-origin'}), info).catch(
          () => fetch(wasmBinaryFile, {credentials: 'same-origin'})
              .then((response) => response.arrayBuffer())
              .then((bytes) => WebAssembly.instantiate(bytes, info)));
      instantiated.then((result) => {
        const exports = Object.assign({}, result.instance.exports);
        const main = WebAssembly.promising(result.instance.exports.main);
        exports.main = (argc, argv) => {
          main(argc, argv).catch((error) => {
            if (!(error instanceof ExitStatus)) throw error;  // the game ended
          });
          return 0;
        };
        receiveInstance({exports: exports}, result.module);
      }, (error) => abort(error));
      return {};
    },
#endif

    sleep: function(wakeUp, milliseconds) {
      ZantheWeb.sleeper = wakeUp;
      if (milliseconds < 0) {
        ZantheWeb.channel.port2.postMessage(0);
      } else {
        ZantheWeb.timer = setTimeout(ZantheWeb.wake, milliseconds);
      }
    },
    // Resumes the game if it waits; a wake that finds nothing waiting does nothing.
    wake: function() {
      const wakeUp = ZantheWeb.sleeper;
      if (!wakeUp) return;
      ZantheWeb.sleeper = null;
      clearTimeout(ZantheWeb.timer);
      try {
        wakeUp();
      } catch (error) {
        if (!(error instanceof ExitStatus)) throw error;  // the game ended: nothing went wrong
      }
    },
    leave: function() {
      if (ZantheWeb.ended || !runtimeInitialized) return;
      _zanthe_web_hang_up();
      ZantheWeb.wake();
    },

    // ---- Files

    openStorage: function() {
      try {
        const storage = window.localStorage;
        const probe = ZantheWeb.storagePrefix + 'probe';
        storage.setItem(probe, '1');
        storage.removeItem(probe);
        ZantheWeb.storage = storage;
      } catch (error) {
        ZantheWeb.storage = null;
        ZantheWeb.noteStorage();
      }
    },
    noteStorage: function() {
      if (ZantheWeb.storageNoted) return;
      ZantheWeb.storageNoted = true;
      ZantheWeb.say('storage-note', 'This browser keeps no files for this page: the settings, ' +
          'the tally and a game left unfinished are lost when the page closes.');
    },
    loadFiles: function() {
      if (typeof window === 'undefined') return;
      ZantheWeb.openStorage();
      if (!ZantheWeb.storage) return;
      for (const name of ZantheWeb.files) {
        let text = null;
        try {
          text = ZantheWeb.storage.getItem(ZantheWeb.storagePrefix + name);
        } catch (error) {
          ZantheWeb.noteStorage();
        }
        if (text === null) continue;
        const bytes = new Uint8Array(text.length);
        for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i) & 0xFF;
        FS.writeFile(name, bytes);
      }
    },
    fileStored: function(name) {
      if (!ZantheWeb.storage || !ZantheWeb.files.includes(name)) return;
      const key = ZantheWeb.storagePrefix + name;
      try {
        if (FS.analyzePath(name).exists) {
          ZantheWeb.storage.setItem(key, String.fromCharCode.apply(null, FS.readFile(name)));
        } else {
          ZantheWeb.storage.removeItem(key);
        }
      } catch (error) {
        ZantheWeb.noteStorage();  // full, or refused since the start
      }
    },

    // ---- The page

    say: function(id, text) {
      const element = document.getElementById(id);
      if (!element) return;
      element.textContent = text;
      element.hidden = false;
      ZantheWeb.fit();
    },
    // The screen at the largest whole scale (in the display's own pixels) at which it and its
    // margin fit beside the notes; smaller than the screen itself, it is shrunk to fit.
    fit: function() {
      const canvas = ZantheWeb.canvas;
      if (!canvas) return;
      const ratio = window.devicePixelRatio || 1;
      let notes = 0;
      for (const element of document.querySelectorAll('.note')) {
        if (!element.hidden) notes += element.offsetHeight;
      }
      const width = window.innerWidth * ratio;
      const height = Math.max(1, window.innerHeight - notes) * ratio;
      const w = ZantheWeb.textWidth, h = ZantheWeb.textHeight, margin = 2 * ZantheWeb.overscan;
      let scale = Math.floor(Math.min(width / (w + margin), height / (h + margin)));
      if (scale < 1) scale = Math.floor(Math.min(width / w, height / h));
      if (scale < 1) scale = Math.min(width / w, height / h);
      canvas.style.width = (w * scale / ratio) + 'px';
      canvas.style.height = (h * scale / ratio) + 'px';
    },
    toggleFullScreen: function() {
      if (document.fullscreenElement) {
        document.exitFullscreen();
      } else if (document.documentElement.requestFullscreen) {
        document.documentElement.requestFullscreen().catch(() => {});
      }
    },
    onKey: function(event) {
      if (ZantheWeb.ended || event.isComposing) return;
      ZantheWeb.startAudio();
      let name = ZantheWeb.keyNames[event.key] || 0;
      let character = 0;
      if (!name) {
        const digit = /^(?:Digit|Numpad)([0-9])$/.exec(event.code);
        const letter = /^Key([A-Z])$/.exec(event.code);
        if (event.altKey !== event.ctrlKey && (digit || letter)) {
          // The key itself, whatever the layout makes of it with Alt or Ctrl.
          character = (digit ? digit[1] : letter[1].toLowerCase()).charCodeAt(0);
        } else if ([...event.key].length === 1) {
          character = event.key.codePointAt(0);
        } else {
          return;
        }
      }
      const modifiers = (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) |
          (event.altKey ? 4 : 0) | (event.metaKey ? 8 : 0);
      const action = _zanthe_web_key(name, character, modifiers);
      if (action === 0) return;
      event.preventDefault();
      if (action === 2) {
        ZantheWeb.toggleFullScreen();
      } else {
        ZantheWeb.wake();
      }
    },
    onPointer: function(kind, event) {
      if (ZantheWeb.ended || !ZantheWeb.canvas || !runtimeInitialized) return;
      if (kind === 1) ZantheWeb.startAudio();
      const rect = ZantheWeb.canvas.getBoundingClientRect();
      const x = Math.floor((event.clientX - rect.left) * ZantheWeb.textWidth / rect.width);
      const y = Math.floor((event.clientY - rect.top) * ZantheWeb.textHeight / rect.height);
      _zanthe_web_mouse(kind, x, y, event.button);
      if (kind === 1 || kind === 2) ZantheWeb.wake();
    },

    // ---- Sound: browsers start it only after a key or a click; until then the game is silent
    // with the same timing, which the game's own tone queue keeps.

    startAudio: function() {
      if (ZantheWeb.audio) {
        if (ZantheWeb.audio.state === 'suspended') ZantheWeb.audio.resume().catch(() => {});
        return;
      }
      const AudioContextClass = window.AudioContext || window.webkitAudioContext;
      if (!AudioContextClass) return;
      try {
        ZantheWeb.audio = new AudioContextClass();
        ZantheWeb.gain = ZantheWeb.audio.createGain();
        ZantheWeb.gain.gain.value = 0.08;  // a square wave at full scale is harsh
        ZantheWeb.gain.connect(ZantheWeb.audio.destination);
      } catch (error) {
        ZantheWeb.audio = null;
      }
    },
    tone: function(frequency, seconds) {
      const audio = ZantheWeb.audio;
      if (!audio || audio.state !== 'running') return;
      const now = audio.currentTime;
      // Each tone follows the one before; after a pause, or when the sound has fallen behind the
      // game's clock, it starts now.
      if (ZantheWeb.toneEnd < now || ZantheWeb.toneEnd > now + 0.5) ZantheWeb.toneEnd = now;
      const start = ZantheWeb.toneEnd;
      ZantheWeb.toneEnd += seconds;
      if (frequency <= 0) return;
      const oscillator = audio.createOscillator();
      oscillator.type = 'square';
      oscillator.frequency.value = frequency;
      oscillator.connect(ZantheWeb.gain);
      oscillator.start(start);
      oscillator.stop(start + seconds);
    },
  },

  zanthe_web_yield__deps: ['$ZantheWeb'],
  zanthe_web_yield: function() {
    return Asyncify.handleSleep((wakeUp) => ZantheWeb.sleep(wakeUp, -1));
  },
  zanthe_web_wait__deps: ['$ZantheWeb'],
  zanthe_web_wait: function(milliseconds) {
    return Asyncify.handleSleep((wakeUp) => ZantheWeb.sleep(wakeUp, milliseconds));
  },
  zanthe_web_show__deps: ['$ZantheWeb'],
  zanthe_web_show: function(pointer, x, y, width, height) {
    const context = ZantheWeb.context;
    if (!context) return;
    const w = ZantheWeb.textWidth, h = ZantheWeb.textHeight;
    // A view of the game's memory, made again only when the memory has grown.
    if (!ZantheWeb.image || ZantheWeb.image.data.buffer !== HEAPU8.buffer) {
      ZantheWeb.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pointer, w * h * 4), w, h);
    }
    context.putImageData(ZantheWeb.image, 0, 0, x, y, width, height);
  },
  zanthe_web_text__deps: ['$ZantheWeb'],
  zanthe_web_text: function(pointer, length) {
    const lines = UTF8ToString(pointer, length).split('\n');
    for (let row = 0; row < ZantheWeb.lines.length; ++row) {
      const text = (lines[row] || '') + '\n';
      // Only the lines that changed: a screen reader keeps its place in the others.
      if (ZantheWeb.lines[row].textContent !== text) ZantheWeb.lines[row].textContent = text;
    }
  },
  zanthe_web_border__deps: ['$ZantheWeb'],
  zanthe_web_border: function(rgb) {
    if (typeof document === 'undefined') return;
    document.documentElement.style.backgroundColor = '#' + rgb.toString(16).padStart(6, '0');
  },
  zanthe_web_tone__deps: ['$ZantheWeb'],
  zanthe_web_tone: function(frequency, seconds) {
    ZantheWeb.tone(frequency, seconds);
  },
  zanthe_web_file_stored__deps: ['$ZantheWeb'],
  zanthe_web_file_stored: function(name) {
    ZantheWeb.fileStored(UTF8ToString(name));
  },
  zanthe_web_pointer__deps: ['$ZantheWeb'],
  zanthe_web_pointer: function(shown) {
    // Over the screen the game draws its own pointer.
    if (ZantheWeb.canvas) ZantheWeb.canvas.style.cursor = shown ? 'none' : 'default';
  },
  zanthe_web_ended__deps: ['$ZantheWeb'],
  zanthe_web_ended: function(code) {
    ZantheWeb.ended = true;
    if (ZantheWeb.canvas) ZantheWeb.canvas.style.cursor = 'default';
    if (document.getElementById('ended')) document.getElementById('ended').hidden = false;
    ZantheWeb.fit();
  },
  // The query string as the game's command line: each part between "&" is a word of letters
  // (?MS), except "show-next", the game's option (?MS&show-next).
  zanthe_web_query: function(out, capacity) {
    const query = typeof location === 'undefined' ? '' : location.search.slice(1);
    const words = query.split('&').map((part) => {
      let word = part;
      try {
        word = decodeURIComponent(part);
      } catch (error) {
        // Not percent-encoded text: the letters as they stand.
      }
      return word === 'show-next' ? '--show-next' : word;
    });
    return stringToUTF8(words.join(' '), out, capacity);
  },
});
