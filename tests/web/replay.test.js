// A replay a friend sent, opened in the page: dropped on it, or picked with the replay
// list's open button (a phone drops nothing). Both open the same match the game kept.
'use strict';
const assert = require('assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { run } = require('./page');

// Frames until the replay screen shows a replay playing; the dump then.
async function untilPlaying(game) {
  for (let i = 0; i < 60; i++) {
    const screen = await game.dump('screen');
    if (screen.screen === 'Replay' && !screen.transition) return game.dump('replay');
    await game.harness('frames 10');
  }
  throw new Error('the replay screen never came');
}

run(async (session) => {
  const game = await session.open();
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'wrendle-replay-'));
  try {
    // A match left early is kept as a replay too.
    await game.harness('wait 4500\nstore-set PromoNewCharacters true\n' +
      'open Level {"p1": {"skin": 2, "name": "SENT"}, "p2": {"skin": 8, "ai": true}}\nwait 3000\nopen Menu\nwait 1500');
    const [kept] = await game.dump('replays');
    assert.ok(kept, 'the match left should be kept');
    const bytes = await game.readFile('/data/' + kept.file);
    // Sent under another name, as a file from elsewhere is.
    const sent = path.join(scratch, 'from a friend.json');
    fs.writeFileSync(sent, bytes);

    // Dropped on the page, with the browser's own drop event.
    await game.page.evaluate((b64) => {
      const raw = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
      const transfer = new DataTransfer();
      transfer.items.add(new File([raw], 'from a friend.json', { type: 'application/json' }));
      window.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
    }, bytes.toString('base64'));
    await game.page.waitForFunction(() => FS.analyzePath('/dropped/from_a_friend.json').exists);
    let replay = await untilPlaying(game);
    assert.strictEqual(replay.refusal, null);
    assert.strictEqual(replay.frames, kept.frames, 'the dropped file plays the kept match');

    // Picked: the list's open button, touched with a finger (a picker opens only for a
    // person's own gesture), opens the browser's file picker.
    await game.page.evaluate(() => FS.unlink('/dropped/from_a_friend.json'));
    await game.harness('open StatsScreen\nwait 1500\ntap bt_replays\nframes 5');
    const at = await game.dump('bounds bt_open');
    const chooser = game.page.waitForFileChooser({ timeout: 20000 });
    const centre = { x: at.x + at.width / 2, y: at.y + at.height / 2, id: 3 };
    await game.fingers([centre]);
    await game.harness('frames 2');
    await game.fingers([]);
    await game.harness('frames 2');
    await (await chooser).accept([sent]);
    await game.page.waitForFunction(() => FS.analyzePath('/dropped/from_a_friend.json').exists);
    replay = await untilPlaying(game);
    assert.strictEqual(replay.refusal, null);
    assert.strictEqual(replay.frames, kept.frames, 'the picked file plays the kept match');
    console.log('a replay dropped on the page and one picked with the open button both played');
  } finally {
    fs.rmSync(scratch, { recursive: true, force: true });
    await game.close();
  }
});
