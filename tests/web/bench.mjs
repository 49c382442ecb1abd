// The browser figures for docs/performance.md (script/web-bench runs this):
// - the first text: navigation to the first contentful paint, to the paint of the window's
//   introduction (its largest text, as the browser's largest-contentful-paint entry gives it), to
//   the first paint, and to the first animation frame after the whole window shows with its texts
//   in the loaded font, beside the plain page
//   (below), alternating the two and swapping their order from pair to pair, each in a fresh tab
//   with no cache; the ratio of the medians with its 95 % interval, by the bootstrap over pairs;
// - the renderer's main-thread time (TaskDuration from the DevTools protocol) over a quiet game,
//   beside the plain page: the same window, copied from the game's page once it has shown (its
//   elements, style sheets and fonts; checked pixel for pixel against the game's before Start),
//   played by plain JavaScript (plain_page.js) as a quiet game plays it, with no module. Rounds of
//   one game each, the order of the two swapped from round to round, each in a fresh tab;
// - over one more game, each repaint of the time-left line against the 1000 ms grid from Start
//   (watched from the page, so not in a round whose time is taken);
// - the weight of a first visit, in a fresh tab with no cache, English, German and Russian: each
//   file the page itself loads until its window shows with both faces, at gzip -9 as a server
//   that compresses sends it; apart, what the service worker then fetches for the offline copy;
//   and the plain page's first visit beside it;
// - the page's CPU over 10 s of Alt+B held from a game's start, the key repeated every 40 ms as
//   a keyboard does, sent without waiting for the page.
//   node tests/web/bench.mjs PAGE_DIR PAIRS ROUNDS      (ROUNDS 0: the first text and the weight only)

import {writeFileSync, mkdtempSync, copyFileSync, readFileSync, readdirSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {dirname, join} from 'node:path';
import {fileURLToPath} from 'node:url';
import {gzipSync} from 'node:zlib';
import {launch, serve} from './browser.mjs';

const [pageDir, pairsText, roundsText] = process.argv.slice(2);
const pairs = Number(pairsText || 40);
const rounds = Number(roundsText || 5);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const quartiles = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return [sorted[Math.floor(sorted.length / 4)], sorted[Math.floor((3 * sorted.length) / 4)]];
};
const figure = (values, digits = 1) => {
  const [low, high] = quartiles(values);
  return `${median(values).toFixed(digits)} [${low.toFixed(digits)}–${high.toFixed(digits)}]`;
};

// Marks the instant, after navigation start, of the first frame that shows the window with every
// text of its introduction set in the loaded font.
const watchFirstPaint = () => {
  const check = () => {
    const shown = document.querySelector('.forms-web-window');
    const intro = document.querySelector('[data-name="Label5"]');
    if (!shown || shown.hidden || !intro || !intro.textContent ||
        document.fonts.status !== 'loaded') {
      requestAnimationFrame(check);
      return;
    }
    requestAnimationFrame(() => { globalThis.korvoFirstPaint = performance.now(); });
  };
  requestAnimationFrame(check);
  // The paint of the introduction, the window's largest text, as the browser reports it.
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) {
      if (entry.element && entry.element.closest('[data-name="Label5"]')) {
        globalThis.korvoIntroduction = entry.renderTime || entry.startTime;
      }
    }
  }).observe({type: 'largest-contentful-paint', buffered: true});
};

// The instants of one load, in ms from navigation start: {contentful, paint, introduction, window}.
async function firstPaint(browser, url) {
  const page = await browser.newPage();
  await page.setCacheEnabled(false);
  await page.evaluateOnNewDocument(watchFirstPaint);
  await page.goto(url);
  await page.waitForFunction(() => window.korvoFirstPaint !== undefined && window.korvoIntroduction !== undefined &&
                                   performance.getEntriesByName('first-contentful-paint').length, {timeout: 10000});
  const ms = await page.evaluate(() => ({contentful: performance.getEntriesByName('first-contentful-paint')[0].startTime,
                                         paint: performance.getEntriesByName('first-paint')[0].startTime,
                                         introduction: window.korvoIntroduction,
                                         window: window.korvoFirstPaint}));
  await page.close();
  return ms;
}

// The ratio of the medians of paired samples, with its 95 % interval from 2,000 resamplings of
// the pairs (a fixed seed, so that a run can be told again).
function ratioOfMedians(korvo, plain) {
  let seed = 1;
  const random = () => (seed = (seed * 48271) % 2147483647) / 2147483647;
  const ratios = [];
  for (let i = 0; i < 2000; ++i) {
    const picked = korvo.map(() => Math.floor(random() * korvo.length));
    ratios.push(median(picked.map((p) => korvo[p])) / median(picked.map((p) => plain[p])));
  }
  ratios.sort((a, b) => a - b);
  return `${(median(korvo) / median(plain)).toFixed(2)} [${ratios[49].toFixed(2)}–${ratios[1949].toFixed(2)}]`;
}

async function taskSeconds(page, session) {
  const {metrics} = await session.send('Performance.getMetrics');
  return metrics.find((m) => m.name === 'TaskDuration').value;
}

async function openShown(browser, url) {
  const page = await browser.newPage();
  await page.setViewport({width: 760, height: 580});
  await page.goto(url);
  await page.waitForSelector('.forms-web-window:not([hidden]):not([data-pre-start])');
  await page.evaluate(() => document.fonts.ready);
  return page;
}

// The plain page, in a directory of its own: the game's window as its page shows it, with the
// page's style sheets and fonts, and plain_page.js in place of the module.
async function makePlainPage(browser, url, directory) {
  const page = await openShown(browser, url);
  const {styles, host} = await page.evaluate(() => {
    const window = document.querySelector('.forms-web-window');
    const live = document.querySelector('[aria-live="polite"]');
    const shell = window.parentElement.cloneNode(false);
    const copy = window.cloneNode(true);
    // A text box's value is no attribute, and a copy of the markup would leave the box empty.
    copy.querySelectorAll('input').forEach((box) => {
      box.setAttribute('value', window.querySelector(`[data-name="${box.dataset.name}"]`).value);
    });
    shell.append(copy, live.cloneNode(true));
    return {styles: [...document.querySelectorAll('style')].map((e) => e.outerHTML).join('\n'),
            host: shell.outerHTML};
  });
  await page.close();
  for (const font of readdirSync(pageDir).filter((file) => file.startsWith('LiberationSans-'))) {
    copyFileSync(join(pageDir, font), join(directory, font));
  }
  copyFileSync(join(dirname(fileURLToPath(import.meta.url)), 'plain_page.js'),
               join(directory, 'plain_page.js'));
  writeFileSync(join(directory, 'index.html'), `<!DOCTYPE html><html lang="en"><head>
<meta charset="utf-8"><meta name="viewport" content="width=device-width, initial-scale=1">
<title>Korvo</title><link rel="icon" href="data:,">${styles}</head>
<body>${host}<script src="plain_page.js"></script></body></html>`);
}

// Stops unless the plain page shows the game's window pixel for pixel before Start.
async function checkSamePixels(browser, url, plainUrl) {
  const shots = [];
  for (const address of [url, plainUrl]) {
    const page = await openShown(browser, address);
    shots.push(await (await page.$('.forms-web-window')).screenshot());
    await page.close();
  }
  if (!shots[0].equals(shots[1])) {
    throw new Error('the plain page does not show the game\'s window pixel for pixel');
  }
}

// The renderer's main-thread time over a quiet game, from the click on Start to its end, as a
// share of the wall time. Nothing watches the page meanwhile.
async function aQuietGame(browser, url) {
  const page = await openShown(browser, url);
  const session = await page.createCDPSession();
  await session.send('Performance.enable');
  await sleep(1000);
  const start = await taskSeconds(page, session);
  const wall = Date.now();
  await page.click('[data-name="Command3"]');
  await sleep(60500);
  const busy = (await taskSeconds(page, session) - start) / ((Date.now() - wall) / 1000);
  await page.close();
  return busy;
}

async function aWatchedGame(browser, url) {
  const page = await openShown(browser, url);
  await page.evaluate(() => {
    window.korvoRepaints = [];
    const line = document.querySelector('[data-name="lblTimeLeft"]');
    new MutationObserver(() => {
      const written = performance.now();
      requestAnimationFrame(() => window.korvoRepaints.push({written, painted: performance.now(),
                                                            text: line.textContent}));
    }).observe(line, {subtree: true, characterData: true, childList: true});
    document.querySelector('[data-name="Command3"]').addEventListener(
        'click', () => { window.korvoStart = performance.now(); }, {capture: true});
  });
  await page.click('[data-name="Command3"]');
  await sleep(60500);
  const {repaints, start} = await page.evaluate(() => ({repaints: window.korvoRepaints,
                                                        start: window.korvoStart}));
  await page.close();
  // The line written by Start itself is second 0; each later one should fall a second on, until
  // the end's own line at 60 s.
  return repaints.slice(1, 60).map((r, i) => r.painted - (start + 1000 * (i + 1)));
}

// The files of directory that a first visit in language loads, each with its gzip -9 size.
async function firstVisit(browser, url, directory, language) {
  const page = await browser.newPage();
  await page.setCacheEnabled(false);
  await page.evaluateOnNewDocument((tag) => {
    Object.defineProperty(navigator, 'languages', {get: () => [tag]});
  }, language);
  const loaded = new Set();
  // The page's own requests: the service worker's fetches are its target's, not the page's.
  page.on('response', (response) => {
    const path = new URL(response.url()).pathname.slice(1);
    if (response.ok()) loaded.add(path === '' ? 'index.html' : path);
  });
  await page.goto(url);
  await page.waitForSelector('.forms-web-window:not([hidden]):not([data-pre-start])');
  await page.evaluate(() => document.fonts.ready);
  const files = [...loaded].sort();
  await page.close();
  return files.map((file) => ({file, bytes: gzipSync(readFileSync(join(directory, file)), {level: 9}).length}));
}

const kilobytes = (bytes) => (bytes / 1000).toFixed(1);
const total = (files) => files.reduce((sum, f) => sum + f.bytes, 0);
const listed = (files) => files.map((f) => `${f.file} ${kilobytes(f.bytes)}`).join(', ');

async function aHeldKey(browser, url) {
  const page = await browser.newPage();
  await page.goto(url);
  await page.waitForSelector('.forms-web-window:not([hidden]):not([data-pre-start])');
  await page.click('[data-name="Command3"]');
  const session = await page.createCDPSession();
  await session.send('Performance.enable');
  const key = {modifiers: 1, key: 'b', code: 'KeyB', windowsVirtualKeyCode: 66};
  const start = await taskSeconds(page, session);
  const wall = Date.now();
  const sent = [];
  for (let press = 0; Date.now() - wall < 10000; ++press) {
    sent.push(session.send('Input.dispatchKeyEvent', {type: 'rawKeyDown', autoRepeat: press > 0, ...key}));
    await sleep(40);
  }
  sent.push(session.send('Input.dispatchKeyEvent', {type: 'keyUp', ...key}));
  const busy = (await taskSeconds(page, session) - start) / ((Date.now() - wall) / 1000);
  await Promise.all(sent);
  await page.close();
  return busy;
}

// count measures of the game's page and of the plain page, each measure(browser, url), the order
// of the two swapped from one to the next.
async function alternated(count, measure, url, plainUrl) {
  const [korvo, plain] = [[], []];
  for (let i = 0; i < count; ++i) {
    const order = i % 2 === 0 ? [[korvo, url], [plain, plainUrl]] : [[plain, plainUrl], [korvo, url]];
    for (const [into, address] of order) into.push(await measure(browser, address));
  }
  return [korvo, plain];
}

const plainDir = mkdtempSync(join(tmpdir(), 'korvo-plain-page-'));
const server = await serve(pageDir);
const browser = await launch();
let plain = null;
try {
  await makePlainPage(browser, server.url, plainDir);
  plain = await serve(plainDir);
  await checkSamePixels(browser, server.url, plain.url);
  const [korvo, bare] = await alternated(pairs, firstPaint, server.url, plain.url);
  for (const [what, key] of [['first text: navigation to the first contentful paint', 'contentful'],
                             ['navigation to the paint of the introduction (largest contentful paint)', 'introduction'],
                             ['navigation to the first paint', 'paint'],
                             ['navigation to the first frame of the whole window with its texts', 'window']]) {
    const [k, b] = [korvo.map((m) => m[key]), bare.map((m) => m[key])];
    console.log(`| ${what} (ms, ${pairs} pairs) | ${figure(k)} | ${figure(b)} (plain page) | ${ratioOfMedians(k, b)} |`);
  }
  const plainVisit = await firstVisit(browser, plain.url, plainDir, 'en-US');
  const cached = [...readFileSync(join(pageDir, 'service-worker.js'), 'utf8').matchAll(/^  '([^']+)',$/gm)]
                     .map((m) => m[1]);
  for (const language of ['en-US', 'de-DE', 'ru-RU']) {
    const visit = await firstVisit(browser, server.url, pageDir, language);
    const rest = cached.filter((file) => !visit.some((f) => f.file === file))
                     .map((file) => ({file, bytes: gzipSync(readFileSync(join(pageDir, file)), {level: 9}).length}));
    console.log(`| first visit in ${language}, gzip -9 (kB) | ${kilobytes(total(visit))} (${listed(visit)}) | ${kilobytes(total(plainVisit))} (plain page) | ${(total(visit) / total(plainVisit)).toFixed(2)} |`);
    console.log(`| then the service worker's offline copy, gzip -9 (kB) | ${kilobytes(total(rest))} (${rest.length} files) | | |`);
  }
  // With no rounds, the first text and the weight alone.
  if (rounds > 0) {
    const [korvoBusy, plainBusy] = await alternated(rounds, aQuietGame, server.url, plain.url);
    const percent = (values) => figure(values.map((v) => 100 * v), 3);
    const ratios = korvoBusy.map((k, i) => k / plainBusy[i]);
    console.log(`| renderer main thread over a quiet game (% of wall time, ${rounds} rounds) | ${percent(korvoBusy)} | ${percent(plainBusy)} (plain page) | ${median(ratios).toFixed(2)} [${quartiles(ratios).map((r) => r.toFixed(2)).join('–')}] |`);
    const lateness = await aWatchedGame(browser, server.url);
    console.log(`| the time-left line's repaint after its second on the grid (ms, ${lateness.length} repaints) | ${figure(lateness)}, worst ${Math.max(...lateness).toFixed(1)} | | |`);
    const held = await aHeldKey(browser, server.url);
    console.log(`| CPU over 10 s of Alt+B held (% of wall time) | ${(100 * held).toFixed(1)} | | |`);
  }
} finally {
  await browser.close();
  server.close();
  if (plain) plain.close();
  rmSync(plainDir, {recursive: true, force: true});
}
