// Icon nudge together with the launcher trim, as the shell runs them: both
// shift the icons of the kept home buttons, and inside the trim's centring
// wrapper only the icon nudge's sibling shifts reach anything.

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launchChromium, openWithScripts, page, advance, HOME_URL } from './icon-nudge-helpers.mjs';

let browser;
before(async () => { browser = await launchChromium(); });
after(async () => { await browser?.close(); });

const CSS = `
  html, body { margin: 0; height: 100%; }
  body { font: 14px/20px sans-serif; }
  .ant-row { display: flex; gap: 16px; flex-wrap: wrap; }
  .ant-col { width: 170px; }
  .act { display: flex; align-items: center; gap: 6px; width: 160px; height: 44px; padding: 0 10px; border: 0; background: #eee; font: 14px/20px sans-serif; }
  .act i { display: inline-block; width: 16px; height: 16px; background: #333; }
  .act b.glyph { display: inline-block; width: 20px; }
`;

// The launcher home. "上传文件" twice: once as icon + label (the label's
// previous sibling is the icon), once with a glyph drawn right before the
// label that neither sibling shift reaches, only the probe.
const HOME = page(`
  <div id="home" style="padding: 20px">
    <h2>今天你想做什么</h2>
    <div class="ant-row">
      <div class="ant-col"><button class="act" id="b-design"><i id="i-design"></i><span>新建3D设计</span></button></div>
      <div class="ant-col"><button class="act" id="b-review"><i id="i-review"></i><span id="l-review">查看/评审模型</span></button></div>
      <div class="ant-col"><button class="act"><i></i><span>新建3D工艺</span></button></div>
      <div class="ant-col"><button class="act" id="b-upload"><i id="i-upload"></i><span id="l-upload">上传文件</span></button></div>
      <div class="ant-col"><button class="act" id="b-upload2"><i id="i-upload2"></i><b class="glyph" id="g-upload2">▲</b><span><span><span id="l-upload2">上传文件</span></span></span></button></div>
      <div class="ant-col"><button class="act"><i></i><span>更多任务</span></button></div>
    </div>
  </div>`, { css: CSS });

async function finalState(variant, scripts) {
  const sp = await openWithScripts(browser, { [HOME_URL]: HOME }, { scripts, variant });
  try {
    // Both scripts' one-off passes, a few repeats, and the trim's observer
    // passes that each icon nudge pass starts.
    await advance(sp, 4900);
    return await sp.page.evaluate(() => {
      const shift = (el) => `${el.style.getPropertyValue('left')}|${el.style.getPropertyValue('transform')}`;
      const q = (s) => document.querySelector(s);
      const marker = (label) => q(`${label} > span[data-ov-main-text="1"]`);
      const markerStyle = (label) => {
        const m = marker(label);
        return m && `${m.style.getPropertyValue('transform')}|${m.style.getPropertyValue('display')}|${m.style.getPropertyValue('width')}`;
      };
      return {
        wrapped: q('#b-upload [data-ov-center-wrap="1"]') !== null,
        upload: { icon: shift(q('#i-upload')), marker: markerStyle('#l-upload') },
        upload2: { icon: shift(q('#i-upload2')), glyph: shift(q('#g-upload2')), marker: markerStyle('#l-upload2') },
        review: { icon: shift(q('#i-review')), marker: markerStyle('#l-review'), moduleHidden: getComputedStyle(q('#b-review').parentElement).display === 'none' },
        design: shift(q('#i-design')),
      };
    });
  } finally {
    await sp.close();
  }
}

const S40 = '40px|translateX(40px)';
const S50 = '50px|translateX(50px)';
const NONE = '|';

test('the icon nudge alone: the probe reaches the glyph before the label', async () => {
  const alone = await finalState('3Dshape', ['icon-nudge']);
  assert.equal(alone.wrapped, false);
  assert.deepEqual(alone.upload, { icon: S40, marker: 'translateX(-18px)|inline-block|max-content' });
  // Once the label is drawn 18 px further left and the glyph has moved away,
  // later probes reach the icon as well.
  assert.deepEqual(alone.upload2, { icon: S40, glyph: S40, marker: 'translateX(-18px)|inline-block|max-content' });
});

test('both scripts, default variant: the trim\'s 50 px stands on kept icons, the probe shifts nothing in the wrapper', async () => {
  const both = await finalState('3Dshape', ['single-tab-guard', 'launcher-trim', 'icon-nudge']);
  assert.equal(both.wrapped, true);
  // The trim writes again after every icon nudge pass: its value is the last.
  // The marker span keeps the -18 px; the trim's text declarations set its
  // display and width.
  assert.deepEqual(both.upload, { icon: S50, marker: 'translateX(-18px)|inline-flex|auto' });
  // Inside the centring wrapper pointer events are off: the glyph that the
  // probe reached above is not shifted; the icon gets the trim's shift only.
  assert.deepEqual(both.upload2, { icon: S50, glyph: NONE, marker: 'translateX(-18px)|inline-flex|auto' });
  // The review module is hidden in this variant and the trim keeps no icon
  // in it; the icon nudge still splits the label and shifts the icon.
  assert.equal(both.review.moduleHidden, true);
  assert.deepEqual({ icon: both.review.icon, marker: both.review.marker }, { icon: S40, marker: 'translateX(-18px)|inline-block|max-content' });
  // "新建3D设计" is the trim's alone.
  assert.equal(both.design, S50);
});

test('both scripts, legacy variant: the two shifts agree at 40 px', async () => {
  const both = await finalState('kestrune', ['single-tab-guard', 'launcher-trim', 'icon-nudge']);
  assert.equal(both.wrapped, true);
  assert.deepEqual(both.upload, { icon: S40, marker: 'translateX(-18px)|inline-flex|auto' });
  assert.deepEqual(both.upload2, { icon: S40, glyph: NONE, marker: 'translateX(-18px)|inline-flex|auto' });
  assert.equal(both.review.moduleHidden, false);
  assert.deepEqual({ icon: both.review.icon, marker: both.review.marker }, { icon: S40, marker: 'translateX(-18px)|inline-flex|auto' });
  // The design module is hidden in this variant; neither script shifts its icon.
  assert.equal(both.design, NONE);
});
