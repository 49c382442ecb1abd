// The page's tests in Debian's browsers: Chromium, headless, through the DevTools protocol and
// Firefox ESR, headless, through WebDriver BiDi, both by puppeteer-core; WebKitGTK's MiniBrowser
// through WebKitWebDriver by a client of our own (webdriver.mjs), on the display in DISPLAY. The
// page is served from 127.0.0.1 by a small server of our own: nothing comes from the network.

import {spawnSync} from 'node:child_process';
import {mkdtempSync, readFileSync, rmSync, statSync} from 'node:fs';
import {createServer} from 'node:http';
import {tmpdir} from 'node:os';
import {extname, join, normalize} from 'node:path';
import puppeteer from 'puppeteer-core';
import {webKitBrowser} from './webdriver.mjs';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.woff2': 'font/woff2',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
  '.ico': 'image/vnd.microsoft.icon',
};

// Serves the files of one directory; resolves to {url, close, requests, replace, offline}. Every
// request's path is logged in requests; replace(path, answer) serves {status, body} for that path
// instead of the file (an answer of null serves the file again); offline(true) drops every
// connection unanswered, as a network that is gone does, in any engine. A prelude is a script
// that index.html runs before its own, where an engine runs none of the test's before the page.
export function serve(directory, {prelude} = {}) {
  const replaced = new Map();
  const requests = [];
  let dropping = false;
  const server = createServer((request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
    requests.push(path);
    if (dropping) {
      request.socket.destroy();
      return;
    }
    const file = join(directory, path === '/' ? 'index.html' : path);
    const type = types[extname(file)] || 'application/octet-stream';
    const answer = replaced.get(path);
    if (answer) {
      response.writeHead(answer.status, {'Content-Type': type, 'Cache-Control': 'no-store'});
      response.end(answer.body ?? '');
      return;
    }
    try {
      if (!file.startsWith(directory) || !statSync(file).isFile()) throw new Error('no file');
      response.writeHead(200, {'Content-Type': type, 'Cache-Control': 'no-store'});
      const body = readFileSync(file);
      response.end(prelude && type.startsWith('text/html')
          ? body.toString().replace('<head>', `<head><script>${prelude}</script>`) : body);
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({url: `http://127.0.0.1:${server.address().port}/`,
               close: () => {
                 server.close();
                 server.closeAllConnections();
               },
               requests, replace: (path, answer) => replaced.set(path, answer),
               offline: (off) => {
                 dropping = off;
                 if (off) server.closeIdleConnections();
               }});
    });
  });
}

// Debian's Chromium builds its sandbox from user namespaces alone, and refuses to run as root
// inside it; a chroot or a container that makes no namespaces leaves it none.
function sandboxCanBeMade() {
  if (process.getuid && process.getuid() === 0) return false;
  return spawnSync('unshare', ['--user', 'true']).status === 0;
}

async function launchChromium() {
  const profile = mkdtempSync(join(tmpdir(), 'korvo-chromium-'));
  const args = ['--headless=new', '--disable-gpu', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--hide-scrollbars', `--user-data-dir=${profile}`];
  if (!sandboxCanBeMade()) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args,
    defaultViewport: null,
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    rmSync(profile, {recursive: true, force: true});
  };
  return browser;
}

// puppeteer makes Firefox a profile of its own for the run, with its updates and its background
// requests off, and removes it at the close.
function launchFirefox() {
  return puppeteer.launch({
    browser: 'firefox',
    executablePath: process.env.FIREFOX || '/usr/bin/firefox-esr',
    headless: true,
    defaultViewport: null,
  });
}

function launchWebKit() {
  return webKitBrowser({driver: process.env.WEBKIT_WEBDRIVER || '/usr/bin/WebKitWebDriver',
                        binary: process.env.WEBKIT_MINIBROWSER || '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser'});
}

// What each engine is, and what its driver cannot do that a test needs, with the reason the test
// says as it skips.
export const engines = {
  chromium: {name: 'Chromium', launch: launchChromium, lacks: {}},
  firefox: {name: 'Firefox ESR', launch: launchFirefox, lacks: {
    pinch: 'WebDriver BiDi has no pinch gesture (only the DevTools protocol does)',
    accessibilityTree: 'WebDriver BiDi cannot read the accessibility tree (only the DevTools protocol can)',
  }},
  webkit: {name: 'WebKitGTK', launch: launchWebKit, lacks: {
    pinch: 'classic WebDriver has no pinch gesture',
    accessibilityTree: 'classic WebDriver cannot read the accessibility tree',
    touch: 'WebKitWebDriver plays a touch action as the mouse (the page sees pointerType "mouse", ' +
           'no touch events, maxTouchPoints 0): the phone is played by clicks',
  }},
};

// The engine's browser; browser.engine is its entry in engines.
export async function launch(engine = 'chromium') {
  const browser = await engines[engine].launch();
  browser.engine = {id: engine, ...engines[engine]};
  return browser;
}

// A page showing the window in the given languages, by default at one CSS pixel a device pixel
// in a viewport with room for it; a viewport is puppeteer's (width, height, deviceScaleFactor,
// isMobile, hasTouch, isLandscape).
export async function openPage(browser, url, {languages = ['en-US'], scale = 1, viewport} = {}) {
  const page = await browser.newPage();
  page.engine = browser.engine;
  await page.setViewport(viewport ?? {width: 760, height: 580, deviceScaleFactor: scale});
  if (page.evaluateOnNewDocument) {
    await page.evaluateOnNewDocument((list) => {
      Object.defineProperty(navigator, 'languages', {get: () => list});
      Object.defineProperty(navigator, 'language', {get: () => list[0]});
    }, languages);
  } else if (languages.join() !== 'en-US') {
    throw new Error(`this engine's driver cannot give a page the languages ${languages}`);
  }
  if (page.on) {
    const errors = [];
    page.on('pageerror', (error) => errors.push(String(error)));
    page.errors = errors;
  }
  await page.goto(url);
  // Shown by the module: the window the page draws before it comes is marked as that.
  await page.waitForFunction(() => {
    const window = document.querySelector('.forms-web-window');
    return window && !window.hidden && !window.hasAttribute('data-pre-start');
  });
  await page.evaluate(() => document.fonts.ready);
  return page;
}
