// After a reload the store still holds what the first load wrote: the data folder is
// kept in IndexedDB and read back before the game starts.
'use strict';
const assert = require('assert');
const { open } = require('./page');

const skins = (dump) => JSON.parse(dump).skins.value;

(async () => {
  const game = await open();
  try {
    // A fresh store owns characters 0 and 1; picking the promotion's first adds one.
    await game.harness('frames 22\nwait 4500\nexpect-screen Menu\ntap thumb1\nwait 3700\nexpect-screen Menu');
    const before = skins(await game.harness('dump store'));
    assert.notStrictEqual(before, '[0,1]');
    await game.page.waitForFunction(() => window.wrendle.saves > 0, { timeout: 30000 });
    await game.page.reload();
    await game.page.waitForFunction(() => window.wrendle && window.Module && Module.calledRun, { timeout: 120000 });
    await game.page.evaluate(() => window.wrendle.ready);
    assert.strictEqual(skins(await game.harness('frames 2\ndump store')), before);
  } finally {
    await game.close();
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
