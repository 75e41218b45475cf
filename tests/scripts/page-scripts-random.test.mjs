// Seeded random differential check, short run with fixed seeds: the shipped
// launcher trim and icon nudge against the reference passes written from the
// rules, on random launcher-like pages with changes after they settle, in
// both variants (see random-launcher-pages.mjs; the long run is
// bench/page-scripts-random.mjs).

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launchChromium } from '../harness/browser.mjs';
import { comparePage, firstDifference } from './random-launcher-pages.mjs';

const SEEDS = [101, 102, 103, 104, 105, 106, 107, 108, 109, 110];

let browser;
before(async () => { browser = await launchChromium(); });
after(async () => { await browser?.close(); });

for (const variant of ['3Dshape', 'kestrune']) {
  test(`random launcher pages and changes, ${variant} variant: the same DOM as the reference at every moment`, async () => {
    for (const seed of SEEDS) {
      const result = await comparePage(browser, seed, variant);
      assert.ok(result.moments > 7, `seed ${seed}: compared at ${result.moments} moments`);
      assert.equal(result.difference, null, result.difference ? `seed ${seed}: ${firstDifference(result.difference)}` : '');
    }
  });
}
