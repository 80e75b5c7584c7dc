// Serves a folder of static files (the built page) on localhost: node web/serve.js FOLDER [PORT].
// Only what a browser needs to run the page: the right types (a .wasm must be application/wasm to stream),
// no caching headers beyond the defaults, no directory listings.
"use strict";

const http = require("http");
const fs = require("fs");
const path = require("path");

const root = path.resolve(process.argv[2] || ".");
const port = Number(process.argv[3] || 8080);
const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".json": "application/json", ".webmanifest": "application/manifest+json",
  ".png": "image/png", ".ttf": "font/ttf", ".txt": "text/plain; charset=utf-8", ".plist": "application/xml",
};

const server = http.createServer((request, response) => {
  const url = new URL(request.url, "http://localhost");
  let file = path.join(root, decodeURIComponent(url.pathname));
  if (!file.startsWith(root)) { response.writeHead(403).end(); return; }
  fs.stat(file, (error, stat) => {
    if (!error && stat.isDirectory()) file = path.join(file, "index.html");
    fs.readFile(file, (readError, bytes) => {
      if (readError) { response.writeHead(404, { "Content-Type": "text/plain" }).end("not found\n"); return; }
      response.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream" });
      response.end(bytes);
    });
  });
});
server.listen(port, "127.0.0.1", () => console.log(`Zantic is at http://localhost:${port}/ (Ctrl-C stops it)`));
