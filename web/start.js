// Starts the game's module (korvo.js and korvo.wasm) and keeps the page for offline play. When
// the game cannot run, it replaces the page with the one sentence of index.html that says why;
// the error itself stays in the console.
(function() {
  'use strict';
  var host = document.getElementById('korvo');
  var failed = false;

  // The page's template of a text in the browser's first language, by language and region and
  // then by language; null where the page has neither, and the English stands.
  function inLanguage(id) {
    var first = (navigator.languages && navigator.languages[0]) || navigator.language || '';
    var name = first.replace('-', '_');
    return document.getElementById(id + '-' + name) || document.getElementById(id + '-' + name.split('_')[0]);
  }

  function failureSentences() {
    return inLanguage('korvo-failures') || document.getElementById('korvo-failures');
  }

  function fail(failure, error) {
    if (error !== undefined) console.error(error);
    if (failed) return;
    failed = true;
    var sentence = failureSentences().content
                       .querySelector('[data-failure="' + failure + '"]').cloneNode(true);
    sentence.setAttribute('role', 'alert');
    host.replaceChildren(sentence);
  }

  // An error the game's own code did not catch: before the module shows its window (or takes
  // over the one the page drew), the game did not start; after, it has stopped.
  function failAfterLoading(error) {
    var window = host.querySelector('.forms-web-window');
    fail(window && !window.hidden && !window.hasAttribute('data-pre-start') ? 'stopped' : 'not-started', error);
  }

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    fail('no-webassembly', new Error('this browser offers no WebAssembly'));
    return;
  }

  var loaded = false;
  // Asked for with its loader, so that the two come side by side.
  var module = null;
  window.Module = {
    // The module is fetched here, so that a file that does not come is told apart from one that
    // does not run.
    instantiateWasm: function(imports, receive) {
      module
          .then(function(response) {
            if (!response.ok) throw new Error('korvo.wasm: HTTP ' + response.status);
            loaded = true;
            // Compiled as it arrives where the server names it a module; from a copy elsewhere.
            var type = response.headers.get('Content-Type') || '';
            if (typeof WebAssembly.instantiateStreaming === 'function' && /^application\/wasm\b/.test(type)) {
              return WebAssembly.instantiateStreaming(response, imports);
            }
            return response.arrayBuffer().then(function(bytes) { return WebAssembly.instantiate(bytes, imports); });
          })
          .then(function(result) { receive(result.instance, result.module); })
          .catch(function(error) { loaded ? failAfterLoading(error) : fail('not-loaded', error); });
      return {};
    },
    onAbort: function(reason) { failAfterLoading(new Error('the game aborted: ' + reason)); },
  };
  window.addEventListener('error', function(event) {
    if (/\/korvo\.js$/.test(event.filename || '')) failAfterLoading();
  });
  window.addEventListener('unhandledrejection', function() { failAfterLoading(); });

  function startModule() {
    module = fetch('korvo.wasm', {credentials: 'same-origin'});
    // Its failure is told when the loader asks for it, not as a rejection that no one heard.
    module.catch(function() {});
    var loader = document.createElement('script');
    loader.src = 'korvo.js';
    loader.async = true;
    loader.onerror = function() { fail('not-loaded', new Error('korvo.js did not load')); };
    document.body.appendChild(loader);
  }

  // The module starts once both faces of the font are in, so that the window's first screen shows
  // every caption: a browser loads a face only when a text first asks for it (Firefox at the
  // window's first layout), and until it comes the face's font-display: block draws nothing of
  // the bold captions. A face that does not come starts the game without it, after the time
  // that block would have waited anyway. Each face comes in parts by script (index.html), which
  // load only for a text that holds their characters: the faces are asked for with the words of
  // how to play, in the player's language, whose script index.html's own script has marked.
  var rules = document.getElementById('korvo-how-to-play');
  var words = (rules && rules.textContent) || ' ';
  var family = document.documentElement.dataset.words === 'cyrillic' ? '"Liberation Sans Cyrillic"'
                                                                       : '"Liberation Sans"';
  var faces = document.fonts && typeof document.fonts.load === 'function'
      ? Promise.all(['16px ', 'bold 16px '].map(function(font) {
          return document.fonts.load(font + family, words);
        }))
      : Promise.resolve();
  var blockPeriod = new Promise(function(resolve) { setTimeout(resolve, 3000); });
  // Then after the frame that shows the window the page drew with its words, so that the loader's
  // work does not hold that frame back; in a tab that draws no frames (one in the background),
  // after a tenth of a second.
  function afterAFrame() {
    var started = false;
    var once = function() {
      if (!started) startModule();
      started = true;
    };
    requestAnimationFrame(function() { setTimeout(once); });
    setTimeout(once, 100);
  }
  Promise.race([faces, blockPeriod]).then(afterAFrame, afterAFrame);

  if ('serviceWorker' in navigator) {
    window.addEventListener('load', function() {
      navigator.serviceWorker.register('service-worker.js').catch(function(error) {
        // The game plays on; only the offline copy is missing.
        console.warn('no offline copy of the page: ' + error);
      });
    });
  }
})();
