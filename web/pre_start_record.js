// web/pre_start.cpp's side in the document of pre_start_dom.js: each window the runtime has shown,
// taken down as HTML, and at the end what index.html takes of them (web/translate_page.py puts
// it in): the runtime's style sheet, each language's window in a template, the places of every
// control in both arrangements, and the page's script that draws the chosen window before the
// module comes, which holds the runtime's own code that fits and arranges a window.

mergeInto(LibraryManager.library, {
  $PreStart: {windows: [], places: {}},

  korvo_pre_start_record__deps: ['$PreStart', '$FormsWeb'],
  korvo_pre_start_record: function(language, rightToLeft) {
    var host = document.getElementById('korvo');
    var direction = rightToLeft ? 'rtl' : 'ltr';
    FormsWeb.window.setAttribute('data-pre-start', '');
    // A template's window is the same in each language but for its words and its direction.
    PreStart.places[direction] = {windowSize: FormsWeb.windowSize, ownRows: FormsWeb.ownRows,
                                  portrait: FormsWeb.portrait};
    var name = UTF8ToString(language);
    PreStart.windows.push('<template id="korvo-window' + (name ? '-' + name : '') + '" data-dir="' +
                          direction + '">' + host.childNodes.map(function(n) { return n.html(); }).join('') +
                          '</template>');
  },

  korvo_pre_start_write__deps: ['$PreStart', '$FormsWeb', 'forms_web_show'],
  korvo_pre_start_write: function(script, output) {
    var fs = require('fs');
    var code = fs.readFileSync(UTF8ToString(script), 'utf8');
    var runtime = ['fitWindow', 'applyArrangement', 'zoomScalesBoxes', 'reachOut'].map(function(name) {
      return name + ':' + FormsWeb[name].toString();
    }).concat('show:' + _forms_web_show.toString()).join(',');
    // The script without its comments and indents, with the places and the runtime's code.
    code = code.split('\n').filter(function(line) { return !/^\s*\/\//.test(line); })
               .map(function(line) { return line.trim(); }).join('\n')
               .replace('PLACES', JSON.stringify(PreStart.places)).replace('RUNTIME', runtime);
    fs.writeFileSync(UTF8ToString(output),
                     '<style id="forms-web-style">\n' + FormsWeb.styleSheet + '\n</style>\n' +
                     PreStart.windows.join('\n') + '\n<script>\n' + code + '</script>\n');
  },
});
