// The README's picture of the game in Chromium: a game two beats after Start, the window alone.
//   node tests/web/screenshot.mjs PAGE_DIR OUTPUT.png [LANGUAGE]

import {launch, openPage, serve} from './browser.mjs';

const [pageDir, output, language = 'en-US'] = process.argv.slice(2);
const server = await serve(pageDir);
const browser = await launch();
try {
  const page = await openPage(browser, server.url, {languages: [language]});
  await page.click('[data-name="Command3"]');
  await page.waitForFunction(() => /55 sec/.test(
      document.querySelector('[data-name="lblTimeLeft"]').textContent), {timeout: 10000});
  await page.keyboard.down('Alt');
  await page.keyboard.press('KeyS');
  await page.keyboard.up('Alt');
  await new Promise((resolve) => setTimeout(resolve, 1200));
  const window = await page.$('.forms-web-window');
  await window.screenshot({path: output});
} finally {
  await browser.close();
  server.close();
}
