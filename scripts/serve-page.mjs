#!/usr/bin/env node
// A small static server for the web page: the files of one folder, on 127.0.0.1 only, with the
// types a browser needs (application/wasm for the game). Used by `scripts/run --web` and by the
// page's tests.
//   node scripts/serve-page.mjs FOLDER [PORT]
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.css': 'text/css; charset=utf-8',
};

// Serves `folder` on 127.0.0.1:`port` (0: any free port); resolves to the server once it
// listens. `onRequest`, when given, sees the path of every request.
export function servePage(folder, port = 0, onRequest = null) {
  const root = resolve(folder);
  const server = createServer(async (request, response) => {
    let path = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    if (onRequest) onRequest(path);
    if (path.endsWith('/')) path += 'index.html';
    const file = normalize(join(root, path));
    if (file !== root && !file.startsWith(root + sep)) {
      response.writeHead(403).end();
      return;
    }
    try {
      const body = await readFile(file);
      response.writeHead(200, {
        'Content-Type': kTypes[extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-cache',
      });
      response.end(body);
    } catch {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
    }
  });
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', () => done(server));
  });
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [folder, portText = '8080'] = process.argv.slice(2);
  if (!folder || !/^[0-9]+$/.test(portText) || Number(portText) > 65535) {
    console.error('Usage: node scripts/serve-page.mjs FOLDER [PORT]');
    process.exit(2);
  }
  try {
    const server = await servePage(folder, Number(portText));
    console.log(`http://127.0.0.1:${server.address().port}/`);
  } catch (error) {
    console.error(`serve-page: cannot serve on 127.0.0.1:${portText}: ${error.message}`);
    process.exit(1);
  }
}
