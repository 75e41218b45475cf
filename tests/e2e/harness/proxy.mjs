// The proxy the program is pointed at through https_proxy / http_proxy. Every
// CONNECT tunnel, whatever host it names, ends at the test https server; every
// plain-http request in absolute form goes to the test http server with its
// Host header unchanged. It logs what the program asked for.
//
//   const proxy = await startProxy({ httpsPort, httpPort });
//   proxy.connects        [{ host, port, time }] from each CONNECT line
//   proxy.httpRequests    [{ method, url, host, time }]
//   proxy.url             "http://127.0.0.1:<port>"
//   proxy.waitForConnect(pred, opts), proxy.close()
//   proxy.setRefusing(true)   stops listening and drops every connection, so
//                             the program's connections are refused (as when
//                             the network is gone); false listens again on
//                             the same port
import http from 'node:http';
import net from 'node:net';

import { waitFor } from './wait.mjs';

export async function startProxy({ httpsPort, httpPort }) {
  const connects = [];
  const httpRequests = [];
  const sockets = new Set();
  const server = http.createServer((req, res) => {
    let target;
    try {
      target = new URL(req.url);
    } catch {
      res.writeHead(400);
      res.end('absolute-form request expected');
      return;
    }
    httpRequests.push({ method: req.method, url: req.url, host: target.hostname, time: Date.now() });
    const upstream = http.request({
      host: '127.0.0.1', port: httpPort, method: req.method,
      path: target.pathname + target.search, headers: req.headers,
    }, (answer) => {
      res.writeHead(answer.statusCode, answer.headers);
      answer.pipe(res);
    });
    upstream.on('error', () => res.destroy());
    req.pipe(upstream);
  });
  server.on('connect', (req, client, head) => {
    const at = req.url.lastIndexOf(':');
    const host = (at > 0 ? req.url.slice(0, at) : req.url).replace(/^\[|\]$/g, '').toLowerCase();
    connects.push({ host, port: at > 0 ? Number(req.url.slice(at + 1)) : undefined, time: Date.now() });
    const upstream = net.connect(httpsPort, '127.0.0.1', () => {
      client.write('HTTP/1.1 200 Connection established\r\n\r\n');
      if (head && head.length) upstream.write(head);
      upstream.pipe(client);
      client.pipe(upstream);
    });
    const drop = () => { upstream.destroy(); client.destroy(); };
    upstream.on('error', drop);
    client.on('error', drop);
    sockets.add(upstream);
    sockets.add(client);
    upstream.on('close', () => sockets.delete(upstream));
    client.on('close', () => sockets.delete(client));
  });
  server.on('connection', (socket) => {
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const port = server.address().port;
  return {
    port,
    url: `http://127.0.0.1:${port}`,
    connects,
    httpRequests,
    waitForConnect(pred, opts = {}) {
      return waitFor(() => connects.find(pred), {
        what: 'a CONNECT through the test proxy',
        detail: () => 'CONNECTs seen: ' + connects.map((c) => `${c.host}:${c.port}`).join(', '), ...opts,
      });
    },
    async setRefusing(refusing) {
      if (refusing) {
        const closed = new Promise((r) => server.close(() => r()));
        for (const socket of sockets) socket.destroy();
        await closed;
      } else if (!server.listening) {
        await new Promise((resolve, reject) => {
          server.once('error', reject);
          server.listen(port, '127.0.0.1', () => {
            server.off('error', reject);
            resolve();
          });
        });
      }
    },
    async close() {
      for (const socket of sockets) socket.destroy();
      if (!server.listening) return;
      await new Promise((r) => server.close(() => r()));
    },
  };
}
