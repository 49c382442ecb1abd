// The game's window on the real page (build/web): the layout table's rectangles and colours,
// the texts and their fit, the clock, a beat, the deals by key and by click, a held key, Stop,
// Exit, streams of clicks and of presses, money and numbers in three languages, and a whole game
// heard to its end.

import {readFileSync} from 'node:fs';
import {fileURLToPath} from 'node:url';
import {openPage, serve} from './browser.mjs';

const source = fileURLToPath(new URL('../../window/layout.h', import.meta.url));
const poDir = fileURLToPath(new URL('../../po/', import.meta.url));
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The rows of window/layout.h, read from the table itself so that the test cannot drift from it.
export function layoutTable() {
  const text = readFileSync(source, 'utf8');
  const colours = {};
  for (const [, name, value] of text.matchAll(/BgrColour (\w+) = 0x([0-9A-Fa-f]{8});/g)) {
    const bgr = parseInt(value, 16);
    colours[name] = `rgb(${bgr & 0xff}, ${(bgr >> 8) & 0xff}, ${(bgr >> 16) & 0xff})`;
  }
  const paint = (cell) => {
    const fixed = cell.match(/colour::(\w+)/) || cell.match(/^(teal|paleCyan)$/);
    if (fixed) return colours[fixed[1]];
    if (cell.startsWith('Paint::windowBackground')) return 'rgb(239, 239, 239)';
    return null;
  };
  const rows = [];
  const rowPattern = /^\s*\{"(\w+)",\s*ControlKind::(\w+),\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+),\s*"([^"]*)",\s*([^\s,]+(?:\([^)]*\))?),.*\b(shown|hidden),/gm;
  for (const m of text.matchAll(rowPattern)) {
    rows.push({name: m[1], kind: m[2], left: +m[3], top: +m[4], width: +m[5], height: +m[6],
               text: m[7], back: paint(m[8]), visible: m[9] === 'shown'});
  }
  const client = text.match(/"Korvo", detail::teal, (\d+), (\d+),/);
  // The portrait arrangement: a place for each shown control, and its client size.
  const placements = text.match(/portraitPlacements\{\{([^]*?)\}\};/)[1];
  const places = {};
  for (const m of placements.matchAll(/\{"(\w+)",\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+),/g)) {
    places[m[1]] = {left: +m[2], top: +m[3], width: +m[4], height: +m[5]};
  }
  const portraitClient = text.match(/Arrangement portrait\{(\d+), (\d+),/);
  const portrait = {width: +portraitClient[1], height: +portraitClient[2], places};
  return {rows, width: +client[1], height: +client[2], teal: colours.teal, portrait,
          unitBoxLength: +text.match(/unitBoxLength = (\d+);/)[1],
          adviceGreen: colours.adviceGreen};
}

// The entries of a gettext catalog or template: the translator's notes, the English and its
// translation.
function readPo(file) {
  const unquote = (lines) => lines.map((l) => JSON.parse(l.replace(/^msg(id|str) /, ''))).join('');
  const entries = [];
  for (const block of readFileSync(file, 'utf8').split(/\n\n+/)) {
    const lines = block.split('\n').filter((l) => l !== '');
    const id = lines.findIndex((l) => l.startsWith('msgid '));
    const str = lines.findIndex((l) => l.startsWith('msgstr '));
    if (id < 0 || str < 0) continue;
    entries.push({notes: lines.filter((l) => l.startsWith('#.')).join(' '),
                  english: unquote(lines.slice(id, str)), translation: unquote(lines.slice(str))});
  }
  return entries.filter((e) => e.english !== '');
}

// The words of one language of po/: say(english) gives the text the page should show, a text
// with a figure included ("Time Left: 60 sec"); fill(english, figure) a text with its "%s" filled.
export function wordsOf(language) {
  const entries = language ? readPo(`${poDir}${language}.po`) : readPo(`${poDir}korvo.pot`);
  const translation = new Map(entries.map((e) => [e.english, e.translation || e.english]));
  const fill = (english, figure) => (translation.get(english) ?? english).replace('%s', figure);
  const templates = entries.filter((e) => e.english.includes('%s'));
  const escape = (t) => t.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
  const say = (english) => {
    if (translation.has(english)) return translation.get(english);
    for (const t of templates) {
      const m = english.match(new RegExp(`^${t.english.split('%s').map(escape).join('(.*)')}$`));
      if (m) return fill(t.english, m[1]);
    }
    return english;
  };
  // The control each text stands in, as the template's note names it.
  const placed = readPo(`${poDir}korvo.pot`).map((e) => ({
    english: e.english, control: (e.notes.match(/ px \((\w+)\)/) || [])[1]})).filter((e) => e.control);
  return {say, fill, placed};
}

// The languages of po/LINGUAS, each as a browser names it with its likeliest region (ru-RU,
// ar-EG), so that the page writes money in that region's currency.
export const pageLanguages = readFileSync(`${poDir}LINGUAS`, 'utf8').split('\n')
    .filter((line) => line && !line.startsWith('#')).map((po) => {
      const locale = new Intl.Locale(po.replace('_', '-')).maximize();
      return {tag: `${locale.language}-${locale.region}`, po};
    });

export class Checks {
  constructor() {
    this.failures = 0;
    this.skipped = 0;
  }
  // A check that the engine cannot make, said with the reason rather than left out.
  skip(what, reason) {
    ++this.skipped;
    console.log(`  skipped: ${what}: ${reason}`);
  }
  that(condition, what, detail = '') {
    if (!condition) {
      ++this.failures;
      console.log(`  FAILED: ${what}${detail ? ` (${detail})` : ''}`);
    }
  }
  equal(actual, expected, what) {
    this.that(JSON.stringify(actual) === JSON.stringify(expected), what,
              `got ${JSON.stringify(actual)}, expected ${JSON.stringify(expected)}`);
  }
}

export const textOf = (page, name) => page.$eval(`[data-name="${name}"]`, (e) => e.value ?? e.textContent);
export const waitText = (page, name, test, timeout = 3000) => page.waitForFunction(
    (n, t) => new RegExp(t).test(document.querySelector(`[data-name="${n}"]`)?.textContent ?? ''),
    {timeout}, name, test.source);

// From now on, window.korvoSpoken lists every saying of the page's polite live region.
export const listen = (page) => page.evaluate(() => {
  const announcer = document.querySelector('.forms-web-announcer[aria-live="polite"]');
  window.korvoSpoken = [];
  new MutationObserver(() => window.korvoSpoken.push(announcer.textContent))
      .observe(announcer, {childList: true, characterData: true, subtree: true});
});

// The controls whose description, the text their aria-describedby names, is the one given; run
// in the page.
function describedAs(description) {
  return [...document.querySelectorAll('[aria-describedby]')]
      .filter((e) => document.getElementById(e.getAttribute('aria-describedby'))?.textContent === description)
      .map((e) => ({name: e.dataset.name, text: e.textContent}));
}

// What the live region has said that passes the test, once it has said some (it says a text a
// tenth of a second after it is posted).
async function saidSoon(page, test) {
  const said = () => page.evaluate(() => window.korvoSpoken);
  await page.waitForFunction((source) => window.korvoSpoken.some((t) => eval(source)(t)),
                             {timeout: 1000}, test.toString()).catch(() => {});
  return (await said()).filter(test);
}

// Whether a control's text shows whole, run in the page: a label's text is its span and must not
// overflow it; a box's must not scroll; a button's caption must lie inside the button's border.
function textFits(e) {
  const r = e.getBoundingClientRect();
  const zoom = e.offsetWidth ? r.width / e.offsetWidth : 1;
  const span = e.firstElementChild && e.firstElementChild.tagName === 'SPAN' ? e.firstElementChild : null;
  if (e.tagName === 'INPUT') {
    return e.scrollWidth <= e.clientWidth && e.scrollHeight <= e.clientHeight;
  }
  if (e.tagName === 'BUTTON') {
    const range = document.createRange();
    range.selectNodeContents(e);
    const text = range.getBoundingClientRect();
    const inner = [r.left + e.clientLeft * zoom, r.top + e.clientTop * zoom];
    return text.width === 0 || (text.left >= inner[0] - 0.5 && text.top >= inner[1] - 0.5 &&
                                text.right <= inner[0] + e.clientWidth * zoom + 0.5 &&
                                text.bottom <= inner[1] + e.clientHeight * zoom + 0.5);
  }
  // A label's words as drawn, each inside its padding box: the engines disagree on whether a
  // space that hangs at a line's end (pre-wrap) overflows the label, while it draws nothing, and
  // WebKit gives a word that starts a line an empty box at the end of the line before.
  const inner = [r.left + e.clientLeft * zoom, r.top + e.clientTop * zoom];
  const outer = [inner[0] + e.clientWidth * zoom, inner[1] + e.clientHeight * zoom];
  const range = document.createRange();
  const texts = document.createTreeWalker(e, NodeFilter.SHOW_TEXT);
  for (let node = texts.nextNode(); node; node = texts.nextNode()) {
    for (const word of node.data.matchAll(/\S+/g)) {
      range.setStart(node, word.index);
      range.setEnd(node, word.index + word[0].length);
      for (const box of range.getClientRects()) {
        if (box.width > 0 && (box.left < inner[0] - 0.5 || box.top < inner[1] - 0.5 || box.right > outer[0] + 0.5 ||
            box.bottom > outer[1] + 0.5)) {
          return false;
        }
      }
    }
  }
  return !span || (span.offsetWidth <= e.clientWidth && span.offsetHeight <= e.clientHeight);
}

// Each control of the window as the page draws it: its rectangle from the window's top left, in
// CSS pixels (a text box's drawn edge, inside the border that widens what a tap reaches), whether
// its text fits, and its colours and face.
export function measureWindow(page) {
  return page.evaluate((fitsSource) => {
    const textFits = eval(`(${fitsSource})`);
    const window = document.querySelector('.forms-web-window');
    const frame = window.getBoundingClientRect();
    const all = {};
    for (const e of document.querySelectorAll('.forms-web-window > *')) {
      const r = e.getBoundingClientRect();
      const zoom = e.offsetWidth ? r.width / e.offsetWidth : 1;
      // A text box draws its edge inside the reach its box gives a tap.
      const style = getComputedStyle(e);
      const reach = ['x', 'y'].map((axis) => (parseFloat(style.getPropertyValue(`--forms-web-reach-${axis}`)) || 0) * zoom);
      const drawn = e.tagName === 'INPUT'
          ? [r.left + reach[0], r.top + reach[1], r.width - 2 * reach[0], r.height - 2 * reach[1]]
          : [r.left, r.top, r.width, r.height];
      const fits = textFits(e);
      all[e.dataset.name] = {
        element: e.tagName,
        rect: [drawn[0] - frame.left, drawn[1] - frame.top, drawn[2], drawn[3]].map((v) => +v.toFixed(2)),
        onPage: [drawn[0], drawn[1], drawn[2], drawn[3]],
        shown: e.getClientRects().length > 0,
        back: getComputedStyle(e).backgroundColor,
        text: e.tagName === 'INPUT' ? e.value : e.textContent,
        fits,
        family: getComputedStyle(e).fontFamily,
      };
    }
    return {all, size: [frame.width, frame.height], onPage: [frame.left, frame.top, frame.width, frame.height],
            windowBack: getComputedStyle(window).backgroundColor,
            focused: document.activeElement.dataset.name,
            text: window.textContent,
            fontsLoaded: [...document.fonts].filter((f) => f.status === 'loaded' &&
                                                       f.family.replace(/"/g, '').startsWith('Liberation Sans'))
                             .map((f) => f.weight)};
  }, textFits.toString());
}

// The window drawn as the table has it, at the given scale of its CSS size: every shown control
// at its row's twips / 15 times the scale (to a layout unit at 1:1, half a pixel scaled), in its
// colours and face, with its text whole, in the words of po/ that words gives. Right to left,
// each control stands where the table's place is reflected across the window's width.
export async function theWindowIsTheTable(page, table, check, scale = 1, words = wordsOf(null),
                                          rightToLeft = false) {
  const seen = await measureWindow(page);
  const slack = scale === 1 ? 0.01 : 0.5;
  const near = (got, wanted) => got.length === wanted.length &&
                                got.every((v, i) => Math.abs(v - wanted[i]) <= slack);
  const size = [table.width / 15 * scale, table.height / 15 * scale];
  check.that(near(seen.size, size), 'the window is the client size', `got ${seen.size}, expected ${size}`);
  check.equal(seen.windowBack, table.teal, 'the window is teal');
  check.equal(seen.focused, 'cmdBuy', 'Buy has the focus');
  check.equal([...new Set(seen.fontsLoaded)].sort().join(' '), 'bold normal', 'both faces of Liberation Sans are loaded');
  // Each face comes in parts by script (web/CMakeLists.txt): words of Latin-1 alone need only its
  // Latin part.
  if (/^[\u0000-\u00ff]*$/.test(seen.text)) {
    check.equal(seen.fontsLoaded.length, 2, 'only the Latin part of each face is loaded');
  }
  for (const row of table.rows) {
    const control = seen.all[row.name];
    check.equal(control.shown, row.visible, `${row.name} is ${row.visible ? 'shown' : 'hidden'}`);
    if (!row.visible) continue;
    const left = rightToLeft ? table.width - row.left - row.width : row.left;
    const expected = [left, row.top, row.width, row.height].map((v) => +(v / 15 * scale).toFixed(2));
    check.that(near(control.rect, expected), `${row.name} stands at its row's twips / 15`,
               `got ${control.rect}, expected ${expected}`);
    if (row.back && row.kind !== 'Shape') check.equal(control.back, row.back, `${row.name}'s back colour`);
    if (row.text) check.equal(control.text, words.say(row.text).replace('&', ''), `${row.name}'s text`);
    check.that(control.fits, `${row.name}'s text fits`);
    // Words in Cyrillic have a family of their own, the same letters in one file (index.html).
    check.that(/^"Liberation Sans( Cyrillic)?"/.test(control.family), `${row.name} is set in Liberation Sans`,
               control.family);
  }
  const intro = await textOf(page, 'Label5');
  check.equal(intro, words.say(introduction), 'the introduction shows after load');
  check.that(seen.all.Label5.fits, 'the introduction fits its label');
  return seen;
}

const introduction = 'Imagine an A.I. program advises you to buy or sell. You choose the number ' +
                     'of units based on the size of the spread in your favor.';

// Every text of the language measured where it stands, in the page's font: each is written into
// its control as the runtime writes it, measured and taken out again. The time-left line is
// tried at every count of a game, the spread line at its widest figures.
export async function everyTextFits(page, words, check, what) {
  const cut = await textsCut(page, words);
  check.that(cut.tried > 60, `${what}: the texts are read from the catalog`, `${cut.tried} texts`);
  check.equal(cut.texts, [], `${what}: every text shows whole where it stands`);
}

// The texts of the language that do not show whole where they stand, of how many tried.
async function textsCut(page, words) {
  const tried = [];
  for (const {english, control} of words.placed) {
    if (english === 'Time Left: %s sec') {
      for (let s = 60; s >= -1; --s) tried.push({control, text: words.fill(english, String(s))});
    } else if (english.includes('%s')) {
      for (const figure of ['-94.9999', '-94,9999']) tried.push({control, text: words.fill(english, figure)});
    } else {
      tried.push({control, text: words.say(english)});
    }
  }
  // The parts of the font that these words need, which come only once a text asks for them.
  await page.evaluate((texts) => Promise.all(['16px', 'bold 16px'].map(
      (size) => document.fonts.load(`${size} "Liberation Sans"`, texts))), tried.map((t) => t.text).join(''));
  const cut = await page.evaluate((tried, fitsSource) => {
    const textFits = eval(`(${fitsSource})`);
    return tried.filter(({control, text}) => {
      const e = document.querySelector(`[data-name="${control}"]`);
      const span = e.firstElementChild && e.firstElementChild.tagName === 'SPAN' ? e.firstElementChild : null;
      const target = span || e;
      const kept = [...target.childNodes];
      target.textContent = text.replace('&', '');
      const fits = textFits(e);
      target.replaceChildren(...kept);
      return !fits;
    });
  }, tried, textFits.toString());
  return {texts: cut, tried: tried.length};
}

// The check itself: over-long translations planted in the German words are found where they
// stand, and only there.
export async function aPlantedTranslationIsCut(page, check) {
  const de = wordsOf('de');
  const planted = {'&Sell': '&Weiterverkaufen', 'Asking Price': 'Angebotener Briefkurs',
                   'Time Left: %s sec': 'Verbleibende Spielzeit: %s Sek.'};
  const say = (english) => planted[english] ?? de.say(english);
  const fill = (english, figure) => (planted[english] ?? de.fill(english, '%s')).replace('%s', figure);
  const cut = await textsCut(page, {say, fill, placed: de.placed});
  check.equal([...new Set(cut.texts.map((t) => t.control))].sort(), ['Label1', 'cmdSell', 'lblTimeLeft'],
              'the planted translations are cut where they stand');
}

// A game in German: the words, the access key of Kaufen, the spoken words and the end.
async function aGermanGame(browser, url, check) {
  const de = wordsOf('de');
  const page = await openPage(browser, url, {languages: ['de-DE', 'en-US']});
  check.equal(await page.evaluate(() => document.documentElement.lang), 'de-DE', 'the page says it is German');
  await theWindowIsTheTable(page, layoutTable(), check, 1, de);
  check.equal(await page.$$eval('input', (boxes) => boxes.map((b) => b.getAttribute('aria-label'))),
              [de.say('Units to buy'), de.say('Units to sell')], 'the unit boxes have German names');
  await page.evaluate(() => {
    const announcer = document.querySelector('.forms-web-announcer[aria-live="polite"]');
    window.korvoSpoken = [];
    new MutationObserver(() => window.korvoSpoken.push(announcer.textContent))
        .observe(announcer, {childList: true, characterData: true, subtree: true});
  });
  await page.click('[data-name="Command3"]');
  // The click is served at the loop's next round, as in the English games.
  const germanStarted = de.fill('Time Left: %s sec', '59');
  await page.waitForFunction((t) => document.querySelector('[data-name="lblTimeLeft"]').textContent === t,
                             {timeout: 900}, germanStarted).catch(() => {});
  check.equal(await textOf(page, 'lblTimeLeft'), germanStarted, 'Start in German');
  await waitText(page, 'lblAskPrice', /\d/, 3000).catch(() => {});
  check.that((await textOf(page, 'Label8')).startsWith(de.fill('Bid Ask Spread  =  %s', '')),
             'the spread line in German', await textOf(page, 'Label8'));
  const advised = await page.evaluate(describedAs, de.say('advised')).then((es) => es.map((e) => e.name));
  const spokenAdvice = await saidSoon(page, (t) => / empfohlen$/.test(t));
  const adviceWords = {cmdBuy: de.say('Buy advised'), cmdSell: de.say('Sell advised')};
  check.that(advised.length === 0 || spokenAdvice.at(-1) === adviceWords[advised[0]],
             'the German advice is spoken', `${advised} ${spokenAdvice}`);
  const before = await textOf(page, 'lblCash');
  await page.keyboard.down('Alt');
  await page.keyboard.press('KeyK');
  await page.keyboard.up('Alt');
  await page.waitForFunction((b) => document.querySelector('[data-name="lblCash"]').textContent !== b,
                             {timeout: 1000}, before).catch(() => {});
  const cash = await textOf(page, 'lblCash');
  check.that(cash !== before, 'Alt+K buys in German', cash);
  await sleep(300);
  const spokenCash = (await page.evaluate(() => window.korvoSpoken))
                         .filter((t) => t.startsWith(de.say('Cash Value Earned')));
  check.equal(spokenCash.at(-1), `${de.say('Cash Value Earned')} ${cash}`,
              'the cash is spoken after its German caption');
  await page.click('[data-name="Command2"]');
  await page.waitForFunction((t) => document.querySelector('[data-name="lblTimeLeft"]').textContent === t,
                             {timeout: 1000}, de.say('Time Left:  0 ')).catch(() => {});
  check.equal(await textOf(page, 'lblTimeLeft'), de.say('Time Left:  0 '), 'Stop in German');
  await page.click('[data-name="Command1"]');
  const notice = await page.waitForSelector('.forms-web-closed', {timeout: 1000}).catch(() => null);
  check.equal(notice && await notice.evaluate((e) => [e.querySelector('p').textContent,
                                                     e.querySelector('button').textContent]),
              [de.say('The game has been closed.'), de.say('Open it again')], 'Exit says so in German');
  check.equal(page.errors, [], 'no error on the German page');
  await page.close();
}

// Alt+B and Alt+S deal in every language, and so do the letters its catalog underlines; a
// button offers both keys to a screen reader.
async function theKeysDealIn(browser, url, language, check) {
  const words = wordsOf(language.po);
  const letterOf = (english) => words.say(english).match(/&(\p{L})/u)[1].toUpperCase();
  const buy = letterOf('&Buy');
  const sell = letterOf('&Sell');
  const page = await openPage(browser, url, {languages: [language.tag]});
  const shortcuts = await page.$$eval('[data-name="cmdBuy"], [data-name="cmdSell"]',
                                      (buttons) => buttons.map((b) => b.getAttribute('aria-keyshortcuts')));
  check.equal(shortcuts, [buy === 'B' ? 'Alt+B' : `Alt+${buy} Alt+B`, sell === 'S' ? 'Alt+S' : `Alt+${sell} Alt+S`],
              `${language.tag}: Buy and Sell offer their keys`);
  await page.click('[data-name="Command3"]');
  for (const letter of ['B', buy, 'S', sell]) {
    // A deal takes the whole quote: the next press waits for the next beat's prices.
    await waitText(page, 'lblAskPrice', /\d/, 3000).catch(() => {});
    await waitText(page, 'lblBidPrice', /\d/, 3000).catch(() => {});
    const before = await textOf(page, 'lblCash');
    if (/^[A-Z]$/.test(letter)) {
      await page.keyboard.down('Alt');
      await page.keyboard.press(`Key${letter}`);
      await page.keyboard.up('Alt');
    } else {
      // A letter of another keyboard layout (К, ش): the key names it, and its place is no Latin
      // letter's. Puppeteer's keyboard knows only the US layout's keys; the protocol takes any.
      const session = await page.createCDPSession();
      for (const type of ['rawKeyDown', 'keyUp']) {
        await session.send('Input.dispatchKeyEvent', {type, modifiers: 1, key: letter.toLowerCase()});
      }
      await session.detach();
    }
    await page.waitForFunction((b) => document.querySelector('[data-name="lblCash"]').textContent !== b,
                               {timeout: 1000}, before).catch(() => {});
    const cash = await textOf(page, 'lblCash');
    check.that(cash !== before, `${language.tag}: Alt+${letter} deals`, `${before} to ${cash}`);
  }
  check.equal(page.errors, [], `${language.tag}: no error on the page`);
  await page.close();
}

export async function aGame(page, table, check) {
  check.equal(await page.$$eval('input', (boxes) => boxes.map((b) => b.getAttribute('aria-label'))),
              ['Units to buy', 'Units to sell'], 'the unit boxes are named after their buttons');
  check.equal(await page.$$eval('input', (boxes) => boxes.map((b) => b.maxLength)),
              [table.unitBoxLength, table.unitBoxLength], 'the unit boxes take their rows\' length');
  await listen(page);
  await page.click('[data-name="Command3"]');
  await waitText(page, 'lblTimeLeft', /^Time Left: 59 sec$/, 500);
  const started = Date.now();
  await waitText(page, 'lblAskPrice', /\d/, 3000);
  check.that(Date.now() - started > 1800, 'the first quote comes two seconds after Start');
  // The accessibility tree names each display by its caption and what it shows.
  const lacksTree = page.engine?.lacks?.accessibilityTree;
  if (lacksTree) {
    check.skip('each price is named with its caption', lacksTree);
  } else {
    const session = await page.createCDPSession();
    const {nodes} = await session.send('Accessibility.getFullAXTree');
    await session.detach();
    // The page's how-to-play disclosure is a group too, with no name of its own.
    const named = nodes.filter((n) => !n.ignored && n.role?.value === 'group' && n.name?.value)
        .map((n) => n.name.value);
    const shownNow = await Promise.all(['lblAskPrice', 'lblBidPrice'].map((n) => textOf(page, n)));
    check.equal(named.slice(0, 2), [`Asking Price ${shownNow[0]}`, `Bidding Price ${shownNow[1]}`],
                'each price is named with its caption');
  }
  const frames = await page.evaluate(() => ['Shape1', 'Shape2'].map(
      (n) => getComputedStyle(document.querySelector(`[data-name="${n}"]`)).backgroundColor));
  const spread = await textOf(page, 'Label8');
  check.that(frames.includes(table.adviceGreen) || /= +1$/.test(spread),
             'a beat lights a frame green', `${frames} for "${spread}"`);
  check.equal(await textOf(page, 'lblTimeLeft'), 'Time Left: 57 sec', 'the clock after two beats');
  const advised = await page.evaluate(describedAs, 'advised').then((es) => es.map((e) => e.text));
  const spokenAdvice = await saidSoon(page, (t) => / advised$/.test(t));
  check.that(advised.length === 1 || /= +1$/.test(spread), 'the advised button is described so', advised);
  check.that(advised.length === 0 || spokenAdvice.at(-1) === `${advised[0]} advised`,
             'the latest advice is spoken', spokenAdvice);

  const before = await textOf(page, 'lblCash');
  await page.keyboard.down('Alt');
  await page.keyboard.press('KeyB');
  await page.keyboard.up('Alt');
  await page.waitForFunction((b) => document.querySelector('[data-name="lblCash"]').textContent !== b,
                             {timeout: 1000}, before).catch(() => {});
  const afterBuy = await textOf(page, 'lblCash');
  check.that(afterBuy !== before && /\$/.test(afterBuy), 'Alt+B deals and shows the cash', afterBuy);
  check.equal((await saidSoon(page, (t) => t.startsWith('Cash'))).at(-1),
              `Cash Value Earned ${afterBuy}`, 'the cash after a deal is spoken');
  check.equal(await page.evaluate(() => document.activeElement.dataset.name), 'cmdBuy',
              'Alt+B leaves the focus on Buy');
  await page.click('[data-name="cmdSell"]');
  await page.waitForFunction((b) => document.querySelector('[data-name="lblCash"]').textContent !== b,
                             {timeout: 1000}, afterBuy).catch(() => {});
  check.that(await textOf(page, 'lblCash') !== afterBuy, 'a click on Sell deals and shows the cash');
}

async function aHeldKey(page, table, check) {
  const clockBefore = await textOf(page, 'lblTimeLeft');
  const secondsBefore = +clockBefore.match(/-?\d+/)[0];
  // The keyboard's repeat: a press every 40 ms, each after the first marked as repeated, sent
  // without waiting for the page, as a keyboard does not wait. The Sells nest at their pumps up
  // to the bound, and each one that unwinds clears the bid.
  const session = await page.createCDPSession();
  const key = {modifiers: 1, key: 's', code: 'KeyS', windowsVirtualKeyCode: 83};
  await page.keyboard.down('Alt');
  const held = Date.now();
  const sent = [];
  for (let press = 0; Date.now() - held < 4000; ++press) {
    sent.push(session.send('Input.dispatchKeyEvent', {type: 'rawKeyDown', autoRepeat: press > 0, ...key}));
    await sleep(40);
  }
  sent.push(session.send('Input.dispatchKeyEvent', {type: 'keyUp', ...key}));
  await Promise.all(sent);
  await session.detach();
  await page.keyboard.up('Alt');
  await sleep(150);
  const cashAtRelease = await textOf(page, 'lblCash');
  // Every Sell clears the bid: the next bid staying on show proves that no backlog of Sells
  // runs on after the release.
  const bid = await waitText(page, 'lblBidPrice', /\d/, 2500).then(() => textOf(page, 'lblBidPrice'))
                  .catch(() => '');
  await sleep(400);
  check.that(bid !== '' && await textOf(page, 'lblBidPrice') === bid, 'the Sells stop with the key',
             `bid "${bid}", then "${await textOf(page, 'lblBidPrice')}"`);
  check.equal(await textOf(page, 'lblCash'), cashAtRelease, 'the cash stays once the key is up');
  const secondsAfter = +(await textOf(page, 'lblTimeLeft')).match(/-?\d+/)[0];
  check.that(secondsBefore - secondsAfter >= 4 && secondsBefore - secondsAfter <= 6,
             'the clock goes on while Alt+S is held', `${secondsBefore} to ${secondsAfter}`);
  check.equal(page.errors, [], 'no error on the page');
}

// A stream of presses on Sell from Start, sent without waiting for the page: clicks, or separate
// presses of Alt+S as a macro key makes them, 100 a second. The clock must change every second
// meanwhile, and Exit clicked at the stream's end must close the game within 300 ms. With
// timersLate, every timer the page sets during the stream fires that much late, as a browser
// flooded with input runs them: the input that goes on must still keep the clock.
async function aStorm(browser, url, stream, check) {
  const page = await openPage(browser, url);
  await page.evaluate(() => {
    const line = document.querySelector('[data-name="lblTimeLeft"]');
    window.korvoClockChanges = [];
    new MutationObserver(() => window.korvoClockChanges.push(performance.now()))
        .observe(line, {childList: true, characterData: true, subtree: true});
  });
  const centre = async (name) => page.$eval(`[data-name="${name}"]`, (e) => {
    const r = e.getBoundingClientRect();
    return {x: r.left + r.width / 2, y: r.top + r.height / 2};
  });
  const sell = await centre('cmdSell');
  const exit = await centre('Command1');
  await page.click('[data-name="Command3"]');
  await waitText(page, 'lblTimeLeft', /^Time Left: 59 sec$/, 500);
  const session = await page.createCDPSession();
  const key = {modifiers: 1, key: 's', code: 'KeyS', windowsVirtualKeyCode: 83};
  const mouse = (type, at) => session.send('Input.dispatchMouseEvent',
                                           {type, button: 'left', clickCount: 1, ...at});
  if (stream.timersLate) {
    await page.evaluate((late) => {
      const onTime = window.setTimeout;
      window.setTimeout = (run, ms, ...args) => onTime(run, (ms || 0) + late, ...args);
      window.korvoTimersOnTime = () => { window.setTimeout = onTime; };
    }, stream.timersLate);
  }
  const began = Date.now();
  const sent = [];
  for (let press = 0; Date.now() - began < stream.seconds * 1000; ++press) {
    if (stream.clicks) {
      sent.push(mouse('mousePressed', sell), mouse('mouseReleased', sell));
    } else {
      sent.push(session.send('Input.dispatchKeyEvent', {type: 'rawKeyDown', ...key}),
                session.send('Input.dispatchKeyEvent', {type: 'keyUp', ...key}));
    }
    await sleep(10);
  }
  // The clock is judged over the stream: with timersLate, a tick set during it still comes late
  // after it.
  const streamEnded = await page.evaluate(() => {
    if (window.korvoTimersOnTime) window.korvoTimersOnTime();
    return performance.now();
  });
  const exitClicked = Date.now();
  sent.push(mouse('mousePressed', exit), mouse('mouseReleased', exit));
  const closed = await page.waitForSelector('.forms-web-closed', {timeout: 60000}).catch(() => null);
  const exitMs = Date.now() - exitClicked;
  await Promise.all(sent).catch(() => {});
  await session.detach();
  const changes = (await page.evaluate(() => window.korvoClockChanges))
                      .filter((at) => at <= streamEnded);
  const gaps = changes.slice(1).map((t, i) => t - changes[i]);
  const longest = Math.round(Math.max(0, ...gaps));
  console.log(`  ${stream.what} for ${stream.seconds} s: the clock changed ${changes.length} times, ` +
              `never more than ${longest} ms apart; Exit took ${exitMs} ms`);
  // With timersLate, a pause begun just before the stream's end still waits for its late timer.
  check.that(closed !== null && (stream.timersLate || exitMs <= 300),
             `${stream.what}: Exit closes the game${stream.timersLate ? '' : ' within 300 ms'}`,
             `${exitMs} ms`);
  check.that(changes.length >= stream.seconds - 1 && longest <= 1250,
             `${stream.what}: the clock changes every second`,
             `${changes.length} changes, ${longest} ms at most between two`);
  check.equal(page.errors, [], `${stream.what}: no error on the page`);
  await page.close();
}

const advises = (t) => / advised/.test(t);

// The end is said as the stopped line and then the cash, and nothing of the frames after it.
export function checkTheEnd(spoken, cash, when, check) {
  const end = spoken.findIndex((t) => t.startsWith('Time Left: 0'));
  check.equal(spoken[end], `Time Left: 0. Cash Value Earned ${cash}`,
              `${when}: the stopped line, then the cash`);
  check.equal(spoken.slice(end).filter(advises), [], `${when}: no advice after the stopped line`);
}

export async function stopAGame(page, table, check) {
  await page.click('[data-name="Command2"]');
  await waitText(page, 'lblTimeLeft', /^Time Left: +0 *$/, 1000).catch(() => {});
  await saidSoon(page, (t) => t.startsWith('Time Left: 0'));
  await sleep(300);
  const cash = await textOf(page, 'lblCash');
  const spoken = await page.evaluate(() => window.korvoSpoken);
  check.equal(spoken.filter((t) => t.startsWith('Time Left')),
              ['Time Left: 59 sec', `Time Left: 0. Cash Value Earned ${cash}`],
              'the start and the end of the game are spoken');
  checkTheEnd(spoken, cash, 'Stop', check);
}

// A NUL goes to the module with the rest of the box's text, which is then no number, as on the
// desktop: read only up to the NUL, "5\0" "5" would deal 485 units and "1\0" "2" 101.
async function aNulInABox(page, table, check) {
  const box = await page.$('[data-name="txtAsk"]');
  for (const [text, usable] of [['5\u00005', false], ['1\u00002', false], ['\u0000', false],
                                ['12', true], ['5\u0000', false]]) {
    await box.evaluate((e, value) => {
      e.value = value;
      e.dispatchEvent(new InputEvent('input', {bubbles: true}));
    }, text);
    await sleep(50);
    const marked = await box.evaluate((e) => e.classList.contains('forms-web-problem'));
    check.equal(marked, !usable, `${JSON.stringify(text)} ${usable ? 'is' : 'is not'} a number of units`);
  }
  await box.evaluate((e) => {
    e.value = '10';
    e.dispatchEvent(new InputEvent('input', {bubbles: true}));
  });
}

// Under forced colours (a high-contrast theme) the browser repaints every fill in the theme's
// colours. The advice is a frame filled apart from the window: the two frames' rings, the pixels
// between a frame's edge and its button, must differ while one is lit, and the lit ring must
// stand out from the window around it; the unit boxes and the buttons keep an edge.
async function theAdviceInForcedColours(browser, url, table, check) {
  const page = await openPage(browser, url);
  // Puppeteer's own call takes no forced-colors; Chromium's protocol does.
  const session = await page.createCDPSession();
  await session.send('Emulation.setEmulatedMedia', {features: [{name: 'forced-colors', value: 'active'}]});
  check.that(await page.evaluate(() => matchMedia('(forced-colors: active)').matches),
             'the page is in forced colours');
  await page.click('[data-name="Command3"]');
  const litFrame = () => page.waitForFunction((teal) => {
    const lit = ['Shape1', 'Shape2'].filter(
        (n) => document.querySelector(`[data-name="${n}"]`).style.backgroundColor !== teal);
    return lit.length === 1 && lit[0];
  }, {timeout: 12000}, table.teal).then((h) => h.jsonValue()).catch(() => null);
  const box = (name) => page.$eval(`[data-name="${name}"]`, (e) => {
    const r = e.getBoundingClientRect();
    return {left: r.left, top: r.top, width: r.width, height: r.height};
  });
  // A beat may move the advice while the shot is taken: only a shot the same frame was lit on
  // both sides of counts.
  let lit = null;
  let shot = null;
  for (let attempt = 0; attempt < 5 && shot === null; ++attempt) {
    const before = await litFrame();
    const taken = await page.screenshot({encoding: 'base64'});
    if (before !== null && await litFrame() === before) {
      lit = before;
      shot = taken;
    }
  }
  check.that(lit !== null, 'a beat lights one frame, and it stays lit for a shot');
  if (lit === null) {
    await page.close();
    return;
  }
  const rects = {};
  for (const name of ['Shape1', 'Shape2', 'cmdBuy', 'cmdSell', 'txtAsk', 'Label10']) rects[name] = await box(name);
  const read = await page.evaluate(async (data, rects) => {
    const bitmap = await createImageBitmap(await (await fetch(`data:image/png;base64,${data}`)).blob());
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = canvas.getContext('2d');
    context.drawImage(bitmap, 0, 0);
    const at = (x, y) => [...context.getImageData(Math.round(x), Math.round(y), 1, 1).data.slice(0, 3)].join(',');
    // The ring of a frame: its top band above its button, row by row, in the frame's own
    // coordinates so that the two frames compare pixel for pixel.
    const ring = (frame, button) => {
      const pixels = [];
      for (let y = frame.top + 0.5; y < button.top; ++y) {
        for (let x = frame.left + 0.5; x < frame.left + frame.width; ++x) pixels.push(at(x, y));
      }
      return pixels;
    };
    const window = at(rects.Label10.left + 2, rects.Shape1.top - 3);
    const box = rects.txtAsk;
    const button = rects.cmdBuy;
    return {buy: ring(rects.Shape1, rects.cmdBuy), sell: ring(rects.Shape2, rects.cmdSell), window,
            boxEdge: at(box.left + box.width / 2, box.top + 0.5), boxInside: at(box.left + box.width / 2, box.top + 4),
            buttonEdge: at(button.left + 0.5, button.top + button.height / 2),
            beside: at(button.left - 3, rects.Shape1.top - 3)};
  }, shot, rects);
  const differing = read.buy.filter((p, i) => p !== read.sell[i]).length;
  check.that(read.buy.length > 0 && read.buy.length === read.sell.length && differing > read.buy.length / 2,
             'in forced colours the two frames differ while one is advised',
             `${differing} of ${read.buy.length} ring pixels differ`);
  const litRing = lit === 'Shape1' ? read.buy : read.sell;
  check.that(litRing.filter((p) => p !== read.window).length > litRing.length / 2,
             'in forced colours the advised frame stands out from the window', `${read.window} ${litRing[0]}`);
  check.that(read.boxEdge !== read.boxInside, 'in forced colours a unit box keeps its edge',
             `${read.boxEdge} ${read.boxInside}`);
  check.that(read.buttonEdge !== read.window, 'in forced colours a button keeps its edge',
             `${read.buttonEdge} ${read.window}`);
  check.equal(page.errors, [], 'no error on the page in forced colours');
  await page.close();
}

// A game played out, with one deal, on a page of its own window that runs meanwhile. Only a
// game that runs out ends on the beat that falls due with its end.
async function aWholeGame(browser, url, check) {
  const context = await browser.createBrowserContext();
  try {
    const page = await openPage(context, url);
    await listen(page);
    await page.click('[data-name="Command3"]');
    await waitText(page, 'lblAskPrice', /\d/, 3000);
    await page.click('[data-name="cmdBuy"]');
    await waitText(page, 'lblTimeLeft', /^Time Left: +0 *$/, 65000);
    await sleep(300);
    const cash = await textOf(page, 'lblCash');
    const spoken = await page.evaluate(() => window.korvoSpoken);
    const timeLeft = spoken.filter((t) => t.startsWith('Time Left'));
    check.equal(timeLeft.slice(0, 3), ['Time Left: 59 sec', 'Time Left: 30 sec', 'Time Left: 10 sec'],
                'a whole game says its start, then 30 and 10 seconds left');
    check.that(/\$/.test(cash), 'the deal of the whole game shows the cash', cash);
    checkTheEnd(spoken, cash, 'the end of a whole game', check);
    check.equal(page.errors, [], 'the whole game: no error on the page');
  } finally {
    await context.close();
  }
}

async function exitAndReopen(page, table, check) {
  await page.click('[data-name="Command1"]');
  const notice = await page.waitForSelector('.forms-web-closed', {timeout: 1000}).catch(() => null);
  check.that(notice !== null, 'Exit says the game has been closed');
  if (!notice) return;
  check.that((await notice.evaluate((e) => e.textContent)).includes('The game has been closed.'),
             'the notice reads "The game has been closed."');
  check.equal(await page.$('.forms-web-window'), null, 'Exit takes the window down');
  await Promise.all([page.waitForNavigation(), page.click('.forms-web-closed button')]);
  const window = await page.waitForSelector('.forms-web-window:not([hidden]):not([data-pre-start])', {timeout: 3000}).catch(() => null);
  check.that(window !== null, '"Open it again" opens a new game');
}

const languages = [
  {tag: 'en-US', price: /^\$\d{1,3}\.\d\d$/, whole: '15', notWhole: 'ten'},
  {tag: 'de-DE', price: /^\d{1,3},\d\d\u00a0€$/, whole: '1.500', notWhole: '1.5'},
  {tag: 'mr-IN', price: /^₹[१२३४५६७८९०]{1,3}\.[१२३४५६७८९०]{2}$/, whole: '१५', notWhole: '१x'},
  {tag: 'ar-EG', price: /^\u200f[٠-٩]{1,3}٫[٠-٩]{2}\u00a0ج\.م\.\u200f$/, whole: '١٥', notWhole: '١x'},
];

async function inLanguage(browser, url, language, check) {
  const page = await openPage(browser, url, {languages: [language.tag]});
  check.equal(await page.evaluate(() => document.documentElement.lang), language.tag,
              `${language.tag}: the page's language is the one its money follows`);
  await page.click('[data-name="Command3"]');
  await waitText(page, 'lblAskPrice', /./, 3000).catch(() => {});
  const price = await textOf(page, 'lblAskPrice');
  check.that(language.price.test(price), `${language.tag}: the price reads as the language writes money`, price);
  for (const [text, usable] of [[language.whole, true], [language.notWhole, false]]) {
    const box = await page.$('[data-name="txtAsk"]');
    await box.click({clickCount: 3});
    await page.keyboard.press('Backspace');
    await box.type(text);
    await sleep(50);
    const marked = await box.evaluate((e) => e.classList.contains('forms-web-problem'));
    check.equal(marked, !usable, `${language.tag}: "${text}" ${usable ? 'is' : 'is not'} a number of units`);
  }
  check.equal(page.errors, [], `${language.tag}: no error on the page`);
  await page.close();
}

export async function gameTests(browser, pageDir) {
  const server = await serve(pageDir);
  const table = layoutTable();
  const check = new Checks();
  check.that(table.rows.length === 25, 'the layout table is read', `${table.rows.length} rows`);
  try {
    // Settled at once, so that a failure elsewhere leaves no rejection waiting unheard.
    const wholeGame = aWholeGame(browser, server.url, check).then(() => null, (error) => error);
    const page = await openPage(browser, server.url);
    for (const [what, test] of [['the window is the table', theWindowIsTheTable],
                                ['a game: Start, the clock, a beat, Alt+B and Sell', aGame],
                                ['a held Alt+S', aHeldKey],
                                ['Stop', stopAGame],
                                ['a NUL in a unit box', aNulInABox],
                                ['Exit and open it again', exitAndReopen]]) {
      console.log(`- ${what}`);
      await test(page, table, check);
    }
    await page.close();
    // On a screen of two device pixels to the CSS pixel the window keeps its CSS geometry.
    console.log('- the window is the table at a device scale of 2');
    const dense = await openPage(browser, server.url, {scale: 2});
    await theWindowIsTheTable(dense, table, check);
    await dense.close();
    for (const stream of [{what: 'clicks on Sell', clicks: true, seconds: 8},
                          {what: 'Alt+S pressed one by one', clicks: false, seconds: 8},
                          {what: 'clicks on Sell, the timers 1.5 s late', clicks: true, seconds: 8,
                           timersLate: 1500}]) {
      console.log(`- ${stream.what}, 100 a second`);
      await aStorm(browser, server.url, stream, check);
    }
    for (const language of languages) {
      console.log(`- money and numbers in ${language.tag}`);
      await inLanguage(browser, server.url, language, check);
    }
    console.log('- the advice in forced colours');
    await theAdviceInForcedColours(browser, server.url, table, check);
    console.log('- a game in German');
    await aGermanGame(browser, server.url, check);
    for (const language of pageLanguages) {
      console.log(`- the game's keys and the underlined letters in ${language.tag}`);
      await theKeysDealIn(browser, server.url, language, check);
    }
    console.log('- Portugal, which has no catalog of its own, in the Brazilian words');
    const portugal = await openPage(browser, server.url, {languages: ['pt-PT', 'en-US']});
    check.equal(await textOf(portugal, 'Label1'), wordsOf('pt_BR').say('Asking Price'),
                'pt-PT takes the Brazilian catalog');
    check.equal(await portugal.evaluate(() => document.documentElement.lang), 'pt-PT',
                'the page stays Portuguese of Portugal');
    await portugal.close();
    for (const scale of [1, 2]) {
      for (const language of [{tag: 'en-US', po: null}, ...pageLanguages]) {
        console.log(`- the words of ${language.tag} fit at a device scale of ${scale}`);
        const words = wordsOf(language.po);
        const page = await openPage(browser, server.url, {languages: [language.tag], scale});
        const rightToLeft = new Intl.Locale(language.tag).textInfo.direction === 'rtl';
        check.equal(await page.evaluate(() => document.documentElement.dir || 'ltr'), rightToLeft ? 'rtl' : 'ltr',
                    `${language.tag}: the page reads in its language's direction`);
        await theWindowIsTheTable(page, table, check, 1, words, rightToLeft);
        await everyTextFits(page, words, check, `${language.tag} at scale ${scale}`);
        if (language.po === 'de') await aPlantedTranslationIsCut(page, check);
        await page.close();
      }
    }
    console.log('- a whole game, heard to its end');
    const failed = await wholeGame;
    if (failed) throw failed;
  } finally {
    server.close();
  }
  console.log(check.failures === 0 ? 'game window: all checks passed' : `game window: ${check.failures} checks FAILED`);
  return check.failures === 0;
}
