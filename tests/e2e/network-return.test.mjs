// When the network comes back. A page that could not be loaded because the
// network was gone shows the error page; once the system's network monitor
// says the network is available again, the window loads that address again
// by itself (the reload link stays for the user meanwhile). The network
// state is played by a NetworkManager stand-in on a private bus, which GIO's
// network monitor in the program reads (see harness/fake-network.mjs); the
// network itself is the test proxy refusing connections, then accepting.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';

import { startWorld, launchShell, page, delay, PRODUCT_ORIGIN } from './harness/index.mjs';
import { startFakeNetwork } from './harness/fake-network.mjs';

const HOME = `${PRODUCT_ORIGIN}/p/home`;
const MODEL = `${PRODUCT_ORIGIN}/model.html`;
const BACK_LINE = /the network is back; loading .*\/model\.html again/;

let world;
let network;
let run;

before(async () => {
  world = await startWorld({
    routes: { '*': { '/p/home': page('<h1>home</h1>'), '/model.html': page('<h1>model</h1>') } },
  });
  network = await startFakeNetwork({ online: true });
  const begin = Date.now();
  run = await launchShell({
    ...world, env: { ORVANE_ENV: 'local', ORVANE_LOCAL_URL: HOME, ...network.env }, label: 'network-return',
  });
  await world.site.waitForDocument((d) => d.time >= begin && d.href === HOME);
});

after(async () => {
  await run?.stop();
  await network?.close();
  await world?.close();
});

test('the error page of a network failure loads its address again once the network is back', async () => {
  const home = await world.site.waitForDocument((d) => d.href === HOME);
  // The page leaves once the network is gone (the test talks to the page
  // through the same proxy): it asks its own server until that fails.
  await home.eval('return true;', { then: `(async () => {
    for (;;) {
      try { await fetch('/__driver/ping', { cache: 'no-store' }); } catch { break; }
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    location.href = ${JSON.stringify(MODEL)};
  })();` });
  await network.setOnline(false);
  await world.proxy.setRefusing(true);
  const text = await run.waitForPageText((s) => s.includes('无法打开页面'));
  assert.match(text, /重新加载 \/ Reload/, 'the reload link is there');
  await run.screenshot('network-return-offline');

  // The proxy accepts again, but nothing has told the program yet.
  const accepting = Date.now();
  await world.proxy.setRefusing(false);
  await delay(3000);
  assert.equal(world.site.requests.some((r) => r.time >= accepting && r.path === '/model.html'), false,
    'not loaded again before the network monitor says so');
  assert.doesNotMatch(run.stderr, BACK_LINE);

  const online = Date.now();
  await network.setOnline(true);
  const doc = await world.site.waitForDocument((d) => d.time >= online && d.href === MODEL);
  assert.equal(await doc.eval('return document.querySelector("h1").textContent;'), 'model');
  assert.match(run.stderr, BACK_LINE);
});

test('an error page for a failure the network cannot cure stays', async (t) => {
  const current = await world.site.waitForDocument((d) => d.href === MODEL);
  const begin = Date.now();
  // A host the test's certificate does not name: the engine refuses the
  // connection for its certificate.
  const BAD = 'https://untrusted.invalid-name.test/x.html';
  await current.eval('return true;', { then: `location.href = ${JSON.stringify(BAD)};` });
  await run.waitForPageText((s) => s.includes('无法打开页面'));
  await network.setOnline(false);
  await network.setOnline(true);
  await delay(3000);
  assert.equal(world.proxy.connects.filter((c) => c.time >= begin && c.host === 'untrusted.invalid-name.test').length, 1,
    'the address was not tried again:\n' + JSON.stringify(world.proxy.connects.filter((c) => c.time >= begin)));
});
