// index.html's script that draws the window before the module comes (web/pre_start.cpp writes it
// into the page without these comments): the window of the catalog the module will choose, as the
// runtime draws it before Start, fitted and arranged for the screen by the runtime's own code, the
// page's language and direction as the module will set them, and the line of how to play in the
// same words. The module then takes the window over (forms/web/dom.js).
(function() {
var host = document.getElementById('korvo');
var root = document.documentElement;
var list = navigator.languages;
// The catalog the module chooses (locale/catalog_language.h): the first language by its language
// and region, then by its language alone, then by its language in another region.
var first = ((list && list.length ? list[0] : navigator.language) || '').replace('-', '_');
var available = [].map.call(document.querySelectorAll('template[id^="korvo-window-"]'), function(t) {
  return t.id.slice(13);
}).sort();
var chosen = '';
[first, first.split('_')[0]].some(function(name) {
  chosen = available.indexOf(name) >= 0 ? name : name && name.indexOf('_') < 0 && available.find(function(a) {
    return a.indexOf(name + '_') === 0;
  }) || '';
  return chosen;
});
// That catalog, asked for at once: start.js puts the rules of how to play and the failure
// sentences in its words, and hands it to the module, which it starts once the catalog is in.
var catalog = window.korvoCatalog = {language: chosen, bytes: null};
catalog.arrived = chosen ? fetch('korvo-' + chosen + '.mo').then(function(response) {
  if (!response.ok) throw new Error('HTTP ' + response.status);
  return response.arrayBuffer();
}).then(function(bytes) { catalog.bytes = bytes; }, function(error) {
  console.warn('korvo-' + chosen + '.mo did not load (' + error + '): the words stay English');
}) : Promise.resolve();
var template = document.getElementById('korvo-window' + (chosen ? '-' + chosen : ''));
host.replaceChildren(template.content.cloneNode(true));
// The page's language is that of its money and numbers (locale/locale.js), or the words' where
// their language differs (web/language.js). The browser's first tag stands for the one Intl
// resolves, which the module sets: asking Intl here would load its data before the first paint.
var tag = (list && list.length ? list[0] : navigator.language) || 'en-US';
root.lang = tag;
if (chosen) {
  if (tag.split('-')[0] !== chosen.split('_')[0]) root.lang = chosen.replace('_', '-');
  root.dir = template.dataset.dir;
}
var rules = document.getElementById('korvo-how-to-play');
if (chosen) {
  rules.firstElementChild.textContent = template.dataset.howToPlay;
  rules.lang = chosen.replace('_', '-');
}
// Words in Cyrillic take a font family of their own (index.html), chosen before the first paint.
if (/[\u0400-\u045f]/.test(host.textContent)) root.dataset.words = 'cyrillic';
var places = PLACES[template.dataset.dir];
var drawn = host.firstElementChild;
var FormsWeb = {host: host, window: drawn, controls: [].slice.call(drawn.children), windowSize: places.windowSize,
                ownRows: places.ownRows, rows: places.ownRows.slice(), portrait: places.portrait, zoomIsStandard: null,
                RUNTIME};
FormsWeb.show();
addEventListener('resize', function() {
  if (drawn.hasAttribute('data-pre-start')) FormsWeb.fitWindow();
});
})();
