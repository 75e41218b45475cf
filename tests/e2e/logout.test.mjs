// Logging out. The program registers with the desktop's session manager, so
// it hears the session ending before anything is killed: it holds the logout
// off (an inhibit naming the product and why) while it closes its window
// asking the page; a page with unsaved work shows the usual leave/stay
// question and the logout waits for the answer. Otherwise the window closes
// cleanly and what the page stored is written before the session's
// processes are ended. The session manager is a stand-in on the run's own
// session bus (harness/fake-session-manager.py), which ends the session as
// a real one does: QueryEndSession, then EndSession once nothing inhibits,
// and then (here, the test) SIGTERM to every process of the session at once.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { randomBytes } from 'node:crypto';

import { startWorld, launchShell, page, waitFor, delay, PRODUCT_ORIGIN, WINDOW_TITLE } from './harness/index.mjs';

const APP_ID = 'com.orvane1.orvane_shell._3dshape';
const PRODUCT_NAME = '澄岳3DCAD-智能设计';
const QUESTION_TITLE = '^离开此页面？ / Leave this page\\?$';
const INHIBIT_LOGOUT = 1;

const UNSAVED = page(`<h1>model</h1><script>
  window.unsaved = false;
  window.addEventListener('beforeunload', (event) => {
    if (window.unsaved) { event.preventDefault(); event.returnValue = ''; }
  });
</script>`);

let world;
before(async () => {
  world = await startWorld({ routes: { '*': { '/store.html': page('<h1>store</h1>'), '/unsaved.html': UNSAVED } } });
});
after(() => world?.close());

async function start(pathName, t, { dataHome, label, sessionManager = true } = {}) {
  const url = PRODUCT_ORIGIN + pathName;
  const begin = Date.now();
  const run = await launchShell({ ...world, env: { ORVANE_ENV: 'local', ORVANE_LOCAL_URL: url }, dataHome, label, sessionManager });
  t.after(() => run.stop());
  const doc = await world.site.waitForDocument((d) => d.time >= begin && d.href === url);
  if (sessionManager) {
    await waitFor(() => run.sessionManager.events().find((e) => e.event === 'registered'),
      { what: 'the program to register with the session manager', detail: () => run.stderr });
  }
  return { run, doc };
}

const eventsOf = (run, name) => run.sessionManager.events().filter((e) => e.event === name);
const waitForEvent = (run, name) => waitFor(() => eventsOf(run, name).at(-1),
  { what: `the session manager event "${name}"`, detail: () => JSON.stringify(run.sessionManager.events()) + '\nstderr:\n' + run.stderr });

function freshProfile(t) {
  const dataHome = mkdtempSync(path.join(tmpdir(), 'orvane-e2e-logout-'));
  t.after(() => rmSync(dataHome, { recursive: true, force: true }));
  return dataHome;
}

// The engine honours a page's beforeunload question only after a click.
async function touchPage(run, doc) {
  const id = await run.windowId();
  await doc.eval(`window.clicksSeen = 0;
    window.addEventListener('mousedown', () => { window.clicksSeen++; }, true); return true;`);
  let clicks = 0;
  await waitFor(async () => {
    if (await doc.eval('return window.clicksSeen > 0;')) return true;
    if (clicks++ % 10 === 0) await run.xdotool('mousemove', '--window', id, '400', '300', 'click', '1');
    return false;
  }, { what: 'the page to see a click' });
}

test('the program registers with the session manager under its application id', async (t) => {
  const { run } = await start('/store.html', t, { label: 'logout-register' });
  // Other clients of the session (the accessibility bus) register too.
  assert.equal(eventsOf(run, 'registered').filter((e) => e.app_id === APP_ID).length, 1,
    JSON.stringify(run.sessionManager.events()));
});

test('logout right after the page stored something: the window closes, the storage is kept when the whole session is killed', async (t) => {
  const dataHome = freshProfile(t);
  const token = randomBytes(8).toString('hex');
  const first = await start('/store.html', t, { dataHome, label: 'logout-store-1' });
  await first.doc.eval(`
    document.cookie = 'e2e_logout=${token}; max-age=86400; path=/; secure';
    localStorage.setItem('e2e_logout', 'stored-${token}');
    return true;`);
  await delay(100);
  first.run.sessionManager.send('logout');
  const [inhibit] = [await waitForEvent(first.run, 'inhibit')];
  assert.equal(inhibit.app_id, APP_ID);
  assert.ok(inhibit.flags & INHIBIT_LOGOUT, 'the logout is held off');
  assert.ok(inhibit.reason.includes(PRODUCT_NAME), inhibit.reason);
  await waitForEvent(first.run, 'session-ended');
  // The end of the session: every process of it gets SIGTERM at once.
  try { process.kill(-first.run.pid, 'SIGTERM'); } catch {}
  await first.run.waitForExit({ timeout: 30_000 });
  assert.match(first.run.stderr, /the desktop session is ending/);

  const begin = Date.now();
  const second = await start('/store.html', t, { dataHome, label: 'logout-store-2', sessionManager: false });
  const request = await world.site.waitForRequest((r) => r.time >= begin && r.path === '/store.html');
  assert.equal(request.cookies.e2e_logout, token, 'the cookie came back');
  assert.equal(await second.doc.eval(`return localStorage.getItem('e2e_logout');`), `stored-${token}`,
    'first run:\n' + first.run.stderr + JSON.stringify(first.run.sessionManager.events()));
});

test('logout without unsaved work: the program ends with status 0 and the session goes on', async (t) => {
  const { run } = await start('/store.html', t, { label: 'logout-plain' });
  run.sessionManager.send('logout');
  assert.deepEqual(await run.waitForExit({ timeout: 30_000 }), { code: 0, signal: null }, run.stderr);
  await waitForEvent(run, 'session-ended');
  // The program said yes to the query; it was gone before the end.
  const { path: client } = eventsOf(run, 'registered').find((e) => e.app_id === APP_ID);
  assert.deepEqual(eventsOf(run, 'response').filter((e) => e.path === client).map((e) => [e.phase, e.ok]),
    [['query', true]]);
});

test('logout with unsaved work: the question is shown and the logout waits; leaving ends the program and the session', async (t) => {
  const { run, doc } = await start('/unsaved.html', t, { label: 'logout-unsaved' });
  await touchPage(run, doc);
  await doc.eval('window.unsaved = true; return true;');
  run.sessionManager.send('logout');
  await waitFor(async () => (await run.windowsNamed(QUESTION_TITLE)).length === 1,
    { what: 'the leave/stay question', detail: () => run.stderr });
  const inhibit = await waitForEvent(run, 'inhibit');
  assert.ok(inhibit.reason.includes(PRODUCT_NAME), inhibit.reason);
  // The session waits for the user as long as it takes.
  await delay(3000);
  assert.deepEqual(eventsOf(run, 'end-session'), [], 'the session did not go on');
  assert.equal(run.exitStatus, undefined);
  assert.equal((await run.windowsNamed('^' + WINDOW_TITLE + '$')).length, 1);

  // Leave: Tab to the leave button, then Return.
  const [question] = await run.windowsNamed(QUESTION_TITLE);
  await run.xdotool('windowfocus', '--sync', question);
  await run.xdotool('key', '--clearmodifiers', 'Tab', 'Return');
  assert.deepEqual(await run.waitForExit({ timeout: 30_000 }), { code: 0, signal: null }, run.stderr);
  await waitForEvent(run, 'session-ended');
});

test('logout with unsaved work, stay, logout called off: the program runs on and holds nothing', async (t) => {
  const { run, doc } = await start('/unsaved.html', t, { label: 'logout-stay' });
  await touchPage(run, doc);
  await doc.eval('window.unsaved = true; window.modelState = "edited-7"; return true;');
  run.sessionManager.send('logout');
  const [question] = await waitFor(async () => {
    const found = await run.windowsNamed(QUESTION_TITLE);
    return found.length === 1 && found;
  }, { what: 'the leave/stay question', detail: () => run.stderr });
  await run.xdotool('windowfocus', '--sync', question);
  await run.xdotool('key', '--clearmodifiers', 'Escape');
  await waitFor(async () => (await run.windowsNamed(QUESTION_TITLE)).length === 0, { what: 'the question to go' });
  assert.equal(await doc.eval('return window.modelState;'), 'edited-7');
  assert.deepEqual(eventsOf(run, 'end-session'), [], 'the logout still waits');

  run.sessionManager.send('cancel');
  const { cookie } = eventsOf(run, 'inhibit').at(-1);
  await waitFor(() => eventsOf(run, 'uninhibit').some((e) => e.cookie === cookie), { what: 'the hold to go' });
  assert.equal(run.exitStatus, undefined, 'the program runs on');
  assert.equal(await doc.eval('return window.modelState;'), 'edited-7');
});

test('without a session manager nothing changes: the program starts and ends as before', async (t) => {
  const { run } = await start('/store.html', t, { label: 'logout-none', sessionManager: false });
  assert.doesNotMatch(run.stderr, /desktop session|logout/i);
  await run.closeWindow();
  assert.deepEqual(await run.waitForExit(), { code: 0, signal: null }, run.stderr);
});
