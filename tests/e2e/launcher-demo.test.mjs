// The real program on the imitation launcher (demo/), served as the https
// pages of www.orvane.com from loopback, in both product variants. Clicks are
// real pointer input in the program's Xvfb display (xdotool at coordinates
// the page reports); what the page scripts did is read back from the page
// through the test driver; the system browser is the harness's recorder.
//
//   node --test tests/e2e/launcher-demo.test.mjs
//   ORVANE_SHELL_BINARY=path/to/orvane-shell node --test tests/e2e/launcher-demo.test.mjs
import { describe, test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';

import {
  startWorld, launchShell, waitFor, delay, DRIVER_TAG, PRODUCT_HOST, PRODUCT_ORIGIN,
} from './harness/index.mjs';
import { demoRoutes } from '../../demo/site.mjs';

const VARIANTS = [
  {
    name: '3Dshape',
    env: {},
    helpCentre: PRODUCT_ORIGIN + '/helpcenter/3d-cad',
    hiddenModules: ['m-review', 'm-process', 'm-more'],
    keptModules: [['m-design', 'b-design', 'i-design', 'l-design'], ['m-upload', 'b-upload', 'i-upload', 'l-upload']],
    iconShift: 50, // S: written as left and again as translateX
    moduleShift: 20, // M
    badges: { hidden: ['badge-title', 'badge-design', 'badge-upload'], shown: [] },
    blocksAfterBackToWorkbench: true,
  },
  {
    name: 'kestrune',
    env: { ORVANE_PRODUCT_VARIANT: 'kestrune' },
    helpCentre: PRODUCT_ORIGIN + '/helpcenter/3d-review',
    hiddenModules: ['m-design', 'm-process', 'm-more'],
    keptModules: [['m-review', 'b-review', 'i-review', 'l-review'], ['m-upload', 'b-upload', 'i-upload', 'l-upload']],
    iconShift: 40,
    moduleShift: 10,
    badges: { hidden: [], shown: ['badge-title', 'badge-upload', 'ribbon-review'] },
    blocksAfterBackToWorkbench: false,
  },
];

const MARKERS = ['__SHELL_SINGLE_TAB_PATCHED__', '__SHELL_LAUNCHER_UI_TRIM_PATCHED_V3__', '__OV_AGGRESSIVE_ICON_NUDGE_V1__'];
const SLOW = { timeout: 90_000 };
const seenDocs = new Set(); // documents already handed to a test, over all runs

let world;
before(async () => {
  const routes = demoRoutes({ head: DRIVER_TAG });
  // The product's https pages, and plain loopback http as demo/run.sh serves it.
  world = await startWorld({ routes: { [PRODUCT_HOST]: routes, '127.0.0.1': routes } });
});
after(async () => {
  await world?.close();
});

// Page-side helpers, sent with each evaluation that needs them.
const PAGE_HELPERS = `
  const byId = (id, root = document) => root.getElementById ? root.getElementById(id) : root.querySelector('#' + id);
  const shown = (el) => { const s = getComputedStyle(el); return s.display !== 'none' && s.visibility !== 'hidden'; };
  const box = (el) => { const r = el.getBoundingClientRect(); return { left: r.left, top: r.top, width: r.width, height: r.height }; };
  const shiftX = (el) => { const t = getComputedStyle(el).transform; return t === 'none' ? 0 : new DOMMatrixReadOnly(t).m41; };
`;

for (const variant of VARIANTS) {
  describe(`launcher demo in the ${variant.name} variant`, { concurrency: false }, () => {
    let run;
    let page; // the current document's driver handle
    let offset = [0, 0]; // window coordinates minus page client coordinates
    let launchedAt = Infinity;

    const evalIn = (code, opts) => page.eval(PAGE_HELPERS + code, opts);

    async function documentAt(pathname) {
      page = await world.site.waitForDocument(
        (d) => d.time >= launchedAt && new URL(d.href).pathname === pathname && !seenDocs.has(d.doc), SLOW);
      seenDocs.add(page.doc);
      return page;
    }

    // The three page scripts are in place in the current document.
    async function waitForScripts() {
      return waitFor(() => evalIn(`return ${JSON.stringify(MARKERS)}.every((m) => window[m] === true)
        && document.querySelectorAll('#ov-keep-btn-pseudo-icon-nudge-style').length === 1`),
      { what: 'the three page scripts in ' + page.href, ...SLOW });
    }

    // A real click at the centre of an element of the top document.
    async function click(selector) {
      const at = await evalIn(`
        const el = document.querySelector(${JSON.stringify(selector)});
        el.scrollIntoView({ block: 'nearest' });
        const r = el.getBoundingClientRect();
        return [Math.round(r.left + r.width / 2), Math.round(r.top + r.height / 2)];`);
      const id = await run.windowId();
      await run.xdotool('mousemove', '--window', id, String(at[0] + offset[0]), String(at[1] + offset[1]), 'click', '1');
    }

    async function newBrowserOpens(count, action) {
      const before = run.browserOpened().length;
      await action();
      return waitFor(() => {
        const all = run.browserOpened();
        return all.length >= before + count ? all.slice(before) : undefined;
      }, { what: `${count} address(es) handed to the system browser`, detail: () => run.browserOpened().join('\n'), ...SLOW });
    }

    // What the browser recorder got after `action`, once things have had
    // time to arrive: waits for the page to report `settled`, then for the
    // following `sentinel` open (sent by the test) to arrive, so anything sent
    // before it has arrived too.
    async function opensUntilSentinel(sentinelPath) {
      const sentinel = PRODUCT_ORIGIN + sentinelPath;
      await evalIn(`window.open(${JSON.stringify(sentinelPath)}); return true;`);
      await waitFor(() => run.browserOpened().includes(sentinel),
        { what: 'the sentinel address ' + sentinel, detail: () => run.browserOpened().join('\n'), ...SLOW });
    }

    // Screenshots for a person to look at (tests/artifacts/). Painting under
    // Xvfb can trail the page by a second or more, so shots are repeated
    // until two in a row agree.
    async function screenshot(name) {
      let last;
      for (let i = 0; i < 15; i++) {
        const bytes = readFileSync(await run.screenshot(`launcher-demo-${variant.name}-${name}`));
        if (last && bytes.equals(last)) return;
        last = bytes;
        await delay(700);
      }
    }

    before(async () => {
      launchedAt = Date.now();
      run = await launchShell({ ...world, env: variant.env, label: 'launcher-demo-' + variant.name });
      await documentAt('/p/home');
      await waitForScripts();
      // Calibrate: move the pointer into the window and read where the page saw it.
      await evalIn(`window.__e2eMouse = null;
        addEventListener('mousemove', (e) => { window.__e2eMouse = [e.clientX, e.clientY]; }, true); return true;`);
      const id = await run.windowId();
      await run.xdotool('mousemove', '--window', id, '401', '301');
      const seen = await waitFor(() => evalIn('return window.__e2eMouse'), { what: 'a pointer report from the page', ...SLOW });
      offset = [401 - seen[0], 301 - seen[1]];
    });
    after(async () => {
      if (!run) return;
      await screenshot('last').catch(() => {});
      await run.stop();
    });

    test('home page: three modules hidden, the two kept ones laid out at 260/220 px with the variant\'s icon offsets', async () => {
      // Let the passes of both scripts settle (their one-off timers end by 1.8 s).
      await waitFor(() => evalIn('return performance.now() > 2500'), SLOW);
      const home = await evalIn(`
        const hidden = ${JSON.stringify(variant.hiddenModules)}.map((id) => [id, shown(byId(id))]);
        const kept = ${JSON.stringify(variant.keptModules)}.map(([m, b, i, l]) => {
          const mod = byId(m), btn = byId(b), icon = byId(i), label = byId(l);
          const wraps = btn.querySelectorAll('[data-ov-center-wrap="1"]').length;
          // Where the icon would stand unshifted: one 8 px gap before its label.
          const natural = box(label).left - 8 - box(icon).width;
          return { id: m, shown: shown(mod), moduleWidth: box(mod).width, buttonWidth: box(btn).width,
                   buttonHeight: box(btn).height, keep: btn.getAttribute('data-ov-keep-btn'), wraps,
                   iconLeft: getComputedStyle(icon).left, iconShift: shiftX(icon),
                   iconDrawnOffset: Math.round(box(icon).left - natural),
                   buttonLeft: getComputedStyle(btn).left };
        });
        return { hidden, kept };`);
      for (const [id, isShown] of home.hidden) assert.equal(isShown, false, `${id} hidden`);
      const S = variant.iconShift;
      for (const k of home.kept) {
        assert.equal(k.shown, true, `${k.id} shown`);
        assert.equal(k.moduleWidth, 260, `${k.id} module width`);
        assert.equal(k.buttonWidth, 220, `${k.id} button width`);
        assert.ok(k.buttonHeight >= 40, `${k.id} button height ${k.buttonHeight}`);
        assert.equal(k.keep, '1', `${k.id} keep attribute`);
        assert.equal(k.wraps, 1, `${k.id} one centring wrapper`);
        assert.equal(k.iconLeft, `${S}px`, `${k.id} icon left`);
        assert.equal(k.iconShift, S, `${k.id} icon translateX`);
        assert.equal(k.iconDrawnOffset, 2 * S, `${k.id} icon drawn offset`);
        assert.equal(k.buttonLeft, `${variant.moduleShift}px`, `${k.id} module content shift`);
      }
      await screenshot('home');
    });

    test('sidebar entries, beta banner and notice strip hidden; each close control clicked twice', async () => {
      const state = await evalIn(`
        const entries = [...document.querySelectorAll('.ant-menu-item')].map((li) => [li.textContent.trim(), shown(li)]);
        return { entries, banner: shown(byId('beta-banner')), strip: shown(byId('notice-strip')),
                 bannerClicks: __demo.bannerCloseClicks, stripClicks: __demo.stripCloseClicks };`);
      const removed = ['产品研发管理', '管理员', '应用搭建'];
      for (const [text, isShown] of state.entries) {
        assert.equal(isShown, !removed.some((r) => text.includes(r)), `sidebar entry ${text}`);
      }
      assert.equal(state.entries.filter(([, s]) => s).length, 4);
      assert.equal(state.banner, false, 'beta banner hidden');
      assert.equal(state.strip, false, 'notice strip hidden');
      assert.equal(state.bannerClicks, 2, 'banner close control clicks');
      assert.equal(state.stripClicks, 2, 'strip close control clicks');
    });

    test(`"公测" badges ${variant.badges.hidden.length ? 'hidden' : 'left alone'}`, async () => {
      const badges = await evalIn(`return Object.fromEntries(
        ${JSON.stringify([...variant.badges.hidden, ...variant.badges.shown])}.map((id) => [id, shown(byId(id))]));`);
      for (const id of variant.badges.hidden) assert.equal(badges[id], false, `${id} hidden`);
      for (const id of variant.badges.shown) assert.equal(badges[id], true, `${id} shown`);
    });

    test('the WebGL preview gets a context and draws', async () => {
      const gl = await waitFor(() => evalIn('return window.__demo.webgl && window.__demo.webgl.drawn && window.__demo.webgl'), SLOW);
      assert.equal(gl.context, 'webgl');
      // The centre pixel is the part's shaded face, not the clear colour (15, 23, 41).
      assert.notDeepEqual(gl.centre.slice(0, 3), [15, 23, 41]);
      assert.equal(gl.centre[3], 255);
    });

    test('the help-centre link goes to the system browser once, with the variant\'s address; the window stays', async () => {
      const doc = page.doc;
      const opened = await newBrowserOpens(1, () => click('#help-link'));
      assert.deepEqual(opened, [variant.helpCentre]);
      await opensUntilSentinel('/helpcenter/sentinel-1');
      assert.deepEqual(run.browserOpened().filter((u) => u === variant.helpCentre), [variant.helpCentre], 'sent exactly once');
      assert.equal(await evalIn('return location.pathname'), '/p/home');
      assert.equal(page.doc, doc);
    });

    test('"帮助中心" without an address: the window.open that follows goes out', async () => {
      const opened = await newBrowserOpens(1, () => click('#help-docs'));
      assert.deepEqual(opened, [PRODUCT_ORIGIN + '/docs/getting-started?from=sidebar']);
      const after = await evalIn('return { path: location.pathname, log: __demo.log.map((l) => l.what) }');
      assert.equal(after.path, '/p/home');
      assert.ok(after.log.includes('help docs opened: null'), after.log.join('\n'));
    });

    test('"问题反馈" route change through history.pushState goes out; the address stays', async () => {
      const opened = await newBrowserOpens(1, () => click('#feedback-btn'));
      assert.deepEqual(opened, [PRODUCT_ORIGIN + '/feedback']);
      assert.equal(await evalIn('return location.pathname'), '/p/home');
    });

    test('after a reload the scripts are installed again, once', async () => {
      const before = page.doc;
      await evalIn('return true;', { then: 'location.reload();' });
      await documentAt('/p/home');
      assert.notEqual(page.doc, before);
      await waitForScripts();
      await waitFor(() => evalIn('return __demo.bannerCloseClicks === 2 && !shown(byId("m-process"))'),
        { what: 'the trim in the reloaded page', ...SLOW });
      const opened = await newBrowserOpens(1, () => click('#help-link'));
      assert.deepEqual(opened, [variant.helpCentre]);
      await opensUntilSentinel('/helpcenter/sentinel-2');
      assert.equal(run.browserOpened().filter((u) => u === variant.helpCentre).length, 2, 'one more, not two');
    });

    test('a new-tab link navigates the window itself; the scripts come with the new document', async () => {
      const count = run.browserOpened().length;
      await click('#library-link');
      await documentAt('/p/models');
      await waitForScripts();
      assert.equal(await evalIn('return document.querySelector("h1").textContent'), '模型库');
      assert.equal(run.browserOpened().length, count, 'nothing handed to the system browser');
    });

    test(`"返回工作台" ${variant.blocksAfterBackToWorkbench ? 'blocks external opens for 2500 ms' : 'blocks nothing'}`, async () => {
      const count = run.browserOpened().length;
      await click('#back-to-workbench');
      const back = await waitFor(() => evalIn('return __demo.backToWorkbench'), SLOW);
      assert.equal(back.openResult, 'null');
      assert.equal(await evalIn('return location.pathname'), '/p/workbench');
      const releaseNotes = PRODUCT_ORIGIN + '/helpcenter/release-notes';
      if (variant.blocksAfterBackToWorkbench) {
        // After the block the same kind of call goes out again.
        await waitFor(() => evalIn(`return Date.now() - ${back.at} > 2600`), SLOW);
        const opened = await newBrowserOpens(1, () => evalIn('window.open("/helpcenter/release-notes?later=1"); return true;'));
        assert.deepEqual(opened, [releaseNotes + '?later=1'], 'the open during the block never arrived');
      } else {
        const opened = await waitFor(() => run.browserOpened().slice(count).length && run.browserOpened().slice(count), SLOW);
        assert.deepEqual(opened, [releaseNotes]);
      }
    });

    test('a target "_blank" form is submitted in the window', async () => {
      const count = run.browserOpened().length;
      await evalIn('document.querySelector("#search-form input").value = "flange"; return true;');
      await click('#search-go');
      await documentAt('/p/search');
      await waitForScripts();
      assert.equal(await evalIn('return location.search'), '?q=flange');
      assert.equal(await evalIn('return byId("search-summary").textContent.includes("flange")'), true);
      assert.equal(run.browserOpened().length, count, 'nothing handed to the system browser');
    });

    test('kept buttons in a same-origin frame and in an open shadow root get their marks and shifts', async () => {
      await click('.ant-menu a[href="/p/files"]');
      await waitFor(() => evalIn('return location.pathname === "/p/files"'), SLOW);
      const S = variant.iconShift;
      const marks = await waitFor(() => evalIn(`
        const frame = byId('upload-frame').contentDocument;
        const shadow = byId('dropzone').shadowRoot;
        if (!frame || frame.readyState !== 'complete' || !shadow) return null;
        const fIcon = frame.getElementById('frame-icon'), sIcon = shadow.getElementById('shadow-icon');
        const fMain = frame.querySelector('#frame-label [data-ov-main-text="1"]');
        const sMain = shadow.querySelector('#shadow-label [data-ov-main-text="1"]');
        const fKeep = frame.getElementById('frame-upload').getAttribute('data-ov-keep-btn');
        if (!fMain || !sMain || !fKeep || !fIcon.style.left || !sIcon.style.left) return null;
        return {
          frameKeep: fKeep,
          frameWrap: frame.querySelectorAll('[data-ov-center-wrap]').length,
          frameIconLeft: fIcon.style.left,
          frameMain: fMain.style.transform,
          shadowKeep: shadow.getElementById('shadow-upload').getAttribute('data-ov-keep-btn'),
          shadowIconLeft: sIcon.style.left, shadowIconTransform: sIcon.style.transform,
          shadowMain: sMain.style.transform,
        };`), { what: 'the frame and shadow-root buttons processed', ...SLOW });
      // Frame: the launcher trim marks the button and shifts its icon by S; the
      // icon nudge (its own timer) writes its 40 px on the same icon.
      assert.equal(marks.frameKeep, '1');
      assert.equal(marks.frameWrap, 0, 'no centring wrapper inside frames');
      assert.ok([`${S}px`, '40px'].includes(marks.frameIconLeft), marks.frameIconLeft);
      assert.equal(marks.frameMain, 'translateX(-18px)');
      // Shadow root: only the icon nudge reaches it.
      assert.equal(marks.shadowKeep, null);
      assert.equal(marks.shadowIconLeft, '40px');
      assert.equal(marks.shadowIconTransform, 'translateX(40px)');
      assert.equal(marks.shadowMain, 'translateX(-18px)');
      await screenshot('files');
    });
  });
}

// demo/run.sh serves the demo over plain http on loopback: the guard still
// takes the help click, but the shell refuses to open the system browser for
// such a page, and the window stays where it is.
describe('launcher demo on plain loopback http', { concurrency: false }, () => {
  let run;
  let page;
  after(async () => {
    await run?.stop();
  });

  test('the help-centre click is taken but nothing is opened', async () => {
    const launchedAt = Date.now();
    const url = `http://127.0.0.1:${world.site.httpPort}/p/home`;
    run = await launchShell({ ...world, env: { ORVANE_ENV: 'local', ORVANE_LOCAL_URL: url }, label: 'launcher-demo-http' });
    page = await world.site.waitForDocument(
      (d) => d.time >= launchedAt && d.href === url && !seenDocs.has(d.doc), SLOW);
    seenDocs.add(page.doc);
    await waitFor(() => page.eval(`return ${JSON.stringify(MARKERS)}.every((m) => window[m] === true)`), SLOW);
    const refusal = await page.eval(`return __SHELL__.opener.openUrl('https://www.orvane.com/helpcenter').then(() => 'opened', (e) => String(e))`);
    assert.match(refusal, /not allowed by ACL/);

    const at = await page.eval(`const r = document.querySelector('#help-link').getBoundingClientRect();
      return [Math.round(r.left + r.width / 2), Math.round(r.top + r.height / 2)];`);
    const id = await run.windowId();
    await run.xdotool('mousemove', '--window', id, String(at[0]), String(at[1]), 'click', '1');
    // The guard records what it sent out; the shell refused it.
    const sent = await waitFor(() => page.eval(`return sessionStorage.getItem('__ov_external_opened_url_v1__')`),
      { what: 'the guard to take the click', ...SLOW });
    assert.equal(sent, `http://127.0.0.1:${world.site.httpPort}/helpcenter`);
    assert.equal(await page.eval('return location.href'), url);
    assert.deepEqual(run.browserOpened(), []);
  });
});
