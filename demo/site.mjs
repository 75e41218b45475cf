// The imitation launcher as a route table: request path (without query) to
// { body, contentType }. demo/serve.mjs serves it on loopback; the end-to-end
// tests mount the same table as the pages of www.orvane.com, passing `head`
// to add their own tags to every HTML document.
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const PUBLIC_DIR = path.join(path.dirname(fileURLToPath(import.meta.url)), 'public');

// Routes of the single-page app; every one serves the same document, which
// renders the view for its address.
export const APP_PATHS = [
  '/', '/p/home', '/p/workbench', '/p/models', '/p/files', '/p/search', '/feedback',
  '/p/rnd', '/p/admin', '/p/builder',
];
// Plain pages that the help and feedback entries lead to.
export const INFO_PATHS = [
  '/helpcenter', '/helpcenter/3d-cad', '/helpcenter/3d-review', '/helpcenter/release-notes',
  '/docs/getting-started',
];

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.svg': 'image/svg+xml',
};

function file(name, head) {
  let body = readFileSync(path.join(PUBLIC_DIR, name), 'utf8');
  const ext = path.extname(name);
  if (ext === '.html') body = body.replace('<!--DEMO_HEAD-->', head);
  return { body, contentType: TYPES[ext] };
}

export function demoRoutes({ head = '' } = {}) {
  const routes = {};
  for (const p of APP_PATHS) routes[p] = file('app.html', head);
  for (const p of INFO_PATHS) routes[p] = file('info.html', head);
  routes['/embed/upload'] = file('upload-panel.html', head);
  routes['/app.css'] = file('app.css', head);
  routes['/app.js'] = file('app.js', head);
  routes['/config.js'] = file('config.js', head);
  for (const icon of ['design', 'review', 'process', 'upload', 'tasks', 'logo']) {
    routes[`/icons/${icon}.svg`] = file(`icons/${icon}.svg`, head);
  }
  routes['/'] = { ...routes['/'], status: 302, headers: { location: '/p/home' }, body: '' };
  return routes;
}
