// Downloads the user can see: a line at the bottom of the window per
// download, with progress and a cancel button while it runs, then "Done" and
// a button that shows the file in the file manager, or why it failed.
//
// The notice is read the way a screen reader reads it: the program's
// accessibility tree over AT-SPI gives each label's text and each button's
// name and place in the window; buttons are then clicked with the mouse at
// that place (xdotool), and what the clicks do is observed from outside: the
// files in the download folder, the stand-in file manager's calls, the
// server's connections.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

import { startShellAt, page, waitFor, PRODUCT_ORIGIN } from './harness/index.mjs';

const HOME = `${PRODUCT_ORIGIN}/p/home`;
const SIZE = 64 * 1024;
const FIRST_PART = 16 * 1024;
const DONE = '完成 / Done · 64.0 KB';
const CANCEL = '取消 / Cancel';
const SHOW = '在文件夹中显示 / Show in folder';
const DISMISS = '关闭 / Dismiss';
const PROGRESS = /^(\d+)% · [\d.]+ KB \/ 64\.0 KB$/;
const FAILED = /^失败 \/ Failed: ./;

// Exports that send their first quarter at once and the rest when the test
// says so (`release(name)`), or never ('cut' ends the connection instead).
const held = new Map();
const hold = (name) => {
  if (!held.has(name)) {
    let release;
    const promise = new Promise((resolve) => { release = resolve; });
    held.set(name, { promise, release });
  }
  return held.get(name);
};
const release = (name, how = 'rest') => hold(name).release(how);
const closed = new Set();

function slowExport(req, res) {
  const name = new URL(req.url, 'http://x').searchParams.get('name');
  res.writeHead(200, {
    'content-type': 'application/step',
    'content-length': String(SIZE),
    'content-disposition': `attachment; filename="${name}"`,
    'cache-control': 'no-store',
  });
  res.write(Buffer.alloc(FIRST_PART, 'a'));
  res.on('close', () => closed.add(name));
  hold(name).promise.then((how) => {
    if (how === 'cut') res.destroy();
    else res.end(Buffer.alloc(SIZE - FIRST_PART, 'b'));
  });
}

let shell;
let run;
let doc;
let fileManager;

before(async () => {
  shell = await startShellAt(HOME, {
    routes: { '*': { '/p/home': page('<h1>exports</h1>', { title: 'exports' }), '/export': slowExport } },
    label: 'download-notice',
  });
  ({ run, doc } = shell);
  fileManager = await run.startFileManager();
});

after(() => shell?.close());

const saved = () => (existsSync(run.downloadDir) ? readdirSync(run.downloadDir).sort() : []);
const startExport = (name) => doc.eval(`
  const link = document.createElement('a');
  link.href = '/export?name=' + encodeURIComponent(${JSON.stringify(name)});
  document.body.append(link);
  link.click();
  return true;`);

// The notice's lines as a screen reader sees them: the elements after each
// file name label up to the next one.
async function noticeLines(names) {
  const shown = await run.accessibleTree();
  const lines = {};
  for (let i = 0; i < shown.length; i++) {
    if (shown[i].role !== 'label' || !names.includes(shown[i].name)) continue;
    const rest = [];
    for (let j = i + 1; j < shown.length && shown[j].depth >= shown[i].depth; j++) {
      if (shown[j].role === 'label' && names.includes(shown[j].name)) break;
      rest.push(shown[j]);
    }
    lines[shown[i].name] = {
      name: shown[i],
      status: rest.find((e) => e.role === 'label')?.name,
      buttons: Object.fromEntries(rest.filter((e) => e.role === 'push button').map((e) => [e.name, e])),
    };
  }
  return lines;
}

async function waitForLines(names, predicate, what) {
  let last;
  return waitFor(async () => {
    last = await noticeLines(names);
    return predicate(last) && last;
  }, { what, interval: 300, detail: () => 'notice lines: ' + JSON.stringify(last, null, 1) });
}

async function click(element) {
  const id = await run.windowId();
  const x = Math.round(element.x + element.width / 2);
  const y = Math.round(element.y + element.height / 2);
  await run.xdotool('mousemove', '--window', id, String(x), String(y), 'click', '1');
}

test('two slow downloads each show their progress, then done; show-in-folder reaches the file manager', async () => {
  const names = ['bracket.step', 'housing.step'];
  for (const name of names) await startExport(name);

  const running = await waitForLines(names, (l) => names.every((n) => PROGRESS.test(l[n]?.status ?? '')
    && l[n].buttons[CANCEL]), 'both downloads shown with progress and a cancel button');
  for (const name of names) {
    const percent = Number(PROGRESS.exec(running[name].status)[1]);
    assert.ok(percent >= 0 && percent < 100, `${name} is ${percent}% done before the rest is sent`);
  }

  release(names[0]);
  const done = await waitForLines(names, (l) => l[names[0]]?.status === DONE && l[names[0]].buttons[SHOW],
    `${names[0]} done`);
  assert.match(done[names[1]].status, PROGRESS, 'the other download still shows its progress');
  assert.equal(readFileSync(path.join(run.downloadDir, names[0])).length, SIZE);

  await click(done[names[0]].buttons[SHOW]);
  const fileUri = pathToFileURL(path.join(run.downloadDir, names[0])).href;
  await waitFor(() => fileManager.calls().length > 0, {
    what: 'the file manager to be asked', detail: () => JSON.stringify(fileManager.calls()),
  });
  assert.deepEqual(fileManager.calls(), [{ method: 'ShowItems', uris: [fileUri] }]);

  release(names[1]);
  const both = await waitForLines(names, (l) => l[names[1]]?.status === DONE, `${names[1]} done`);
  await click(both[names[1]].buttons[DISMISS]);
  await waitForLines(names, (l) => !l[names[1]], `${names[1]}'s line dismissed`);

  // The finished line nobody dismissed goes by itself.
  await waitForLines(names, (l) => !l[names[0]], `${names[0]}'s line gone by itself`);
  assert.deepEqual(saved(), [...names].sort());
  assert.equal(await doc.eval('return location.href;'), HOME);
});

test('cancel stops the download and removes the partial file', async () => {
  const name = 'assembly.step';
  await startExport(name);
  const running = await waitForLines([name], (l) => PROGRESS.test(l[name]?.status ?? '') && l[name].buttons[CANCEL],
    'the download running');
  assert.ok(saved().some((file) => file.startsWith(name)), 'a partial file exists while it runs: ' + saved());

  await click(running[name].buttons[CANCEL]);
  await waitForLines([name], (l) => !l[name], 'the cancelled line gone');
  await waitFor(() => closed.has(name), { what: 'the server connection of the cancelled download to close' });
  await waitFor(() => !saved().some((file) => file.startsWith(name)) || undefined, {
    what: 'the partial file removed', detail: () => 'saved: ' + saved().join(', '),
  });
  release(name);
  assert.equal(await doc.eval('return location.href;'), HOME);
});

test('a download that breaks off says so and leaves no partial file', async () => {
  const name = 'broken.step';
  await startExport(name);
  await waitForLines([name], (l) => PROGRESS.test(l[name]?.status ?? ''), 'the download running');
  release(name, 'cut');
  const failed = await waitForLines([name], (l) => FAILED.test(l[name]?.status ?? ''), 'the failure shown');
  assert.ok(failed[name].buttons[DISMISS], 'the failed line can be dismissed');
  assert.equal(failed[name].buttons[CANCEL], undefined);
  assert.deepEqual(saved().filter((file) => file.startsWith(name)), []);
  await click(failed[name].buttons[DISMISS]);
  await waitForLines([name], (l) => !l[name], 'the failed line dismissed');
});
