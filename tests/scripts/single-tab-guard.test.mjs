// Single-tab guard (native/scripts/single-tab-guard.js) in Chromium, driven by
// real mouse and keyboard input, with the bridge stand-in and a paused clock.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launchChromium, openPage, html, PRODUCT_ORIGIN, PRODUCT_DOMAIN } from '../harness/browser.mjs';

const O = PRODUCT_ORIGIN;
const HELP_NEW = `${O}/helpcenter/3d-cad`;
const HELP_NEW_LEGACY = `${O}/helpcenter/3d-review`;
const INTENT_KEY = '__ov_external_intent_v1__';
const OPENED_KEY = '__ov_external_opened_url_v1__';

let browser;
before(async () => { browser = await launchChromium(); });
after(async () => { await browser?.close(); });

// A page of the product at `url` whose body is `body`, with the guard injected.
async function guarded(t, url, body, options = {}) {
  const { fixtures = {}, ...rest } = options;
  const sp = await openPage(browser, url, {
    scripts: ['single-tab-guard'],
    clock: true,
    fixtures: { [url]: html(body), ...fixtures },
    ...rest,
  });
  t.after(() => sp.close());
  return sp;
}

// Press (pointer down, mouse down, up, click) in the middle of the element.
async function press(sp, selector, options = {}) {
  const box = await sp.page.locator(selector).boundingBox();
  assert.ok(box, `${selector} is on screen`);
  await sp.page.mouse.click(box.x + box.width / 2, box.y + box.height / 2, options);
}

async function pressOnly(sp, selector) {
  const box = await sp.page.locator(selector).boundingBox();
  await sp.page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await sp.page.mouse.down();
  await sp.page.mouse.up();
}

// Several watcher ticks, so that late reactions would show.
const settle = (sp, ms = 600) => sp.clock.runFor(ms);

test('help-centre addresses are rewritten to the variant help centre, nothing else is', async (t) => {
  const cases = [
    // [href, variant, address sent out]
    [`${O}/helpcenter`, '3Dshape', HELP_NEW],
    [`${O}/helpcenter/`, '3Dshape', HELP_NEW],
    [`${O}/helpcenter///?topic=1#faq`, '3Dshape', HELP_NEW],
    [`${O}/helpcenter#faq`, '3Dshape', HELP_NEW],
    ['/helpcenter?from=menu', '3Dshape', HELP_NEW],
    [`https://WWW.${PRODUCT_DOMAIN.toUpperCase()}:443/helpcenter`, '3Dshape', HELP_NEW],
    [`${O}/helpcenter/guide`, '3Dshape', `${O}/helpcenter/guide`],
    [`${O}/HelpCenter`, '3Dshape', `${O}/HelpCenter`],
    [`${O}/HELPCENTER/`, '3Dshape', `${O}/HELPCENTER/`],
    ['https://other.example/helpcenter', '3Dshape', 'https://other.example/helpcenter'],
    [`http://www.${PRODUCT_DOMAIN}/helpcenter`, '3Dshape', `http://www.${PRODUCT_DOMAIN}/helpcenter`],
    [`${O}:8443/helpcenter`, '3Dshape', `${O}:8443/helpcenter`],
    [`${O}/helpcenter`, 'kestrune', HELP_NEW_LEGACY],
    [`${O}/helpcenter/?a=b`, 'KESTRUNE', HELP_NEW_LEGACY],
    [`${O}/helpcenter/guide`, 'kestrune', `${O}/helpcenter/guide`],
  ];
  for (const variant of new Set(cases.map((c) => c[1]))) {
    const rows = cases.filter((c) => c[1] === variant);
    const links = rows.map(([href], i) => `<p><a id="l${i}" target="_blank" href="${href}">link ${i}</a></p>`).join('');
    const sp = await guarded(t, `${O}/docs`, links, { variant });
    for (let i = 0; i < rows.length; i++) await press(sp, `#l${i}`);
    await settle(sp);
    assert.deepEqual(await sp.openedUrls(), rows.map((r) => r[2]), `variant ${variant}`);
    assert.equal(sp.page.url(), `${O}/docs`);
  }
});

test('address keywords and trigger texts decide between system browser and window', async (t) => {
  const SP = '\u3000';
  const cases = [
    // [href, text, default variant, legacy variant]  out = system browser, in = this window
    ['/feedback/new', 'go', 'out', 'out'],
    ['/Support/FEEDBACK', 'go', 'out', 'out'],
    ['https://other.example/helpcenter/x', 'go', 'out', 'out'],
    ['https://feedback.example/form', 'go', 'in', 'in'],
    ['/docs?next=/feedback', 'docs', 'in', 'in'],
    ['/app#/feedback', 'docs', 'in', 'in'],
    ['/app#/feedback', '问题 反馈', 'out', 'out'],
    ['/docs', `帮\n助\t中\u00a0心${SP}`, 'out', 'out'],
    ['/docs', '帮助 中', 'in', 'in'],
    ['/workbench/feedback', '帮助中心', 'in', 'out'],
    ['/p/homepage/helpcenter', 'go', 'in', 'out'],
    ['/team/WorkSpaces/feedback', 'go', 'in', 'out'],
  ];
  for (const variant of ['3Dshape', 'kestrune']) {
    const sp = await guarded(t, `${O}/start`, '<p>start</p>', { variant });
    for (const [href, text, expectDefault, expectLegacy] of cases) {
      const expected = variant === 'kestrune' ? expectLegacy : expectDefault;
      await sp.page.evaluate(([h, txt]) => {
        document.body.innerHTML = '';
        const a = document.createElement('a');
        a.id = 'x'; a.target = '_blank'; a.href = h; a.textContent = txt;
        document.body.append(a);
      }, [href, text]);
      const before = (await sp.openedUrls()).length;
      const resolved = new URL(href, `${O}/start`).href;
      await press(sp, '#x');
      const label = `${variant}: ${href} "${text}"`;
      if (expected === 'out') {
        await settle(sp);
        assert.deepEqual((await sp.openedUrls()).slice(before), [resolved], label);
        assert.equal(sp.page.url(), `${O}/start`, label);
      } else {
        await sp.page.waitForURL(resolved);
        assert.equal((await sp.openedUrls()).length, before, label);
        await sp.goto(`${O}/start`);
      }
    }
    assert.equal(sp.context.pages().length, 1, 'no window was opened');
  }
});
