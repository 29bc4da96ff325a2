// Two pages play a whole online match through the service that served them the page,
// each with a finger on its own (left) half: the first attacks, the second counters as
// soon as it sees the attack and holds its pin; two such pins knock the first out, in
// each round (the desktop's online end-to-end match, played by two browsers).
'use strict';
const assert = require('assert');
const { run } = require('./page');

const ROUND_MS = 15000;

async function join(game, name) {
  await game.harness(`wait 1500\nstore-set onlineName "${name}"\nopen OnlineSelectCharacter\nwait 1000\nexpect-screen OnlineSelectCharacter`);
}

// Real time at the page's pace until the dump passes `test`; fails if it does not.
async function until(game, ms, what, test, said) {
  const dump = await game.live(ms, what, test);
  assert.ok(dump, `${game.name}: ${said} within ${ms} ms`);
  return dump;
}
const state = (s) => `(l) => l.state === '${s}'`;
const letter = (c) => `(o) => Array.isArray(o.lastUpdate) && o.lastUpdate[0] === '${c}'`;

async function press(game, down) {
  await game.fingers(down ? [{ x: game.width / 4, y: game.height / 2, id: 0 }] : []);
}

// The first player's rounds: an attack held 1.2 s, then once nobody presses another,
// held until the round's end.
async function first(game) {
  const rounds = [];
  for (let round = 0; round < 2; round++) {
    await until(game, ROUND_MS, 'level', state('GamePlay'), 'the round starts');
    await press(game, true);
    await game.live(1200, 'level');
    await press(game, false);
    await game.live(1800, 'level');
    await until(game, 3000, 'online', letter('n'), 'nobody presses');
    await press(game, true);
    rounds.push(await until(game, 3000, 'level', state('EndFight'), 'the round ends'));
    await press(game, false);
  }
  return rounds;
}

// The second player's: a counter to each attack it sees, held 1.2 s the first time and
// until the round's end the second.
async function second(game) {
  const rounds = [];
  for (let round = 0; round < 2; round++) {
    await until(game, ROUND_MS, 'level', state('GamePlay'), 'the round starts');
    await until(game, 5000, 'online', letter('l'), 'the first attacks');
    await press(game, true);
    await game.live(1200, 'level');
    await press(game, false);
    await until(game, 5000, 'online', letter('l'), 'the first attacks again');
    await press(game, true);
    rounds.push(await until(game, 3000, 'level', state('EndFight'), 'the round ends'));
    await press(game, false);
  }
  return rounds;
}

run(async (session) => {
  // Small pages: each draws every frame it shows, and both share the machine.
  const size = { width: 480, height: 270 };
  const ann = await session.open({ ...size, seed: 1 });
  const bob = await session.open({ ...size, seed: 2 });
  ann.name = 'Ann';
  bob.name = 'Bob';
  try {
    await Promise.all([join(ann, 'Ann'), join(bob, 'Bob')]);
    await ann.harness('tap btStart');
    await bob.live(1000, 'online');
    await bob.harness('tap btStart');
    await Promise.all([ann, bob].map((g) => until(g, 20000, 'screen', `(s) => s.screen === 'OnlineLevel'`, 'the match opens')));
    const [annRounds, bobRounds] = await Promise.all([first(ann), second(bob)]);
    // Each page shows its own player on the left: Ann lost both rounds, Bob won them.
    assert.deepStrictEqual(annRounds.map((l) => [l.cantLeft, l.cantRight]), [[0, 1], [0, 2]]);
    assert.deepStrictEqual(bobRounds.map((l) => [l.cantLeft, l.cantRight]), [[1, 0], [2, 0]]);
    const [annOnline, bobOnline] = [await ann.dump('online'), await bob.dump('online')];
    assert.strictEqual(annOnline.remotePlayerName, 'Bob');
    assert.strictEqual(bobOnline.remotePlayerName, 'Ann');
    assert.deepStrictEqual([annOnline.side, bobOnline.side], [false, true]);
    // The service closes the room after the match, and each page goes back to its
    // character screen.
    for (const g of [ann, bob]) await until(g, 10000, 'screen', `(s) => s.screen === 'OnlineSelectCharacter'`, 'the match closes');
  } finally {
    await ann.close();
    await bob.close();
  }
});
