// The static site beside the relay, for playing on one machine and for the tests
// (./play-web.sh): the page and the relay then share one address, as behind nginx. Only
// files inside the folder are served, read-only, GET and HEAD.
'use strict';

const fs = require('node:fs');
const path = require('node:path');

const ContentTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
};

function siteHandler(folder) {
  const root = path.resolve(folder);
  return (request, response) => {
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405, {Allow: 'GET, HEAD'}).end();
      return;
    }
    let name;
    try {
      name = decodeURIComponent(new URL(request.url, 'http://site').pathname);
    } catch {
      response.writeHead(400).end();
      return;
    }
    const file = path.join(root, path.normalize(name.endsWith('/') ? name + 'index.html' : name));
    if (!file.startsWith(root + path.sep) || name.includes('\0')) {
      response.writeHead(404).end();
      return;
    }
    fs.readFile(file, (error, data) => {
      if (error) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, {
        'Content-Type': ContentTypes[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-cache',
        'X-Content-Type-Options': 'nosniff',
      });
      response.end(request.method === 'HEAD' ? undefined : data);
    });
  };
}

module.exports = {siteHandler};
