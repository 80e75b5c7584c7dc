// A static file server on 127.0.0.1 for the browser tests: the page's files, and the repository's test
// scripts under /tests/ so that the page fetches them from its own origin.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import path from 'node:path';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.txt': 'text/plain; charset=utf-8',
  '.data': 'application/octet-stream',
};

/** Serves each URL prefix from its folder, e.g. {'/': pageDir, '/tests/': testsDir}; resolves to
    {url, close()} once it listens on a free port. */
export async function serve(roots) {
  const prefixes = Object.keys(roots).sort((a, b) => b.length - a.length);
  const server = createServer(async (request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    const prefix = prefixes.find((p) => url.pathname.startsWith(p));
    let file = null;
    if (prefix !== undefined) {
      const relative = decodeURIComponent(url.pathname.slice(prefix.length)) || 'index.html';
      const root = path.resolve(roots[prefix]);
      const candidate = path.resolve(root, relative);
      if (candidate === root || candidate.startsWith(root + path.sep)) file = candidate;
    }
    try {
      if (file === null || !(await stat(file)).isFile()) throw new Error('not a file');
      const body = await readFile(file);
      response.writeHead(200, {
        'Content-Type': types[path.extname(file)] ?? 'application/octet-stream',
        'Cache-Control': 'no-store',
      });
      response.end(body);
    } catch {
      response.writeHead(404, { 'Content-Type': 'text/plain' });
      response.end('not found');
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  return {
    url: `http://127.0.0.1:${port}/`,
    // The browser keeps its connections open: they go too, so that the server is really gone.
    close: () => new Promise((resolve) => {
      if (!server.listening) { resolve(); return; }
      server.close(() => resolve());
      server.closeAllConnections();
    }),
  };
}
