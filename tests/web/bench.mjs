// The browser figures for docs/performance.md (script/web-bench runs this):
// - navigation to the first paint of the whole window with its texts, beside a baseline page that
//   paints one line in the same font, alternating the two, each in a fresh tab with no cache;
// - over one whole game: each repaint of the time-left line against the 1000 ms grid from Start,
//   and the page's CPU (the renderer's task time from the DevTools protocol) against an idle
//   window over the same length of time;
// - the page's CPU over 10 s of Alt+B held from a game's start, the key repeated every 40 ms as
//   a keyboard does, sent without waiting for the page.
//   node tests/web/bench.mjs PAGE_DIR PAIRS

import {writeFileSync, mkdtempSync, copyFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {launch, serve} from './browser.mjs';

const [pageDir, pairsText] = process.argv.slice(2);
const pairs = Number(pairsText || 20);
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

// The baseline: one line of text in the page's own font, painted as soon as the font is there.
const baselineDir = mkdtempSync(join(tmpdir(), 'korvo-baseline-'));
copyFileSync(join(pageDir, 'LiberationSans-Regular.woff2'), join(baselineDir, 'LiberationSans-Regular.woff2'));
writeFileSync(join(baselineDir, 'index.html'), `<!DOCTYPE html><html><head><meta charset="utf-8">
<link rel="icon" href="data:,"><style>@font-face { font-family: "Liberation Sans";
src: url("LiberationSans-Regular.woff2") format("woff2"); font-display: block; }
body { font-family: "Liberation Sans"; }</style></head>
<body><div class="forms-web-window"><span data-name="Label5">Imagine</span></div></body></html>`);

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
};

async function firstPaint(browser, url) {
  const page = await browser.newPage();
  await page.setCacheEnabled(false);
  await page.evaluateOnNewDocument(watchFirstPaint);
  await page.goto(url);
  await page.waitForFunction(() => window.korvoFirstPaint !== undefined, {timeout: 10000});
  const ms = await page.evaluate(() => window.korvoFirstPaint);
  await page.close();
  return ms;
}

async function taskSeconds(page, session) {
  const {metrics} = await session.send('Performance.getMetrics');
  return metrics.find((m) => m.name === 'TaskDuration').value;
}

async function aWholeGame(browser, url) {
  const page = await browser.newPage();
  await page.goto(url);
  await page.waitForSelector('.forms-web-window:not([hidden])');
  const session = await page.createCDPSession();
  await session.send('Performance.enable');

  const idleStart = await taskSeconds(page, session);
  const idleWall = Date.now();
  await sleep(61000);
  const idle = (await taskSeconds(page, session) - idleStart) / ((Date.now() - idleWall) / 1000);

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
  const gameStart = await taskSeconds(page, session);
  const gameWall = Date.now();
  await page.click('[data-name="Command3"]');
  await page.waitForFunction(() => /Time Left: +0/.test(
      document.querySelector('[data-name="lblTimeLeft"]').textContent),
      // Polled once a second: puppeteer's default polls every frame, which would be measured.
      {timeout: 70000, polling: 1000});
  const game = (await taskSeconds(page, session) - gameStart) / ((Date.now() - gameWall) / 1000);
  const {repaints, start} = await page.evaluate(() => ({repaints: window.korvoRepaints,
                                                        start: window.korvoStart}));
  await page.close();
  // The line written by Start itself is second 0; each later one should fall a second on.
  const lateness = repaints.slice(1).map((r, i) => r.painted - (start + 1000 * (i + 1)));
  return {idle, game, lateness, lines: repaints.length};
}

async function aHeldKey(browser, url) {
  const page = await browser.newPage();
  await page.goto(url);
  await page.waitForSelector('.forms-web-window:not([hidden])');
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

const server = await serve(pageDir);
const baseline = await serve(baselineDir);
const browser = await launch();
try {
  const korvo = [];
  const bare = [];
  for (let pair = 0; pair < pairs; ++pair) {
    korvo.push(await firstPaint(browser, server.url));
    bare.push(await firstPaint(browser, baseline.url));
  }
  console.log(`| navigation to the first paint of the whole window (ms) | ${figure(korvo)} | ${figure(bare)} | ${(median(korvo) / median(bare)).toFixed(2)} |`);
  const game = await aWholeGame(browser, server.url);
  console.log(`| the time-left line's repaint after its second on the grid (ms, ${game.lateness.length} repaints) | ${figure(game.lateness)}, worst ${Math.max(...game.lateness).toFixed(1)} | | |`);
  console.log(`| CPU over a 60 s game (% of wall time) | ${(100 * game.game).toFixed(3)} | ${(100 * game.idle).toFixed(3)} (idle window) | ${(game.game / game.idle).toFixed(1)} |`);
  const held = await aHeldKey(browser, server.url);
  console.log(`| CPU over 10 s of Alt+B held (% of wall time) | ${(100 * held).toFixed(1)} | | |`);
} finally {
  await browser.close();
  server.close();
  baseline.close();
  rmSync(baselineDir, {recursive: true, force: true});
}
