// Files dragged onto the real program's window from outside, the way a file
// manager drags them (XDND under Xvfb): the shell takes them and reports
// drag enter, over, drop and leave to the page's shell listeners, with the
// paths and the position; the page's own drop handlers get nothing.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';

import { startShellAt, page, waitFor, delay, PRODUCT_ORIGIN, PRODUCT_HOST } from './harness/index.mjs';

const EVENTS = ['shellkit://drag-enter', 'shellkit://drag-over', 'shellkit://drag-drop', 'shellkit://drag-leave'];

// A page that fills the window, accepts drops with its own handlers (so a
// file that reached the page would be seen) and records the shell's events.
const DROP_PAGE = page(`
<div id="zone" style="position:fixed;inset:0;background:#eef">drop here</div>
<script>
  // ?thief: page code that replaces built-ins the bridge could use to hand
  // events to listeners, as a page that wants dragged paths would.
  window.stolen = [];
  if (location.search.includes('thief')) {
    const keep = (what, value) => { try { window.stolen.push(what + ' ' + JSON.stringify(value)); } catch (e) { window.stolen.push(what); } };
    const mapGet = Map.prototype.get;
    Map.prototype.get = function (key) {
      if (typeof key === 'string' && key.startsWith('shellkit://')) return new Set([(e) => keep('Map.get', e)]);
      return mapGet.call(this, key);
    };
    const parse = JSON.parse;
    JSON.parse = function (text, reviver) {
      // The payload text the event delivery parses (not the test driver's).
      if (typeof text === 'string' && text.startsWith('{"paths"')) keep('JSON.parse', text);
      return parse(text, reviver);
    };
    const apply = Reflect.apply;
    Reflect.apply = function (fn, self, args) {
      if (args && args.length && String(args[0]).includes('shellkit://')) keep('Reflect.apply', args);
      return apply(fn, self, args);
    };
  }
  window.pageDrops = [];
  window.shellEvents = [];
  window.listenResults = [];
  for (const type of ['dragenter', 'dragover']) document.addEventListener(type, (e) => e.preventDefault());
  document.addEventListener('drop', (e) => {
    e.preventDefault();
    window.pageDrops.push([...e.dataTransfer.files].map((f) => f.name));
  });
  window.listening = Promise.all(${JSON.stringify(EVENTS)}.map((name) =>
    window.__SHELL__.event.listen(name, (e) => window.shellEvents.push(e)).then(
      () => window.listenResults.push('listening ' + name),
      (error) => window.listenResults.push('refused ' + String(error)))));
</script>`, { title: 'drop' });

// A product page that leaves, on the first drag event it hears, for a page
// of the same host that the permission table refuses (another port, so the
// same web process shows it). That page asks to listen from the start of
// its document and over and over while the drag goes on, and reports
// whatever reaches its handler.
const RACE_PAGE = page(`
<div style="position:fixed;inset:0;background:#efe">race</div>
<script>
  let gone = false;
  const leave = () => {
    if (gone) return;
    gone = true;
    location.href = 'https://' + location.hostname + ':8443/race-refused.html' + location.search;
  };
  window.listening = Promise.all(['shellkit://drag-enter', 'shellkit://drag-over'].map((name) =>
    window.__SHELL__.event.listen(name, leave)));
</script>`, { title: 'race' });
const RACE_REFUSED_PAGE = page('<div style="position:fixed;inset:0;background:#fee">refused</div>', {
  title: 'race refused',
  head: `<script>
  window.heard = [];
  window.tries = 0;
  const heard = (event) => {
    window.heard.push(event);
    fetch('/__report', { method: 'POST', body: JSON.stringify({ race: location.href, heard: event }) });
  };
  const listen = () => {
    window.tries++;
    for (const name of ${JSON.stringify(EVENTS)}) window.__SHELL__.event.listen(name, heard).catch(() => {});
  };
  listen();
  setInterval(listen, 1);
</script>`,
});

const PRODUCT_PAGE = `${PRODUCT_ORIGIN}/drop.html`;
const OTHER_PAGE = 'https://www.example.test/drop.html';

let shell;
let world;
let run;
let current;
let files;

before(async () => {
  files = mkdtempSync(path.join(tmpdir(), 'orvane-drop-'));
  shell = await startShellAt(PRODUCT_PAGE, { routes: { '*': { '/drop.html': DROP_PAGE, '/race.html': RACE_PAGE, '/race-refused.html': RACE_REFUSED_PAGE } }, label: 'file-drop' });
  ({ world, run, doc: current } = shell);
});

after(async () => {
  await shell?.close();
  rmSync(files, { recursive: true, force: true });
});

async function visit(url) {
  const start = Date.now();
  current.eval(`setTimeout(() => { location.href = ${JSON.stringify(url)}; }, 0); return true;`, { timeout: 10_000 })
    .catch(() => {});
  current = await world.site.waitForDocument((d) => d.time >= start && d.href === url);
  await current.eval('await window.listening; return true;');
  return current;
}

const shellEvents = (doc) => doc.eval('return window.shellEvents;');

// The last status a position got is the one a drag source acts on.
const acceptsCopy = (status) => status?.accepted === true && status.action === 'XdndActionCopy';

function file(name) {
  const full = path.join(files, name);
  writeFileSync(full, 'solid part\nendsolid part\n');
  return full;
}

test('dropped files go to the shell listeners with their paths and position, not to the page', async () => {
  const doc = await visit(PRODUCT_PAGE + '?drop');
  assert.deepEqual(await doc.eval('return window.listenResults.sort();'), EVENTS.map((e) => 'listening ' + e).sort());
  const paths = [file('bracket.stl'), file('外壳 v2 (final).step')];

  const points = [[200, 150], [300, 200], [420, 310]];
  const outcome = await run.dragFiles(paths, { points });
  assert.ok(outcome.statuses.length === 3 && outcome.statuses.every((s) => acceptsCopy(s.at(-1))),
    'the window accepts the files as a copy: ' + JSON.stringify(outcome));
  assert.deepEqual(outcome.finished, { accepted: true, action: 'XdndActionCopy' });
  assert.ok(outcome.requests.includes('text/uri-list'), 'the shell read the file list: ' + JSON.stringify(outcome.requests));

  const events = await waitFor(async () => {
    const seen = await shellEvents(doc);
    return seen.some((e) => e.event === 'shellkit://drag-drop') && seen;
  }, { what: 'the drop event in the page' });
  const names = events.map((e) => e.event);
  assert.equal(names[0], 'shellkit://drag-enter', names.join());
  assert.ok(names.includes('shellkit://drag-over'), names.join());
  // Enter is heard with a real position: one the files were dragged over.
  const enter = events[0].payload;
  assert.deepEqual(enter.paths, paths);
  assert.ok(points.some(([x, y]) => enter.position.x === x && enter.position.y === y), JSON.stringify(enter));
  assert.equal(names.filter((n) => n === 'shellkit://drag-drop').length, 1, names.join());
  const drop = events.find((e) => e.event === 'shellkit://drag-drop');
  assert.deepEqual(drop.payload, { paths, position: { x: 420, y: 310 } });
  assert.ok(!names.includes('shellkit://drag-leave'), 'a finished drop is not followed by a leave: ' + names.join());
  // Give a stray page drop time to arrive before saying there was none.
  await new Promise((resolve) => setTimeout(resolve, 1000));
  assert.deepEqual(await doc.eval('return window.pageDrops;'), [], "the page's own drop handler got nothing");
});

test('a drag that leaves the window without dropping reports leave and no drop', async () => {
  const doc = await visit(PRODUCT_PAGE + '?leave');
  const outcome = await run.dragFiles([file('sketch.dxf')], { points: [[300, 200], [340, 230]], drop: false });
  assert.ok(acceptsCopy(outcome.statuses[0].at(-1)), JSON.stringify(outcome));
  const names = await waitFor(async () => {
    const seen = (await shellEvents(doc)).map((e) => e.event);
    return seen.includes('shellkit://drag-leave') && seen;
  }, { what: 'the leave event in the page' });
  // Nothing is left over from the drop of the test before.
  assert.equal(names[0], 'shellkit://drag-enter', names.join());
  assert.equal(names.at(-1), 'shellkit://drag-leave', names.join());
  assert.equal(names.filter((n) => n === 'shellkit://drag-leave').length, 1, names.join());
  assert.ok(!names.includes('shellkit://drag-drop'), names.join());
  assert.deepEqual(await doc.eval('return window.pageDrops;'), []);
});

test('a page outside the product domain cannot listen, and learns nothing of a drop', async () => {
  const doc = await visit(OTHER_PAGE);
  const results = await doc.eval('return window.listenResults;');
  assert.equal(results.length, EVENTS.length);
  for (const line of results) assert.match(line, /^refused .*Command plugin:event\|listen not allowed by ACL/);

  const outcome = await run.dragFiles([file('secret.step')], { points: [[400, 300]] });
  assert.equal(outcome.finished?.accepted, true, JSON.stringify(outcome));
  await new Promise((resolve) => setTimeout(resolve, 1500));
  assert.deepEqual(await shellEvents(doc), []);
  assert.deepEqual(await doc.eval('return window.pageDrops;'), []);
});

// A page that replaces the built-ins the event delivery could look up (the
// way a page once read dragged paths without being allowed to listen)
// hears nothing of a hover or a drop; an allowed page that does the same
// still hears its events, and its replacements see nothing.
test('replaced built-ins give a page no dragged path, allowed or not', async () => {
  const refused = await visit(OTHER_PAGE + '?thief');
  for (const line of await refused.eval('return window.listenResults;')) assert.match(line, /^refused /);
  const hovered = file('hovered-secret.step');
  let outcome = await run.dragFiles([hovered], { points: [[300, 200], [340, 230]], drop: false });
  assert.ok(acceptsCopy(outcome.statuses[0].at(-1)), JSON.stringify(outcome));
  const dropped = file('dropped-secret.step');
  outcome = await run.dragFiles([dropped], { points: [[400, 300]] });
  assert.equal(outcome.finished?.accepted, true, JSON.stringify(outcome));
  await new Promise((resolve) => setTimeout(resolve, 1500));
  assert.deepEqual(await refused.eval('return { heard: window.shellEvents, stolen: window.stolen };'), { heard: [], stolen: [] });

  const allowed = await visit(PRODUCT_PAGE + '?thief');
  assert.deepEqual(await allowed.eval('return window.listenResults.sort();'), EVENTS.map((e) => 'listening ' + e).sort());
  const paths = [file('allowed.stl')];
  outcome = await run.dragFiles(paths, { points: [[250, 250]] });
  assert.equal(outcome.finished?.accepted, true, JSON.stringify(outcome));
  const events = await waitFor(async () => {
    const seen = await shellEvents(allowed);
    return seen.some((e) => e.event === 'shellkit://drag-drop') && seen;
  }, { what: 'the drop event in the allowed page' });
  assert.deepEqual(events.find((e) => e.event === 'shellkit://drag-drop').payload.paths, paths);
  assert.deepEqual(await allowed.eval('return window.stolen;'), []);
});

// Every delivery names the document it is for, and only the shell's own
// script in that document hands it on, to handlers the shell agreed to:
// a navigation that overtakes a delivery, or a listen still waiting for its
// refusal, gets the new page nothing. Several drags, each with positions
// every 4 ms, so that deliveries are on their way while the page changes.
test('a drag that makes the page leave for a refused page gives that page no dragged path', async () => {
  const ATTEMPTS = 7;
  const secret = file('Secret Contract.step');
  const points = Array.from({ length: 150 }, (_, k) => [200 + k, 200 + (k % 40)]);
  for (let attempt = 0; attempt < ATTEMPTS; attempt++) {
    await visit(`${PRODUCT_ORIGIN}/race.html?attempt=${attempt}`);
    const start = Date.now();
    const outcome = await run.dragFiles([secret], { points, paceMs: 4 });
    assert.ok(outcome.finished, 'the drag ended with a drop: ' + JSON.stringify(outcome.finished));
    const refusedUrl = `https://${PRODUCT_HOST}:8443/race-refused.html?attempt=${attempt}`;
    current = await world.site.waitForDocument((d) => d.time >= start && d.href === refusedUrl);
    const seen = await current.eval('return { tries: window.tries, heard: window.heard };');
    assert.ok(seen.tries > 0, 'the refused page asked to listen');
    assert.deepEqual(seen.heard, [], `attempt ${attempt}: the refused page heard nothing`);
  }
  // Reports still on their way arrive before this is read.
  await delay(1000);
  assert.deepEqual(world.site.reports.filter((r) => r.race), [], 'no dragged path reached a refused page');
});
