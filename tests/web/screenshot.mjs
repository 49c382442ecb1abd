// The README's pictures of the game in Chromium, a game two beats after Start: the window alone,
// or a phone's whole screen held upright (the portrait arrangement) or on its side (the window's
// own).
//   node tests/web/screenshot.mjs PAGE_DIR OUTPUT.png [LANGUAGE] [window|upright|on-its-side]

import {launch, openPage, serve} from './browser.mjs';

const [pageDir, output, language = 'en-US', view = 'window'] = process.argv.slice(2);
const phone = {deviceScaleFactor: 2, isMobile: true, hasTouch: true};
const viewports = {
  'window': undefined,
  'upright': {width: 375, height: 667, ...phone},
  'on-its-side': {width: 667, height: 375, ...phone, isLandscape: true},
};
if (!(view in viewports)) throw new Error(`no view "${view}": window, upright or on-its-side`);
const server = await serve(pageDir);
const browser = await launch();
try {
  const page = await openPage(browser, server.url, {languages: [language], viewport: viewports[view]});
  await page.click('[data-name="Command3"]');
  // Five changes of the time-left line, whatever words and digits the language writes it in.
  await page.evaluate(() => new Promise((resolve) => {
    const line = document.querySelector('[data-name="lblTimeLeft"]');
    let changes = 0;
    new MutationObserver(() => { if (++changes === 5) resolve(); })
        .observe(line, {childList: true, characterData: true, subtree: true});
  }));
  await page.keyboard.down('Alt');
  await page.keyboard.press('KeyS');
  await page.keyboard.up('Alt');
  await new Promise((resolve) => setTimeout(resolve, 1200));
  if (view === 'window') {
    await (await page.$('.forms-web-window')).screenshot({path: output});
  } else {
    // Nothing focused, as a phone shows it between taps.
    await page.evaluate(() => document.activeElement.blur());
    await page.screenshot({path: output});
  }
} finally {
  await browser.close();
  server.close();
}
