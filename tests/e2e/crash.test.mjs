// A web process that ends under the page (here: killed from outside, as a
// crash would end it): the window loads the page again by itself, and when
// that keeps happening it shows an error page with a link that loads the
// page again, instead of a blank window or a reload loop.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';

import { startWorld, launchShell, page, waitFor, PRODUCT_ORIGIN } from './harness/index.mjs';

const HOME = `${PRODUCT_ORIGIN}/p/home`;
// The engine's web process itself, not the sandbox launcher around it.
const WEB_PROCESS = /^\S*\/WebKitWebProcess /;

let world;
let run;

before(async () => {
  world = await startWorld({ routes: { '*': { '/p/home': page('<h1>deployment home</h1>') } } });
  const start = Date.now();
  run = await launchShell({ ...world, env: { ORVANE_ENV: 'local', ORVANE_LOCAL_URL: HOME }, label: 'crash' });
  await world.site.waitForDocument((d) => d.time >= start && d.href === HOME);
});

after(async () => {
  await run?.stop();
  await world?.close();
});

// Ends the web process that shows the page. SIGKILL, because the engine
// handles SIGSEGV itself; the program sees the same unexpected end.
async function crashWebProcess() {
  const pids = await waitFor(() => {
    const found = run.descendants(WEB_PROCESS);
    return found.length > 0 && found;
  }, { what: 'a web process of the program' });
  for (const pid of pids) {
    try { process.kill(pid, 'SIGKILL'); } catch {}
  }
  return pids;
}

const lastLine = (re) => run.stderr.split('\n').filter((l) => re.test(l)).at(-1);

test('after a crash the page is loaded again, in a new web process, and works', async () => {
  for (let i = 1; i <= 3; i++) {
    const start = Date.now();
    const ended = await crashWebProcess();
    const doc = await world.site.waitForDocument((d) => d.time >= start && d.href === HOME);
    assert.equal(await doc.eval('return document.querySelector("h1").textContent'), 'deployment home');
    assert.match(await doc.eval("return __SHELL__.core.invoke('greet', { name: 'again' });"), /^Hello, again!/);
    assert.ok(run.descendants(WEB_PROCESS).every((pid) => !ended.includes(pid)), 'a new web process shows the page');
    assert.match(lastLine(/\[shellkit\]/), /web process of window 'main' crashed; loading the page again/);
  }
});

test('a fourth crash within a minute shows the error page, whose link loads the page again', async () => {
  const start = Date.now();
  await crashWebProcess();
  await run.waitForPageText((s) => s.includes('页面意外退出') && s.includes('重新加载 / Reload'));
  assert.match(lastLine(/\[shellkit\]/), /crashed; showing the error page/);
  assert.equal(world.site.requests.some((r) => r.time >= start && r.path === '/p/home'), false,
    'the page was not requested again by itself');
  await run.screenshot('crash-error-page');

  // The user follows the link.
  const id = await run.windowId();
  const clicked = Date.now();
  await run.xdotool('key', '--window', id, 'Tab');
  await run.xdotool('key', '--window', id, 'Return');
  const doc = await world.site.waitForDocument((d) => d.time >= clicked && d.href === HOME);
  assert.equal(await doc.eval('return document.querySelector("h1").textContent'), 'deployment home');
});
