// The game in headless Chromium, checked against the native game:
//   1. a scripted run (fixed seed, fixed frame time, taps given in the page's address) gives the
//      same scene loads, bus events and sounds, at the same frames and times, as `pillarclimb sim`
//      with the same taps;
//   2. pictures of two moments of that run differ from `pillarclimb --screenshot` by little;
//   3. nothing is reported as an error in the page's console;
//   4. after a reload in the same browser profile, the stored preferences are read back: the
//      second visit, through the login scene to the menu, goes as `pillarclimb sim` does on the
//      same data a second time;
//   5. the menu of a new player reports to the development game server the page came from, and
//      the server stores it; its quit dialog ends the game;
//   6. a new player's game from the login scene, through the menu to a level's result, goes as in
//      `pillarclimb sim`, and the next visit keeps its progress: the record the server answers
//      holds it, and the device goes on at the next level;
//   7. the engine's web requests work on the browser's fetch (web/checks/web_client_check.cpp).
// It prints the figures (frames a second, load size, picture differences) and ends with the
// line "N passed, N failed".
//
//   node web/test/browser_test.mjs --page build-web --native build/app/pillarclimb
//        --server build/server/pillarclimb-server [--keep DIR]

import { execFile } from 'node:child_process';
import { mkdir, mkdtemp, readFile, rm, stat, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';

import { Browser } from './devtools.mjs';
import { difference, readPng } from './png.mjs';
import { startGameServer } from './game_server.mjs';
import { serveFolder } from './server.mjs';

const run = promisify(execFile);

const SEED = 1;
const DT = 1 / 60;
// Three taps a second from the end of the countdown: level 1 is won at about 24 s.
const TAPS = Array.from({ length: 78 }, (_, i) => (4.2 + i / 3).toFixed(6)).join(',');
const SHOTS = [2.5, 9];
const PICTURE_LIMIT = 0.02; // mean colour difference, of 1
// A visit from the first scene: the login scene (about 60 frames) and then the menu.
const SECOND_VISIT_FRAMES = 240;
// A new player's game from the login scene: the menu's free banana (a video, then its "claim"),
// "play" at 4 s, and the level, loaded after the button's 0.1 s animation, climbed with the taps of
// the scripted run; none of them comes after the win (at about 28 s), on the result page.
const GAME_INPUT = [{ t: 2, button: 'btnBanana' }, { t: 3, button: 'btnClaim' }, { t: 4, button: 'btnPlay' }];
const LEVEL_LOADS = 4.1;
const GAME_TAPS = TAPS.split(',').slice(0, 63).map((t) => (Number(t) + LEVEL_LOADS).toFixed(6)).join(',');
// The next visit: "play", and "no, thanks" to the gift offer that comes first: the level starts.
const RETURN_INPUT = [{ t: 2, button: 'btnPlay' }, { t: 5, button: 'btnCloseReward' }];
const RETURN_FRAMES = 330;

function options() {
  const args = process.argv.slice(2);
  const o = { browser: process.env.PILLAR_BROWSER || '/usr/bin/chromium-headless-shell' };
  for (let i = 0; i < args.length; i += 2) o[args[i].replace(/^--/, '')] = args[i + 1];
  if (!o.page || !o.native || !o.server)
    throw new Error('usage: browser_test.mjs --page BUILD_WEB --native PILLARCLIMB --server PILLARCLIMB_SERVER [--keep DIR]');
  return o;
}

// A payload without its clock readings (start and end times differ from run to run).
function timeless(payload) {
  if (!payload || typeof payload !== 'object') return JSON.stringify(payload);
  return JSON.stringify(Object.fromEntries(Object.entries(payload).filter(([k]) => !/time/i.test(k))));
}

// The lines both traces must agree on: scenes, bus events with their payloads, and sounds, with
// their frame and time.
function comparable(lines, frames) {
  return lines
    .map((l) => (typeof l === 'string' ? JSON.parse(l) : l))
    .filter((l) => l.frame !== undefined && l.frame < frames && (l.scene || l.event || l.sound))
    .map((l) => `${l.frame} ${l.t} ` +
      (l.scene ? `scene ${l.scene}` : l.event ? `event ${l.event} ${timeless(l.payload)}` : `sound ${l.sound}`));
}

function firstDifference(a, b) {
  for (let i = 0; i < Math.max(a.length, b.length); ++i)
    if (a[i] !== b[i]) return `line ${i + 1}: browser "${a[i] ?? '(none)'}", native "${b[i] ?? '(none)'}"`;
  return null;
}

async function sim(native, args) {
  const { stdout } = await run(native, ['sim', '--seed', String(SEED), '--trace', '-', ...args], {
    maxBuffer: 64 << 20,
  });
  const lines = stdout.trim().split('\n').map((l) => JSON.parse(l));
  return { lines, final: lines[lines.length - 1].final };
}

// A new player on a server of its own: the login scene, the menu's banana, level 1 played to its
// result; then the next visit. Both visits are compared with `pillarclimb sim` runs on the same
// data against another fresh server, frame by frame; the record that the server answers to the
// next visit's login (read off the browser's network) must hold the banana and the level unlocked.
async function newPlayersGame(o, page, work, { config, stored }) {
  const servers = [];
  try {
    const start = async (name) => {
      const folder = join(work, name);
      await mkdir(folder);
      const server = await startGameServer(o.server, { config, webRoot: resolve(o.page), work: folder });
      servers.push(server);
      const file = join(folder, 'pillarclimb.toml');
      await writeFile(file, (await readFile(config, 'utf8')).replace(/^port = .*$/m, `port = ${server.port}`));
      return { server, config: file, folder };
    };
    const [browserSide, nativeSide] = [await start('new-player'), await start('new-player-native')];
    const inputFile = async (name, events) => {
      const file = join(nativeSide.folder, name);
      await writeFile(file, JSON.stringify(events));
      return file;
    };
    const data = join(nativeSide.folder, 'data');
    const common = ['--data-dir', data, '--config', nativeSide.config];
    const game = await sim(o.native, ['--input', await inputFile('game.json', GAME_INPUT), '--taps', GAME_TAPS, ...common]);
    const again = await sim(o.native, ['--input', await inputFile('return.json', RETURN_INPUT),
                                       '--frames', String(RETURN_FRAMES), ...common]);

    const origin = `http://127.0.0.1:${browserSide.server.port}`;
    const base = `${origin}/index.html?seed=${SEED}&dt=${DT}&trace=1`;
    const frames = game.final.frames;
    await page.navigate(`${base}&input=${encodeURIComponent(JSON.stringify(GAME_INPUT))}&taps=${encodeURIComponent(GAME_TAPS)}`);
    await page.waitFor(`Module.pillarState.frame >= ${frames}`, frames * DT * 4 + 30, "the new player's game");
    const played = await page.evaluate('Module.pillarTrace');
    const a = comparable(played, frames), b = comparable(game.lines, frames);
    const won = played.some((l) => l.includes('"event":"GameOverShowView"') && l.includes('"isWin":true')) &&
                played.some((l) => l.includes('"sound":"ui_win"'));

    // The next visit, its login's record read off the browser's network.
    await stored();
    const records = [];
    const listen = (method, params) => {
      if (method === 'Network.responseReceived' && params.response.url.includes('/getPlayerInfo?'))
        records.push(params.requestId);
    };
    page.on(listen);
    await page.send('Network.enable');
    await page.navigate(`${base}&input=${encodeURIComponent(JSON.stringify(RETURN_INPUT))}`);
    await page.waitFor(`Module.pillarState.frame >= ${RETURN_FRAMES}`, RETURN_FRAMES * DT * 4 + 30, 'the next visit');
    const returned = await page.evaluate('Module.pillarTrace');
    let record = null;
    if (records.length === 1) {
      const { body } = await page.send('Network.getResponseBody', { requestId: records[0] });
      const info = JSON.parse(body).data?.info;
      record = typeof info === 'string' ? JSON.parse(info) : info;
    }
    await page.send('Network.disable');
    const readLines = returned.map((l) => JSON.parse(l)).filter((l) => l.request?.url.includes('/getPlayerInfo?'));
    const level = returned.map((l) => JSON.parse(l)).find((l) => l.event === 'PlayLevel')?.payload.levelid;
    const kept = readLines.length === 1 && readLines[0].request.status === 200 && record !== null &&
                 record.BananaNum === game.final.bananas && game.final.bananas > 0 && record.levelLocked?.[1] === 1 &&
                 level === 2;
    return {
      frames,
      lines: b.length,
      mismatch: firstDifference(a, b),
      won,
      returnMismatch: firstDifference(comparable(returned, RETURN_FRAMES), comparable(again.lines, RETURN_FRAMES)),
      kept,
      keptDetail: `the record read: ${readLines.map((l) => l.request.status).join(', ') || 'none'}, ` +
                  `its bananas ${record?.BananaNum} (the game left ${game.final.bananas}), ` +
                  `its levels unlocked ${record?.levelLocked?.slice(0, 3).join(',')}…; the level played next ${level}`,
    };
  } finally {
    for (const server of servers) await server.close();
  }
}

async function main() {
  const o = options();
  const work = await mkdtemp(join(tmpdir(), 'pillarclimb-browser-'));
  const results = [];
  const check = (name, ok, detail) => {
    results.push(ok);
    console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ': ' + detail : ''}`);
  };
  // The web-request checks' answers come from a plain file server of their own; the game's page
  // from the development game server, which answers the game's reports.
  const { close: closeServer, port, visits } = await serveFolder(resolve(o.page));
  const sourceConfig = fileURLToPath(new URL('../../config/pillarclimb.toml', import.meta.url));
  let game;
  let browser;
  const failures = []; // what to show when the test stops early
  try {
    game = await startGameServer(o.server, { config: sourceConfig, webRoot: resolve(o.page), work });
    // The game's requests go to that server on both sides.
    const config = (await readFile(sourceConfig, 'utf8')).replace(/^port = .*$/m, `port = ${game.port}`);
    const configFile = join(work, 'pillarclimb.toml');
    await writeFile(configFile, config);

    // The scripted run plays the game scene at once; the second visit opens the menu through the
    // login scene. A new player's login goes first: it leaves the player's record on the server,
    // which the second visits, native and in the browser, then both read.
    const data = join(work, 'native-data');
    const first = await sim(o.native, ['--scene', 'GameScene', '--taps', TAPS, '--data-dir', data, '--config', configFile]);
    const newPlayer = await sim(o.native, ['--frames', String(SECOND_VISIT_FRAMES), '--config', configFile]);
    const second = await sim(o.native, ['--frames', String(SECOND_VISIT_FRAMES), '--data-dir', data, '--config', configFile]);
    const shots = [];
    for (const [i, at] of SHOTS.entries()) {
      const file = join(work, `native-${i}.png`);
      await run(o.native, ['--screenshot', file, '--scene', 'GameScene', '--at', String(at), '--seed', String(SEED),
                           '--taps', TAPS, '--config', configFile]);
      shots.push(readPng(await readFile(file)));
    }

    browser = new Browser(o.browser, [
      '--headless', '--no-sandbox', '--no-first-run', '--mute-audio',
      `--user-data-dir=${join(work, 'profile')}`,
      '--autoplay-policy=no-user-gesture-required',
      '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
      '--window-size=540,960',
    ], (text) => process.env.PILLAR_BROWSER_LOG && process.stderr.write(text));
    const page = await browser.newPage();
    const errors = [];
    const consoleLines = [];
    page.on((method, params) => {
      if (method === 'Runtime.consoleAPICalled') consoleLines.push(params.args.map((a) => a.value ?? a.description).join(' '));
      else if (method === 'Runtime.exceptionThrown') consoleLines.push(String(params.exceptionDetails.exception?.description));
      else if (method === 'Log.entryAdded') consoleLines.push(`${params.entry.level}: ${params.entry.text}`);
    });
    failures.push(() => consoleLines.slice(-40).join('\n'));
    page.on((method, params) => {
      if (method === 'Runtime.consoleAPICalled' && (params.type === 'error' || params.type === 'assert'))
        errors.push(params.args.map((a) => a.value ?? a.description).join(' '));
      else if (method === 'Runtime.exceptionThrown')
        errors.push(params.exceptionDetails.exception?.description ?? params.exceptionDetails.text);
      else if (method === 'Log.entryAdded' && params.entry.level === 'error')
        errors.push(`${params.entry.text} (${params.entry.url ?? params.entry.source})`);
    });
    await page.send('Runtime.enable');
    await page.send('Log.enable');
    await page.send('Page.enable');
    // A 540 x 960 window at twice the density: the canvas has the 1080 x 1920 pixels of the native view.
    await page.send('Emulation.setDeviceMetricsOverride', { width: 540, height: 960, deviceScaleFactor: 2, mobile: false });

    const origin = `http://127.0.0.1:${game.port}`;
    const base = `${origin}/index.html?seed=${SEED}&dt=${DT}&trace=1`;
    const loadStarted = Date.now();
    await page.navigate(`${base}&scene=GameScene&taps=${encodeURIComponent(TAPS)}&shots=${SHOTS.join(',')}`);
    await page.waitFor('Module.pillarState.ready || Module.pillarState.failed', 60, 'the game to start');
    const failed = await page.evaluate('Module.pillarState.failed || ""');
    if (failed) throw new Error(`the page did not start the game: ${failed}`);
    const loadSeconds = (Date.now() - loadStarted) / 1000;

    const frames = first.final.frames;
    const started = { at: Date.now(), frame: await page.evaluate('Module.pillarState.frame || 0') };
    await page.waitFor(`Module.pillarState.frame >= ${frames} && (Module.pillarShots || []).length >= ${SHOTS.length}`,
                       frames * DT * 4 + 30, `${frames} frames`);
    const ended = { at: Date.now(), frame: await page.evaluate('Module.pillarState.frame') };
    const fps = ((ended.frame - started.frame) * 1000) / (ended.at - started.at);
    const webTrace = await page.evaluate('Module.pillarTrace');
    const a = comparable(webTrace, frames), b = comparable(first.lines, frames);
    const mismatch = firstDifference(a, b);
    check('the trace matches pillarclimb sim', !mismatch, mismatch ?? `${b.length} lines over ${frames} frames`);
    check('the run is won in the browser', webTrace.some((l) => l.includes('"event":"StopCalcTime"')));
    check('sound plays', await page.evaluate('!!(Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state === "running")'),
          'Web Audio is running');

    for (const [i, at] of SHOTS.entries()) {
      const bytes = Buffer.from(await page.evaluate(`Array.from(Module.pillarShots[${i}])`));
      if (o.keep) await writeFile(join(o.keep, `browser-${i}.png`), bytes);
      let detail, ok = false;
      try {
        const d = difference(readPng(bytes), shots[i]);
        ok = d < PICTURE_LIMIT;
        detail = `${(d * 100).toFixed(2)} % (limit ${PICTURE_LIMIT * 100} %)`;
      } catch (e) {
        detail = e.message;
      }
      check(`the picture at ${at} s matches --screenshot`, ok, detail);
    }

    // The data folder is copied to IndexedDB half a second after it last changed.
    const stored = async () => {
      await page.waitFor('Module.pillarStorage && !Module.pillarStorage.busy', 10, 'the preferences to be stored');
      await new Promise((r) => setTimeout(r, 1500));
      await page.waitFor('!Module.pillarStorage.busy', 10, 'the preferences to be stored');
    };
    await stored();
    await page.navigate(base);
    await page.waitFor(`Module.pillarState.frame >= ${SECOND_VISIT_FRAMES}`, 60, 'the second visit');
    const again = comparable(await page.evaluate('Module.pillarTrace'), SECOND_VISIT_FRAMES);
    const expected = comparable(second.lines, SECOND_VISIT_FRAMES);
    const secondMismatch = firstDifference(again, expected);
    const differs = firstDifference(expected, comparable(newPlayer.lines, SECOND_VISIT_FRAMES)) !== null;
    check('a second visit reads the stored preferences back', !secondMismatch && differs,
          secondMismatch ?? (differs ? 'its menu is that of a returning player' : 'the native second run starts as a new player'));

    // Hiding the tab pauses a run in progress; back on it, the game waits for a tap of the
    // pointer, and a real click goes on with the run.
    await page.navigate(`${base}&scene=GameScene`);
    await page.waitFor('Module.pillarState.time > 5', 30, 'the run of the third visit');
    const setHidden = (hidden) => page.evaluate(`(() => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => ${hidden} });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => '${hidden ? 'hidden' : 'visible'}' });
      document.dispatchEvent(new Event('visibilitychange'));
    })()`);
    const gameTime = () => page.evaluate('Module.pillarState.time');
    const pause = (ms) => new Promise((r) => setTimeout(r, ms));
    await setHidden(true);
    const hiddenAt = await gameTime();
    await pause(500);
    const whileHidden = await gameTime();
    await setHidden(false);
    await pause(500);
    const afterReturn = await gameTime();
    for (const type of ['mousePressed', 'mouseReleased'])
      await page.send('Input.dispatchMouseEvent', { type, x: 270, y: 480, button: 'left', clickCount: 1 });
    await pause(500);
    const afterTap = await gameTime();
    check('a hidden tab pauses the run until a tap', whileHidden === hiddenAt && afterReturn === hiddenAt && afterTap > hiddenAt,
          `game clock ${hiddenAt.toFixed(3)} s when hidden, ${whileHidden.toFixed(3)} hidden, ` +
          `${afterReturn.toFixed(3)} back, ${afterTap.toFixed(3)} after the tap`);

    // A new player's menu (the browser's stored data cleared) reports the hero shown first
    // ("LOGIN" 4) to the server the page came from, which answers it and keeps it.
    const storedBefore = (await game.reports('loginStepLog')).length; // the native runs' reports
    await page.navigate('about:blank'); // the last page stores its data as it goes: let it finish
    await pause(1000);
    await page.send('Storage.clearDataForOrigin', { origin, storageTypes: 'indexeddb' });
    await page.navigate(base);
    await page.waitFor(`Module.pillarState.frame >= ${SECOND_VISIT_FRAMES}`, 60, "a new player's menu");
    const requests = (await page.evaluate('Module.pillarTrace')).map((l) => JSON.parse(l)).filter((l) => l.request);
    const steps = (await game.reports('loginStepLog')).slice(storedBefore).map((r) => r.params.step);
    const answered = requests.length > 0 && requests.every((l) => l.request.status === 200);
    check("the menu's reports reach the game server", answered && steps.includes('4'),
          `${requests.length} requests (${requests.map((l) => l.request.status).join(', ')}); the server holds steps ${steps.join(', ')}`);

    // The back key (Escape) opens the quit dialog; its "quit" (left of the dialog's middle, 220
    // units below it) ends the game, and the page says so.
    for (const type of ['keyDown', 'keyUp'])
      await page.send('Input.dispatchKeyEvent', { type, key: 'Escape', code: 'Escape', windowsVirtualKeyCode: 27 });
    await pause(300);
    for (const type of ['mouseMoved', 'mousePressed', 'mouseReleased']) {
      await page.send('Input.dispatchMouseEvent', { type, x: (540 - 175) / 2, y: (960 + 220) / 2, button: 'left', clickCount: 1 });
      await pause(100);
    }
    const gameEnded = await page.waitFor('Module.pillarState.ended', 10, 'the game to end').catch(() => false);
    const said = await page.evaluate('document.getElementById("message").hidden ? "" : document.getElementById("message").textContent');
    const lines = (await page.evaluate('Module.pillarTrace')).map((l) => JSON.parse(l));
    const seen = lines.filter((l) => l.event === 'LOGIN').map((l) => `LOGIN ${l.payload.loginType}`);
    check('quit in the menu ends the game on the page', !!gameEnded && said.includes('Thanks for playing'),
          `${said || 'nothing said'}; ${seen.join(', ')}`);

    // A new player's game, served by a server of its own: a new origin is a new device to the
    // browser, and both servers, the page's and the native runs', start without a record.
    const newGame = await newPlayersGame(o, page, work, { config: sourceConfig, stored });
    check("a new player's game from the login scene to the level's result goes as in pillarclimb sim",
          !newGame.mismatch && newGame.won, newGame.mismatch ?? `${newGame.lines} lines over ${newGame.frames} frames, the level won`);
    check('the next visit keeps the progress: the server answers it, the device goes on at level 2',
          !newGame.returnMismatch && newGame.kept, newGame.returnMismatch ?? newGame.keptDetail);

    check('no error in the console', errors.length === 0, errors.slice(0, 5).join(' | '));

    // What cannot be played is said on the page (these write errors to the console on purpose).
    for (const [query, says] of [['scene=NoSuchScene', "the scene 'NoSuchScene' did not load"],
                                 ['seed=-1', 'seed=-1 is not a whole number'],
                                 ['dt=fast', 'dt=fast is not a number'],
                                 [`input=${encodeURIComponent('[{"t":1,"type":"jump"}]')}`, 'input: event 0: no event type "jump"']]) {
      await page.navigate(`${origin}/index.html?mute=1&${query}`);
      const shown = await page.waitFor('Module.pillarState.failed', 30, `the page's message for ${query}`);
      const onPage = await page.evaluate('document.getElementById("message").hidden ? "" : document.getElementById("message").textContent');
      check(`?${query} is refused with a message`, shown.includes(says) && onPage === shown, shown);
    }

    // The engine's web requests on the browser's fetch, against this test's server.
    await page.navigate(`http://127.0.0.1:${port}/web_client_check.html`);
    await page.waitFor('Module.pillarChecksDone', 30, 'the web-request checks');
    for (const c of await page.evaluate('Module.pillarChecks')) check(`web requests: ${c.name}`, c.ok, c.detail);
    check('web requests: nothing reaches where a redirect points', visits.stolen === 0, `${visits.stolen} visits`);

    const sizes = {};
    for (const f of ['pillarclimb.wasm', 'pillarclimb.data', 'pillarclimb.js', 'pillarclimb.data.js', 'index.html'])
      sizes[f] = (await stat(join(o.page, f))).size;
    const total = Object.values(sizes).reduce((x, y) => x + y, 0);
    console.log(`figures: ${fps.toFixed(1)} frames a second; page ready ${loadSeconds.toFixed(1)} s after loading began; ` +
                `download ${(total / 1048576).toFixed(1)} MiB (wasm ${(sizes['pillarclimb.wasm'] / 1048576).toFixed(1)} MiB, ` +
                `data ${(sizes['pillarclimb.data'] / 1048576).toFixed(1)} MiB)`);
  } catch (error) {
    for (const show of failures) console.log(`the page's console, last lines:\n${show()}`);
    throw error;
  } finally {
    if (browser) await browser.close();
    closeServer();
    if (game) await game.close();
    await rm(work, { recursive: true, force: true });
  }
  const passed = results.filter(Boolean).length;
  console.log(`${passed} passed, ${results.length - passed} failed`);
  return results.length - passed === 0 ? 0 : 1;
}

main().then(
  (status) => process.exit(status),
  (error) => {
    console.error(`browser test: ${error.stack ?? error}`);
    console.log('0 passed, 1 failed');
    process.exit(1);
  },
);
