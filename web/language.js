// The page's language: the browser's first, for the catalog of the game's words (web/main.cpp),
// the catalog itself, and the language the page then says its words are in, for a screen reader's
// voice.

mergeInto(LibraryManager.library, {
  korvo_first_language__deps: ['malloc'],
  korvo_first_language: function() {
    var first = navigator.languages && navigator.languages.length ? navigator.languages[0]
                                                                  : navigator.language;
    // gettext's name: "de-DE" is "de_DE".
    var name = (first || '').replace('-', '_');
    var size = lengthBytesUTF8(name) + 1;
    var buffer = _malloc(size);
    stringToUTF8(name, buffer, size);
    return buffer;
  },

  // The catalog that index.html's own script asked for, when it is of the language given and has
  // come: start.js starts the module once it is in or has failed. Null otherwise; the buffer is
  // the caller's to free.
  korvo_page_catalog__deps: ['malloc'],
  korvo_page_catalog: function(language, size) {
    var catalog = window.korvoCatalog;
    if (!catalog || !catalog.bytes || catalog.language !== UTF8ToString(language)) return 0;
    var bytes = new Uint8Array(catalog.bytes);
    var buffer = _malloc(bytes.length);
    HEAPU8.set(bytes, buffer);
    HEAP32[size >> 2] = bytes.length;
    return buffer;
  },

  // The locale has given the page its own tag already, which stays where its language is the
  // words' ("de-DE" for German words). The page reads in the words' direction.
  korvo_set_page_language: function(language, rightToLeft) {
    var words = UTF8ToString(language).replace('_', '-');
    var page = document.documentElement.lang || '';
    if (page.split('-')[0] !== words.split('-')[0]) document.documentElement.lang = words;
    document.documentElement.dir = rightToLeft ? 'rtl' : 'ltr';
  },
});
