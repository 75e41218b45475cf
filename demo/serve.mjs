#!/usr/bin/env node
// Serves the imitation launcher over plain http on loopback.
//
//   node demo/serve.mjs [--port 8848] [--host 127.0.0.1]
//
// Prints "demo: http://HOST:PORT/p/home" once it listens. Port 0 picks a free
// port. Files are read at start; restart after editing demo/public/.
import http from 'node:http';

import { demoRoutes } from './site.mjs';

function option(name, fallback) {
  const at = process.argv.indexOf('--' + name);
  if (at > 0 && process.argv[at + 1] !== undefined) return process.argv[at + 1];
  const inline = process.argv.find((a) => a.startsWith(`--${name}=`));
  return inline ? inline.slice(name.length + 3) : fallback;
}

const host = option('host', '127.0.0.1');
const port = Number(option('port', '8848'));
const routes = demoRoutes();

const server = http.createServer((req, res) => {
  const url = new URL(req.url, 'http://placeholder');
  const route = routes[url.pathname];
  if (!route || (req.method !== 'GET' && req.method !== 'HEAD')) {
    res.writeHead(route ? 405 : 404, { 'content-type': 'text/plain; charset=utf-8' });
    res.end(route ? 'method not allowed\n' : 'not found\n');
    return;
  }
  res.writeHead(route.status || 200, {
    'content-type': route.contentType || 'text/html; charset=utf-8',
    'cache-control': 'no-store',
    ...(route.headers || {}),
  });
  res.end(req.method === 'HEAD' ? undefined : route.body);
});

server.listen(port, host, () => {
  const { port: bound } = server.address();
  const shown = host.includes(':') ? `[${host}]` : host;
  console.log(`demo: http://${shown}:${bound}/p/home`);
});
for (const signal of ['SIGINT', 'SIGTERM']) process.on(signal, () => server.close(() => process.exit(0)));
