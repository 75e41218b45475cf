// The imitation of the remote sites: one https server and one plain http
// server on 127.0.0.1, answering by Host header from a route table, recording
// every request and taking reports from the pages.
//
//   const site = await startSite({ tls, routes });
//   routes: { [host or '*']: { [path]: route } }, path without query; a
//     route is an HTML text, { status, headers, body, contentType } or a
//     function (req, res, record) that answers itself.
//   site.requests           every request: { scheme, method, host, port, path,
//                           query, headers, cookies, time }
//   site.reports            bodies POSTed by pages to /__report, each with
//                           { host, scheme, time } added as `_from`
//   site.waitForRequest(pred, opts), site.waitForReport(pred, opts)
//   site.documents          documents running /__driver.js: { doc, href, host }
//   site.waitForDocument(pred, opts) -> PageHandle
//   page.eval(code, opts)   runs code as an async function body in that
//                           document; resolves with the returned value (as
//                           JSON) or rejects with the page's error text
//   site.close()
import https from 'node:https';
import http from 'node:http';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { waitFor, DEFAULT_TIMEOUT_MS } from './wait.mjs';

const DRIVER_SOURCE = readFileSync(path.join(path.dirname(fileURLToPath(import.meta.url)), 'driver-page.js'), 'utf8');
const LONG_POLL_MS = 20_000;
const MAX_BODY = 64 * 1024 * 1024;

export const DRIVER_TAG = '<script src="/__driver.js"></script>';

// A small complete HTML document; `head` goes before the driver tag.
export function page(body = '', { head = '', title = 'test page', driver = true } = {}) {
  return `<!doctype html><html><head><meta charset="utf-8"><title>${title}</title>${head}${driver ? DRIVER_TAG : ''}</head><body>${body}</body></html>`;
}

function parseCookies(header) {
  const cookies = {};
  for (const part of (header || '').split(';')) {
    const at = part.indexOf('=');
    if (at < 0) continue;
    cookies[part.slice(0, at).trim()] = part.slice(at + 1).trim();
  }
  return cookies;
}

function readBody(req) {
  return new Promise((resolve, reject) => {
    const chunks = [];
    let size = 0;
    req.on('data', (chunk) => {
      size += chunk.length;
      if (size > MAX_BODY) req.destroy(new Error('body too large'));
      else chunks.push(chunk);
    });
    req.on('end', () => resolve(Buffer.concat(chunks).toString('utf8')));
    req.on('error', reject);
  });
}

export async function startSite({ tls, routes = {} } = {}) {
  const requests = [];
  const reports = [];
  const documents = [];
  const queues = new Map(); // doc -> { commands: [], waiter: null }
  const results = new Map(); // command id -> { resolve }
  let nextCommand = 1;
  const sockets = new Set();

  function queueFor(doc) {
    if (!queues.has(doc)) queues.set(doc, { commands: [], waiter: null });
    return queues.get(doc);
  }

  function send(res, status, body, headers = {}) {
    res.writeHead(status, { 'cache-control': 'no-store', ...headers });
    res.end(body);
  }

  async function handle(scheme, req, res) {
    const url = new URL(req.url, 'http://placeholder');
    const hostHeader = req.headers.host || '';
    const hostMatch = /^(\[[^\]]*\]|[^:]*)(?::(\d+))?$/.exec(hostHeader) || [];
    const record = {
      scheme,
      method: req.method,
      host: (hostMatch[1] || '').toLowerCase(),
      port: hostMatch[2] ? Number(hostMatch[2]) : undefined,
      path: url.pathname,
      query: url.search,
      headers: req.headers,
      cookies: parseCookies(req.headers.cookie),
      time: Date.now(),
    };
    requests.push(record);

    if (url.pathname === '/__driver.js') {
      return send(res, 200, DRIVER_SOURCE, { 'content-type': 'text/javascript; charset=utf-8' });
    }
    if (url.pathname === '/__report' && req.method === 'POST') {
      const text = await readBody(req);
      let body;
      try { body = JSON.parse(text); } catch { body = { text }; }
      body._from = { host: record.host, scheme, time: Date.now() };
      reports.push(body);
      return send(res, 204, '', { 'access-control-allow-origin': '*' });
    }
    if (url.pathname === '/__driver/hello' && req.method === 'POST') {
      const body = JSON.parse(await readBody(req));
      documents.push({ doc: body.doc, href: body.href, host: record.host, time: Date.now() });
      return send(res, 204, '');
    }
    if (url.pathname === '/__driver/next') {
      const queue = queueFor(url.searchParams.get('doc'));
      if (queue.commands.length > 0) {
        return send(res, 200, JSON.stringify(queue.commands.shift()), { 'content-type': 'application/json' });
      }
      const timer = setTimeout(() => {
        queue.waiter = null;
        send(res, 204, '');
      }, LONG_POLL_MS);
      queue.waiter = (command) => {
        clearTimeout(timer);
        queue.waiter = null;
        send(res, 200, JSON.stringify(command), { 'content-type': 'application/json' });
      };
      req.on('close', () => {
        if (!res.writableEnded && queue.waiter) {
          clearTimeout(timer);
          queue.waiter = null;
        }
      });
      return;
    }
    if (url.pathname === '/__driver/result' && req.method === 'POST') {
      const body = JSON.parse(await readBody(req));
      const waiting = results.get(body.id);
      if (waiting) {
        results.delete(body.id);
        waiting.resolve(body);
      }
      return send(res, 204, '');
    }

    const table = routes[record.host] || routes['*'] || {};
    const route = table[url.pathname];
    if (route === undefined) {
      return send(res, 404, page('<p>not found</p>', { driver: false }), { 'content-type': 'text/html; charset=utf-8' });
    }
    if (typeof route === 'function') return route(req, res, record);
    const spec = typeof route === 'string' ? { body: route } : route;
    send(res, spec.status || 200, spec.body ?? '', {
      'content-type': spec.contentType || 'text/html; charset=utf-8',
      ...(spec.headers || {}),
    });
  }

  const onRequest = (scheme) => (req, res) => {
    handle(scheme, req, res).catch((error) => {
      if (!res.headersSent) send(res, 500, String(error.stack || error));
      else res.destroy();
    });
  };
  const httpsServer = https.createServer({ key: tls.keyPem, cert: tls.certPem }, onRequest('https'));
  const httpServer = http.createServer(onRequest('http'));
  for (const server of [httpsServer, httpServer]) {
    server.keepAliveTimeout = 1000;
    server.on('connection', (socket) => {
      sockets.add(socket);
      socket.on('close', () => sockets.delete(socket));
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  }

  // `then`: code the page runs once its answer has reached the server.
  function evalIn(doc, code, { timeout = DEFAULT_TIMEOUT_MS, then } = {}) {
    const command = { id: nextCommand++, code, then };
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        results.delete(command.id);
        reject(new Error(`page ${doc} gave no answer within ${timeout} ms to:\n${code}`));
      }, timeout);
      results.set(command.id, {
        resolve: (body) => {
          clearTimeout(timer);
          if (body.ok) resolve(body.undefined ? undefined : body.value);
          else {
            const error = new Error(body.error);
            error.pageErrorName = body.name;
            reject(error);
          }
        },
      });
      const queue = queueFor(doc);
      if (queue.waiter) queue.waiter(command);
      else queue.commands.push(command);
    });
  }

  const site = {
    httpsPort: httpsServer.address().port,
    httpPort: httpServer.address().port,
    requests,
    reports,
    documents,
    routes,
    waitForRequest(pred, opts = {}) {
      return waitFor(() => requests.find(pred), {
        what: 'a request to the test site', detail: () => 'requests seen: ' + requests.map((r) => `${r.scheme}://${r.host}${r.path}`).join(', '), ...opts,
      });
    },
    waitForReport(pred, opts = {}) {
      return waitFor(() => reports.find(pred), { what: 'a report from a page', ...opts });
    },
    // A handle on the newest document (running the driver) that fulfils pred.
    async waitForDocument(pred = () => true, opts = {}) {
      const entry = await waitFor(() => [...documents].reverse().find(pred), {
        what: 'a test page document to start its driver',
        detail: () => 'documents: ' + JSON.stringify(documents), ...opts,
      });
      return {
        doc: entry.doc,
        href: entry.href,
        eval: (code, options) => evalIn(entry.doc, code, options),
      };
    },
    async close() {
      for (const queue of queues.values()) if (queue.waiter) queue.waiter({ id: 0, code: 'return 0' });
      for (const socket of sockets) socket.destroy();
      await Promise.all([httpsServer, httpServer].map((s) => new Promise((r) => s.close(() => r()))));
    },
  };
  return site;
}
