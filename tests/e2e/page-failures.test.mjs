// What the window shows when a page cannot be shown. A web process that ends
// under the page (here: killed from outside, as a crash would end it): the
// window loads the page again by itself, and when that keeps happening it
// shows an error page with a link that loads the page again, instead of a
// blank window or a reload loop. A page that cannot be loaded (the
// connection breaks): an error page that says why, with the same link; a
// load that another navigation replaces shows nothing of the kind.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';

import { startShellAt, page, waitFor, PRODUCT_ORIGIN } from './harness/index.mjs';

const HOME = `${PRODUCT_ORIGIN}/p/home`;
// The engine's web process itself, not the sandbox launcher around it.
const WEB_PROCESS = /^\S*\/WebKitWebProcess /;

const FLAKY = `${PRODUCT_ORIGIN}/flaky.html`;
const SLOW = `${PRODUCT_ORIGIN}/slow.html`;
const NEXT = `${PRODUCT_ORIGIN}/next.html`;

let shell;
let world;
let run;
let flakyBreaks = true; // /flaky.html drops the connection while this holds

before(async () => {
  shell = await startShellAt(HOME, {
    label: 'page-failures',
    routes: {
      '*': {
        '/p/home': page('<h1>deployment home</h1>'),
        '/next.html': page('<h1>next</h1>'),
        '/flaky.html': (req, res) => {
          if (flakyBreaks) {
            req.socket.destroy();
          } else {
            res.writeHead(200, { 'content-type': 'text/html; charset=utf-8' });
            res.end(page('<h1>flaky, now up</h1>'));
          }
        },
        // Answers only after 20 s: long enough to be replaced first.
        '/slow.html': (req, res) => {
          const timer = setTimeout(() => {
            res.writeHead(200, { 'content-type': 'text/html; charset=utf-8' });
            res.end(page('<h1>slow</h1>'));
          }, 20_000);
          res.on('close', () => clearTimeout(timer));
        },
      },
    },
  });
  ({ world, run } = shell);
});

after(() => shell?.close());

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

test('a page that cannot be loaded: an error page that says why, whose link loads it again', async () => {
  // The home page, which the link of the test before has loaded again.
  const current = await world.site.waitForDocument((d) => d.href === HOME);
  const start = Date.now();
  await current.eval('return true;', { then: `location.href = ${JSON.stringify(FLAKY)};` });
  await world.site.waitForRequest((r) => r.time >= start && r.path === '/flaky.html');
  const text = await run.waitForPageText((s) => s.includes('无法打开页面'));
  assert.match(text, /重新加载 \/ Reload/);
  assert.ok(text.split('\n').some((line) => line.trim() !== '' && !/无法打开页面|重新加载/.test(line)),
    'a line says why:\n' + text);
  await run.screenshot('load-failed-page');

  flakyBreaks = false;
  const id = await run.windowId();
  const clicked = Date.now();
  await run.xdotool('key', '--window', id, 'Tab');
  await run.xdotool('key', '--window', id, 'Return');
  const again = await world.site.waitForDocument((d) => d.time >= clicked && d.href === FLAKY);
  assert.equal(await again.eval('return document.querySelector("h1").textContent'), 'flaky, now up');
});

test('a load that another navigation replaces shows no error page', async () => {
  const current = await world.site.waitForDocument((d) => d.href === FLAKY);
  const start = Date.now();
  current.eval(`location.href = ${JSON.stringify(SLOW)};
    setTimeout(() => { location.href = ${JSON.stringify(NEXT)}; }, 1500); return true;`, { timeout: 10_000 })
    .catch(() => {});
  await world.site.waitForRequest((r) => r.time >= start && r.path === '/slow.html');
  const next = await world.site.waitForDocument((d) => d.time >= start && d.href === NEXT);
  assert.equal(await next.eval('return document.querySelector("h1").textContent'), 'next');
  // The replaced load's failure is reported before the next document
  // commits; a round trip through the program's loop shows it was dealt with.
  await run.loopRoundTrip();
  const text = await run.pageText();
  assert.match(text, /next/);
  assert.doesNotMatch(text, /无法打开页面/);
});
