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

  // The locale has given the page its own tag already, which stays where its language is the
  // words' ("de-DE" for German words). The page reads in the words' direction.
  korvo_set_page_language: function(language, rightToLeft) {
    var words = UTF8ToString(language).replace('_', '-');
    var page = document.documentElement.lang || '';
    if (page.split('-')[0] !== words.split('-')[0]) document.documentElement.lang = words;
    document.documentElement.dir = rightToLeft ? 'rtl' : 'ltr';
  },
});
