// A small client of classic WebDriver (HTTP and JSON) for WebKitGTK's WebKitWebDriver, with a
// page that answers the part of puppeteer's Page the engine tests use: evaluate, waitForFunction,
// $eval, $$eval, click, tap, keyboard, setViewport, reload, screenshot. Each page is a session of
// its own, so a browser process of its own: WebKitGTK keeps no state from one to the next.

import {spawn} from 'node:child_process';
import {writeFileSync} from 'node:fs';
import {createServer} from 'node:net';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The WebDriver key for each of puppeteer's key names the tests use.
const keyNames = {Alt: '\uE00A', Shift: '\uE008', Control: '\uE009', Backspace: '\uE003',
                  Tab: '\uE004', Enter: '\uE007', Escape: '\uE00C', Space: ' '};
function webDriverKey(name) {
  if (keyNames[name]) return keyNames[name];
  const letter = name.match(/^Key([A-Z])$/);
  if (letter) return letter[1].toLowerCase();
  const digit = name.match(/^Digit(\d)$/);
  if (digit) return digit[1];
  if (name.length === 1) return name;
  throw new Error(`no WebDriver key for "${name}"`);
}

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = createServer();
    probe.on('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const {port} = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

// A function of the tests, or its source, called in the page with JSON arguments; a promise it
// returns is awaited by the driver.
const callSource = (fn) => `return (${typeof fn === 'function' ? fn.toString() : `() => (${fn})`}).apply(null, arguments);`;

class WebDriverPage {
  // start(environment) starts a driver and a session on it, resolving to {driver, session}.
  constructor(start, {driver, session}) {
    this.start = start;
    this.driver = driver;
    this.session = session;
    this.scale = 1;
    const keyboard = (type) => (name) => this.actions([{type: 'key', id: 'keyboard',
                                                         actions: [{type, value: webDriverKey(name)}]}]);
    this.keyboard = {
      down: keyboard('keyDown'),
      up: keyboard('keyUp'),
      press: async (name) => {
        await keyboard('keyDown')(name);
        await keyboard('keyUp')(name);
      },
    };
  }

  call(method, path, body) { return this.driver.call(method, `/session/${this.session}${path}`, body); }
  actions(actions) { return this.call('POST', '/actions', {actions}); }

  evaluate(fn, ...args) { return this.call('POST', '/execute/sync', {script: callSource(fn), args}); }

  async waitForFunction(fn, {timeout = 30000, polling = 50} = {}, ...args) {
    const end = Date.now() + timeout;
    for (;;) {
      const value = await this.evaluate(fn, ...args);
      if (value) return value;
      if (Date.now() > end) throw new Error(`waiting for ${String(fn).slice(0, 80)} timed out after ${timeout} ms`);
      await sleep(polling);
    }
  }

  $eval(selector, fn, ...args) {
    return this.evaluate((s, source, rest) => {
      const element = document.querySelector(s);
      if (!element) throw new Error(`no element matches ${s}`);
      return eval(`(${source})`)(element, ...rest);
    }, selector, fn.toString(), args);
  }

  $$eval(selector, fn, ...args) {
    return this.evaluate((s, source, rest) => eval(`(${source})`)([...document.querySelectorAll(s)], ...rest),
                         selector, fn.toString(), args);
  }

  // The centre of the element's box, in the viewport's CSS pixels, where a pointer acts.
  centre(selector) {
    return this.$eval(selector, (e) => {
      const r = e.getBoundingClientRect();
      return {x: Math.round(r.left + r.width / 2), y: Math.round(r.top + r.height / 2)};
    });
  }

  async pointerAt(selector, pointerType) {
    const {x, y} = await this.centre(selector);
    // The driver places a pointer in the web view's pixels, short of the page's zoom.
    await this.actions([{type: 'pointer', id: pointerType, parameters: {pointerType},
                         actions: [{type: 'pointerMove', origin: 'viewport', x: x * this.scale,
                                    y: y * this.scale, duration: 0},
                                   {type: 'pointerDown', button: 0}, {type: 'pointerUp', button: 0}]}]);
  }

  click(selector) { return this.pointerAt(selector, 'mouse'); }
  tap(selector) { return this.pointerAt(selector, 'touch'); }

  // Sizes the window until its web view is the viewport asked for, in CSS pixels: MiniBrowser's
  // tool bar is measured and added.
  async sizeTo(width, height) {
    let rect = {width, height};
    for (let tries = 0; tries < 4; ++tries) {
      await this.call('POST', '/window/rect', rect);
      // The visual viewport's size, which is not rounded to whole CSS pixels as innerWidth is.
      const [innerWidth, innerHeight] = await this.evaluate(() => [visualViewport.width, visualViewport.height]);
      if (innerWidth === width && innerHeight === height) return true;
      const outer = await this.call('GET', '/window/rect');
      rect = {width: Math.round(outer.width + (width - innerWidth) * this.scale),
              height: Math.round(outer.height + (height - innerHeight) * this.scale)};
    }
    return false;
  }

  // MiniBrowser's window is never narrower than its tool bar (447 pixels): a narrower viewport,
  // a phone's, is made by GTK's scale of its fonts, which WebKitGTK takes as a zoom of the page,
  // in a fresh browser, before the page is opened. The scale is whole, as a phone's pixel ratio
  // is, so that the viewport is whole CSS pixels.
  async setViewport({width, height}) {
    if (await this.sizeTo(width, height)) return;
    const narrowest = (await this.call('GET', '/window/rect')).width;
    this.scale = Math.ceil(narrowest / width);
    await this.call('DELETE', '').catch(() => {});
    this.driver.stop();
    Object.assign(this, await this.start({GDK_DPI_SCALE: String(this.scale)}));
    if (!await this.sizeTo(width, height)) {
      throw new Error(`WebKitGTK's window gives no viewport of ${width} × ${height}`);
    }
  }

  goto(url) { return this.call('POST', '/url', {url}); }
  reload() { return this.call('POST', '/refresh', {}); }

  async screenshot({path}) {
    writeFileSync(path, Buffer.from(await this.call('GET', '/screenshot'), 'base64'));
  }

  async close() {
    await this.call('DELETE', '').catch(() => {});
    this.driver.stop();
  }
}

class Driver {
  constructor(process, url) {
    this.process = process;
    this.url = url;
  }

  async call(method, path, body) {
    const response = await fetch(this.url + path, {
      method, headers: {'Content-Type': 'application/json; charset=utf-8'},
      body: body === undefined ? undefined : JSON.stringify(body)});
    const answer = await response.json();
    if (answer.value && answer.value.error) {
      throw new Error(`WebDriver ${method} ${path}: ${answer.value.error}: ${answer.value.message}`);
    }
    return answer.value;
  }

  stop() { this.process.kill(); }
}

// Starts a driver on a free port, with the environment's variables added to its own (which the
// browser it starts inherits), and waits until it answers.
async function startDriver(executable, environment) {
  const port = await freePort();
  const child = spawn(executable, [`--port=${port}`, '--host=127.0.0.1'],
                      {stdio: ['ignore', 'ignore', 'inherit'], env: {...process.env, ...environment}});
  const driver = new Driver(child, `http://127.0.0.1:${port}`);
  let exited = null;
  child.on('exit', (code) => { exited = code; });
  for (let tries = 0; tries < 100; ++tries) {
    if (exited !== null) throw new Error(`${executable} exited with ${exited}`);
    if (await driver.call('GET', '/status').then((s) => s.ready !== false, () => false)) return driver;
    await sleep(50);
  }
  driver.stop();
  throw new Error(`${executable} did not answer on port ${port}`);
}

// A browser of WebKitGTK pages, each opened by MiniBrowser under WebKitWebDriver (on the
// display in DISPLAY).
export function webKitBrowser({driver, binary}) {
  const open = new Set();
  const start = async (environment = {}) => {
    const process = await startDriver(driver, environment);
    try {
      const session = await process.call('POST', '/session', {capabilities: {alwaysMatch: {
        'webkitgtk:browserOptions': {binary, args: ['--automation']}}}});
      return {driver: process, session: session.sessionId};
    } catch (error) {
      process.stop();
      throw error;
    }
  };
  return {
    async newPage() {
      const page = new WebDriverPage(start, await start());
      open.add(page);
      const close = page.close.bind(page);
      page.close = async () => {
        open.delete(page);
        await close();
      };
      return page;
    },
    async close() {
      await Promise.all([...open].map((page) => page.close()));
    },
  };
}
