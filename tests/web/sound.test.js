// The page opens its audio device at the first touch or key, not while it starts: a
// browser lets sound start only after a gesture, and the start does not wait for it.
'use strict';
const assert = require('assert');
const { run } = require('./page');

const audioState = (game) => game.page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));

run(async (session) => {
  for (const gesture of ['touch', 'key']) {
    const game = await session.open();
    try {
      await game.harness('frames 20\nexpect-screen PreLoader');
      assert.strictEqual(await audioState(game), 'none', 'no audio device before any gesture');
      if (gesture === 'touch') {
        const centre = { x: game.width / 2, y: game.height / 2, id: 0 };
        await game.fingers([centre]);
        await game.fingers([]);
      } else {
        await game.page.keyboard.press('Shift');
      }
      assert.strictEqual(await audioState(game), 'running', `the ${gesture} opens the device and it plays`);
      // The start goes on to the menu as it does without sound, and its sounds, loaded
      // now through the open device, play: the jingle, the gong and the announcer's
      // title, as on the desktop. (A sound the mixer cannot load is never played.)
      await game.harness('wait 4500\nexpect-screen Menu');
      const played = (await game.dump('sounds')).map((p) => p.asset);
      for (const asset of ['SFX_gong', 'V_Wrendle', 'SFX_trompetas'])
        assert.ok(played.includes(asset), `${asset} played after the ${gesture}: ${JSON.stringify(played)}`);
    } finally {
      await game.close();
    }
  }
});
