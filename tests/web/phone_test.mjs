// The page on a phone held upright (build/web): the portrait arrangement of window/layout.h at
// four phones' sizes, its texts and targets large enough for a thumb, the words of every language
// fitting it, a whole game played by taps with the phone turned on its side and back in the
// middle of it, and the window's own arrangement, after a turn, drawn pixel for pixel as a page
// opened that way up draws it; and how to play, in every language of the page.

import {readFileSync} from 'node:fs';
import {join} from 'node:path';
import {openPage, serve} from './browser.mjs';
import {Checks, checkTheEnd, everyTextFits, layoutTable, listen, measureWindow, pageLanguages, textOf,
        waitText, wordsOf} from './game_test.mjs';

const phone = {deviceScaleFactor: 3, isMobile: true, hasTouch: true};
const phones = [
  {width: 360, height: 640},
  {width: 375, height: 667, shots: ['phone-portrait.png', 'phone-turned.png']},
  {width: 390, height: 844},
  {width: 412, height: 915},
];
const upright = ({width, height}) => ({width, height, ...phone});
const onItsSide = ({width, height}) => ({width: height, height: width, ...phone, isLandscape: true});
const arrangementOf = (page) => page.$eval('#korvo', (e) => e.dataset.arrangement);
const turn = async (page, viewport, arrangement) => {
  await page.setViewport(viewport);
  await page.waitForFunction((a) => document.querySelector('#korvo').dataset.arrangement === a, {timeout: 2000}, arrangement)
      .catch(() => {});
  // A thumb comes after the turned screen's first frames, as the compositor's hit regions do.
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
};

// Every shown control where the arrangement places it, at the scale the window is drawn at; true
// when all are. The portrait arrangement places them by its own rows, the window's by the table's.
async function placedAsArranged(page, table, arrangement, check, what) {
  const seen = await measureWindow(page);
  const size = arrangement === 'portrait' ? table.portrait : table;
  const scale = seen.size[0] / (size.width / 15);
  check.equal(await arrangementOf(page), arrangement, `${what}: the ${arrangement} arrangement`);
  const near = (got, wanted) => got.every((v, i) => Math.abs(v - wanted[i]) <= 0.5);
  check.that(near([seen.size[1]], [size.height / 15 * scale]), `${what}: the window has the arrangement's proportions`,
             `${seen.size}`);
  let all = true;
  for (const row of table.rows.filter((r) => r.visible)) {
    const place = arrangement === 'portrait' ? table.portrait.places[row.name] : row;
    const wanted = [place.left, place.top, place.width, place.height].map((v) => v / 15 * scale);
    const placed = near(seen.all[row.name].rect, wanted);
    all &&= placed;
    check.that(placed, `${what}: ${row.name} stands where the ${arrangement} arrangement places it`,
               `got ${seen.all[row.name].rect}, expected ${wanted.map((v) => v.toFixed(2))}`);
    check.that(seen.all[row.name].fits, `${what}: ${row.name}'s text fits`);
  }
  return {seen, scale, all};
}

// The portrait arrangement at a phone's size: inside the screen with nothing to scroll, every
// text at 16 CSS pixels or more, every button and unit box 44 or more either way and reached by a
// tap anywhere in it, each frame around its button.
export async function madeForAThumb(page, table, viewport, check, what) {
  const {seen, scale} = await placedAsArranged(page, table, 'portrait', check, what);
  check.that(scale >= 1 && scale <= 1.5, `${what}: the portrait arrangement at 1 to 1.5 times its size`, `${scale}`);
  const [left, top, width, height] = seen.onPage;
  check.that(left >= 0 && top >= 0 && left + width <= viewport.width && top + height <= viewport.height,
             `${what}: the window lies inside the screen`, `${seen.onPage}`);
  check.that(width >= 0.95 * viewport.width || height >= 0.85 * viewport.height,
             `${what}: the window takes the screen`, `${width} × ${height}`);
  const scroll = await page.evaluate(() => [document.scrollingElement.scrollWidth, document.scrollingElement.scrollHeight]);
  check.that(scroll[0] <= viewport.width && scroll[1] <= viewport.height, `${what}: nothing to scroll`, `${scroll}`);
  const shown = table.rows.filter((r) => r.visible && r.kind !== 'Shape');
  const sizes = await page.evaluate((names) => names.map((name) => {
    const e = document.querySelector(`[data-name="${name}"]`);
    const r = e.getBoundingClientRect();
    const zoom = r.width / e.offsetWidth;
    const drawn = e.tagName === 'INPUT' ? [e.clientWidth * zoom, e.clientHeight * zoom] : [r.width, r.height];
    const [cx, cy] = [r.left + r.width / 2, r.top + r.height / 2];
    const reached = [[0, 0], [-20, 0], [20, 0], [0, -20], [0, 20]].every(([dx, dy]) => {
      const hit = document.elementFromPoint(cx + dx, cy + dy);
      return hit !== null && (hit === e || e.contains(hit));
    });
    return {text: parseFloat(getComputedStyle(e).fontSize) * zoom, drawn, reached};
  }), shown.map((r) => r.name));
  shown.forEach((row, i) => {
    const {text, drawn, reached} = sizes[i];
    check.that(text >= 16, `${what}: ${row.name}'s text is 16 CSS px or more`, `${text.toFixed(2)} px`);
    if (row.kind === 'Button' || row.kind === 'TextBox') {
      check.that(drawn[0] >= 44 && drawn[1] >= 44, `${what}: ${row.name} is 44 × 44 CSS px or more`,
                 drawn.map((v) => v.toFixed(1)).join(' × '));
      check.that(reached, `${what}: a tap anywhere in 40 px around ${row.name}'s centre reaches it`);
    }
  });
  for (const [frame, button] of [['Shape1', 'cmdBuy'], ['Shape2', 'cmdSell']]) {
    const [f, b] = [seen.all[frame].rect, seen.all[button].rect];
    check.that(f[0] < b[0] && f[1] < b[1] && f[0] + f[2] > b[0] + b[2] && f[1] + f[3] > b[1] + b[3],
               `${what}: ${frame} frames ${button}`, `${f} around ${b}`);
  }
}

// What Tab visits from the first control, each with its accessible name and role, as the
// browser's accessibility tree has them.
async function focusOrder(page) {
  await page.focus('[data-name="cmdBuy"]');
  const visited = [];
  for (let i = 0; i < 8; ++i) {
    const node = await page.evaluateHandle(() => document.activeElement);
    const {role, name} = await page.accessibility.snapshot({root: node, interestingOnly: false});
    visited.push([await node.evaluate((e) => e.dataset.name), role, name]);
    await node.dispose();
    await page.keyboard.press('Tab');
  }
  return visited;
}

// Whether a tap on a button deals at once, with what the cash read before and after. A deal takes
// the quote, so the tap waits for the next one.
async function aTapDeals(page, button, check, what) {
  await waitText(page, button === 'cmdBuy' ? 'lblAskPrice' : 'lblBidPrice', /\d/, 3000).catch(() => {});
  const before = await textOf(page, 'lblCash');
  await page.tap(`[data-name="${button}"]`);
  await page.waitForFunction((b) => document.querySelector('[data-name="lblCash"]').textContent !== b,
                             {timeout: 1000}, before).catch(() => {});
  const after = await textOf(page, 'lblCash');
  check.that(after !== before && /\d/.test(after), `${what}: a tap on ${button} deals`, `"${before}" to "${after}"`);
}

// A whole game on a phone by taps: Start, a unit box typed into, Buy and Sell; turned on its side
// mid-game, the window's own arrangement plays on with the clock, and turned back the portrait
// one, to the end of the game.
async function aGameByTaps(browser, url, size, table, shotDir, check) {
  const what = `${size.width} × ${size.height}`;
  const context = await browser.createBrowserContext();
  try {
    const page = await openPage(context, url, {viewport: upright(size)});
    await listen(page);
    await madeForAThumb(page, table, size, check, `${what} upright`);
    const order = await focusOrder(page);
    await page.tap('[data-name="Command3"]');
    await waitText(page, 'lblAskPrice', /\d/, 3000).catch(() => {});
    await aTapDeals(page, 'cmdBuy', check, `${what}`);
    await page.tap('[data-name="txtBid"]');
    await page.$eval('[data-name="txtBid"]', (e) => e.select());
    await page.keyboard.type('2');
    check.equal(await textOf(page, 'txtBid'), '2', `${what}: a tapped unit box takes the player's figure`);
    await aTapDeals(page, 'cmdSell', check, `${what}`);
    if (size.shots) await page.screenshot({path: join(shotDir, size.shots[0])});

    await turn(page, onItsSide(size), 'window');
    const turned = `${what} turned on its side mid-game`;
    const clock = await textOf(page, 'lblTimeLeft');
    await placedAsArranged(page, table, 'window', check, turned);
    check.equal(await focusOrder(page), order, `${turned}: Tab visits the same controls by the same names`);
    await aTapDeals(page, 'cmdBuy', check, `${turned}`);
    await page.waitForFunction((c) => document.querySelector('[data-name="lblTimeLeft"]').textContent !== c,
                               {timeout: 1500}, clock).catch(() => {});
    check.that(await textOf(page, 'lblTimeLeft') !== clock, `${turned}: the clock goes on`, clock);
    check.equal(await page.$eval('[data-name="txtBid"]', (e) => e.value), '2', `${turned}: the unit box keeps its figure`);
    if (size.shots) await page.screenshot({path: join(shotDir, size.shots[1])});

    await turn(page, upright(size), 'portrait');
    const back = `${what} turned upright again`;
    await placedAsArranged(page, table, 'portrait', check, back);
    check.equal(await focusOrder(page), order, `${back}: Tab visits the same controls by the same names`);
    await aTapDeals(page, 'cmdSell', check, `${back}`);
    await waitText(page, 'lblTimeLeft', /^Time Left: +0 *$/, 65000).catch(() => {});
    await new Promise((resolve) => setTimeout(resolve, 300));
    const cash = await textOf(page, 'lblCash');
    checkTheEnd(await page.evaluate(() => window.korvoSpoken), cash, `${what}: the end of a game by taps`, check);
    check.equal(page.errors, [], `${what}: no error on the page`);
  } finally {
    await context.close();
  }
}

// The window's own arrangement drawn after the phone turned is the one a page opened on its side
// draws, to the pixel; and the portrait one after two turns is the one it opened with.
async function aTurnLeavesNoTrace(browser, url, check) {
  const size = phones[1];
  const drawn = async (page) => (await page.$('.forms-web-window')).screenshot();
  const fresh = async (viewport) => {
    const page = await openPage(browser, url, {viewport});
    const shot = await drawn(page);
    await page.close();
    return shot;
  };
  const [side, standing] = [await fresh(onItsSide(size)), await fresh(upright(size))];
  const page = await openPage(browser, url, {viewport: upright(size)});
  await turn(page, onItsSide(size), 'window');
  check.that((await drawn(page)).equals(side), 'turned on its side, the window is drawn as a page opened so draws it');
  await turn(page, upright(size), 'portrait');
  check.that((await drawn(page)).equals(standing), 'turned back, the portrait arrangement is drawn as it opened');
  await page.close();
}

// The rules of how to play, as index.html has them in English: the summary, then each paragraph.
function rulesInEnglish(pageDir) {
  const html = readFileSync(join(pageDir, 'index.html'), 'utf8');
  const rules = html.match(/<details id="korvo-how-to-play">([^]*?)<\/details>/)[1];
  return [...rules.matchAll(/<(?:summary|p)>([^<]+)<\/(?:summary|p)>/g)].map(([, text]) => text);
}

// How to play, on a phone held upright in a language of the page: below the window and closed,
// in the catalog's words, its access keys those of the window's buttons; a line a thumb can take
// and Tab reaches after the window's controls, that Enter opens over the page.
async function howToPlay(browser, url, english, language, check) {
  const what = `${language.tag}: how to play`;
  const words = wordsOf(language.po);
  const page = await openPage(browser, url, {languages: [language.tag], viewport: upright(phones[1])});
  const shown = await page.evaluate(() => {
    const rules = document.querySelector('#korvo-how-to-play');
    const summary = rules.querySelector('summary').getBoundingClientRect();
    const window = document.querySelector('.forms-web-window').getBoundingClientRect();
    return {open: rules.open, lang: rules.lang || document.documentElement.lang,
            texts: [...rules.querySelectorAll('summary, p')].map((e) => e.textContent),
            paragraphsShown: [...rules.querySelectorAll('p')].some((e) => e.checkVisibility()),
            summary: [summary.left, summary.top, summary.width, summary.height], windowBottom: window.bottom,
            font: parseFloat(getComputedStyle(rules.querySelector('summary')).fontSize),
            keys: ['cmdBuy', 'cmdSell'].map((n) => document.querySelector(`[data-name="${n}"]`).getAttribute('aria-keyshortcuts'))};
  });
  check.that(!shown.open && !shown.paragraphsShown, `${what} is closed`);
  check.equal(shown.texts, english.map((text) => words.say(text)), `${what} is in the catalog's words`);
  if (language.po) check.that(shown.texts.every((text, i) => text !== english[i]), `${what} is translated`);
  check.equal(shown.lang.split('-')[0], language.tag.split('-')[0], `${what} is marked in its language`);
  check.that(shown.keys.flatMap((keys) => keys.split(' ')).every((key) => shown.texts.some((text) => text.includes(key))),
             `${what} names the window's access keys`, `${shown.keys}`);
  const [x, y, w, h] = shown.summary;
  check.that(y >= shown.windowBottom && x >= 0 && x + w <= phones[1].width && y + h <= phones[1].height,
             `${what} stands below the window, on the screen`, `${shown.summary}`);
  check.that(h >= 44 && shown.font >= 16, `${what} is a line a thumb can take`, `${h} px high, ${shown.font} px text`);
  await page.focus('[data-name="Command1"]');
  let steps = 0;
  while (steps < 12 && !(await page.evaluate(() => document.activeElement.tagName === 'SUMMARY'))) {
    await page.keyboard.press('Tab');
    ++steps;
  }
  check.that(steps < 12, `${what}: Tab reaches it after the window's controls`);
  const node = await page.evaluateHandle(() => document.activeElement);
  const {role, name} = await page.accessibility.snapshot({root: node, interestingOnly: false});
  check.equal([role, name], ['DisclosureTriangle', shown.texts[0]], `${what}: a screen reader finds it by its name`);
  await page.keyboard.press('Enter');
  const opened = await page.evaluate(() => {
    const rules = document.querySelector('#korvo-how-to-play');
    const last = [...rules.querySelectorAll('p')].pop().getBoundingClientRect();
    const hit = document.elementFromPoint(last.left + 4, last.top + last.height / 2);
    return rules.open && hit !== null && rules.contains(hit);
  });
  check.that(opened, `${what}: Enter opens the rules over the page`);
  await page.close();
}

export async function phoneTests(browser, pageDir, shotDir) {
  const server = await serve(pageDir);
  const table = layoutTable();
  const check = new Checks();
  try {
    // The games take a minute each, side by side, each in a context of its own.
    console.log(`- a game by taps, turned mid-game, at ${phones.map((p) => `${p.width} × ${p.height}`).join(', ')}`);
    const games = Promise.all(phones.map((size) => aGameByTaps(browser, server.url, size, table, shotDir, check)))
                      .then(() => null, (error) => error);
    console.log('- a turn leaves the window as a page opened that way up draws it');
    await aTurnLeavesNoTrace(browser, server.url, check);
    for (const language of [{tag: 'en-US', po: null}, ...pageLanguages]) {
      console.log(`- the words of ${language.tag} fit the portrait arrangement`);
      const page = await openPage(browser, server.url, {languages: [language.tag], viewport: upright(phones[0])});
      await everyTextFits(page, wordsOf(language.po), check, `${language.tag} upright`);
      await page.close();
    }
    const english = rulesInEnglish(pageDir);
    for (const language of [{tag: 'en-US', po: null}, ...pageLanguages]) {
      console.log(`- how to play, in ${language.tag}`);
      await howToPlay(browser, server.url, english, language, check);
    }
    const failed = await games;
    if (failed) throw failed;
  } finally {
    server.close();
  }
  console.log(check.failures === 0 ? 'phone: all checks passed' : `phone: ${check.failures} checks FAILED`);
  return check.failures === 0;
}
