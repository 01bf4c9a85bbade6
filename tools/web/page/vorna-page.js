// The page around the game: picks the build (with threads when the page is
// cross-origin isolated), loads the data and the program, keeps the
// player's files in IndexedDB, shows the setup form and every failure.
//
// The address may carry the program's arguments, "?args=--seed%201", and
// its environment, "&env=GLIDE3X_THREADS=4". A page that embeds this one for
// a test may define window.vornaBeforeRun(FS) to put files in place.
'use strict';

(function () {
  const statusLine = document.getElementById('status');
  const canvas = document.getElementById('canvas');
  const query = new URLSearchParams(window.location.search);
  // The folder the player's files live in (HOME of the program), kept in
  // the browser's storage.
  const userFolder = '/home/web_user';

  function say(text) {
    statusLine.className = '';
    statusLine.textContent = text;
  }
  function fail(text) {
    statusLine.className = 'failure';
    statusLine.textContent = text;
    console.error('vorna: ' + text);
    window.vornaFailure = text;
  }

  const threads = window.crossOriginIsolated === true && typeof SharedArrayBuffer === 'function';
  const build = threads ? 'threads' : 'single';
  if (!threads)
    console.info('vorna: the page is not cross-origin isolated: the renderer draws with one thread');

  let storageRefused = false;
  // Said again when the program ends, where the status line is replaced.
  let storageNote = '';
  let syncing = false;
  let syncAgain = false;
  function keepUserFiles() {
    if (storageRefused)
      return;
    if (syncing) {
      syncAgain = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) {
        storageRefused = true;
        console.warn('vorna: the browser refused to store the player\'s files (' + error +
                     '); the game runs on, but nothing is saved');
        storageNote = 'This browser does not let the page store files: settings and best scores are not saved.';
        say(storageNote);
        return;
      }
      window.vornaFilesKept = (window.vornaFilesKept || 0) + 1;
      if (syncAgain) {
        syncAgain = false;
        keepUserFiles();
      }
    });
  }

  // True when no write to the storage is under way or waiting.
  window.vornaStorageIdle = function () { return !syncing && !syncAgain; };

  function offerDownload(path) {
    const bytes = FS.readFile(path);
    const url = URL.createObjectURL(new Blob([bytes], { type: 'image/png' }));
    const link = document.createElement('a');
    link.href = url;
    link.download = path.substring(path.lastIndexOf('/') + 1);
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
    FS.unlink(path);  // the download is the copy the player keeps
    window.vornaDownloads = (window.vornaDownloads || []).concat([link.download]);
  }

  function showSetup(renderer, resolution, windowed, resolutions, openglLinked) {
    const form = document.getElementById('setup');
    const rendererList = document.getElementById('setup-renderer');
    const resolutionList = document.getElementById('setup-resolution');
    const windowedBox = document.getElementById('setup-windowed');
    rendererList.innerHTML = '';
    // OpenGL draws through WebGL 2; without it the Glide renderer is offered.
    const webgl = openglLinked && !!document.createElement('canvas').getContext('webgl2');
    const names = ['Glide (software, in WebAssembly)', webgl ? 'OpenGL (WebGL 2)' : 'OpenGL (needs WebGL 2)'];
    names.forEach(function (name, index) {
      const option = new Option(name, String(index));
      option.disabled = index === 1 && !webgl;
      rendererList.add(option);
    });
    rendererList.value = String(renderer === 1 && webgl ? 1 : 0);
    resolutionList.innerHTML = '';
    resolutions.split(',').forEach(function (name, index) {
      resolutionList.add(new Option(name.replace('x', ' x '), String(index)));
    });
    resolutionList.value = String(resolution);
    windowedBox.checked = true;  // a page keeps its canvas; F11 goes full screen
    windowedBox.disabled = true;
    form.hidden = false;
    canvas.hidden = true;
    say('');
    function answer(outcome) {
      form.hidden = true;
      canvas.hidden = false;
      canvas.focus();
      Module._vorna_setup_chosen(outcome, Number(rendererList.value), Number(resolutionList.value),
                                 windowedBox.checked ? 1 : 0);
    }
    form.onsubmit = function (event) { event.preventDefault(); answer(1); };
    document.getElementById('setup-quit').onclick = function () { answer(0); };
    document.getElementById('setup-start').focus();
  }

  // What the program said went wrong ("vorna: ..." on its error output),
  // shown under the status line once it has stopped.
  const programErrors = [];
  function showProgramErrors() {
    const list = document.getElementById('messages');
    list.textContent = programErrors.join('\n');
    list.hidden = programErrors.length === 0;
  }

  function ended(code) {
    window.vornaEndedAt = performance.now();
    window.vornaExitCode = code;
    if (window.vornaFailure)
      return;
    if (code === 0) {
      say(['Vorna has ended. Reload the page to play again.', storageNote].join(' ').trim());
      return;
    }
    const last = programErrors.length ? ': ' + programErrors[programErrors.length - 1] : '.';
    say('Vorna has stopped (code ' + code + ')' + last + ' Reload the page to try again.');
    showProgramErrors();
  }

  // The Glide board's picture, rows of red, green, blue and opaque alpha
  // bytes as the canvas takes them, put on the canvas unchanged: one copy,
  // as the program's memory may be shared between threads, which an
  // ImageData's cannot. False where the canvas has no 2D context (it draws
  // with WebGL): then SDL shows the picture.
  let picture = null;
  let pictureContext = null;
  function showPicture(bytes, width, height) {
    if (!picture || picture.width !== width || picture.height !== height) {
      pictureContext = canvas.getContext('2d', { alpha: false });
      if (!pictureContext)
        return false;
      picture = new ImageData(width, height);
    }
    picture.data.set(bytes);
    pictureContext.putImageData(picture, 0, 0);
    return true;
  }

  const args = query.has('args') ? query.get('args').split(' ').filter(function (a) { return a; }) : [];
  const env = query.getAll('env');

  window.Module = {
    canvas: canvas,
    arguments: args,
    vornaPage: { showSetup: showSetup, ended: ended, keepUserFiles: keepUserFiles, offerDownload: offerDownload,
                 showPicture: showPicture },
    vornaLog: [],
    print: function (text) { console.log(text); Module.vornaLog.push(text); },
    printErr: function (text) {
      console.warn(text);
      Module.vornaLog.push(text);
      if (text.startsWith('vorna: '))
        programErrors.push(text.substring('vorna: '.length));
    },
    preRun: [function () {
      env.forEach(function (pair) {
        const at = pair.indexOf('=');
        if (at > 0)
          ENV[pair.substring(0, at)] = pair.substring(at + 1);
      });
      FS.mkdirTree(userFolder);
      FS.mount(IDBFS, {}, userFolder);
      addRunDependency('vorna-user-files');
      FS.syncfs(true, function (error) {
        if (error) {
          storageRefused = true;
          console.warn('vorna: the browser\'s storage cannot be read (' + error + '); nothing is saved');
        }
        if (window.vornaBeforeRun)
          window.vornaBeforeRun(FS);
        removeRunDependency('vorna-user-files');
      });
    }],
    onRuntimeInitialized: function () { say(''); },
    onAbort: function (what) { fail('Vorna has stopped: ' + what); },
  };

  window.addEventListener('error', function (event) {
    fail('Vorna cannot run in this page: ' + (event.message || event.type));
  });

  document.getElementById('fullscreen').onclick = function () {
    canvas.requestFullscreen().catch(function (error) { say('Full screen was refused: ' + error.message); });
    canvas.focus();
  };

  function load(source) {
    return new Promise(function (resolve, reject) {
      const script = document.createElement('script');
      script.src = source;
      script.onload = resolve;
      script.onerror = function () { reject(new Error('cannot load ' + source)); };
      document.body.appendChild(script);
    });
  }

  // The data is checked first, so that a missing pack says so instead of
  // leaving a blank canvas.
  say('Loading the game data…');
  fetch('vorna.data', { method: 'HEAD' }).then(function (response) {
    if (!response.ok)
      throw new Error('the game data (vorna.data) cannot be loaded: ' + response.status + ' ' + response.statusText);
    return load('vorna-data.js');
  }).then(function () {
    say('Loading the game…');
    return load(build + '/vorna.js');
  }).catch(function (error) {
    fail('Vorna cannot start: ' + error.message);
  });
})();
