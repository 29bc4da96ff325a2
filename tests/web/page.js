// Serves the browser build's site folder on loopback and opens it in Debian's
// headless chromium with software WebGL; the page's harness drives the game.
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const http = require('http');
const path = require('path');
const puppeteer = require('puppeteer-core');

const root = path.join(__dirname, '../..');

// The game's own service serves the page, as scripts/web does for phones.
function serve(site) {
  const binary = process.env.WRENDLE_SERVER || path.join(root, 'build/server/wrendle-server');
  const child = spawn(binary, ['--port', '0', '--web', site], { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    let said = '';
    child.on('error', reject);
    child.on('exit', (code) => reject(new Error(`the service ended (${code}) before listening: ${said}`)));
    child.stdout.on('data', (chunk) => {
      said += chunk;
      const m = /listening on [^\s]*:(\d+)/.exec(said);
      if (m) resolve({ port: Number(m[1]), close: () => { child.removeAllListeners('exit'); child.kill(); } });
    });
  });
}

// A plain file server, as a host that sends no cross-origin isolation would: the page
// then runs its single-threaded build.
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
function serveWithoutIsolation(site) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    const file = path.join(site, name);
    if (!file.startsWith(site + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      return res.end();
    }
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () =>
    resolve({ port: server.address().port, close: () => server.close() })));
}

// One service and one browser; every page opened gets a browser context of its own, so
// each starts with an empty store. {isolated: false} serves the page from a plain file
// server instead of the game's service (which sends the isolation headers).
async function launch(options = {}) {
  const site = path.resolve(options.site || path.join(root, 'build-web/site'));
  const server = options.isolated === false ? await serveWithoutIsolation(site) : await serve(site);
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required'],
  });
  return {
    browser, port: server.port,
    open: (pageOptions = {}) => openPage(browser, server.port, pageOptions),
    async close() {
      await browser.close();
      server.close();
    },
  };
}

async function waitForGame(page) {
  await page.waitForFunction(() => window.wrendle && window.Module && Module.calledRun, { timeout: 120000 });
  await page.evaluate(() => window.wrendle.ready);
}

async function openPage(browser, port, options) {
  const context = options.context || await browser.createBrowserContext();
  const page = await context.newPage();
  const width = options.width || 1280, height = options.height || 720;
  await page.setViewport({ width, height, hasTouch: true });
  const log = [];
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push('page error: ' + e.message + '\n' + e.stack));
  // What the page asked for and did not get (the browser's own requests too, like an icon).
  const missing = [];
  page.on('response', (r) => { if (r.status() >= 400) missing.push(`${r.status()} ${r.url()}`); });
  const query = new URLSearchParams({ seed: String(options.seed || 1) });
  if (options.lang) query.set('lang', options.lang);
  await page.goto(`http://127.0.0.1:${port}/?harness&${query}`);
  await waitForGame(page);
  const cdp = await page.createCDPSession();
  let down = new Map();
  const game = {
    page, log, missing, width, height,
    // Runs harness commands; a fault fails with what the harness said.
    async harness(script) {
      const answer = await page.evaluate((s) => window.wrendle.harness(s), script);
      if (answer.code !== 0) throw new Error(`harness exited ${answer.code}: ${answer.fault}\n${log.slice(-20).join('\n')}`);
      return answer.output;
    },
    // One dump, parsed.
    async dump(what) {
      return JSON.parse(await game.harness(`dump ${what}`));
    },
    // The fingers on the screen from now on ({x, y, id} in CSS pixels): the screen sends
    // a touch end for the fingers lifted, then a touch start for those that came down.
    async fingers(points) {
      const send = (type, list) => cdp.send('Input.dispatchTouchEvent', {
        type, touchPoints: list.map((p) => ({ x: p.x, y: p.y, id: p.id, radiusX: 1, radiusY: 1, force: 1 })),
      });
      const lifted = [...down.values()].filter((p) => !points.some((q) => q.id === p.id));
      if (lifted.length) await send('touchEnd', lifted);
      if (points.some((p) => !down.has(p.id))) await send('touchStart', points);
      down = new Map(points.map((p) => [p.id, p]));
    },
    // Frames in real time, as many as 60 a second make, run at the page's animation
    // frames (a slow page runs several at one), so that the game's clock keeps up with
    // the real time an online service answers in (a harness call cannot wait for the
    // network: the page takes its messages between calls). Each time it dumps `what` and
    // hands it to `test` (the source of a function of the parsed dump); answers the
    // dump that passed, or null when `ms` of real time ran out first.
    async live(ms, what, test) {
      return page.evaluate((ms, what, test) => new Promise((resolve, reject) => {
        const passes = test ? new Function(`return (${test});`)() : () => false;
        const started = performance.now();
        let done = 0;
        const step = () => {
          const now = performance.now();
          const due = Math.max(done + 1, Math.floor((now - started) * 60 / 1000));
          const a = window.wrendle.harness(`frames ${due - done}\ndump ${what}`);
          done = due;
          if (a.code !== 0) return reject(new Error(`harness exited ${a.code}: ${a.fault}`));
          const dump = JSON.parse(a.output);
          if (passes(dump)) return resolve(dump);
          if (now - started >= ms) return resolve(null);
          requestAnimationFrame(step);
        };
        requestAnimationFrame(step);
      }), ms, what, test ? String(test) : null);
    },
    // Waits for the page to show its next frame.
    async nextFrame() {
      await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => r())));
    },
    async reload() {
      await page.reload();
      await waitForGame(page);
    },
    // The bytes of a file the game wrote (a screenshot), from the page's file system.
    async readFile(file) {
      const base64 = await page.evaluate((f) => {
        const bytes = FS.readFile(f);
        let s = '';
        for (let i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
        return btoa(s);
      }, file);
      return Buffer.from(base64, 'base64');
    },
    async close() {
      await page.close();
      if (!options.context) await context.close();
    },
  };
  return game;
}

// A whole test: runs `body` with one service and browser, and exits 1 on its failure.
function run(body) {
  (async () => {
    const session = await launch();
    try {
      await body(session);
    } finally {
      await session.close();
    }
  })().catch((e) => {
    console.error(e);
    process.exit(1);
  });
}

// The old single-page form: a service and browser for one page.
async function open(options = {}) {
  const session = await launch(options);
  const game = await session.open(options);
  const close = game.close;
  game.close = async () => {
    await close();
    await session.close();
  };
  return game;
}

module.exports = { launch, open, run, root };
