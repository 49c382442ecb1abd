// Starts the game's module (korvo.js and korvo.wasm) and keeps the page for offline play. It puts
// the rules of how to play in the words of the catalog that index.html's own script asked for, and
// hands the module that catalog. When the game cannot run, it replaces the page with the one
// sentence of index.html that says why, in the catalog's words; the error itself stays in the
// console.
(function() {
  'use strict';
  var host = document.getElementById('korvo');
  var rules = document.getElementById('korvo-how-to-play');
  var failed = false;
  // None where index.html's own script stopped before it asked (a browser too old for it), and the
  // failure's sentence is still said, in English.
  var catalog = window.korvoCatalog || {arrived: Promise.resolve()};

  // The catalog's translations by their English texts. The .mo format: a header of 32-bit words
  // (the magic number, which tells the byte order, the revision, the count and the offsets of the
  // two tables), then a table of (length, offset) pairs for the originals and one for the
  // translations. None where the catalog did not come or is no catalog, and the English stands.
  function translations() {
    var texts = new Map();
    if (!catalog.bytes) return texts;
    try {
      var view = new DataView(catalog.bytes);
      var little = view.getUint32(0, true) === 0x950412de;
      var word = function(at) { return view.getUint32(at, little); };
      var decoder = new TextDecoder('utf-8', {fatal: true});
      var text = function(table, index) {
        var pair = word(table) + 8 * index;
        return decoder.decode(new Uint8Array(catalog.bytes, word(pair + 4), word(pair)));
      };
      for (var i = 0; i < word(8); ++i) texts.set(text(12, i), text(16, i));
    } catch (error) {
      texts.clear();
    }
    return texts;
  }
  // Once the catalog is in (or has failed): a failure before that waits for it, for a second at
  // most, so that its sentence is said once, in the player's words where they come in time.
  var translated = catalog.arrived.then(translations);
  var inTime = Promise.race([translated, new Promise(function(resolve) {
    setTimeout(function() { resolve(new Map()); }, 1000);
  })]);

  // A text of the page in the catalog's words; false where the catalog has none, and the English
  // stands.
  function translate(element, texts) {
    var words = texts.get(element.textContent);
    if (words !== undefined) element.textContent = words;
    return words !== undefined;
  }

  // The rules stand in an element marked with the catalog's language already (index.html).
  translated.then(function(texts) {
    rules.querySelectorAll('p').forEach(function(paragraph) { translate(paragraph, texts); });
  });

  function fail(failure, error) {
    if (error !== undefined) console.error(error);
    if (failed) return;
    failed = true;
    var sentence = document.getElementById('korvo-failures').content
                       .querySelector('[data-failure="' + failure + '"]').cloneNode(true);
    inTime.then(function(texts) {
      if (translate(sentence, texts)) {
        sentence.lang = catalog.language.replace('_', '-');
        // The browser reads the sentence's direction off its first letter (Arabic: right to left).
        sentence.dir = 'auto';
      }
      sentence.setAttribute('role', 'alert');
      host.replaceChildren(sentence);
    });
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
  // the window the page drew and of how to play, in the player's language, whose script
  // index.html's own script has marked. It starts once the catalog of that language is in, too,
  // which it reads its words from.
  var words = host.textContent + rules.textContent;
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
  Promise.race([Promise.all([faces, catalog.arrived]), blockPeriod]).then(afterAFrame, afterAFrame);

  if ('serviceWorker' in navigator) {
    window.addEventListener('load', function() {
      navigator.serviceWorker.register('service-worker.js').catch(function(error) {
        // The game plays on; only the offline copy is missing.
        console.warn('no offline copy of the page: ' + error);
      });
    });
  }
})();
