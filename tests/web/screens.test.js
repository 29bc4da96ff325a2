// The page draws what the desktop draws: one script, one seed and the virtual clock
// in both builds, and the harness's screenshots of the menu and of a match frame
// compared pixel by pixel. The desktop's pictures are made here, by the desktop build.
// Both browser builds: the threaded one, served cross-origin isolated by the game's
// service, and the single-threaded one, served without.
'use strict';
const assert = require('assert');
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { launch, root } = require('./page');
const { decode, difference } = require('./png');

// Each shot's frame: the menu a second after the new-characters promotion left it, and
// a match between two computer sides with a set seed, in its first exchange.
const script = (dir) => `frames 20
wait 4500
expect-screen Menu
tap thumb1
wait 3700
expect-screen Menu
wait 1000
screenshot ${dir}/menu.png
open Level {"p1": {"skin": 0, "ai": true}, "p2": {"skin": 1, "ai": true}, "seed": "3"}
wait 7000
dump level
#= "state":"GamePlay"
screenshot ${dir}/match.png
frames 1
screenshot ${dir}/match-next.png
`;
const shots = ['menu', 'match', 'match-next'];

// Both builds composite the same rasters with GL, each on its own software driver: edges
// and filtered texels may land a few levels apart, on a few pixels, nothing more.
const THRESHOLD = 32;
const MOST_SHARE = 0.002;

function desktopShots(dir) {
  const game = process.env.WRENDLE_GAME || path.join(root, 'build/wrendle');
  fs.writeFileSync(path.join(dir, 'shots.script'), script(dir));
  execFileSync(game, ['--headless', '--seed', '1', '--device-lang', 'en', '--device-size', '1280x720',
    '--data-dir', path.join(dir, 'data'), '--script', path.join(dir, 'shots.script')], { stdio: ['ignore', 'ignore', 'pipe'] });
  return Object.fromEntries(shots.map((s) => [s, decode(fs.readFileSync(path.join(dir, `${s}.png`)))]));
}

async function pageShots(isolated) {
  const session = await launch({ isolated });
  try {
    const game = await session.open({ seed: 1, lang: 'en' });
    const page = {};
    try {
      assert.strictEqual(await game.page.evaluate(() => window.wrendle.threads), isolated,
        `served ${isolated ? '' : 'not '}isolated, the page runs its ${isolated ? 'threaded' : 'single-threaded'} build`);
      await game.page.evaluate(() => FS.mkdir('/shots'));
      await game.harness(script('/shots'));
      for (const s of shots) {
        const bytes = await game.readFile(`/shots/${s}.png`);
        // SHOTS=DIR keeps the pictures there.
        if (process.env.SHOTS) fs.writeFileSync(path.join(process.env.SHOTS, `${s}-page${isolated ? '-threads' : ''}.png`), bytes);
        page[s] = decode(bytes);
      }
    } finally {
      await game.close();
    }
    return page;
  } finally {
    await session.close();
  }
}

(async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'wrendle-shots-'));
  try {
    const desktop = desktopShots(dir);
    if (process.env.SHOTS)
      for (const s of shots) fs.copyFileSync(path.join(dir, `${s}.png`), path.join(process.env.SHOTS, `${s}-desktop.png`));
    for (const isolated of [true, false]) {
      const page = await pageShots(isolated);
      const build = isolated ? 'threaded' : 'single-threaded';
      for (const s of shots) {
        const d = difference(page[s], desktop[s], THRESHOLD);
        console.log(`${build} ${s}: ${(d.share * 100).toFixed(3)} % of pixels apart, mean difference ${d.mean.toFixed(3)}`);
        assert.ok(d.share <= MOST_SHARE, `${s}: the ${build} page's picture is not the desktop's`);
      }
      // The tolerance tells a match frame from the next one.
      const next = difference(page.match, desktop['match-next'], THRESHOLD);
      console.log(`${build}, the next match frame: ${(next.share * 100).toFixed(3)} % of pixels apart`);
      assert.ok(next.share > MOST_SHARE, 'the next frame should differ');
    }
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
