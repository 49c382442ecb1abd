// The browser tests, engine by engine, each with a heading and a line of its own results. In
// Chromium: the runtime contract and the page's own cases (a GoogleTest program built with emcc),
// the game's window on the real page and the page as a web app, in full. In every engine,
// Chromium's included: what the page must do alike everywhere (engine_test.mjs). Exits non-zero on
// any failure in any engine. Screenshots of the phone and of each engine's window go to SHOT_DIR.
//   node tests/web/run.mjs PAGE_DIR CONTRACT_DIR SHOT_DIR [ENGINE...]
// With no engine named, all of them: chromium, firefox, webkit (WebKitGTK wants a display).

import {mkdirSync} from 'node:fs';
import {engines, launch, serve} from './browser.mjs';
import {engineTests} from './engine_test.mjs';
import {gameTests} from './game_test.mjs';
import {pageTests} from './page_test.mjs';
import {phoneTests} from './phone_test.mjs';
import {takeOverTests} from './take_over_test.mjs';

const [pageDir, contractDir, shotDir, ...named] = process.argv.slice(2);
if (!pageDir || !contractDir || !shotDir || named.some((e) => !engines[e])) {
  console.error(`usage: run.mjs PAGE_DIR CONTRACT_DIR SHOT_DIR [${Object.keys(engines).join('|')}...]`);
  process.exit(2);
}
const chosen = named.length ? named : Object.keys(engines);

async function contract(browser) {
  const server = await serve(contractDir);
  const page = await browser.newPage();
  page.on('console', (message) => console.log(message.text()));
  // An error on the page stops the test program: fail at once rather than at the timeout.
  const failed = new Promise((resolve) => page.on('pageerror', (error) => {
    console.log(`page error: ${error}`);
    resolve(-1);
  }));
  await page.evaluateOnNewDocument(() => {
    window.korvoTestsDone = (failed) => { window.korvoTestsFailed = failed; };
    Object.defineProperty(navigator, 'languages', {get: () => ['en-US']});
  });
  await page.goto(`${server.url}contract/index.html`);
  const done = page.waitForFunction(() => window.korvoTestsFailed !== undefined, {timeout: 120000})
                   .then(() => page.evaluate(() => window.korvoTestsFailed));
  const result = await Promise.race([done, failed]);
  await page.close();
  server.close();
  return result === 0;
}

// The full suite, as Chromium's DevTools protocol lets it drive the page.
async function chromiumSuite(browser) {
  console.log('== the runtime contract and the page\'s own cases (toy form)');
  const contractPassed = await contract(browser);
  console.log('== the game\'s window on the page');
  const gamePassed = await gameTests(browser, pageDir);
  console.log('== the page: viewports, touch, offline, the manifest, failures');
  const pagePassed = await pageTests(browser, pageDir, shotDir);
  console.log('== the page on a phone held upright');
  const phonePassed = await phoneTests(browser, pageDir, shotDir);
  console.log('== the window the page draws before the module, and the module\'s take-over of it');
  const takeOverPassed = await takeOverTests(browser, pageDir, shotDir);
  return contractPassed && gamePassed && pagePassed && phonePassed && takeOverPassed;
}

mkdirSync(shotDir, {recursive: true});
const results = [];
for (const id of chosen) {
  const {name} = engines[id];
  console.log(`=== ${name}`);
  const began = Date.now();
  let passed = false;
  let skipped = 0;
  let browser = null;
  try {
    browser = await launch(id);
    const fullPassed = id === 'chromium' ? await chromiumSuite(browser) : true;
    console.log(`== the page in ${name}: what every engine must do alike`);
    const alike = await engineTests(browser, pageDir, shotDir);
    skipped = alike.skipped;
    passed = fullPassed && alike.failures === 0;
  } catch (error) {
    console.log(`  FAILED: ${name} stopped the tests: ${error.stack || error}`);
  } finally {
    if (browser) await browser.close().catch(() => {});
  }
  const seconds = Math.round((Date.now() - began) / 1000);
  const line = `${name}: ${passed ? 'passed' : 'FAILED'}${skipped ? `, ${skipped} checks skipped` : ''}, ${seconds} s`;
  console.log(`=== ${line}`);
  results.push({passed, line});
}
console.log('browser tests, engine by engine:');
for (const {line} of results) console.log(`  ${line}`);
const passed = results.every((r) => r.passed);
console.log(passed ? 'browser tests passed' : 'browser tests FAILED');
process.exit(passed ? 0 : 1);
