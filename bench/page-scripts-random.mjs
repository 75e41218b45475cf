// Long run of the seeded random differential check of the launcher trim and
// the icon nudge (tests/scripts/random-launcher-pages.mjs): every seed in
// both variants; prints each difference found and, at the end, how many
// pages, change sequences and moments were compared.
//
//   node bench/page-scripts-random.mjs [--from 1000] [--pages 150]

import { parseArgs } from 'node:util';
import { launchChromium } from '../tests/harness/browser.mjs';
import { comparePage, firstDifference } from '../tests/scripts/random-launcher-pages.mjs';

const { values } = parseArgs({ options: { from: { type: 'string', default: '1000' }, pages: { type: 'string', default: '150' } } });
const from = Number(values.from);
const pages = Number(values.pages);

const browser = await launchChromium();
const totals = {};
const differences = [];
try {
  for (let seed = from; seed < from + pages; seed++) {
    for (const variant of ['3Dshape', 'kestrune']) {
      const result = await comparePage(browser, seed, variant);
      const total = totals[variant] ??= { pages: 0, changeRuns: 0, changes: 0, moments: 0 };
      total.pages += 1;
      total.changeRuns += result.steps > 0 ? 1 : 0;
      total.changes += result.steps;
      total.moments += result.moments;
      if (result.difference) {
        differences.push(result);
        console.log(`seed ${seed}, ${variant}: ${firstDifference(result.difference)}`);
      }
    }
  }
} finally {
  await browser.close();
}
for (const [variant, total] of Object.entries(totals)) {
  console.log(`${variant}: ${total.pages} pages, ${total.changeRuns} change sequences (${total.changes} changes), ${total.moments} moments compared`);
}
console.log(`${differences.length} differences`);
process.exitCode = differences.length ? 1 : 0;
