// A whole game in the page with Sell clicked RATE times a second from Start to past the end, in
// headless Chromium, on whatever load the caller runs beside it (script/web-storm). The clicks go
// on an absolute schedule through the DevTools protocol, not waited on. Judged: the time-left line
// never stands over 1.25 s, the stopped line comes 60 s after Start (within 0.25 s), and Exit
// clicked at the stream's end closes the game within 300 ms. Prints the figures and what the
// page received (its clicks a second), and exits 1 on a miss.
//   node tests/web/storm_load.mjs PAGE_DIR [RATE] [SECONDS]

import {launch, openPage, serve} from './browser.mjs';

const [pageDir, rateGiven = '300', secondsGiven = '62'] = process.argv.slice(2);
if (!pageDir) {
  console.error('usage: storm_load.mjs PAGE_DIR [RATE] [SECONDS]');
  process.exit(2);
}
const rate = Number(rateGiven);
const seconds = Number(secondsGiven);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const server = await serve(pageDir);
const browser = await launch('chromium');
let failed = false;
try {
  const page = await openPage(browser, server.url);
  await page.evaluate(() => {
    const line = document.querySelector('[data-name="lblTimeLeft"]');
    window.korvoLine = [];
    new MutationObserver(() => window.korvoLine.push([performance.now(), line.textContent]))
        .observe(line, {childList: true, characterData: true, subtree: true});
    window.korvoPresses = 0;
    window.korvoStarted = null;
    document.addEventListener('mousedown', (event) => {
      const name = event.target.closest('[data-name]')?.dataset.name;
      if (name === 'cmdSell') ++window.korvoPresses;
      if (name === 'Command3' && window.korvoStarted === null) window.korvoStarted = performance.now();
    }, true);
  });
  const centre = async (name) => page.$eval(`[data-name="${name}"]`, (e) => {
    const r = e.getBoundingClientRect();
    return {x: r.left + r.width / 2, y: r.top + r.height / 2};
  });
  const sell = await centre('cmdSell');
  const exit = await centre('Command1');
  const session = await page.createCDPSession();
  const mouse = (type, at) => session.send('Input.dispatchMouseEvent',
                                           {type, button: 'left', clickCount: 1, ...at});
  await page.click('[data-name="Command3"]');
  const began = Date.now();
  const sent = [];
  let clicks = 0;
  let behind = 0;
  while (Date.now() - began < seconds * 1000) {
    const due = began + (clicks * 1000) / rate;
    const now = Date.now();
    if (now < due) {
      await sleep(due - now);
    } else {
      behind = Math.max(behind, now - due);
    }
    sent.push(mouse('mousePressed', sell), mouse('mouseReleased', sell));
    ++clicks;
  }
  const exitClicked = Date.now();
  sent.push(mouse('mousePressed', exit), mouse('mouseReleased', exit));
  const closed = await page.waitForSelector('.forms-web-closed', {timeout: 60000}).catch(() => null);
  const exitMs = Date.now() - exitClicked;
  await Promise.all(sent).catch(() => {});
  await session.detach().catch(() => {});
  const {line, presses, started} = await page.evaluate(() => (
    {line: window.korvoLine, presses: window.korvoPresses, started: window.korvoStarted}));
  // In play the line reads "Time Left: 59 sec" and so on (the page is in English); the stopped
  // line has no "sec".
  const stopped = line.find(([, text]) => !/sec\s*$/.test(text));
  const changes = line.filter(([at]) => !stopped || at <= stopped[0]).map(([at]) => at);
  const marks = [started, ...changes];
  const longest = Math.round(Math.max(0, ...marks.slice(1).map((t, i) => t - marks[i])));
  const endMs = stopped && started !== null ? Math.round(stopped[0] - started) : null;
  const received = Math.round(presses / seconds);
  console.log(`Sell clicked ${rate} a second for ${seconds} s (${clicks} sent, at most ` +
              `${Math.round(behind)} ms behind the schedule; the page received ${presses}, ` +
              `${received} a second): the line never stood more than ${longest} ms; the stopped ` +
              `line ${endMs ?? 'never'} ms after Start; Exit took ${exitMs} ms`);
  const misses = [];
  if (longest > 1250) misses.push(`the line stood ${longest} ms`);
  if (endMs === null || Math.abs(endMs - 60000) > 250) misses.push(`the end came at ${endMs} ms`);
  if (closed === null || exitMs > 300) misses.push(`Exit took ${exitMs} ms`);
  if (page.errors.length) misses.push(`errors on the page: ${page.errors.join('; ')}`);
  if (misses.length) {
    console.log(`storm_load: ${misses.join('; ')}`);
    failed = true;
  }
  await page.close();
} finally {
  await browser.close();
  server.close();
}
process.exit(failed ? 1 : 0);
