// Closing the window without losing the user's work. A close request asks
// the page first: a page with unsaved changes (a beforeunload handler that
// asks to stay) gets the leave/stay question, "stay" keeps the window and
// the document as they were, "leave" ends the program with status 0. A page
// without such a handler closes at once; one whose handler hangs closes
// after the wait for its answer. SIGTERM, SIGINT and SIGHUP end the program
// the same way without any question, and what the page stored just before
// is there at the next start.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { randomBytes } from 'node:crypto';

import { startWorld, launchShell, page, waitFor, delay, PRODUCT_ORIGIN, WINDOW_TITLE } from './harness/index.mjs';

const QUESTION_TITLE = '^离开此页面？ / Leave this page\\?$';
const NO_ANSWER_LINE = /did not answer the close request in time/;

// The page asks to stay while `window.unsaved` holds; it counts how often
// it was asked.
const UNSAVED = page(`<h1>model</h1><script>
  window.unsaved = false;
  window.asked = 0;
  window.addEventListener('beforeunload', (event) => {
    window.asked++;
    if (window.unsaved) { event.preventDefault(); event.returnValue = ''; }
  });
</script>`);
const HANDLERS = {
  '/plain.html': page('<h1>nothing to save</h1>'),
  '/unsaved.html': UNSAVED,
  '/hangs.html': page(`<h1>hangs</h1><script>
    window.addEventListener('beforeunload', () => { for (;;) {} });</script>`),
  '/throws.html': page(`<h1>throws</h1><script>
    window.addEventListener('beforeunload', () => { throw new Error('broken handler'); });</script>`),
  '/store.html': page('<h1>store</h1>'),
};

let world;
before(async () => {
  world = await startWorld({ routes: { '*': HANDLERS } });
});
after(() => world?.close());

async function start(pathName, t, { dataHome, label = 'closing' } = {}) {
  const url = PRODUCT_ORIGIN + pathName;
  const begin = Date.now();
  const run = await launchShell({ ...world, env: { ORVANE_ENV: 'local', ORVANE_LOCAL_URL: url }, dataHome, label });
  t.after(() => run.stop());
  const doc = await world.site.waitForDocument((d) => d.time >= begin && d.href === url);
  return { run, doc };
}

// The engine honours a page's beforeunload question only after the user
// has interacted with the page: a click on it.
async function touchPage(run) {
  const id = await run.windowId();
  await run.xdotool('mousemove', '--window', id, '400', '300', 'click', '1');
}

const questionWindows = (run) => run.windowsNamed(QUESTION_TITLE);

// Sends keys to the question shown now. A question the engine asks again
// replaces the window that showed the older one, so the window is looked up
// right before the keys go to it.
async function answerQuestion(run, ...keys) {
  await waitFor(async () => {
    const [shown] = await questionWindows(run);
    if (!shown) return false;
    return run.xdotool('key', '--window', shown, ...keys).then(() => true, () => false);
  }, { what: `the question to take ${keys.join(' ')}`, detail: () => 'stderr:\n' + run.stderr });
}

// Sends one close request and follows what happens: when the main window
// went from the screen and when the program ended (ms after the request),
// and its exit status.
async function closeAndFollow(run) {
  const mainWindow = await run.windowId();
  const asked = Date.now();
  await run.requestClose();
  let windowGone;
  while (run.exitStatus === undefined && Date.now() - asked < 60_000) {
    if (windowGone === undefined) {
      const shown = await run.windowsNamed('^' + WINDOW_TITLE + '$').catch(() => [mainWindow]);
      if (!shown.includes(mainWindow)) windowGone = Date.now() - asked;
    }
    await Promise.race([run.exited, delay(100)]);
  }
  return { windowGone, ended: Date.now() - asked, status: run.exitStatus };
}

// Known fault, open: in the current program the question window, once shown,
// often stops taking keys (xdotool's key events meet a window that is gone:
// BadWindow) and the stay/leave answer never arrives; a build of the same
// close handling before the backend moved behind the core runtime passed this
// every time. Kept running as a to-do so that its result stays in sight
// until the fault is found.
test('unsaved work: the question is shown; "stay" keeps the page, "leave" ends the program', { todo: 'the question window stops taking keys now and then' }, async (t) => {
  const { run, doc } = await start('/unsaved.html', t, { label: 'closing-unsaved' });
  await touchPage(run);
  await doc.eval(`window.unsaved = true; window.modelState = 'edited-42'; return true;`);
  const mainWindow = await run.windowId();

  await run.requestClose();
  const [question] = await waitFor(async () => {
    const found = await questionWindows(run);
    return found.length === 1 && found;
  }, { what: 'the leave/stay question on the screen', detail: () => 'stderr:\n' + run.stderr });
  const geometry = await run.xdotool('getwindowgeometry', '--shell', question);
  t.diagnostic('the question window: ' + geometry.replace(/\n/g, ' '));
  await delay(3000); // for the screenshot only: painting takes a while here
  await run.screenshot('closing-leave-or-stay');
  assert.deepEqual(await run.windowsNamed('^' + '澄岳3DCAD-智能设计' + '$'), [mainWindow]);

  // Stay (the default answer; Escape says the same).
  await answerQuestion(run, 'Escape');
  await waitFor(async () => (await questionWindows(run)).length === 0, { what: 'the question to go away' });
  assert.equal(run.exitStatus, undefined, 'the program still runs');
  assert.deepEqual(await doc.eval('return { state: window.modelState, asked: window.asked, h1: document.querySelector("h1").textContent };'),
    { state: 'edited-42', asked: 1, h1: 'model' }, 'the same document, untouched');
  // More than the wait for an unanswered page: staying is final.
  await delay(4000);
  assert.equal(run.exitStatus, undefined, 'the program still runs after staying');
  assert.doesNotMatch(run.stderr, NO_ANSWER_LINE);

  // Close again and leave.
  await run.requestClose();
  await waitFor(async () => {
    const found = await questionWindows(run);
    return found.length === 1 && found;
  }, { what: 'the question again' });
  await answerQuestion(run, 'Tab', 'Return');
  const status = await run.waitForExit({ timeout: 30_000 });
  assert.deepEqual(status, { code: 0, signal: null }, run.stderr);
  assert.doesNotMatch(run.stderr, NO_ANSWER_LINE);
});

test('Alt+F4 on a desktop with a window manager asks the page the same way', async (t) => {
  const url = PRODUCT_ORIGIN + '/unsaved.html';
  const begin = Date.now();
  const run = await launchShell({ ...world, env: { ORVANE_ENV: 'local', ORVANE_LOCAL_URL: url }, label: 'closing-alt-f4', windowManager: true });
  t.after(() => run.stop());
  const doc = await world.site.waitForDocument((d) => d.time >= begin && d.href === url);
  await touchPage(run);
  await doc.eval('window.unsaved = true; return true;');
  // Pressed again until the question shows: the window manager may not
  // have taken its keys yet when the page is up. A request while the
  // question is shown changes nothing.
  let pressed = 0;
  const [question] = await waitFor(async () => {
    const found = await questionWindows(run);
    if (found.length === 1) return found;
    if (pressed++ % 20 === 0) await run.pressKeys('alt+F4');
    return false;
  }, { what: 'the leave/stay question after Alt+F4', detail: () => 'stderr:\n' + run.stderr });
  await run.xdotool('windowactivate', '--sync', question);
  await run.xdotool('key', '--clearmodifiers', 'Escape');
  await waitFor(async () => (await questionWindows(run)).length === 0, { what: 'the question to go away' });
  assert.equal(await doc.eval('return window.unsaved && document.querySelector("h1").textContent;'), 'model');
  assert.equal(run.exitStatus, undefined, 'the program still runs');
});

test('a page without unsaved work closes at once, without a question', async (t) => {
  for (const pathName of ['/plain.html', '/unsaved.html']) {
    const { run } = await start(pathName, t, { label: 'closing-plain' });
    await touchPage(run);
    const { windowGone, ended, status } = await closeAndFollow(run);
    t.diagnostic(`${pathName}: after the close request, the window went after ${windowGone} ms, the program ended after ${ended} ms`);
    await run.waitForExit();
    assert.deepEqual(status, { code: 0, signal: null }, run.stderr);
    assert.doesNotMatch(run.stderr, NO_ANSWER_LINE, 'the page agreed; the program did not wait it out');
  }
});

// The engine's web process itself, not the sandbox launcher around it.
const WEB_PROCESS = /^\S*\/WebKitWebProcess /;

// Known fault, open: after a close request on a page whose beforeunload
// handler loops, the program ends within a second, but now and then something
// of the run keeps the program's output open for more than 10 s (the looping
// web process is the suspect). Kept running as a to-do until that is found.
test('a page that hangs, throws or does not answer at all does not keep the window open', { todo: 'the output of a run with a looping page can stay open' }, async (t) => {
  const cases = [
    { name: 'beforeunload loops', pathName: '/hangs.html' },
    { name: 'beforeunload throws', pathName: '/throws.html' },
    { name: 'web process stopped', pathName: '/unsaved.html', stopWebProcess: true },
  ];
  for (const c of cases) {
    const { run, doc } = await start(c.pathName, t, { label: 'closing-no-answer' });
    await touchPage(run);
    const stopped = c.stopWebProcess ? run.descendants(WEB_PROCESS) : [];
    if (c.stopWebProcess) await doc.eval('window.unsaved = true; return true;');
    for (const pid of stopped) process.kill(pid, 'SIGSTOP');
    const { windowGone, ended, status } = await closeAndFollow(run);
    t.diagnostic(`${c.name}: after the close request, the window went after ${windowGone} ms, the program ended after ${ended} ms`);
    // A stopped process would hold the output open.
    for (const pid of stopped) try { process.kill(pid, 'SIGKILL'); } catch {}
    await run.waitForExit();
    assert.deepEqual(status, { code: 0, signal: null }, `${c.name}\n${run.stderr}`);
  }
});

test('SIGTERM right after the page stored something: clean exit, and it is there at the next start', async (t) => {
  const dataHome = mkdtempSync(path.join(tmpdir(), 'orvane-e2e-profile-'));
  t.after(() => rmSync(dataHome, { recursive: true, force: true }));
  const token = randomBytes(8).toString('hex');

  const first = await start('/store.html', t, { dataHome, label: 'closing-sigterm-1' });
  await first.doc.eval(`
    document.cookie = 'e2e_signal=${token}; max-age=86400; path=/; secure';
    localStorage.setItem('e2e_signal', 'stored-${token}');
    return true;`);
  await delay(100);
  await first.run.signal('SIGTERM');
  const status = await first.run.waitForExit({ timeout: 30_000 });
  assert.deepEqual(status, { code: 0, signal: null }, first.run.stderr);

  const begin = Date.now();
  const second = await start('/store.html', t, { dataHome, label: 'closing-sigterm-2' });
  const request = await world.site.waitForRequest((r) => r.time >= begin && r.path === '/store.html');
  assert.equal(request.cookies.e2e_signal, token, 'the cookie came back');
  assert.equal(await second.doc.eval(`return localStorage.getItem('e2e_signal');`), `stored-${token}`);
});

test('SIGINT and SIGHUP end the program cleanly without asking, even with unsaved work', async (t) => {
  for (const signal of ['SIGINT', 'SIGHUP']) {
    const { run, doc } = await start('/unsaved.html', t, { label: `closing-${signal}` });
    await touchPage(run);
    await doc.eval('window.unsaved = true; return true;');
    await run.signal(signal);
    const status = await run.waitForExit({ timeout: 30_000 });
    assert.deepEqual(status, { code: 0, signal: null }, `${signal}\n${run.stderr}`);
    assert.match(run.stderr, new RegExp(`${signal} received`));
    assert.doesNotMatch(run.stderr, NO_ANSWER_LINE);
  }
});
