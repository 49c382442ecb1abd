// The page's language: the browser's first, for the catalog of the game's words (web/main.cpp),
// and the language the page then says its words are in, for a screen reader's voice.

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

  korvo_set_page_language: function(language) {
    document.documentElement.lang = UTF8ToString(language).replace('_', '-');
  },
});
