// The development game server (pillarclimb-server) on a free loopback port, serving the browser
// build's folder too: the page and the game's requests then share one origin, and the game's
// reports are answered as they are on `scripts/play web`. Its test routes (/__test/reports) tell
// what it stored.

import { spawn } from 'node:child_process';
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';

export async function startGameServer(binary, { config, webRoot, work }) {
  const portFile = join(work, 'server.port');
  const log = [];
  const child = spawn(binary, ['--config', config, '--db', join(work, 'server.db'), '--web-root', webRoot,
                               '--host', '127.0.0.1', '--port', '0', '--port-file', portFile, '--test-control'],
                      { stdio: ['ignore', 'pipe', 'pipe'] });
  for (const stream of [child.stdout, child.stderr]) stream.on('data', (d) => log.push(String(d)));
  const exited = new Promise((resolve) => child.on('exit', resolve));
  let port = 0;
  for (let i = 0; i < 200 && !port; ++i) {
    port = Number((await readFile(portFile, 'utf8').catch(() => '')).trim()) || 0;
    if (!port) await Promise.race([new Promise((r) => setTimeout(r, 50)), exited]);
    if (child.exitCode !== null) break;
  }
  if (!port) {
    child.kill();
    throw new Error(`pillarclimb-server did not start: ${log.join('')}`);
  }
  const reports = async (endpoint) => {
    const reply = await fetch(`http://127.0.0.1:${port}/__test/reports?endpoint=${endpoint}`);
    return reply.json();
  };
  const close = async () => {
    if (child.exitCode === null) child.kill('SIGTERM');
    await exited;
  };
  return { port, reports, close };
}
