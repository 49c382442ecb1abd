// The page as a web app (build/web): the window fitted to four viewports, from a phone on its side
// to a wide screen, and played by touch (a phone upright is phone_test.mjs's); the offline second visit and a new build
// taking over; the manifest and its icons; the sentence the page shows when the game cannot run,
// JavaScript off included.

import {readFileSync} from 'node:fs';
import {join} from 'node:path';
import {openPage, serve} from './browser.mjs';
import {Checks, layoutTable, pageLanguages, textOf, theWindowIsTheTable, waitText, wordsOf} from './game_test.mjs';

export const phone = {deviceScaleFactor: 3, isMobile: true, hasTouch: true};
const viewports = [
  {name: 'a phone on its side', width: 667, height: 375, ...phone, isLandscape: true, shot: 'phone-landscape.png'},
  {name: 'a tablet', width: 768, height: 1024, deviceScaleFactor: 1},
  {name: 'a laptop', width: 1280, height: 720, deviceScaleFactor: 1},
  {name: 'a wide screen', width: 1920, height: 1080, deviceScaleFactor: 1},
];

// The window at a viewport: inside it whole, at its own proportions, as large as the viewport
// lets it be and never above 1:1; the table's layout at that scale; every text whole; and every
// button and unit box answering a tap anywhere in the 24 CSS pixels around its centre.
export async function fitsTheViewport(page, viewport, table, check) {
  const [left, top, width, height] = await page.evaluate(() => {
    const frame = document.querySelector('.forms-web-window').getBoundingClientRect();
    return [frame.left, frame.top, frame.width, frame.height];
  });
  const scale = width / (table.width / 15);
  const what = `${viewport.name}, ${viewport.width} × ${viewport.height}`;
  check.that(scale <= 1, `${what}: the window is never above 1:1`, `scale ${scale}`);
  check.that(scale === 1 || width >= 0.95 * viewport.width || height >= 0.95 * viewport.height,
             `${what}: the window scales to the largest size that fits`, `${width} × ${height}`);
  check.that(left >= 0 && top >= 0 && left + width <= viewport.width && top + height <= viewport.height,
             `${what}: the window lies inside the viewport`, `${left}, ${top}, ${width} × ${height}`);
  const scroll = await page.evaluate(() => [document.scrollingElement.scrollWidth,
                                            document.scrollingElement.scrollHeight]);
  check.that(scroll[0] <= viewport.width && scroll[1] <= viewport.height,
             `${what}: the page does not scroll`, `${scroll}`);
  const seen = await theWindowIsTheTable(page, table, check, scale);
  for (const row of table.rows.filter((r) => r.visible)) {
    const [x, y, w, h] = seen.all[row.name].onPage;
    check.that(x >= 0 && y >= 0 && x + w <= viewport.width && y + h <= viewport.height,
               `${what}: ${row.name} lies inside the viewport`);
  }
  const targets = table.rows.filter((r) => r.visible && (r.kind === 'Button' || r.kind === 'TextBox'));
  const reached = await page.evaluate((names) => names.map((name) => {
    const e = document.querySelector(`[data-name="${name}"]`);
    const r = e.getBoundingClientRect();
    // The drawn centre: a text box's border box also holds the border that widens its reach.
    const [cx, cy] = [r.left + r.width / 2, r.top + r.height / 2];
    return [[0, 0], [-11.5, 0], [11.5, 0], [0, -11.5], [0, 11.5]].every(([dx, dy]) => {
      const hit = document.elementFromPoint(cx + dx, cy + dy);
      return hit !== null && (hit === e || e.contains(hit));
    });
  }), targets.map((r) => r.name));
  targets.forEach((row, i) => check.that(reached[i], `${what}: a tap reaches ${row.name} across 24 px around its centre`));
  // How to play stands in a band the window leaves free.
  const [rx, ry, rw, rh] = await page.$eval('#korvo-how-to-play > summary', (e) => {
    const r = e.getBoundingClientRect();
    return [r.left, r.top, r.width, r.height];
  });
  check.that(rx >= 0 && ry >= 0 && rx + rw <= viewport.width && ry + rh <= viewport.height &&
             (rx >= left + width || ry >= top + height), `${what}: how to play stands on the screen, off the window`,
             `${[rx, ry, rw, rh]}`);
}

// A phone's game: taps on Start and Buy deal at once, the unit boxes ask for a keyboard with a
// minus sign, and a pinch still zooms the page (where the engine's driver has a pinch gesture).
export async function playedByTouch(page, viewport, check, {pinch = true} = {}) {
  const what = viewport.name;
  // A unit box takes a sign, which only the text keyboard offers on every phone.
  check.equal(await page.$$eval('input', (boxes) => boxes.map((b) => b.inputMode)), ['text', 'text'],
              `${what}: the unit boxes ask for a keyboard with a minus sign`);
  // A control's own touch action is its ancestors' too, so the root's holds for every control.
  check.equal(await page.evaluate(() => getComputedStyle(document.documentElement).touchAction),
              'manipulation', `${what}: a tap does not wait for a second one`);
  await page.tap('[data-name="Command3"]');
  await waitText(page, 'lblTimeLeft', /^Time Left: 59 sec$/, 1500).catch(() => {});
  check.equal(await textOf(page, 'lblTimeLeft'), 'Time Left: 59 sec', `${what}: a tap on Start starts a game`);
  await waitText(page, 'lblAskPrice', /\d/, 3000).catch(() => {});
  const before = await textOf(page, 'lblCash');
  await page.tap('[data-name="cmdBuy"]');
  await page.waitForFunction((b) => document.querySelector('[data-name="lblCash"]').textContent !== b,
                             {timeout: 1000}, before).catch(() => {});
  const after = await textOf(page, 'lblCash');
  check.that(after !== before && /\d/.test(after), `${what}: a tap on Buy deals`, `"${before}" to "${after}"`);
  if (!pinch) return;
  const session = await page.createCDPSession();
  await session.send('Input.synthesizePinchGesture', {x: viewport.width / 2, y: viewport.height / 2,
                                                      scaleFactor: 2, gestureSourceType: 'default'});
  const zoomed = await page.evaluate(() => window.visualViewport.scale);
  check.that(zoomed > 1.5, `${what}: a pinch zooms the page`, `visual viewport at ${zoomed}`);
  const [x, y] = await page.evaluate(() => [window.visualViewport.width / 2, window.visualViewport.height / 2]);
  await session.send('Input.synthesizePinchGesture', {x, y, scaleFactor: 1 / zoomed, gestureSourceType: 'default'});
  await session.detach();
}

async function viewportTests(browser, url, table, shotDir, check) {
  for (const viewport of viewports) {
    console.log(`- the window fits ${viewport.name}, ${viewport.width} × ${viewport.height}`);
    const {shot, name, ...settings} = viewport;
    const page = await openPage(browser, url, {viewport: settings});
    await fitsTheViewport(page, viewport, table, check);
    if (viewport.hasTouch) await playedByTouch(page, viewport, check);
    if (shot) {
      // The phone a few seconds into a game, pinched back out.
      await page.screenshot({path: join(shotDir, shot)});
    }
    check.equal(page.errors, [], `${viewport.name}: no error on the page`);
    await page.close();
  }
}

const until = (page, test, timeout) => page.waitForFunction(test, {timeout}).then(() => true, () => false);
const workerReady = (page) => page.evaluate(() => navigator.serviceWorker.ready.then((r) => r.active.scriptURL));

// The first visit keeps the page; the second, with the network off, loads it from that copy
// alone and plays a game. Then a new build's worker takes over: the open page plays on, and the
// old copy is gone.
async function offlineTests(browser, pageDir, check) {
  console.log('- a second visit with the network off');
  const server = await serve(pageDir);
  const page = await openPage(browser, server.url);
  check.that(/service-worker\.js$/.test(await workerReady(page)), 'the first visit installs the service worker');
  // The network goes off for the page and for its worker alike, as it does for a phone.
  const worker = await browser.waitForTarget((t) => t.type() === 'service_worker' && t.url().startsWith(server.url),
                                             {timeout: 5000});
  const sessions = [await page.createCDPSession(), await worker.createCDPSession()];
  const network = (offline) => Promise.all(sessions.map((session) => session.send('Network.emulateNetworkConditions',
      {offline, latency: 0, downloadThroughput: -1, uploadThroughput: -1})));
  await Promise.all(sessions.map((session) => session.send('Network.enable')));
  await network(true);
  const served = server.requests.length;
  await page.reload().catch((error) => check.that(false, 'the page reloads offline', String(error)));
  const shown = await until(page, () => document.querySelector('.forms-web-window:not([hidden]):not([data-pre-start])') !== null, 5000);
  check.that(shown, 'offline, the window shows');
  if (shown) {
    await page.evaluate(() => document.fonts.ready);
    check.equal(await page.evaluate(() => [...document.fonts].filter((f) => f.status === 'loaded').length), 2,
                'offline, both faces of the font load, their Latin parts');
    await page.click('[data-name="Command3"]');
    await waitText(page, 'lblAskPrice', /\d/, 3000).catch(() => {});
    const before = await textOf(page, 'lblCash');
    await page.click('[data-name="cmdBuy"]');
    await page.waitForFunction((b) => document.querySelector('[data-name="lblCash"]').textContent !== b,
                               {timeout: 1000}, before).catch(() => {});
    check.that(await textOf(page, 'lblCash') !== before, 'offline, a game deals');
    // The first visit loaded the English words alone; the worker keeps every language's.
    console.log('- offline, a first game in each language of the page');
    for (const language of pageLanguages) {
      const visit = await openPage(browser, server.url, {languages: [language.tag]});
      const rightToLeft = new Intl.Locale(language.tag).textInfo.direction === 'rtl';
      await theWindowIsTheTable(visit, layoutTable(), check, 1, wordsOf(language.po), rightToLeft);
      await visit.close();
    }
  }
  // The browser's own check for a newer worker is the one request it makes.
  check.equal(server.requests.slice(served).filter((path) => path !== '/service-worker.js'), [],
              'offline, nothing of the page comes from the server');
  await network(false);
  if (!shown) {
    await page.close();
    server.close();
    return;
  }

  const script = readFileSync(join(pageDir, 'service-worker.js'), 'utf8');
  const oldCache = script.match(/cacheName = '([^']+)'/)[1];

  console.log('- a new build whose files fail to load');
  const brokenCache = `${oldCache}-broken`;
  server.replace('/service-worker.js', {status: 200, body: script.replace(oldCache, brokenCache)});
  server.replace('/korvo.wasm', {status: 503});
  // The new worker's install fails, and it is dropped; what its cache held goes with it.
  const installed = await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update().then(() => {
    const worker = r.installing;
    if (!worker) return 'no install';
    return new Promise((resolve) => {
      const settled = () => ['redundant', 'installed', 'activated'].includes(worker.state);
      if (settled()) resolve(worker.state);
      worker.addEventListener('statechange', () => { if (settled()) resolve(worker.state); });
      setTimeout(() => resolve(`still ${worker.state}`), 5000);
    });
  })));
  check.equal(installed, 'redundant', 'a new build whose files fail to load is not installed');
  check.equal(await page.evaluate(() => caches.keys()), [oldCache],
              'the failed build leaves no cache, and the old one is kept');
  check.that(/service-worker\.js$/.test(await workerReady(page)), 'the old build\'s worker still serves the page');
  server.replace('/korvo.wasm', null);

  console.log('- a new build takes over from the old');
  const newCache = `${oldCache}-next`;
  server.replace('/service-worker.js', {status: 200, body: script.replace(oldCache, newCache)});
  await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
  const keys = await page.evaluate((name) => new Promise((resolve) => {
    const started = Date.now();
    const poll = () => caches.keys().then((names) => {
      if ((names.length === 1 && names[0] === name) || Date.now() - started > 5000) resolve(names);
      else setTimeout(poll, 50);
    });
    poll();
  }), newCache);
  check.equal(keys, [newCache], 'the new build\'s cache replaces the old one');
  const before = await textOf(page, 'lblCash');
  await page.click('[data-name="cmdSell"]');
  await page.waitForFunction((b) => document.querySelector('[data-name="lblCash"]').textContent !== b,
                             {timeout: 1000}, before).catch(() => {});
  check.that(await textOf(page, 'lblCash') !== before, 'the page that was open plays on');
  check.equal(page.errors, [], 'no error on the page');
  await page.close();
  server.close();
}

// The manifest parses without a word from Chromium, names the game, opens standalone in the
// layout's colours, and its icons are the sizes it says, the maskable one inside the mask's safe
// zone; the favicon is the same icon, and /favicon.ico is there; each language has its own.
async function manifestTests(browser, pageDir, table, check) {
  console.log('- the web app manifest and its icons');
  const server = await serve(pageDir);
  const page = await openPage(browser, server.url);
  const session = await page.createCDPSession();
  const {url, errors, data} = await session.send('Page.getAppManifest');
  check.that(/manifest\.webmanifest$/.test(url), 'the page links its manifest', url);
  check.equal(errors, [], 'the manifest parses with no errors');
  const manifest = JSON.parse(data || '{}');
  check.equal([manifest.name, manifest.display], ['Korvo', 'standalone'], 'the manifest names the game, standalone');
  check.that(Boolean(manifest.short_name) && Boolean(manifest.start_url), 'the manifest has a short name and a start URL');
  const teal = `#${table.teal.match(/\d+/g).map((v) => (+v).toString(16).padStart(2, '0')).join('')}`;
  check.equal([manifest.theme_color, manifest.background_color], [teal, teal],
              'the manifest\'s colours are the window\'s teal');
  const {installabilityErrors} = await session.send('Page.getInstallabilityErrors');
  check.equal(installabilityErrors, [], 'Chromium finds the page installable');
  check.that(Boolean(manifest.id), 'the manifest names the app by an id');
  const {appId} = await session.send('Page.getAppId');
  check.equal(appId, server.url, 'the app\'s id is its start URL, wherever the page is served');
  const icons = [...(manifest.icons || []),
                 {src: await page.$eval('link[rel="icon"]', (l) => l.getAttribute('href')),
                  sizes: await page.$eval('link[rel="icon"]', (l) => l.getAttribute('sizes'))}];
  for (const icon of icons) {
    const drawn = await page.evaluate(async (src) => {
      const response = await fetch(src);
      if (!response.ok) return null;
      const bitmap = await createImageBitmap(await response.blob());
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const context = canvas.getContext('2d');
      context.drawImage(bitmap, 0, 0);
      const colour = (x, y) => {
        const [r, g, b] = context.getImageData(x, y, 1, 1).data;
        return `rgb(${r}, ${g}, ${b})`;
      };
      // What lies outside the middle 80 % circle, which a launcher's mask may cut away.
      const outside = [];
      for (const radius of [0.41, 0.45, 0.49]) {
        for (let step = 0; step < 72; ++step) {
          const angle = step * Math.PI / 36;
          outside.push(colour(bitmap.width * (0.5 + radius * Math.cos(angle)), bitmap.height * (0.5 + radius * Math.sin(angle))));
        }
      }
      // The icon's body is the window's teal.
      return {size: `${bitmap.width}x${bitmap.height}`, body: colour(bitmap.width * 0.08, bitmap.height / 2),
              outside: [...new Set(outside)], middle: colour(bitmap.width / 2, bitmap.height * 0.36)};
    }, icon.src);
    check.equal(drawn && drawn.size, icon.sizes, `${icon.src} is ${icon.sizes} pixels`);
    check.equal(drawn && drawn.body, table.teal, `${icon.src} is the game's icon`);
    if (icon.purpose === 'maskable') {
      check.equal(drawn && drawn.outside, [table.teal], `${icon.src}: the icon lies whole inside the mask's safe zone`);
      check.that(drawn && drawn.middle !== table.teal, `${icon.src}: the icon is drawn in the middle`, drawn && drawn.middle);
    }
  }
  check.equal(icons.map((i) => [i.sizes, i.purpose ?? 'any']),
              [['192x192', 'any'], ['512x512', 'any'], ['512x512', 'maskable'], ['32x32', 'any']],
              'icons at 192 and 512 px, a maskable one and a favicon');
  // Browsers ask for /favicon.ico unbidden.
  const favicon = await page.evaluate(async () => {
    const response = await fetch('/favicon.ico');
    if (!response.ok) return null;
    const bitmap = await createImageBitmap(await response.blob());
    return [bitmap.width, bitmap.height];
  });
  check.that(favicon !== null && favicon[0] === favicon[1] && favicon[0] >= 16, '/favicon.ico is a square icon', `${favicon}`);
  await page.close();
  // The page links the manifest of the player's language, its description in the catalog's words.
  for (const language of catalogLanguages) {
    const tag = language.replace('_', '-');
    const inLanguage = await openPage(browser, server.url, {languages: [tag]});
    const words = await inLanguage.createCDPSession();
    const translated = await words.send('Page.getAppManifest');
    const parsed = JSON.parse(translated.data || '{}');
    check.that(translated.url.endsWith(`manifest-${language}.webmanifest`) && translated.errors.length === 0,
               `${tag}: the page links the manifest in its language`, translated.url);
    check.equal([parsed.lang, parsed.description, parsed.id],
                [tag, wordsOf(language).say(manifest.description), manifest.id],
                `${tag}: the manifest describes the game in the language, as the same app`);
    await inLanguage.close();
  }
  server.close();
}

// The sentences the page keeps for each way the game cannot run, read from index.html itself: the
// English ones, which start.js puts in the words of the player's catalog once it has come.
function failureSentences(pageDir) {
  const html = readFileSync(join(pageDir, 'index.html'), 'utf8');
  const template = html.match(/<template id="korvo-failures">([^]*?)<\/template>/);
  return Object.fromEntries([...(template ? template[1] : '').matchAll(/<p data-failure="([\w-]+)"[^>]*>([^<]+)<\/p>/g)]
                                .map(([, key, sentence]) => [key, sentence]));
}

// Each failure, with the language whose words the page should say it in (none: English). A
// failure before the catalog has come waits for it; with no catalog, the English stands.
const failures = [
  {what: 'no WebAssembly', failure: 'no-webassembly', before: () => { delete globalThis.WebAssembly; }},
  {what: 'korvo.js does not load', failure: 'not-loaded', replace: ['/korvo.js', {status: 404}]},
  {what: 'korvo.wasm does not load', failure: 'not-loaded', replace: ['/korvo.wasm', {status: 404}]},
  {what: 'korvo.wasm is not a module', failure: 'not-started',
   replace: ['/korvo.wasm', {status: 200, body: 'not a module'}]},
  {what: 'the game fails as it starts', failure: 'not-started',
   before: () => { Intl.NumberFormat = function() { throw new Error('planted: no number format'); }; }},
  {what: 'the game fails in play', failure: 'stopped', inPlay: true},
  {what: 'no WebAssembly, in German', failure: 'no-webassembly', language: 'de', tags: ['de-AT', 'en-US'],
   before: () => { delete globalThis.WebAssembly; }},
  {what: 'no WebAssembly, in German, its catalog missing', failure: 'no-webassembly', tags: ['de-DE'],
   replace: ['/korvo-de.mo', {status: 404}], before: () => { delete globalThis.WebAssembly; }},
  {what: 'korvo.wasm does not load, in Russian', failure: 'not-loaded', language: 'ru', tags: ['ru-RU'],
   replace: ['/korvo.wasm', {status: 404}]},
  {what: 'the game fails in play, in Brazilian Portuguese', failure: 'stopped', language: 'pt_BR',
   tags: ['pt-BR'], inPlay: true},
];
const catalogLanguages = readFileSync(new URL('../../po/LINGUAS', import.meta.url), 'utf8')
                             .split('\n').filter((l) => l && !l.startsWith('#'));

async function failureTests(browser, pageDir, check) {
  const sentences = failureSentences(pageDir);
  check.equal(Object.keys(sentences).sort(), [...new Set(failures.map((f) => f.failure))].sort(),
              'index.html holds a sentence for each failure');
  for (const language of catalogLanguages) {
    const words = wordsOf(language);
    check.that(Object.values(sentences).every((sentence) => words.say(sentence) !== sentence),
               `the ${language} catalog translates every failure sentence`);
  }
  for (const {what, failure, before, replace, inPlay, language, tags} of failures) {
    console.log(`- ${what}`);
    const server = await serve(pageDir);
    if (replace) server.replace(...replace);
    const page = await browser.newPage();
    await page.setViewport({width: 760, height: 580});
    const consoleErrors = [];
    page.on('console', (message) => { if (message.type() === 'error') consoleErrors.push(message.text()); });
    page.on('pageerror', (error) => consoleErrors.push(String(error)));
    if (tags) {
      await page.evaluateOnNewDocument((list) => {
        Object.defineProperty(navigator, 'languages', {get: () => list});
        Object.defineProperty(navigator, 'language', {get: () => list[0]});
      }, tags);
    }
    if (before) await page.evaluateOnNewDocument(before);
    await page.goto(server.url);
    if (inPlay) {
      await until(page, () => document.querySelector('.forms-web-window:not([hidden]):not([data-pre-start])') !== null, 5000);
      // The money format breaks once the game is on: the first quote's text throws.
      await page.evaluate(() => {
        Object.defineProperty(Intl.NumberFormat.prototype, 'format',
                              {get() { throw new Error('planted: the money format broke'); }});
      });
      await page.click('[data-name="Command3"]');
    }
    await until(page, () => document.querySelector('#korvo [role="alert"]') !== null, inPlay ? 4000 : 3000);
    const shown = await page.evaluate(() => ({
      alerts: [...document.querySelectorAll('#korvo [role="alert"]')].map((e) => e.textContent),
      lang: (document.querySelector('#korvo [role="alert"]') || {}).lang,
      windows: document.querySelectorAll('.forms-web-window').length,
      colour: (() => {
        const alert = document.querySelector('#korvo [role="alert"]');
        return alert ? getComputedStyle(alert).color : '';
      })(),
    }));
    const wanted = wordsOf(language).say(sentences[failure]);
    check.equal(shown.alerts, [wanted], `${what}: the page says so in one sentence`);
    check.equal(shown.lang, language ? language.replace('_', '-') : '', `${what}: the sentence is marked in its language`);
    check.equal(shown.windows, 0, `${what}: no window is left`);
    check.equal(shown.colour, 'rgb(255, 255, 255)', `${what}: the sentence is in the page's style`);
    check.that(consoleErrors.length > 0, `${what}: the console keeps the error`);
    await page.close();
    server.close();
  }
}

// A first visit asks for its language's catalog alone, the one the module chooses (pt-PT takes the
// Brazilian words), and none in English.
const firstVisits = [
  {tags: ['en-US'], catalogs: []},
  {tags: ['de-DE'], catalogs: ['/korvo-de.mo']},
  {tags: ['ru-RU'], catalogs: ['/korvo-ru.mo']},
  {tags: ['pt-PT', 'en-US'], catalogs: ['/korvo-pt_BR.mo']},
];

async function firstVisitTests(browser, pageDir, check) {
  for (const {tags, catalogs} of firstVisits) {
    console.log(`- a first visit in ${tags[0]}: its catalog`);
    const server = await serve(pageDir);
    const page = await openPage(browser, server.url, {languages: tags});
    // The page's own requests: the service worker's fetches for the offline copy are not its.
    const asked = await page.evaluate(() => [...new Set(performance.getEntriesByType('resource')
        .map((entry) => new URL(entry.name).pathname).filter((path) => path.endsWith('.mo')))]);
    check.equal(asked, catalogs, `${tags[0]}: the first visit asks for its catalog alone`);
    const language = catalogs.length ? catalogs[0].slice('/korvo-'.length, -'.mo'.length) : null;
    check.equal(await page.$eval('[data-name="Command3"]', (e) => e.textContent), wordsOf(language).say('Start'),
                `${tags[0]}: the window is in that catalog's words`);
    await page.close();
    server.close();
  }
}

// With JavaScript off, the page's own <noscript> sentence is all it shows.
async function withoutJavaScript(browser, pageDir, check) {
  console.log('- JavaScript off');
  const sentence = readFileSync(join(pageDir, 'index.html'), 'utf8').match(/<noscript><p>([^<]+)<\/p>/)[1];
  const server = await serve(pageDir);
  const page = await browser.newPage();
  await page.setJavaScriptEnabled(false);
  await page.goto(server.url);
  check.equal(await page.$eval('#korvo', (e) => e.innerText.trim()), sentence,
              'JavaScript off: the page says the game needs it');
  await page.close();
  server.close();
}

export async function pageTests(browser, pageDir, shotDir) {
  const server = await serve(pageDir);
  const table = layoutTable();
  const check = new Checks();
  try {
    await viewportTests(browser, server.url, table, shotDir, check);
  } finally {
    server.close();
  }
  await offlineTests(browser, pageDir, check);
  await manifestTests(browser, pageDir, table, check);
  await failureTests(browser, pageDir, check);
  await firstVisitTests(browser, pageDir, check);
  await withoutJavaScript(browser, pageDir, check);
  console.log(check.failures === 0 ? 'page: all checks passed' : `page: ${check.failures} checks FAILED`);
  return check.failures === 0;
}
