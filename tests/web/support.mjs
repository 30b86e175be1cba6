// Shared by the browser test and the first-frame benchmark: a static server for build/web on the
// loopback address, and Debian's Chromium launched headless with software WebGL 2.
import { execFileSync } from 'node:child_process';
import { createReadStream, existsSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { chromium } from 'playwright-core';

const HERE = path.dirname(fileURLToPath(import.meta.url));
export const SITE = path.resolve(HERE, '../../build/web');
// What a first visit downloads (tools/web/sizes counts the same files).
export const FIRST_VISIT = ['index.html', 'carpark.js', 'carpark.wasm', 'carpark.data', 'manifest.webmanifest',
                            'sw.js', 'icon-192.png', 'icon-512.png'];

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
};

// Serves only files directly inside `root`; everything else is a 404. `bytesSent()` counts what
// went out on its sockets (headers and bodies): the bytes on the wire.
export function serve(root = SITE) {
  const sockets = new Set();
  const server = createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname).replace(/^\/+/, '');
    const file = path.join(root, name || 'index.html');
    if (path.dirname(file) !== root || !existsSync(file) || !statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {
      'Content-Type': TYPES[path.extname(file)] ?? 'application/octet-stream',
      'Cache-Control': 'no-cache',
    });
    createReadStream(file).pipe(response);
  });
  server.on('connection', (socket) => sockets.add(socket));
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({
        url: `http://127.0.0.1:${server.address().port}/`,
        bytesSent: () => [...sockets].reduce((sum, socket) => sum + socket.bytesWritten, 0),
        close: () => new Promise((done) => { server.closeAllConnections(); server.close(done); }),
      });
    });
  });
}

export function chromiumPath() {
  return execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
}

export function launch() {
  const args = ['--use-gl=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return chromium.launch({ executablePath: chromiumPath(), headless: true, args, timeout: 60_000 });
}

// A phone held upright: 390 x 844 CSS pixels at three device pixels each, with touch.
export const PHONE = {
  viewport: { width: 390, height: 844 },
  deviceScaleFactor: 3,
  hasTouch: true,
  isMobile: true,
};

export async function waitForFirstFrame(page, timeout = 60_000) {
  await page.waitForFunction(() => window.carpark && window.carpark.firstFrame !== null, null,
                             { timeout, polling: 50 });
  return page.evaluate(() => window.carpark.firstFrame);
}
