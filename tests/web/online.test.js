// Two pages play a whole online match through the service that served them the page,
// each with a finger on its own (left) half: the first attacks, the second counters as
// soon as it sees the attack and holds its pin; two such pins knock the first out, in
// each round (the desktop's online end-to-end match, played by two browsers). Then a
// page plays the first's part against a desktop game playing the second's script.
'use strict';
const assert = require('assert');
const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { run, root } = require('./page');

const ROUND_MS = 15000;

async function join(game, name) {
  await game.harness(`wait 1500\nstore-set onlineName "${name}"\nopen OnlineSelectCharacter\nwait 1000\nexpect-screen OnlineSelectCharacter`);
}

// Real time at the page's pace until the dump passes `test`; fails if it does not.
async function until(game, ms, what, test, said) {
  const dump = await game.live(ms, what, test);
  if (!dump) assert.fail(`${game.name}: ${said} within ${ms} ms (${JSON.stringify(await game.dump('online'))})`);
  return dump;
}
const looking = `(o) => o.status === 'looking'`;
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

// Small pages: each draws every frame it shows, and they share the machine.
const SIZE = { width: 480, height: 270 };

async function twoPages(session) {
  const ann = await session.open({ ...SIZE, seed: 1 });
  const bob = await session.open({ ...SIZE, seed: 2 });
  ann.name = 'Ann';
  bob.name = 'Bob';
  try {
    await Promise.all([join(ann, 'Ann'), join(bob, 'Bob')]);
    // Ann is in the queue first, so she is the service's first player.
    await ann.harness('tap btStart');
    await until(ann, 5000, 'online', looking, 'the page joins the queue');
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
}

// The desktop game, headless, playing the second's script of the desktop's online
// test against the same service; answers its output once it ended.
function desktopSecond(port, dir) {
  const game = process.env.WRENDLE_GAME || path.join(root, 'build/wrendle');
  fs.writeFileSync(path.join(dir, 'settings.json'), JSON.stringify({ multiplayerServer: `127.0.0.1:${port}` }));
  const child = spawn(game, ['--headless', '--device-size', '320x180', '--seed', '1', '--data-dir', path.join(dir, 'data'),
    '--settings', path.join(dir, 'settings.json'), '--script', path.join(root, 'tests/online/second.script')],
  { stdio: ['ignore', 'pipe', 'pipe'] });
  let out = '', err = '';
  child.stdout.on('data', (c) => { out += c; });
  child.stderr.on('data', (c) => { err += c; });
  return new Promise((resolve, reject) => {
    child.on('error', reject);
    child.on('exit', (code) => (code === 0 ? resolve(out) : reject(new Error(`the desktop game exited ${code}:\n${out}\n${err}`))));
  });
}

async function pageAgainstDesktop(session) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'wrendle-online-'));
  const ann = await session.open({ ...SIZE, seed: 1 });
  ann.name = 'Ann';
  try {
    await join(ann, 'Ann');
    // The page is in the queue first, so it is the service's first player.
    await ann.harness('tap btStart');
    await until(ann, 5000, 'online', looking, 'the page joins the queue');
    const desktop = desktopSecond(session.port, dir);
    await until(ann, 20000, 'screen', `(s) => s.screen === 'OnlineLevel'`, 'the match opens');
    const annRounds = await first(ann);
    assert.deepStrictEqual(annRounds[1].cantLeft, 0);
    assert.deepStrictEqual(annRounds[1].cantRight, 2);
    assert.strictEqual((await ann.dump('online')).remotePlayerName, 'Bob');
    await until(ann, 10000, 'screen', `(s) => s.screen === 'OnlineSelectCharacter'`, 'the match closes');
    // The desktop game saw the same match from the other side.
    const said = await desktop;
    assert.match(said, /"cantLeft":2,"cantRight":0/);
    assert.match(said, /"remotePlayerName":"Ann"/);
  } finally {
    await ann.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

run(async (session) => {
  await twoPages(session);
  await pageAgainstDesktop(session);
});
