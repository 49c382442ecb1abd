// Whether two builds of the page draw the window alike: for each viewport and language, the
// window before Start as each page draws it, compared byte for byte as PNG. Prints one line a case
// and exits non-zero on any difference.
//   node tests/web/window_compare.mjs BASE_PAGE_DIR PAGE_DIR

import {launch, openPage, serve} from './browser.mjs';

const [baseDir, pageDir] = process.argv.slice(2);
if (!baseDir || !pageDir) {
  console.error('usage: window_compare.mjs BASE_PAGE_DIR PAGE_DIR');
  process.exit(2);
}
const phone = {deviceScaleFactor: 3, isMobile: true, hasTouch: true};
// The screens where the window keeps its own arrangement: phones on their side, a tablet, desktops.
const viewports = [
  ['640 × 360, a phone on its side', {width: 640, height: 360, ...phone, isLandscape: true}],
  ['667 × 375, a phone on its side', {width: 667, height: 375, ...phone, isLandscape: true}],
  ['915 × 412, a phone on its side', {width: 915, height: 412, ...phone, isLandscape: true}],
  ['768 × 1024, a tablet', {width: 768, height: 1024, deviceScaleFactor: 1}],
  ['760 × 580', {width: 760, height: 580, deviceScaleFactor: 1}],
  ['760 × 580 at a device scale of 2', {width: 760, height: 580, deviceScaleFactor: 2}],
  ['1280 × 720', {width: 1280, height: 720, deviceScaleFactor: 1}],
  ['1920 × 1080', {width: 1920, height: 1080, deviceScaleFactor: 1}],
];
const browser = await launch();
const servers = [await serve(baseDir), await serve(pageDir)];
let differences = 0;
try {
  for (const language of ['en-US', 'de-DE']) {
    for (const [name, viewport] of viewports) {
      const shots = [];
      for (const server of servers) {
        const page = await openPage(browser, server.url, {viewport, languages: [language]});
        shots.push(await (await page.$('.forms-web-window')).screenshot());
        await page.close();
      }
      const same = shots[0].equals(shots[1]);
      if (!same) ++differences;
      console.log(`${language}, ${name}: ${same ? 'the same' : 'DIFFERENT'}`);
    }
  }
} finally {
  await browser.close();
  servers.forEach((server) => server.close());
}
process.exit(differences === 0 ? 0 : 1);
