// The page loads from a local server and reaches the main menu, as the desktop's
// boot_to_menu scenario does; SHOT=FILE keeps a screenshot of the menu.
'use strict';
const assert = require('assert');
const { open } = require('./page');

(async () => {
  const started = Date.now();
  const game = await open();
  try {
    // A fresh data folder boots through the start-up animation to the menu.
    await game.harness('frames 20\nexpect-screen PreLoader\nwait 4500\nexpect-screen Menu');
    // The promotion covers the menu until a character is picked; 3 s later a fresh menu.
    await game.harness('tap thumb1\nwait 3700\nexpect-screen Menu\nwait 1000');
    const screen = JSON.parse(await game.harness('dump screen'));
    assert.deepStrictEqual(screen, { screen: 'Menu', transition: false });
    assert.deepStrictEqual(game.missing, [], 'every file the page asked for was served');
    // The page shows frames from its own loop: let two be drawn before the picture.
    await game.page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    if (process.env.SHOT) await game.page.screenshot({ path: process.env.SHOT });
    console.log(`menu reached in ${((Date.now() - started) / 1000).toFixed(1)} s`);
  } finally {
    await game.close();
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
