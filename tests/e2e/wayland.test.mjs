// The program as it runs on most Linux desktops: natively under Wayland, here
// a headless weston with GDK_BACKEND=wayland, where GTK draws the title bar
// itself (client-side decorations). Weston's headless output has no input
// devices, so these tests drive the pages through the test driver, and the
// window's own buttons (the title bar's close button, the leave/stay
// question's answers) as a screen reader's user does, over the
// accessibility bus; they check the effects.
//
// Tested under X11 only, since they need input devices the headless
// compositor does not have: typing, pointer clicks into the page, keys
// (reload, full screen, Alt+F4), file drops (XDND), the window manager's
// close request and window-state changes (maximize, full screen) made by
// the user.
//
// A second start hands over to the first here too; asking the first window
// to come to the front with the second start's activation token needs the
// compositor's xdg-activation-v1, which Debian 12's weston (10.0.1) does not
// offer. What the program does is tested: the token the second start was
// given goes to the running program with the hand-over; that the window
// then comes to the front is the compositor's part (under X11 it is checked
// in single-instance.test.mjs).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';

import { startWorld, launchShell, page, lines, waitFor, DRIVER_TAG, PRODUCT_HOST, PRODUCT_ORIGIN } from './harness/index.mjs';
import { demoRoutes } from '../../demo/site.mjs';

const HOME = `${PRODUCT_ORIGIN}/p/home`;
const OTHER_HOST = 'docs.example.test';
const OTHER = `https://${OTHER_HOST}/guide.html`;
const GREETING_END = "! You've been greeted from the native side!";
const MARKERS = ['__SHELL_SINGLE_TAB_PATCHED__', '__SHELL_LAUNCHER_UI_TRIM_PATCHED_V3__', '__OV_AGGRESSIVE_ICON_NUDGE_V1__'];
const QUESTION_TITLE = '离开此页面？ / Leave this page?';
const STAY = '留在此页 / Stay';
const LEAVE = '离开 / Leave';
// The page asks to stay while `window.unsaved` holds.
const UNSAVED = page(`<h1>model</h1><script>
  window.unsaved = false;
  window.addEventListener('beforeunload', (event) => {
    if (window.unsaved) { event.preventDefault(); event.returnValue = ''; }
  });
</script>`);
const HANDOVER_LINE = /already running: its window was brought to the front/;

let world;
let run;
let home;
let launchedAt;

before(async () => {
  world = await startWorld({
    routes: {
      [PRODUCT_HOST]: { ...demoRoutes({ head: DRIVER_TAG }), '/greet.html': page('<h1>greet</h1>'), '/unsaved.html': UNSAVED },
      [OTHER_HOST]: { '/guide.html': page('<h1>guide</h1>') },
    },
    extraNames: [OTHER_HOST],
  });
  launchedAt = Date.now();
  run = await launchShell({ ...world, wayland: true, label: 'wayland', env: { ORVANE_ENV: 'local', ORVANE_LOCAL_URL: HOME } });
  home = await world.site.waitForDocument((d) => d.time >= launchedAt && d.href === HOME);
});

after(async () => {
  await run?.stop();
  await world?.close();
});

// Sends the page elsewhere once its answer is out.
const goTo = (doc, url) => doc.eval('return true;', { then: `location.href = ${JSON.stringify(url)};` });
const invoke = (cmd, args = '{}') => `return await __SHELL__.core.invoke(${JSON.stringify(cmd)}, ${args});`;
const rejection = (code) => `try { ${code} return { resolved: true }; } catch (e) { return { rejected: String(e) }; }`;

test('runs as a Wayland client with the title bar drawn by GTK, and the inner size is exactly 800 x 600', async () => {
  assert.match(run.stderr, /^(?![\s\S]*cannot open a display)/);
  assert.deepEqual(await home.eval('return { width: innerWidth, height: innerHeight };'), { width: 800, height: 600 });
  const facts = await home.eval(invoke('plugin:window|inner_size'));
  assert.deepEqual({ width: facts.width, height: facts.height }, { width: 800, height: 600 });
  const outer = await home.eval(invoke('plugin:window|outer_size'));
  assert.ok(outer.height > 600, `the window is higher than its inner size by its title bar: ${JSON.stringify(outer)}`);
});

test('the page scripts work on the demo launcher', async () => {
  await waitFor(() => home.eval(`return ${JSON.stringify(MARKERS)}.every((m) => window[m] === true)`),
    { what: 'the three page scripts' });
  const hidden = await home.eval(`return ['m-review', 'm-process', 'm-more']
    .map((id) => getComputedStyle(document.getElementById(id)).display);`);
  assert.deepEqual(hidden, ['none', 'none', 'none']);
  // The single-tab guard hands a new-tab link to the system browser.
  const before = run.browserOpened().length;
  await home.eval("window.open('/helpcenter/3d-cad'); return true;");
  const opened = await waitFor(() => run.browserOpened().slice(before).at(0), { what: 'the system browser to be asked' });
  assert.equal(opened, PRODUCT_ORIGIN + '/helpcenter/3d-cad');
});

test('the bridge answers the product page and refuses another site', async () => {
  const begin = Date.now();
  await goTo(home, PRODUCT_ORIGIN + '/greet.html');
  const greet = await world.site.waitForDocument((d) => d.time >= begin && d.href === PRODUCT_ORIGIN + '/greet.html');
  assert.equal(await greet.eval(invoke('greet', '{"name":"Wayland"}')), 'Hello, Wayland' + GREETING_END);

  const away = Date.now();
  await goTo(greet, OTHER);
  const other = await world.site.waitForDocument((d) => d.time >= away && d.href === OTHER);
  assert.deepEqual(await other.eval(rejection(invoke('plugin:app|name'))),
    { rejected: 'Command plugin:app|name not allowed by ACL' });
  const back = Date.now();
  await goTo(other, HOME);
  home = await world.site.waitForDocument((d) => d.time >= back && d.href === HOME);
});

test('a second start hands over to the running program, with its activation token', async (t) => {
  await home.eval('window.stillHere = true; return true;');
  const bus = await run.monitorBus("type='method_call',member='Activate'");
  t.after(() => bus.stop());
  const second = await run.startAgain({ env: { ORVANE_LOCAL_URL: OTHER, XDG_ACTIVATION_TOKEN: 'e2e-token-7' } });
  t.after(() => second.kill());
  const status = await second.waitForExit({ timeout: 30_000 });
  assert.equal(status.code, 0, second.stderr);
  assert.equal(lines(second.stderr).filter((l) => HANDOVER_LINE.test(l)).length, 1, second.stderr);
  assert.equal(await home.eval('return window.stillHere === true;'), true, 'the same document is still shown');
  // The hand-over carries the token, for the running program to show its
  // window with.
  const activation = await waitFor(() => bus.text().split(/\n(?=method call)/).find((m) => /member=Activate\b/.test(m)),
    { what: 'the hand-over on the session bus', detail: () => bus.text() });
  assert.match(activation, /"desktop-startup-id"\s+variant\s+string "e2e-token-7"/, activation);
});

// Closing the window with the title bar's close button, pressed as a screen
// reader's user does: a page without unsaved work closes at once; one with
// unsaved work asks, "stay" keeps it as it was, "leave" ends the program.
const CLOSE_CASES = [
  { what: 'without unsaved work', unsaved: false, answers: [] },
  { what: 'with unsaved work: stay, then close again and leave', unsaved: true, answers: [STAY, LEAVE] },
];
for (const { what, unsaved, answers } of CLOSE_CASES) {
  test(`the close button ${what}`, async (t) => {
    const url = PRODUCT_ORIGIN + '/unsaved.html';
    const begin = Date.now();
    const own = await launchShell({ ...world, wayland: true, label: 'wayland-close', env: { ORVANE_ENV: 'local', ORVANE_LOCAL_URL: url } });
    t.after(() => own.stop());
    const doc = await world.site.waitForDocument((d) => d.time >= begin && d.href === url);
    await doc.eval(`window.unsaved = ${unsaved}; window.modelState = 'edited-3'; return true;`);
    const questionShown = async () => (await own.accessibleTree()).some((e) => e.name === QUESTION_TITLE);
    const pressClose = () => waitFor(() => own.pressAccessible('push button', 'Close'),
      { what: 'the title bar\'s close button', detail: () => own.stderr });
    await pressClose();
    for (const answer of answers) {
      await waitFor(questionShown, { what: 'the leave/stay question', detail: () => own.stderr });
      await waitFor(() => own.pressAccessible('push button', answer), { what: `the answer "${answer}"` });
      if (answer === STAY) {
        await waitFor(async () => !(await questionShown()), { what: 'the question to go' });
        assert.equal(own.exitStatus, undefined, 'the program runs on');
        assert.equal(await doc.eval('return window.modelState + " " + window.unsaved;'), 'edited-3 true', 'the same page, untouched');
        await pressClose();
      }
    }
    assert.deepEqual(await own.waitForExit({ timeout: 30_000 }), { code: 0, signal: null }, own.stderr);
  });
}

test('SIGTERM ends the program with status 0', async () => {
  await run.signal('SIGTERM');
  assert.deepEqual(await run.waitForExit(), { code: 0, signal: null }, run.stderr);
  assert.match(run.stderr, /SIGTERM received/);
});
