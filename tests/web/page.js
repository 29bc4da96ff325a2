// Serves the browser build's site folder on loopback and opens it in Debian's
// headless chromium with software WebGL; the page's harness drives the game.
'use strict';
const { spawn } = require('child_process');
const path = require('path');
const puppeteer = require('puppeteer-core');

// The game's own service serves the page, as scripts/web does for phones.
function serve(site) {
  const binary = process.env.WRENDLE_SERVER || path.join(__dirname, '../../build/server/wrendle-server');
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
  const url = `http://127.0.0.1:${server.port}/?harness&seed=${options.seed || 1}`;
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
