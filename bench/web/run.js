// The browser version's figures, in the same headless chromium the browser tests use:
// the page's download as served, the time to its first frames beside the browser's
// floor page, and the busiest frames of the menu and of a match in floors.
//   node bench/web/run.js [RUNS]     (after scripts/web --build, and npm ci in tests/web)
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const { launch } = require('../../tests/web/page');

const runs = Number(process.argv[2] || 5);
const WIDTH = 1280, HEIGHT = 720;

const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
// By nearest rank: the median at 0.5, the worst at 1.
const quantile = (v, q) => [...v].sort((a, b) => a - b)[Math.max(0, Math.ceil(q * v.length) - 1)];
const ms = (x) => `${x.toFixed(1)} ms`;

// The floor page and its script, served on loopback as the game's page is.
function serveFloor() {
  const files = { '/': ['floor.html', 'text/html'], '/floor.js': ['floor.js', 'text/javascript'] };
  const server = http.createServer((req, res) => {
    const file = files[req.url];
    if (!file) {
      res.writeHead(404);
      return res.end();
    }
    // Isolated as the game's service serves its page, for the same timer resolution.
    res.writeHead(200, {
      'Content-Type': file[1], 'Cache-Control': 'no-store',
      'Cross-Origin-Opener-Policy': 'same-origin', 'Cross-Origin-Embedder-Policy': 'require-corp',
    });
    res.end(fs.readFileSync(path.join(__dirname, file[0])));
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// A fresh page of its own context (nothing cached), its load watched through CDP.
async function freshPage(session) {
  const context = await session.browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: WIDTH, height: HEIGHT });
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  const urls = new Map(), bytes = new Map();
  cdp.on('Network.responseReceived', (e) => urls.set(e.requestId, e.response.url));
  cdp.on('Network.loadingFinished', (e) => bytes.set(e.requestId, e.encodedDataLength));
  // The first frame the game draws is shown by the animation frame that resolves
  // wrendle.ready; its time is kept as it resolves.
  await page.evaluateOnNewDocument(() => {
    let game;
    Object.defineProperty(window, 'wrendle', {
      configurable: true,
      get: () => game,
      set: (v) => {
        game = v;
        v.ready.then(() => { window.firstFrameAt = performance.now(); });
      },
    });
  });
  const files = () => [...bytes].map(([id, n]) => [urls.get(id) || id, n]);
  return { page, files, close: () => context.close() };
}

const nextFrame = (page) => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => r(performance.now())))));

async function startup(session, floorUrl) {
  const first = [], menu = [], floors = [];
  let files = [];
  for (let i = 0; i < runs; i++) {
    const game = await freshPage(session);
    await game.page.goto(`http://127.0.0.1:${session.port}/?harness&seed=1`);
    await game.page.waitForFunction(() => window.firstFrameAt !== undefined, { timeout: 120000 });
    first.push(await game.page.evaluate(() => window.firstFrameAt));
    // The start-up animation runs on the virtual clock, undrawn: what is left is the
    // page's own cost of reaching the menu.
    const answer = await game.page.evaluate(() => window.wrendle.harness('wait 4500\nexpect-screen Menu'));
    if (answer.code !== 0) throw new Error(answer.fault);
    menu.push(await nextFrame(game.page));
    files = game.files();
    await game.close();

    const floor = await freshPage(session);
    await floor.page.goto(floorUrl);
    floors.push(await floor.page.evaluate(() => floorShown));
    await floor.close();
  }
  return { first: median(first), menu: median(menu), floor: median(floors), files };
}

// The page as a player opens it (no harness, the real clock): the gaps between its
// animation frames from 1.5 s after navigation (past the first frame) to 7 s (the menu
// is up by then): the longest, and how many frames came late (a gap past 20 ms), per load.
async function realStart(session) {
  const longest = [], late = [];
  for (let i = 0; i < runs; i++) {
    const game = await freshPage(session);
    await game.page.evaluateOnNewDocument(() => {
      window.frameTimes = [];
      const tick = (t) => { window.frameTimes.push(t); requestAnimationFrame(tick); };
      requestAnimationFrame(tick);
    });
    await game.page.goto(`http://127.0.0.1:${session.port}/`);
    await game.page.waitForFunction(() => performance.now() > 7000, { timeout: 60000, polling: 200 });
    const gaps = await game.page.evaluate(() => window.frameTimes.slice(1)
      .map((t, k) => [t - window.frameTimes[k], t]).filter(([, t]) => t > 1500 && t <= 7000).map(([g]) => g));
    longest.push(Math.max(...gaps));
    late.push(gaps.filter((g) => g > 20).length);
    await game.close();
  }
  return { longest, late };
}

// Every frame of a stretch of the game, drawn three times, each timed to a pixel read
// back: the first draw makes the rasters new on screen (on the page's one thread); the
// quicker of the other two is the composite alone, as the desktop's frame benchmarks
// time it, without the odd draw that the shared machine slowed. A floor is drawn after
// each frame, on a canvas of the page's size, so that both see the same load.
// `screen` is the screen the stretch must have reached.
function frames(page, script, count, screen) {
  return page.evaluate((script, count, screen) => {
    const run = (s) => {
      const a = window.wrendle.harness(s);
      if (a.code !== 0) throw new Error(a.fault);
      return a.output;
    };
    run(script);
    const first = [], again = [], floors = [];
    for (let i = 0; i < count; i++) {
      run('frames 1');
      first.push(Module._wrendle_draw_timed());
      again.push(Math.min(Module._wrendle_draw_timed(), Module._wrendle_draw_timed()));
      floors.push(window.benchFloor.draw());
    }
    run(`expect-screen ${screen}`);
    return { first, again, floors };
  }, script, count, screen);
}

async function frameFigures(session) {
  const game = await session.open({ width: WIDTH, height: HEIGHT, seed: 1, lang: 'en' });
  await game.page.addScriptTag({ content: fs.readFileSync(path.join(__dirname, 'floor.js'), 'utf8') });
  await game.page.evaluate(() => {
    const canvas = document.createElement('canvas');
    const game = document.getElementById('canvas');
    canvas.width = game.width;
    canvas.height = game.height;
    window.benchFloor = makeFloor(canvas);
  });
  // The change to the menu and its intro under the new-characters promotion, then the
  // promotion leaving for a fresh menu; a match of two computer sides for 30 s.
  const menu = await frames(game.page, 'frames 20\nwait 4300', 300, 'Menu');
  const menuAfter = await frames(game.page, 'tap thumb1', 240, 'Menu');
  const match = await frames(game.page,
    'wait 1000\nopen Level {"p1": {"skin": 0, "ai": true}, "p2": {"skin": 1, "ai": true}, "seed": "3"}', 1800, 'Level');
  await game.close();
  const merge = (a, b) => Object.fromEntries(Object.keys(a).map((k) => [k, a[k].concat(b[k])]));
  return { menu: merge(menu, menuAfter), match };
}

(async () => {
  // WRENDLE_SITE names another build's site folder, to compare two builds; ISOLATED=0
  // serves the page without cross-origin isolation, so that it runs its single-threaded
  // build.
  const isolated = process.env.ISOLATED !== '0';
  const session = await launch({ site: process.env.WRENDLE_SITE, isolated });
  console.log(`the ${isolated ? 'threaded' : 'single-threaded'} build, served ${isolated ? '' : 'not '}isolated`);
  const floorServer = await serveFloor();
  const floorUrl = `http://127.0.0.1:${floorServer.address().port}/`;
  try {
    const s = await startup(session, floorUrl);
    let total = 0;
    console.log('download, as served (gzip where the browser takes it):');
    for (const [url, n] of s.files) {
      total += n;
      console.log(`  ${(n / 1e6).toFixed(2)} MB  ${url.replace(/^http:\/\/[^/]+/, '')}`);
    }
    console.log(`  ${(total / 1e6).toFixed(2)} MB in all (goal 12 MB or less)`);
    console.log(`first frame of the game: ${ms(s.first)}; the floor page's first frame: ${ms(s.floor)}; ` +
      `${(s.first / s.floor).toFixed(2)} floors`);
    console.log(`first menu frame: ${ms(s.menu)} (${(s.menu / s.floor).toFixed(2)} floors, goal 3 or less), ` +
      'the start-up animation run on the virtual clock');

    const r = await realStart(session);
    console.log(`the start in real time, without the harness, from 1.5 s to 7 s (the menu is up): ` +
      `longest gap between frames ${r.longest.map((x) => x.toFixed(0)).join(', ')} ms, ` +
      `frames late (past 20 ms) ${r.late.join(', ')}, by load`);

    const f = await frameFigures(session);
    for (const [name, t] of [['menu', f.menu], ['match', f.match]]) {
      const floor = median(t.floors);
      console.log(`${name}: floor frame (one full-screen opaque texture, ${WIDTH}x${HEIGHT}) ${ms(floor)}`);
      for (const [what, v] of [['composite', t.again], ['with new rasters', t.first]]) {
        const figures = [['median', median(v)], ['p99', quantile(v, 0.99)], ['busiest', quantile(v, 1)]];
        console.log(`  ${what} (${v.length} frames): ` +
          figures.map(([k, x]) => `${k} ${ms(x)} = ${(x / floor).toFixed(2)} floors`).join(', '));
      }
    }
  } finally {
    floorServer.close();
    await session.close();
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
