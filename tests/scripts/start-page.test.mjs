// The local start page (src/) in Chromium: its colours in the light and the
// dark system scheme, and its greet form against a command stand-in whose
// answers the test controls.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, readdirSync } from 'node:fs';
import path from 'node:path';

import { launchChromium, newShellPage, REPO_ROOT } from '../harness/browser.mjs';

const ORIGIN = 'https://localhost';
const GREETING_END = "! You've been greeted from the native side!";
const TYPES = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css', '.svg': 'image/svg+xml', '.png': 'image/png' };

function startPageFixtures() {
  const fixtures = {};
  const add = (relative) => {
    const file = path.join(REPO_ROOT, 'src', relative);
    fixtures[`${ORIGIN}/${relative}`] = { body: readFileSync(file), contentType: TYPES[path.extname(file)] };
  };
  for (const name of ['index.html', 'main.js', 'styles.css']) add(name);
  for (const name of readdirSync(path.join(REPO_ROOT, 'src', 'assets'))) add(`assets/${name}`);
  return fixtures;
}

// A __SHELL__ whose greet calls wait until the test settles them, one by one.
function commandStandIn() {
  const calls = [];
  window.__greetCalls = calls;
  window.__SHELL__ = {
    core: Object.freeze({
      invoke: (cmd, args = {}) => new Promise((resolve, reject) => calls.push({ cmd, args, resolve, reject })),
    }),
  };
}

let browser;
before(async () => { browser = await launchChromium(); });
after(() => browser?.close());

async function startPage({ colorScheme = 'light' } = {}) {
  const shellPage = await newShellPage(browser, { fixtures: startPageFixtures(), bridge: 'none', viewport: { width: 800, height: 600 } });
  await shellPage.page.emulateMedia({ colorScheme });
  await shellPage.addInitScript(commandStandIn);
  await shellPage.goto(`${ORIGIN}/index.html`);
  return shellPage;
}

test('colours in the light and the dark system scheme', async () => {
  const expected = {
    light: { rootColor: 'rgb(15, 15, 15)', rootBackground: 'rgb(246, 246, 246)', fieldColor: 'rgb(15, 15, 15)', fieldBackground: 'rgb(255, 255, 255)' },
    dark: { rootColor: 'rgb(246, 246, 246)', rootBackground: 'rgb(47, 47, 47)', fieldColor: 'rgb(255, 255, 255)', fieldBackground: 'rgba(15, 15, 15, 0.596)' },
  };
  for (const [colorScheme, want] of Object.entries(expected)) {
    const { page, close } = await startPage({ colorScheme });
    const seen = await page.evaluate(() => {
      const style = (selector) => getComputedStyle(document.querySelector(selector));
      return {
        rootColor: style(':root').color,
        rootBackground: style(':root').backgroundColor,
        fieldColor: style('#greet-input').color,
        fieldBackground: style('#greet-input').backgroundColor,
        buttonColor: style('button').color,
        buttonBackground: style('button').backgroundColor,
        link: style('a').color,
        title: document.title,
      };
    });
    assert.deepEqual(seen, {
      ...want, buttonColor: want.fieldColor, buttonBackground: want.fieldBackground, link: 'rgb(100, 108, 255)', title: '澄岳科技 AI 云服务',
    }, colorScheme);
    await close();
  }
});

test('the greet form: exact names, replies as text, failures keep the last reply, the last reply to arrive wins', async () => {
  const { page, close } = await startPage();
  const message = () => page.locator('#greet-msg').textContent();
  const calls = () => page.evaluate(() => window.__greetCalls.map(({ cmd, args }) => ({ cmd, args })));
  const settle = (index, how, value) => page.evaluate(([i, h, v]) => window.__greetCalls[i][h](v), [index, how, value]);
  const submit = async (name) => {
    await page.fill('#greet-input', name);
    await page.click('button');
  };

  await submit('  <b>Ann</b>  ');
  await settle(0, 'resolve', 'Hello,   <b>Ann</b>  ' + GREETING_END);
  await page.waitForFunction(() => document.querySelector('#greet-msg').textContent !== '');
  assert.equal(await message(), 'Hello,   <b>Ann</b>  ' + GREETING_END);
  assert.equal(await page.locator('#greet-msg b').count(), 0, 'markup is shown, not rendered');

  await submit('');
  await settle(1, 'reject', 'invalid args `name` for command `greet`');
  await page.waitForTimeout(100);
  assert.equal(await message(), 'Hello,   <b>Ann</b>  ' + GREETING_END, 'a failed call keeps the previous reply');
  assert.equal(page.url(), `${ORIGIN}/index.html`, 'the form is not sent anywhere');

  await submit('first');
  await submit('second');
  await settle(3, 'resolve', 'reply to second');
  await settle(2, 'resolve', 'reply to first');
  await page.waitForFunction(() => document.querySelector('#greet-msg').textContent === 'reply to first');

  assert.deepEqual(await calls(), [
    { cmd: 'greet', args: { name: '  <b>Ann</b>  ' } },
    { cmd: 'greet', args: { name: '' } },
    { cmd: 'greet', args: { name: 'first' } },
    { cmd: 'greet', args: { name: 'second' } },
  ]);
  await close();
});
