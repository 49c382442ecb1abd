// The browser's language for the web runtime's locale (locale/intl_locale.cpp): Intl's own
// locale data, for the first of navigator.languages that Intl knows.

mergeInto(LibraryManager.library, {
  $FormsWebLocale: {money: null},

  forms_web_locale_description__deps: ['$FormsWebLocale', '$regionCurrencies', 'malloc'],
  // Of the browser's language, or of the language the tag names (numbers only) when it is given.
  forms_web_locale_description: function(given) {
    var browsers = !given;
    var wanted = !browsers ? [UTF8ToString(given)]
                 : navigator.languages && navigator.languages.length ? navigator.languages
                 : [navigator.language];
    var tag = 'en-US';
    try {
      tag = Intl.NumberFormat.supportedLocalesOf(wanted.filter(Boolean))[0] || tag;
    } catch (e) {
    }
    // The page is in the language its money and numbers are written in.
    if (browsers) document.documentElement.lang = tag;
    var region = '';
    try {
      region = new Intl.Locale(tag).maximize().region || '';
    } catch (e) {
    }
    var found = region ? (' ' + regionCurrencies).indexOf(' ' + region) : -1;
    // A language whose region has no currency we know of counts in the game's own dollars.
    var currency = found >= 0 ? regionCurrencies.substr(found + 2, 3) : 'USD';
    // The amount is given as its exact decimal text; a half goes to the even neighbour, and an
    // amount that rounds to zero shows no minus.
    if (browsers) {
      FormsWebLocale.money = new Intl.NumberFormat(tag, {style: 'currency', currency: currency,
                                                        roundingMode: 'halfEven',
                                                        signDisplay: 'negative'});
    }

    var plain = new Intl.NumberFormat(tag, {maximumFractionDigits: 1});
    var parts = plain.formatToParts(1234567.5);
    var ofType = function(type) { return parts.filter(function(p) { return p.type === type; }); };
    var integers = ofType('integer');
    var decimal = ofType('decimal');
    var group = ofType('group');
    var primary = integers.length > 1 ? integers[integers.length - 1].value.length : 0;
    var secondary = integers.length > 2 ? integers[integers.length - 2].value.length : primary;
    var digits = [];
    var digitFormat = new Intl.NumberFormat(tag, {useGrouping: false});
    for (var d = 0; d < 10; ++d) digits.push(digitFormat.format(d));

    var fields = [tag, currency, decimal.length ? decimal[0].value : '.',
                  group.length ? group[0].value : '', String(primary), String(secondary)]
                     .concat(digits);
    var description = fields.join('\n');
    var size = lengthBytesUTF8(description) + 1;
    var buffer = _malloc(size);
    stringToUTF8(description, buffer, size);
    return buffer;
  },

  forms_web_currency_text__deps: ['$FormsWebLocale', 'malloc'],
  forms_web_currency_text: function(amount) {
    var text = FormsWebLocale.money.format(UTF8ToString(amount));
    var size = lengthBytesUTF8(text) + 1;
    var buffer = _malloc(size);
    stringToUTF8(text, buffer, size);
    return buffer;
  },

  // A unit box's number, checked and written in ASCII by market::parseLocaleNumber ("-1500.25"):
  // JavaScript's own read of a decimal is correctly rounded, as strtod's is.
  forms_web_decimal_value: function(plainDecimal) {
    return Number(UTF8ToString(plainDecimal));
  },
});
