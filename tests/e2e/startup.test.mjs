// Start-up and routing of the real program: the notice on standard output,
// the deployment each environment leads to, the report of an unusable
// deployment URL, the persisted profile, a start without a display and the
// end of the program when its window is closed.
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { randomBytes } from 'node:crypto';

import {
  startWorld, launchShell, page, lines, PRODUCT_HOST, PRODUCT_ORIGIN, QA_HOST, DEV_HOST,
} from './harness/index.mjs';

const HOME_PAGE = page('<h1>deployment home</h1>');
let world;

before(async () => {
  world = await startWorld({
    routes: {
      '*': { '/p/home': HOME_PAGE },
      [PRODUCT_HOST]: { '/p/home': HOME_PAGE, '/persist.html': page('<p>persist</p>') },
    },
  });
});
after(() => world?.close());

// Closes the main window and expects the program to end normally.
async function closeAndExpectExit(run, t) {
  await run.closeWindow();
  const status = await run.waitForExit();
  assert.deepEqual(status, { code: 0, signal: null }, 'closing the window ends the program with status 0\nstderr:\n' + run.stderr);
  if (run.closeAttempts > 1) t?.diagnostic(`close requests sent before the program ended: ${run.closeAttempts}`);
}

const since = (time) => (entry) => entry.time >= time;

describe('deployment routing and the error-reporting notice', () => {
  const noDsn = (env) => `[sentry-placeholder] No ORVANE_SENTRY_DSN configured for env=${env}.`;
  const dsnPrefix = (env) => `[sentry-placeholder] DSN is configured for env=${env}, `;
  const SECRET_DSN = 'https://e2e-secret-key@errors.example.test/4242';
  const cases = [
    { name: 'ORVANE_ENV unset', env: {}, host: PRODUCT_HOST, notice: noDsn('prod') },
    { name: 'ORVANE_ENV=PROD', env: { ORVANE_ENV: 'PROD' }, host: PRODUCT_HOST, notice: noDsn('prod') },
    { name: 'ORVANE_ENV=QA with a DSN', env: { ORVANE_ENV: 'QA', ORVANE_SENTRY_DSN: SECRET_DSN }, host: QA_HOST, noticePrefix: dsnPrefix('qa') },
    { name: 'ORVANE_ENV=Dev with an empty DSN', env: { ORVANE_ENV: 'Dev', ORVANE_SENTRY_DSN: '' }, host: DEV_HOST, noticePrefix: dsnPrefix('dev') },
    { name: 'ORVANE_ENV=" qa" (leading blank)', env: { ORVANE_ENV: ' qa' }, host: PRODUCT_HOST, notice: noDsn(' qa') },
    { name: 'ORVANE_ENV=local with ORVANE_LOCAL_URL', env: { ORVANE_ENV: 'local' }, localUrl: true, host: 'localhost', notice: noDsn('local') },
  ];

  for (const c of cases) {
    test(c.name, async (t) => {
      const start = Date.now();
      const env = { ...c.env };
      if (c.localUrl) env.ORVANE_LOCAL_URL = `https://localhost:${world.site.httpsPort}/p/home`;
      const run = await launchShell({ ...world, env, label: 'startup-route' });
      t.after(() => run.stop());

      const request = await world.site.waitForRequest((r) => r.time >= start && r.path === '/p/home' && r.method === 'GET');
      assert.equal(request.scheme, 'https');
      assert.equal(request.host, c.host);
      if (c.localUrl) {
        assert.equal(request.port, world.site.httpsPort);
      } else {
        await world.proxy.waitForConnect((x) => x.time >= start && x.host === c.host);
        const hosts = new Set(world.proxy.connects.filter(since(start)).map((x) => `${x.host}:${x.port}`));
        assert.deepEqual([...hosts], [`${c.host}:443`], 'the program contacts only the deployment host');
      }
      // The deployment's page itself runs in the window.
      const shown = await world.site.waitForDocument((d) => d.time >= start && d.host === c.host);
      assert.match(shown.href, /\/p\/home$/);
      assert.equal(await shown.eval('return document.querySelector("h1").textContent'), 'deployment home');
      await run.screenshot(`startup-${c.name.replace(/[^A-Za-z0-9]+/g, '-')}`);
      await closeAndExpectExit(run, t);

      const out = lines(run.stdout);
      assert.equal(out.length, 1, 'exactly one notice line:\n' + run.stdout);
      if (c.notice) assert.equal(out[0], c.notice);
      else {
        assert.ok(out[0].startsWith(c.noticePrefix), out[0]);
        assert.ok(out[0].length > c.noticePrefix.length, 'the notice goes on after the environment');
      }
      if (env.ORVANE_SENTRY_DSN) assert.ok(!run.stdout.includes(env.ORVANE_SENTRY_DSN) && !run.stderr.includes('e2e-secret-key'), 'the DSN is never printed');
      assert.doesNotMatch(run.stderr, /\[env-router\]/);
    });
  }
});

describe('an unusable deployment URL', () => {
  const cases = [
    { name: 'trailing blank', env: { ORVANE_ENV: 'local', ORVANE_LOCAL_URL: `${PRODUCT_ORIGIN}/p/home ` }, envName: 'local' },
    { name: 'no scheme, ORVANE_ENV=LOCAL', env: { ORVANE_ENV: 'LOCAL', ORVANE_LOCAL_URL: `${PRODUCT_HOST}/p/home` }, envName: 'local' },
  ];
  for (const c of cases) {
    test(`${c.name}: reported on stderr, the start page stays`, async (t) => {
      const start = Date.now();
      const run = await launchShell({ ...world, env: c.env, label: 'startup-invalid' });
      t.after(() => run.stop());

      const prefix = `[env-router] invalid URL '${c.env.ORVANE_LOCAL_URL}' for env=${c.envName}: `;
      const line = await run.waitForStderr(/^\[env-router\]/);
      assert.ok(line.startsWith(prefix), `${JSON.stringify(line)} starts with ${JSON.stringify(prefix)}`);
      assert.ok(line.length > prefix.length, 'the line ends with the reason');

      // What the window shows, copied from the screen through the clipboard.
      const text = await run.waitForPageText((s) => s.includes('Click on the Orvane logo to visit the official site'));
      assert.match(text, /澄岳科技 AI 云服务/);
      assert.match(text, /Greet/);
      await run.screenshot(`startup-invalid-${c.name.replace(/[^A-Za-z0-9]+/g, '-')}`);
      await closeAndExpectExit(run, t);

      assert.equal(lines(run.stderr).filter((l) => l.startsWith('[env-router]')).length, 1, run.stderr);
      assert.deepEqual(world.proxy.connects.filter(since(start)), [], 'nothing was fetched through the proxy');
      assert.deepEqual(world.site.requests.filter(since(start)), [], 'no request reached the sites');
      assert.deepEqual(lines(run.stdout), [`[sentry-placeholder] No ORVANE_SENTRY_DSN configured for env=${c.envName}.`]);
    });
  }
});

test('cookies and local storage outlast the program, in main/orvane-session-3dshape', async (t) => {
  const dataHome = mkdtempSync(path.join(tmpdir(), 'orvane-e2e-profile-'));
  t.after(() => rmSync(dataHome, { recursive: true, force: true }));
  const token = randomBytes(8).toString('hex');
  const env = { ORVANE_ENV: 'local', ORVANE_LOCAL_URL: `${PRODUCT_ORIGIN}/persist.html` };

  const start1 = Date.now();
  const first = await launchShell({ ...world, env, dataHome, label: 'persist-1' });
  t.after(() => first.stop());
  let doc = await world.site.waitForDocument((d) => d.time >= start1 && d.href.endsWith('/persist.html'));
  const set = await doc.eval(`
    document.cookie = 'e2e_session=${token}; max-age=86400; path=/; secure';
    localStorage.setItem('e2e_key', 'stored-${token}');
    return { cookie: document.cookie, stored: localStorage.getItem('e2e_key') };`);
  assert.match(set.cookie, new RegExp(`e2e_session=${token}`));
  assert.equal(set.stored, `stored-${token}`);
  await closeAndExpectExit(first, t);

  const profile = path.join(dataHome, 'main', 'orvane-session-3dshape');
  assert.ok(existsSync(profile), `${profile} exists`);
  const cookieFile = path.join(profile, 'cookies.sqlite');
  assert.ok(readFileSync(cookieFile).includes(token), 'the cookie is stored in the profile\'s cookie database');
  assert.deepEqual(readdirSync(dataHome).filter((n) => n !== 'applications').sort(), ['main']);

  const start2 = Date.now();
  const second = await launchShell({ ...world, env, dataHome, label: 'persist-2' });
  t.after(() => second.stop());
  const request = await world.site.waitForRequest((r) => r.time >= start2 && r.path === '/persist.html');
  assert.equal(request.cookies.e2e_session, token, 'the second run sends the cookie');
  doc = await world.site.waitForDocument((d) => d.time >= start2 && d.href.endsWith('/persist.html'));
  const seen = await doc.eval(`return { cookie: document.cookie, stored: localStorage.getItem('e2e_key') };`);
  assert.match(seen.cookie, new RegExp(`(^|; )e2e_session=${token}($|;)`));
  assert.equal(seen.stored, `stored-${token}`);
  await closeAndExpectExit(second, t);
});

test('without a display: one line on stderr and exit status 101', async (t) => {
  const run = await launchShell({ display: false, label: 'no-display' });
  t.after(() => run.stop());
  const status = await run.waitForExit();
  assert.deepEqual(status, { code: 101, signal: null }, run.stderr);
  assert.equal(lines(run.stderr).length, 1, 'exactly one stderr line:\n' + run.stderr);
  assert.notEqual(run.stderr.trim(), '');
  assert.deepEqual(lines(run.stdout), ['[sentry-placeholder] No ORVANE_SENTRY_DSN configured for env=prod.']);
});
