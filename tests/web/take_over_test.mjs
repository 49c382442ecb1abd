// The window the page draws before its module comes (index.html, in the words of the catalog the
// module will choose, fitted and arranged for the screen), and the module's take-over of it: the
// module held back until the drawn window has shown with its fonts, then let go. At a desktop's
// size and on a phone held upright, in English, in German, in Arabic (right to left) and in the
// Portuguese of Portugal (which takes another region's catalog): the screen after the take-over
// is the screen before it to the pixel, no frame in between shows the window elsewhere or without
// its words, the controls and their texts are the very nodes that were drawn, and the
// accessibility tree, the tab order, the focus and the page's language stay as they were; then
// Start plays. A unit box typed in before the module comes keeps its text. Whole games through the
// take-over are game_test.mjs's and phone_test.mjs's.

import {join} from 'node:path';
import {serve} from './browser.mjs';
import {Checks, textOf, waitText} from './game_test.mjs';
import {phone} from './page_test.mjs';

const cases = [
  {what: 'a desktop, in English', languages: ['en-US'], viewport: {width: 760, height: 580, deviceScaleFactor: 1}},
  {what: 'a phone held upright, in English', languages: ['en-US'], viewport: {width: 375, height: 667, ...phone},
   arrangement: 'portrait', shot: 'take-over-phone.png'},
  {what: 'a desktop, in Arabic', languages: ['ar-EG'], viewport: {width: 760, height: 580, deviceScaleFactor: 1},
   shot: 'take-over-arabic.png'},
  {what: 'a phone held upright, in Arabic', languages: ['ar-EG'], viewport: {width: 390, height: 844, ...phone},
   arrangement: 'portrait'},
  {what: 'a small laptop, in German', languages: ['de-DE'], viewport: {width: 600, height: 460, deviceScaleFactor: 2}},
  // No catalog of its own: the page must choose the Brazilian words, as the module does.
  {what: 'a desktop, in Portuguese of Portugal', languages: ['pt-PT', 'en-US'],
   viewport: {width: 760, height: 580, deviceScaleFactor: 1}},
];

const frames = () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));

// What the page shows and tells a screen reader, the window's element by element; drawn, whether
// every element and every text node of the window is one marked as drawn.
function seen() {
  const window = document.querySelector('.forms-web-window');
  const controls = [...window.children];
  const texts = document.createTreeWalker(window, NodeFilter.SHOW_TEXT);
  let drawn = controls.every((e) => e.korvoDrawn === true);
  while (texts.nextNode()) drawn &&= texts.currentNode.korvoDrawn === true;
  return {
    controls: controls.map((e) => [e.dataset.name, e.tabIndex, e.getAttribute('aria-label'),
                                   e.getAttribute('aria-labelledby'), e.getAttribute('aria-keyshortcuts'),
                                   e.value ?? e.textContent]),
    tabOrder: controls.filter((e) => e.tabIndex > 0).sort((a, b) => a.tabIndex - b.tabIndex).map((e) => e.dataset.name),
    focused: document.activeElement.dataset.name,
    page: [document.documentElement.lang, document.documentElement.dir, document.title,
           document.querySelector('#korvo').dataset.arrangement],
    drawn,
  };
}

// The accessibility tree as a screen reader reads it: the roles, names, values and states, without
// the ids of the nodes behind it, and without the document's busy state, which is the module's
// load held back.
async function accessibilityTree(page) {
  const {busy, ...root} = await page.accessibility.snapshot();
  return JSON.stringify(root, (key, value) => (key === 'backendNodeId' || key === 'loaderId' ? undefined : value));
}

// Holds back the page's requests for the module's loader, returned to be let go.
async function holdTheModule(page) {
  const held = [];
  await page.setRequestInterception(true);
  page.on('request', (request) => {
    if (new URL(request.url()).pathname === '/korvo.js') held.push(request); else request.continue();
  });
  return held;
}

async function aTakeOver(browser, url, {what, languages, viewport, arrangement = 'window', shot}, shotDir, check) {
  // A context of its own, where no service worker of an earlier case serves the module.
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  await page.setViewport(viewport);
  await page.evaluateOnNewDocument((list) => {
    Object.defineProperty(navigator, 'languages', {get: () => list});
    Object.defineProperty(navigator, 'language', {get: () => list[0]});
  }, languages);
  // The module's loader waits until the drawn window has been looked at.
  const held = await holdTheModule(page);
  try {
    await page.goto(url, {waitUntil: 'domcontentloaded'});
    await page.waitForFunction(() => document.querySelector('.forms-web-window[data-pre-start]') &&
                                     document.fonts.status === 'loaded' &&
                                     document.querySelector('script[src="korvo.js"]'), {timeout: 5000});
    await page.evaluate(frames);
    check.equal(await page.$eval('#korvo', (e) => e.dataset.arrangement), arrangement,
                `${what}: the page draws the window in the ${arrangement} arrangement`);
    check.that(await page.$eval('[data-name="Label5"]', (e) => e.textContent !== ''),
               `${what}: the page draws the window with its words before the module comes`);
    const before = await page.screenshot();
    const drawn = await page.evaluate(() => {
      const window = document.querySelector('.forms-web-window');
      for (const e of window.children) e.korvoDrawn = true;
      const texts = document.createTreeWalker(window, NodeFilter.SHOW_TEXT);
      while (texts.nextNode()) texts.currentNode.korvoDrawn = true;
      return null;
    }).then(() => page.evaluate(seen));
    const tree = await accessibilityTree(page);
    // Every frame from here to the end of the take-over: where the window is, and what it shows.
    await page.evaluate(() => {
      window.korvoFrames = [];
      const look = () => {
        const shown = document.querySelector('.forms-web-window');
        const box = shown ? shown.getBoundingClientRect() : null;
        window.korvoFrames.push(JSON.stringify([box && [box.left, box.top, box.width, box.height],
                                                shown && shown.checkVisibility(),
                                                [...document.querySelectorAll('.forms-web-window > *')].map(
                                                    (e) => [e.getBoundingClientRect().toJSON(), e.textContent])]));
        if (!shown || shown.hasAttribute('data-pre-start') || window.korvoFrames.length < 5) requestAnimationFrame(look);
      };
      requestAnimationFrame(look);
    });
    held.forEach((request) => request.continue());
    await page.waitForFunction(() => !document.querySelector('.forms-web-window[data-pre-start]'), {timeout: 5000});
    await page.evaluate(frames);
    const after = await page.screenshot();
    if (shot) await page.screenshot({path: join(shotDir, shot)});
    check.that(before.equals(after), `${what}: the screen after the module's take-over is the screen before it`);
    const sampled = await page.evaluate(() => window.korvoFrames);
    check.that(sampled.length >= 5 && sampled.every((frame) => frame === sampled[0]),
               `${what}: no frame of the take-over moves the window or its words`,
               `${new Set(sampled).size} different frames of ${sampled.length}`);
    const taken = await page.evaluate(seen);
    check.that(taken.drawn, `${what}: the module keeps the elements and the texts the page drew`);
    check.equal(taken, {...drawn, drawn: true}, `${what}: the names, the tab order, the focus and the page's language stay`);
    check.equal(await accessibilityTree(page), tree, `${what}: the accessibility tree stays as it was`);
    await page.click('[data-name="Command3"]');
    const playing = await waitText(page, 'lblTimeLeft', /59/).then(() => true, () => false);
    check.that(playing, `${what}: Start plays in the window taken over`, await textOf(page, 'lblTimeLeft'));
    check.equal(errors, [], `${what}: no error on the page`);
  } finally {
    await context.close();
  }
}

// A unit box the player types in before the module comes keeps the text, and the module reads it
// as the player's edit: a text that is no number is marked as the box's problem once taken over.
async function aBoxTypedBeforeTheModule(browser, url, check) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({width: 760, height: 580, deviceScaleFactor: 1});
  const held = await holdTheModule(page);
  try {
    await page.goto(url, {waitUntil: 'domcontentloaded'});
    await page.waitForSelector('.forms-web-window[data-pre-start] [data-name="txtAsk"]', {timeout: 5000});
    await page.click('[data-name="txtAsk"]', {clickCount: 3});
    await page.keyboard.type('7x');
    held.forEach((request) => request.continue());
    await page.waitForFunction(() => !document.querySelector('.forms-web-window[data-pre-start]'), {timeout: 5000});
    const box = await page.$eval('[data-name="txtAsk"]', (e) => [e.value, e.getAttribute('aria-invalid')]);
    check.equal(box, ['7x', 'true'], 'a unit box typed in before the module came keeps its text, read by the module');
  } finally {
    await context.close();
  }
}

// The module's take-over of the drawn window in each case.
export async function takeOverTests(browser, pageDir, shotDir) {
  const server = await serve(pageDir);
  const check = new Checks();
  try {
    for (const one of cases) {
      console.log(`- the take-over on ${one.what}`);
      await aTakeOver(browser, server.url, one, shotDir, check);
    }
    console.log('- a unit box typed in before the module comes');
    await aBoxTypedBeforeTheModule(browser, server.url, check);
  } finally {
    server.close();
  }
  console.log(check.failures === 0 ? 'take-over: all checks passed' : `take-over: ${check.failures} checks FAILED`);
  return check.failures === 0;
}
