// The window comes back as the user left it: its inner size in the normal
// state and whether it was maximized are kept in a small record in the
// profile folder when the window closes, and the next start opens that way;
// a window closed in full screen comes back maximized. A missing, damaged or
// foreign record gives the configured 800 x 600 and one line on standard
// error, and a program killed while writing the record never leaves it
// half-written. Runs with a window manager (maximizing and full screen are
// its to grant) on one profile kept across the runs of each test.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';

import { startWorld, launchShell, page, waitFor, PROGRAM, PRODUCT_ORIGIN } from './harness/index.mjs';

const HOME = `${PRODUCT_ORIGIN}/p/home`;
const PYTHON = existsSync('/usr/bin/python3') ? '/usr/bin/python3' : 'python3';
const STATE_SCRIPT = path.join(import.meta.dirname, 'harness', 'x11-state.py');
const NO_RECORD_LINE = /^\[shellkit\] window 'main': no usable size record \((.*)\); opening at the configured 800 x 600$/m;

let world;
before(async () => {
  world = await startWorld({ routes: { '*': { '/p/home': page('<h1>home</h1>', { title: 'home' }) } } });
});
after(() => world?.close());

function freshProfile(t) {
  const dataHome = mkdtempSync(path.join(tmpdir(), 'orvane-e2e-window-state-'));
  t.after(() => rmSync(dataHome, { recursive: true, force: true }));
  return dataHome;
}

const recordFile = (dataHome) => path.join(dataHome, 'main', 'orvane-session-3dshape', 'window-state.json');
const readRecord = (dataHome) => JSON.parse(readFileSync(recordFile(dataHome), 'utf8'));

// One run of the program on the profile in `dataHome`, with its page.
async function start(t, dataHome, label, extra = {}) {
  const begin = Date.now();
  const run = await launchShell({
    ...world, dataHome, label, windowManager: true, env: { ORVANE_ENV: 'local', ORVANE_LOCAL_URL: HOME }, ...extra,
  });
  t.after(() => run.stop());
  const doc = await world.site.waitForDocument((d) => d.time >= begin && d.href === HOME);
  const id = await run.windowId();
  return { run, doc, id };
}

const innerSize = (doc) => doc.eval('return { width: innerWidth, height: innerHeight };');
async function waitForInnerSize(doc, expected) {
  let last;
  return waitFor(async () => {
    last = await innerSize(doc);
    return last.width === expected.width && last.height === expected.height && last;
  }, { what: `the page's inner size ${expected.width} x ${expected.height}`, detail: () => JSON.stringify(last) });
}

async function windowState(run, id) {
  return run.x11('xprop', ['-id', id, '_NET_WM_STATE']);
}
const setState = (run, id, action, state) => run.x11(PYTHON, [STATE_SCRIPT, id, action, state]);

async function closeAndWait(run) {
  await run.closeWindow();
  assert.deepEqual(await run.waitForExit(), { code: 0, signal: null }, run.stderr);
}

test('a resized window comes back at the same inner size', async (t) => {
  const dataHome = freshProfile(t);
  const first = await start(t, dataHome, 'window-state-resize-1');
  assert.deepEqual(await innerSize(first.doc), { width: 800, height: 600 });
  assert.match(first.run.stderr, NO_RECORD_LINE, 'the first start says it found no record');
  await first.run.xdotool('windowsize', first.id, '1000', '700');
  await waitForInnerSize(first.doc, { width: 1000, height: 700 });
  await closeAndWait(first.run);
  assert.deepEqual(readRecord(dataHome), { format: 1, inner_width: 1000, inner_height: 700, maximized: false });

  const second = await start(t, dataHome, 'window-state-resize-2');
  assert.deepEqual(await innerSize(second.doc), { width: 1000, height: 700 });
  const info = await second.run.x11('xwininfo', ['-id', second.id]);
  assert.match(info, /Width: 1000\b/);
  assert.match(info, /Height: 700\b/);
  assert.doesNotMatch(await windowState(second.run, second.id), /MAXIMIZED|FULLSCREEN/);
  assert.doesNotMatch(second.run.stderr, NO_RECORD_LINE, 'a usable record gives no line');
});

test('a maximized window comes back maximized and goes back to its normal size', async (t) => {
  const dataHome = freshProfile(t);
  const first = await start(t, dataHome, 'window-state-maximize-1');
  await first.run.xdotool('windowsize', first.id, '900', '640');
  await waitForInnerSize(first.doc, { width: 900, height: 640 });
  await setState(first.run, first.id, 'add', 'maximized');
  await waitFor(async () => /MAXIMIZED_VERT/.test(await windowState(first.run, first.id)), { what: 'the window maximized' });
  await waitFor(async () => (await innerSize(first.doc)).width > 900, { what: 'the page to fill the maximized window' });
  await closeAndWait(first.run);
  assert.deepEqual(readRecord(dataHome), { format: 1, inner_width: 900, inner_height: 640, maximized: true },
    'the normal size is kept, not the maximized one');

  const second = await start(t, dataHome, 'window-state-maximize-2');
  await waitFor(async () => /MAXIMIZED_VERT.*MAXIMIZED_HORZ|MAXIMIZED_HORZ.*MAXIMIZED_VERT/.test(await windowState(second.run, second.id)),
    { what: 'the window to come back maximized' });
  await setState(second.run, second.id, 'remove', 'maximized');
  await waitForInnerSize(second.doc, { width: 900, height: 640 });
});

test('a window closed in full screen comes back maximized, not in full screen', async (t) => {
  const dataHome = freshProfile(t);
  const first = await start(t, dataHome, 'window-state-fullscreen-1');
  await setState(first.run, first.id, 'add', 'fullscreen');
  await waitFor(async () => /FULLSCREEN/.test(await windowState(first.run, first.id)), { what: 'full screen' });
  await waitForInnerSize(first.doc, { width: 1280, height: 800 });
  await closeAndWait(first.run);
  assert.deepEqual(readRecord(dataHome), { format: 1, inner_width: 800, inner_height: 600, maximized: true });

  const second = await start(t, dataHome, 'window-state-fullscreen-2');
  await waitFor(async () => /MAXIMIZED_VERT/.test(await windowState(second.run, second.id)), { what: 'the window maximized' });
  assert.doesNotMatch(await windowState(second.run, second.id), /FULLSCREEN/);
});

const UNUSABLE = [
  { name: 'damaged', text: '{"format":1,"inner_width":1000,"inner_he', reason: /not a JSON object/ },
  { name: 'of another format version', text: '{"format":2,"inner_width":1000,"inner_height":700,"maximized":true}', reason: /format 2, not 1/ },
  { name: 'with absurd values', text: '{"format":1,"inner_width":1000,"inner_height":-700,"maximized":false}', reason: /"inner_height" of -700/ },
];
for (const c of UNUSABLE) {
  test(`a record ${c.name} gives the configured 800 x 600 and one line`, async (t) => {
    const dataHome = freshProfile(t);
    mkdirSync(path.dirname(recordFile(dataHome)), { recursive: true });
    writeFileSync(recordFile(dataHome), c.text);
    const { run, doc, id } = await start(t, dataHome, `window-state-${c.name.replaceAll(' ', '-')}`);
    assert.deepEqual(await innerSize(doc), { width: 800, height: 600 });
    assert.doesNotMatch(await windowState(run, id), /MAXIMIZED|FULLSCREEN/);
    const said = run.stderr.split('\n').filter((l) => NO_RECORD_LINE.test(l));
    assert.equal(said.length, 1, run.stderr);
    assert.match(NO_RECORD_LINE.exec(said[0])[1], c.reason);
  });
}

// The write of the new record is held up (strace delays the program's
// writes to the record's files) and the program is killed meanwhile: the
// record on disk is still the whole old one, and the next start uses it.
test('a program killed while writing the record leaves the old record whole', async (t) => {
  const dataHome = freshProfile(t);
  mkdirSync(path.dirname(recordFile(dataHome)), { recursive: true });
  const OLD = { format: 1, inner_width: 1010, inner_height: 710, maximized: false };
  writeFileSync(recordFile(dataHome), JSON.stringify(OLD) + '\n');
  const file = recordFile(dataHome);
  const { run, doc, id } = await start(t, dataHome, 'window-state-kill', {
    program: 'strace',
    args: ['-qq', '-o', '/dev/null', '-P', file, '-P', file + '.tmp', '-e', 'trace=write',
      '-e', 'inject=write:delay_enter=30000000', PROGRAM],
  });
  assert.deepEqual(await innerSize(doc), { width: 1010, height: 710 });
  await run.xdotool('windowsize', id, '1100', '750');
  await waitForInnerSize(doc, { width: 1100, height: 750 });
  await run.requestClose(id);
  // The new record's text is on its way to the disk (held up by strace).
  await waitFor(() => existsSync(file + '.tmp') || readFileSync(file, 'utf8') !== JSON.stringify(OLD) + '\n',
    { what: 'the program to start writing the record' });
  const [shell] = run.descendants(new RegExp('^' + PROGRAM.replace(/[.*+?^${}()|[\]\\]/g, '\\$&') + '( |$)'));
  assert.ok(shell, 'the program is still running');
  process.kill(shell, 'SIGKILL');
  await waitFor(() => !existsSync(`/proc/${shell}`) || /^State:\s+Z/m.test(readFileSync(`/proc/${shell}/status`, 'utf8')),
    { what: 'the program to be gone' });
  assert.deepEqual(readRecord(dataHome), OLD);
  await run.stop();

  const again = await start(t, dataHome, 'window-state-after-kill');
  assert.deepEqual(await innerSize(again.doc), { width: 1010, height: 710 });
});
