// Serves a folder of static files (the built page) on localhost: node web/serve.js FOLDER [PORT].
// Only what a browser needs to run the page: the right types (a .wasm must be application/wasm to stream),
// gzip for a browser that takes it, as a published page's server would, and no directory listings.
"use strict";

const http = require("http");
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");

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
    fs.stat(file, (statError, fileStat) => {
      const modified = fileStat ? new Date(Math.floor(fileStat.mtimeMs / 1000) * 1000) : null;
      const since = Date.parse(request.headers["if-modified-since"] || "");
      if (modified && !Number.isNaN(since) && modified.getTime() <= since) { response.writeHead(304).end(); return; }
      send(file, modified);
    });
  });
  const send = (file, modified) => {
    fs.readFile(file, (readError, bytes) => {
      if (readError) { response.writeHead(404, { "Content-Type": "text/plain" }).end("not found\n"); return; }
      const headers = { "Content-Type": types[path.extname(file)] || "application/octet-stream" };
      if (modified) headers["Last-Modified"] = modified.toUTCString();
      if (/\bgzip\b/.test(request.headers["accept-encoding"] || "")) {
        headers["Content-Encoding"] = "gzip";
        bytes = zlib.gzipSync(bytes);
      }
      response.writeHead(200, headers);
      response.end(bytes);
    });
  };
});
server.listen(port, "127.0.0.1", () => console.log(`Zantic is at http://localhost:${port}/ (Ctrl-C stops it)`));
