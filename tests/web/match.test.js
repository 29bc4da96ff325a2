// Matches played with the screen's own touch events, dispatched to the page as a
// touch screen sends them: a whole match against the computer, and two fingers at once
// on the two halves as two players.
'use strict';
const assert = require('assert');
const fs = require('fs');
const path = require('path');
const { run, root } = require('./page');

// A finger in the middle of a half of the page.
const finger = (game, half, id) => ({ x: game.width * (half === 'left' ? 0.25 : 0.75), y: game.height * 0.55, id });

// A desktop scenario played in the page with the left half's key (A, code 65) turned
// into a finger on the left half: the scenario's own expectations are checked by the
// harness, so the page must play the match exactly as the desktop does.
async function playWithTouches(session, scenario) {
  const text = fs.readFileSync(path.join(root, 'tests/scenarios', scenario), 'utf8');
  const seed = /^#!.*--seed (\d+)/m.exec(text);
  const game = await session.open({ seed: seed ? seed[1] : 1 });
  try {
    let chunk = [], depth = 0, touches = 0;
    const left = finger(game, 'left', 0);
    for (const line of text.split('\n')) {
      const words = line.trim().split(/\s+/);
      if (words[0] === 'repeat') depth++;
      if (words[0] === 'end') depth--;
      const key = /^key-(down|up) 65$/.exec(line.trim());
      if (!key) {
        chunk.push(line);
        continue;
      }
      assert.strictEqual(depth, 0, `${scenario}: a key inside a repeat cannot become a touch`);
      if (chunk.length) await game.harness(chunk.join('\n'));
      chunk = [];
      await game.fingers(key[1] === 'down' ? [left] : []);
      touches++;
    }
    await game.harness(chunk.join('\n'));
    assert.ok(touches > 20, `${scenario} should press the left half throughout its match`);
  } finally {
    await game.close();
  }
}

// Both sides persons. Each step is the fingers on the screen after one touch event and
// the exchange states it leaves (0 neutral, 1 attacking, 2 pinning, 3 pinned, 4
// dodging), after the frames given (1 if none). Two fingers that come down in one event
// press in the order the event lists them.
const L = (game) => finger(game, 'left', 0);
const R = (game) => finger(game, 'right', 1);
const L1 = (game) => finger(game, 'left', 1);
const R0 = (game) => finger(game, 'right', 0);
const exchanges = [
  // A lone finger on a half attacks for that half; the other dodges.
  { name: 'left finger alone', steps: [[[L], 1, 4]] },
  { name: 'right finger alone', steps: [[[R], 4, 1]] },
  // The second finger to come down counters the first one's attack and pins it.
  { name: 'both at once, left listed first', steps: [[[L, R], 3, 2]] },
  { name: 'both at once, right listed first', steps: [[[R0, L1], 2, 3]] },
  // Lifting the pinning finger frees both once its hold counter (at most 5 frames) ran
  // out; lifting the pinned one changes nothing.
  { name: 'right pins a held left, then lifts', steps: [[[L], 1, 4], [[L, R], 3, 2], [[L], 0, 0, 6]] },
  { name: 'the pinned left lifts', steps: [[[L], 1, 4], [[L, R], 3, 2], [[R], 3, 2, 6]] },
];

async function exchangeCases(session) {
  const game = await session.open();
  try {
    await game.harness('wait 4000');
    for (const c of exchanges) {
      await game.harness('open Level {"p1": {"skin": 0, "name": "LEFT"}, "p2": {"skin": 1, "name": "RIGHT"}}\nwait 1000\nexpect-screen Level');
      // The round's intro runs until the exchange starts.
      let level = await game.dump('level');
      for (let i = 0; level.state !== 'GamePlay' && i < 100; i++) level = JSON.parse(await game.harness('frames 10\ndump level'));
      assert.strictEqual(level.state, 'GamePlay', `${c.name}: the exchange should start`);
      assert.deepStrictEqual([level.ls, level.rs], [0, 0], `${c.name}: nobody presses yet`);
      for (const [fingers, ls, rs, frames = 1] of c.steps) {
        await game.fingers(fingers.map((f) => f(game)));
        level = JSON.parse(await game.harness(`frames ${frames}\ndump level`));
        assert.deepStrictEqual({ ls: level.ls, rs: level.rs }, { ls, rs }, `${c.name}: with ${fingers.length} finger(s) down`);
      }
      await game.fingers([]);
    }
  } finally {
    await game.close();
  }
}

run(async (session) => {
  const started = Date.now();
  await playWithTouches(session, 'new_player_path.script');
  console.log(`match against the computer played with touches in ${((Date.now() - started) / 1000).toFixed(1)} s`);
  await exchangeCases(session);
});
