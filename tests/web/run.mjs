// The browser tests: the runtime contract and the page's own cases (a GoogleTest program built
// with emcc) and the game's window on the real page, both in headless Chromium. Exits non-zero on
// any failure. The page's own tests leave their screenshots of the phone in SHOT_DIR.
//   node tests/web/run.mjs PAGE_DIR CONTRACT_DIR SHOT_DIR

import {mkdirSync} from 'node:fs';
import {launch, serve} from './browser.mjs';
import {gameTests} from './game_test.mjs';
import {pageTests} from './page_test.mjs';
import {phoneTests} from './phone_test.mjs';

const [pageDir, contractDir, shotDir] = process.argv.slice(2);
if (!pageDir || !contractDir || !shotDir) {
  console.error('usage: run.mjs PAGE_DIR CONTRACT_DIR SHOT_DIR');
  process.exit(2);
}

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

const browser = await launch();
let passed = false;
try {
  console.log('== the runtime contract and the page\'s own cases (toy form)');
  const contractPassed = await contract(browser);
  console.log('== the game\'s window on the page');
  const gamePassed = await gameTests(browser, pageDir);
  console.log('== the page: viewports, touch, offline, the manifest, failures');
  mkdirSync(shotDir, {recursive: true});
  const pagePassed = await pageTests(browser, pageDir, shotDir);
  console.log('== the page on a phone held upright');
  const phonePassed = await phoneTests(browser, pageDir, shotDir);
  passed = contractPassed && gamePassed && pagePassed && phonePassed;
} finally {
  await browser.close();
}
console.log(passed ? 'browser tests passed' : 'browser tests FAILED');
process.exit(passed ? 0 : 1);
