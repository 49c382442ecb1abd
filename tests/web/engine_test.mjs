// What the page must do alike in every engine, run in each (Chromium, Firefox ESR, WebKitGTK)
// through what its driver can do: the first screen with both faces ready, the window drawn as the
// table has it, a game by clicks and by the access keys heard through the live region, every text
// of every language whole at 1:1 and on a phone, the phone upright played by touch, and the
// second visit offline. A check the engine's driver cannot make is said as skipped, with why.

import {join} from 'node:path';
import {openPage, serve} from './browser.mjs';
import {aGame, aPlantedTranslationIsCut, Checks, everyTextFits, layoutTable, pageLanguages,
        stopAGame, textOf, theWindowIsTheTable, waitText, wordsOf} from './game_test.mjs';
import {phone, playedByTouch} from './page_test.mjs';
import {madeForAThumb} from './phone_test.mjs';

// Run in the page before its own scripts: the state of the font's faces at the moment the window
// first shows (before the browser draws it), and every error the page meets.
export function recordTheFirstScreen() {
  window.korvoErrors = [];
  addEventListener('error', (event) => window.korvoErrors.push(String(event.message)));
  addEventListener('unhandledrejection', (event) => window.korvoErrors.push(String(event.reason)));
  new MutationObserver((records, observer) => {
    const shown = document.querySelector('.forms-web-window:not([hidden]):not([data-pre-start])');
    if (!shown) return;
    observer.disconnect();
    // Whether the faces the window is drawn in hold its texts: of each face, the parts that its
    // characters need (a part for each script; a script's own faces load only for its language).
    window.korvoFirstScreen = ['normal', 'bold'].map((weight) => `${weight} ${
        document.fonts.check(`${weight} 16px "Liberation Sans"`, shown.textContent) ? 'loaded' : 'unloaded'}`);
  }).observe(document, {subtree: true, childList: true, attributes: true, attributeFilter: ['hidden', 'data-pre-start']});
}
const prelude = `(${recordTheFirstScreen})();`;

const errorsOf = (page) => page.evaluate(() => window.korvoErrors);
const until = (page, test, timeout) => page.waitForFunction(test, {timeout}).then(() => true, () => false);
const cashChanges = (page, before) => page.waitForFunction(
    (b) => document.querySelector('[data-name="lblCash"]').textContent !== b, {timeout: 1000}, before)
    .then(() => true, () => false);

async function theFirstScreen(browser, url, table, shotDir, check) {
  console.log('- the first screen: both faces ready, the window drawn as the table has it');
  const page = await openPage(browser, url);
  const faces = await page.evaluate(() => window.korvoFirstScreen);
  check.that(faces && faces.length === 2 && faces.every((face) => face.endsWith(' loaded')),
             'both faces of the font are ready as the window first shows', JSON.stringify(faces));
  await theWindowIsTheTable(page, table, check);
  await page.screenshot({path: join(shotDir, `${browser.engine.id}-window.png`)});
  await aGameByClicksAndKeys(page, table, check);
  check.equal(await errorsOf(page), [], 'no error on the page');
  await page.close();
}

// Start, the clock, a beat, Alt+B and a click on Sell, heard; then Alt+S, Alt+Shift+B, and Stop
// heard.
async function aGameByClicksAndKeys(page, table, check) {
  console.log('- a game: a click on Start, Alt+B, a click on Sell, Alt+S, Alt+Shift+B, a click on Stop, heard');
  await aGame(page, table, check);
  // The click on Sell cleared the bid: the next beat brings one to sell at.
  await waitText(page, 'lblBidPrice', /\d/, 2500).catch(() => {});
  const before = await textOf(page, 'lblCash');
  await page.keyboard.down('Alt');
  await page.keyboard.press('KeyS');
  await page.keyboard.up('Alt');
  check.that(await cashChanges(page, before), 'Alt+S deals and shows the cash');
  check.equal(await page.evaluate(() => document.activeElement.dataset.name), 'cmdSell',
              'Alt+S moves the focus to Sell');
  // Alt+Shift, Firefox's own modifiers for a page's access keys, deals as well.
  await waitText(page, 'lblAskPrice', /\d/, 2500).catch(() => {});
  const beforeShifted = await textOf(page, 'lblCash');
  await page.keyboard.down('Alt');
  await page.keyboard.down('Shift');
  await page.keyboard.press('KeyB');
  await page.keyboard.up('Shift');
  await page.keyboard.up('Alt');
  check.that(await cashChanges(page, beforeShifted), 'Alt+Shift+B deals and shows the cash');
  await stopAGame(page, table, check);
}

const languages = [{tag: 'en-US', po: null}, ...pageLanguages];

async function everyLanguageFits(page, check, where) {
  for (const language of languages) {
    await everyTextFits(page, wordsOf(language.po), check, `${language.tag} ${where}`);
  }
}

async function theTextsFit(browser, url, check) {
  console.log('- every text of every language fits at 1:1');
  const page = await openPage(browser, url);
  await everyLanguageFits(page, check, 'at 1:1');
  await aPlantedTranslationIsCut(page, check);
  await page.close();
}

// The phone upright: the portrait arrangement made for a thumb and its texts whole at the scale it
// is drawn, then a game by taps, or by clicks where the driver has no touch.
async function thePhone(browser, url, table, shotDir, check) {
  const viewport = {name: 'a phone upright', width: 375, height: 667};
  console.log(`- ${viewport.name}, ${viewport.width} × ${viewport.height}: the fit, every text, a game by touch`);
  const {lacks} = browser.engine;
  const page = await openPage(browser, url, {viewport: {width: viewport.width, height: viewport.height,
                                                        ...(lacks.touch ? {} : phone)}});
  await madeForAThumb(page, table, viewport, check, viewport.name);
  await everyLanguageFits(page, check, 'on a phone');
  if (lacks.touch) {
    check.skip(`${viewport.name}: a game by touch`, lacks.touch);
    await page.click('[data-name="Command3"]');
    await waitText(page, 'lblAskPrice', /\d/, 3000).catch(() => {});
    const before = await textOf(page, 'lblCash');
    await page.click('[data-name="cmdBuy"]');
    check.that(await cashChanges(page, before), `${viewport.name}: clicks on Start and Buy deal`);
  } else {
    if (lacks.pinch) check.skip(`${viewport.name}: a pinch zooms the page`, lacks.pinch);
    await playedByTouch(page, viewport, check, {pinch: !lacks.pinch});
  }
  await page.screenshot({path: join(shotDir, `${browser.engine.id}-phone-portrait.png`)});
  check.equal(await errorsOf(page), [], `${viewport.name}: no error on the page`);
  await page.close();
}

// The second visit with the server gone: the page, its module and its faces from the worker's
// copy, and a game that deals.
async function offline(browser, pageDir, check) {
  console.log('- a second visit offline');
  const server = await serve(pageDir);
  try {
    const page = await openPage(browser, server.url);
    const worker = await page.evaluate(() => navigator.serviceWorker.ready.then((r) => r.active.scriptURL));
    check.that(/service-worker\.js$/.test(worker), 'the first visit installs the service worker', worker);
    check.that(await until(page, () => navigator.serviceWorker.controller !== null, 5000),
               'the worker takes the open page over');
    server.offline(true);
    await page.reload().catch((error) => check.that(false, 'the page reloads offline', String(error)));
    const shown = await until(page, () => document.querySelector('.forms-web-window:not([hidden]):not([data-pre-start])') !== null, 5000);
    check.that(shown, 'offline, the window shows');
    if (shown) {
      await page.evaluate(() => document.fonts.ready.then(() => null));
      check.equal(await page.evaluate(() => [...document.fonts].filter(
                      (f) => f.family.replace(/"/g, '') === 'Liberation Sans' && f.status === 'loaded').length), 2,
                  'offline, both faces of the font load, their Latin parts');
      await page.click('[data-name="Command3"]');
      await waitText(page, 'lblAskPrice', /\d/, 3000).catch(() => {});
      const before = await textOf(page, 'lblCash');
      await page.click('[data-name="cmdBuy"]');
      check.that(await cashChanges(page, before), 'offline, a game deals');
    }
    await page.close();
  } finally {
    server.close();
  }
}

export async function engineTests(browser, pageDir, shotDir) {
  const table = layoutTable();
  const check = new Checks();
  const server = await serve(pageDir, {prelude});
  // A part that stops on an error fails, and the parts after it still run.
  const part = (run, what) => run().catch((error) => check.that(false, `${what} ran to its end`, String(error)));
  try {
    await part(() => theFirstScreen(browser, server.url, table, shotDir, check), 'the first screen and a game');
    await part(() => theTextsFit(browser, server.url, check), 'the fit of the texts');
    await part(() => thePhone(browser, server.url, table, shotDir, check), 'the phone');
  } finally {
    server.close();
  }
  await part(() => offline(browser, pageDir, check), 'the second visit offline');
  const skipped = check.skipped ? `, ${check.skipped} skipped` : '';
  console.log(check.failures === 0 ? `the page in ${browser.engine.name}: all checks passed${skipped}`
                                   : `the page in ${browser.engine.name}: ${check.failures} checks FAILED${skipped}`);
  return {failures: check.failures, skipped: check.skipped};
}
