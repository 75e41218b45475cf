// Icon nudge: which documents and shadow roots a pass reaches.

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import {
  launchChromium, openWithScripts, page, inlineStyle, HOME_URL, PRODUCT_ORIGIN,
  ICON_SHIFT, advance,
} from './icon-nudge-helpers.mjs';

let browser;
before(async () => { browser = await launchChromium(); });
after(async () => { await browser?.close(); });

const FRAME_URL = PRODUCT_ORIGIN + '/p/frame';
const INNER_FRAME_URL = PRODUCT_ORIGIN + '/p/inner-frame';
const SHADOW_FRAME_URL = PRODUCT_ORIGIN + '/p/shadow-frame';
const FOREIGN_FRAME_URL = 'https://cdn.example.net/widget';

// One launcher button: an icon that only the probe can reach, a label whose
// parent follows a sibling icon, and a smaller second line.
const button = (id) => `
  <div class="row"><button class="action" id="${id}"><span><span><i class="icon probe-icon"></i></span></span><span><span class="label">上传文件</span></span><span class="sub">说明</span></button></div>`;

// What a pass left in one button, read in the document or shadow root that
// holds it (a function serialised into the page).
function readButton(scope) {
  const q = (s) => scope.querySelector(s);
  const shift = (el) => ['position', 'transform', 'left'].map((p) => el.style.getPropertyValue(p)).join('|');
  return {
    split: q('.label').getAttribute('data-ov-main-wrap-done') === '1' && !!q('.label > span[data-ov-main-text="1"]'),
    siblingIcon: shift(q('.label').parentElement.previousElementSibling),
    probeIcon: shift(q('.probe-icon')),
    secondLine: !!q('.sub > span[data-ov-tight-text="1"]'),
  };
}

const SHIFTED = 'relative|translateX(40px)|40px';
const TOUCHED_LIKE_TOP = { split: true, siblingIcon: SHIFTED, probeIcon: SHIFTED, secondLine: true };
const UNTOUCHED = { split: false, siblingIcon: '||', probeIcon: '||', secondLine: false };

test('shadow roots and frames: what a pass reaches', async () => {
  const shadowSetup = `<script>
    const fill = (host, mode, html) => { const root = host.attachShadow({ mode }); root.innerHTML = '<style>' + document.querySelector('style').textContent + '</style>' + html; return root; };
    const open = fill(document.getElementById('open-host'), 'open', ${JSON.stringify(button('in-open'))} + '<div id="nested-host"></div>');
    fill(open.getElementById('nested-host'), 'open', ${JSON.stringify(button('in-nested'))});
    window.closedRoot = fill(document.getElementById('closed-host'), 'closed', ${JSON.stringify(button('in-closed'))});
    fill(document.getElementById('frame-host'), 'open', '<iframe id="shadow-frame" src="${SHADOW_FRAME_URL}"></iframe>');
  </script>`;
  const top = page(`
    ${button('top')}
    <div id="open-host"></div><div id="closed-host"></div><div id="frame-host"></div>
    <iframe id="same" src="${FRAME_URL}" width="600" height="400"></iframe>
    <iframe id="foreign" src="${FOREIGN_FRAME_URL}" width="600" height="200"></iframe>
    ${shadowSetup}`);
  const fixtures = {
    [HOME_URL]: top,
    [FRAME_URL]: page(`${button('framed')}<iframe id="inner" src="${INNER_FRAME_URL}" width="500" height="200"></iframe>`),
    [INNER_FRAME_URL]: page(button('inner')),
    [SHADOW_FRAME_URL]: page(button('in-shadow-frame')),
    [FOREIGN_FRAME_URL]: page(button('foreign')),
  };
  const sp = await openWithScripts(browser, fixtures);
  try {
    const p = sp.page;
    // A few more passes, once every frame has surely loaded.
    await advance(sp, 2500);
    const read = (fn) => p.evaluate(`(${readButton})(${fn})`);
    assert.deepEqual(await read('document'), TOUCHED_LIKE_TOP, 'top document');

    // Open shadow roots, nested ones too, are processed, but the document's
    // hit test reports the host, so the probe shifts nothing there.
    const inShadow = { ...TOUCHED_LIKE_TOP, probeIcon: '||' };
    assert.deepEqual(await read(`document.getElementById('open-host').shadowRoot`), inShadow, 'open shadow root');
    assert.deepEqual(await read(`document.getElementById('open-host').shadowRoot.getElementById('nested-host').shadowRoot`), inShadow, 'nested open shadow root');
    assert.deepEqual(await read('window.closedRoot'), UNTOUCHED, 'closed shadow root');

    // A same-origin frame of the top document is treated like the top
    // document, probe included (the frame's own hit test).
    assert.deepEqual(await read(`document.getElementById('same').contentDocument`), TOUCHED_LIKE_TOP, 'same-origin frame');
    assert.deepEqual(await read(`document.getElementById('same').contentDocument.getElementById('inner').contentDocument`), UNTOUCHED, 'frame inside a frame');
    assert.deepEqual(await read(`document.getElementById('frame-host').shadowRoot.getElementById('shadow-frame').contentDocument`), UNTOUCHED, 'frame inside a shadow tree');

    const foreign = p.frames().find((f) => f.url() === FOREIGN_FRAME_URL);
    assert.ok(foreign, 'the foreign frame loaded');
    assert.deepEqual(await foreign.evaluate(`(${readButton})(document)`), UNTOUCHED, 'frame of another origin');

    // Styles in the frame are read and written through the frame's own window.
    assert.deepEqual(await inlineStyle(sp, '.probe-icon', Object.keys(ICON_SHIFT), '#same'), ICON_SHIFT);
  } finally {
    await sp.close();
  }
});
