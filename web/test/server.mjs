// Serves the files of one folder on a free loopback port, and the answers of the web-request
// checks under /check/; every other path is 404, so that the game's own requests fail there as
// they would at a server that knows nothing of them.

import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize, sep } from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
};

export async function serveFolder(folder) {
  const root = normalize(folder + sep);
  const visits = { stolen: 0 };
  const server = createServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    if (path.startsWith('/check/') && check(path, request, response, visits)) return;
    const file = normalize(join(root, path === '/' ? 'index.html' : path));
    try {
      if (!file.startsWith(root) || !(extname(file) in TYPES)) throw new Error('not served');
      const body = await readFile(file);
      response.writeHead(200, { 'Content-Type': TYPES[extname(file)], 'Cache-Control': 'no-store' });
      response.end(request.method === 'HEAD' ? undefined : body);
    } catch {
      response.writeHead(404, { 'Content-Type': 'text/plain' });
      response.end('not found\n');
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const close = () => {
    server.closeAllConnections(); // the slow answer's too
    server.close();
  };
  return { server, close, port: server.address().port, visits };
}

// The web-request checks' answers (web/checks/web_client_check.cpp); false: not one of them.
// `visits.stolen` counts the requests that followed the redirect of /check/moved.
function check(path, request, response, visits) {
  const text = (status, body) => {
    response.writeHead(status, { 'Content-Type': 'text/plain' });
    response.end(body);
  };
  if (path === '/check/text') text(200, 'hello from the server\n');
  else if (path === '/check/big') text(200, 'x'.repeat(5000));
  else if (path === '/check/slow') setTimeout(() => text(200, 'too late'), 5000);
  else if (path === '/check/moved') {
    // On to another place, with the signed query and its login token.
    response.writeHead(302, { Location: `/check/stolen${new URL(request.url, 'http://x').search}`, 'Content-Type': 'text/plain' });
    response.end('moved\n');
  } else if (path === '/check/stolen') {
    ++visits.stolen;
    text(200, '{"status":1}');
  }
  else if (path === '/check/echo') {
    let body = '';
    request.on('data', (d) => (body += d));
    request.on('end', () => text(200, `${request.method} ${(request.headers['content-type'] || '').split(';')[0]} ${body}`));
  } else return false;
  return true;
}
