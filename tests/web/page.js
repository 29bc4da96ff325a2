// Serves the browser build's site folder on loopback and opens it in Debian's
// headless chromium with software WebGL; the page's harness drives the game.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');
const puppeteer = require('puppeteer-core');

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream', '.png': 'image/png' };

function serve(site) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(site, name === '/' ? 'index.html' : name);
    if (!file.startsWith(site) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

async function open(options = {}) {
  const site = path.resolve(options.site || path.join(__dirname, '../../build-web/site'));
  const server = await serve(site);
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required'],
  });
  const page = await browser.newPage();
  await page.setViewport({ width: options.width || 1280, height: options.height || 720 });
  const log = [];
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push('page error: ' + e.message + '\n' + e.stack));
  const url = `http://127.0.0.1:${server.address().port}/?harness&seed=${options.seed || 1}`;
  await page.goto(url);
  await page.waitForFunction(() => window.wrendle && window.Module && Module.calledRun, { timeout: 120000 });
  await page.evaluate(() => window.wrendle.ready);
  return {
    page, log,
    // Runs harness commands; a fault fails with what the harness said.
    async harness(script) {
      const answer = await page.evaluate((s) => window.wrendle.harness(s), script);
      if (answer.code !== 0) throw new Error(`harness exited ${answer.code}: ${answer.fault}\n${log.join('\n')}`);
      return answer.output;
    },
    async close() {
      await browser.close();
      server.close();
    },
  };
}

module.exports = { open };
