// Debian's Chromium, headless, driven through the DevTools protocol by puppeteer-core, with the
// page served from 127.0.0.1 by a small server of our own: nothing comes from the network.

import {spawnSync} from 'node:child_process';
import {mkdtempSync, readFileSync, rmSync, statSync} from 'node:fs';
import {createServer} from 'node:http';
import {tmpdir} from 'node:os';
import {extname, join, normalize} from 'node:path';
import puppeteer from 'puppeteer-core';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.woff2': 'font/woff2',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
  '.ico': 'image/vnd.microsoft.icon',
};

// Serves the files of one directory; resolves to {url, close, requests, replace}. Every request's
// path is logged in requests; replace(path, answer) serves {status, body} for that path instead of
// the file (an answer of null serves the file again).
export function serve(directory) {
  const replaced = new Map();
  const requests = [];
  const server = createServer((request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
    requests.push(path);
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
      response.end(readFileSync(file));
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close(),
               requests, replace: (path, answer) => replaced.set(path, answer)});
    });
  });
}

// Debian's Chromium builds its sandbox from user namespaces alone, and refuses to run as root
// inside it; a chroot or a container that makes no namespaces leaves it none.
function sandboxCanBeMade() {
  if (process.getuid && process.getuid() === 0) return false;
  return spawnSync('unshare', ['--user', 'true']).status === 0;
}

export async function launch() {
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

// A page showing the window in the given languages, by default at one CSS pixel a device pixel
// in a viewport with room for it; a viewport is puppeteer's (width, height, deviceScaleFactor,
// isMobile, hasTouch, isLandscape).
export async function openPage(browser, url, {languages = ['en-US'], scale = 1, viewport} = {}) {
  const page = await browser.newPage();
  await page.setViewport(viewport ?? {width: 760, height: 580, deviceScaleFactor: scale});
  await page.evaluateOnNewDocument((list) => {
    Object.defineProperty(navigator, 'languages', {get: () => list});
    Object.defineProperty(navigator, 'language', {get: () => list[0]});
  }, languages);
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  page.errors = errors;
  await page.goto(url);
  await page.waitForFunction(() => {
    const window = document.querySelector('.forms-web-window');
    return window && !window.hidden;
  });
  await page.evaluate(() => document.fonts.ready);
  return page;
}
