// The UI process's memory under a flood of command calls from a page the
// permission table refuses (greet is open to every page): 5 bursts of 100
// calls with an 8 MB name each, as a hostile page would send them. Prints
// the UI process's resident memory before, right after each burst and after
// --settle seconds, and how many calls of each burst were answered and
// refused. Not a test: it prints figures and never fails on them.
//
//   node bench/bridge-flood.mjs [--bursts 5] [--calls 100] [--megabytes 8] [--settle 10]
//
// Goal: at most 4 calls of a burst reach the native side (64 calls and
// 32 MiB on their way per page), and the memory after the settle time is
// within about 64 MiB of the level before the flood.
import { existsSync, readFileSync } from 'node:fs';
import { parseArgs } from 'node:util';

import { delay, page, PROGRAM } from '../tests/e2e/harness/index.mjs';
import { launchProgram, machineLine, startWorld } from './lib/programs.mjs';

const { values } = parseArgs({
  options: {
    bursts: { type: 'string', default: '5' },
    calls: { type: 'string', default: '100' },
    megabytes: { type: 'string', default: '8' },
    settle: { type: 'string', default: '10' },
  },
});
const GOAL_EXTRA_MIB = 64;

const residentMiB = (pid) => Number(/^VmRSS:\s+(\d+) kB/m.exec(readFileSync(`/proc/${pid}/status`, 'utf8'))[1]) / 1024;

if (!existsSync(PROGRAM)) {
  console.error(`build first: ${PROGRAM}: cmake --build --preset default --target orvane-shell`);
  process.exit(2);
}
console.log(machineLine());
const url = 'https://www.example.test/flood.html';
const world = await startWorld({ routes: { 'www.example.test': { '/flood.html': page('<h1>flood</h1>') } } });
const since = Date.now();
const run = await launchProgram('shell', world, url, { label: 'bridge-flood' });
try {
  const doc = await world.site.waitForDocument((d) => d.time >= since && d.href === url);
  const pid = await run.programPid();
  await delay(Number(values.settle) * 1000);
  const before = residentMiB(pid);
  console.log(`UI process before the flood: ${before.toFixed(1)} MiB`);
  for (let burst = 1; burst <= Number(values.bursts); burst++) {
    const outcome = await doc.eval(`
      const name = 'n'.repeat(${Number(values.megabytes)} * 1000 * 1000);
      const calls = Array.from({ length: ${Number(values.calls)} }, () =>
        __SHELL__.core.invoke('greet', { name }).then(() => 'answered', () => 'refused'));
      const results = await Promise.all(calls);
      return { answered: results.filter((r) => r === 'answered').length, refused: results.filter((r) => r === 'refused').length };`,
    { timeout: 600_000 });
    console.log(`  burst ${burst}: ${outcome.answered} answered, ${outcome.refused} refused; UI process ${residentMiB(pid).toFixed(1)} MiB`);
  }
  await delay(Number(values.settle) * 1000);
  const after = residentMiB(pid);
  console.log(`UI process ${values.settle} s after the flood: ${after.toFixed(1)} MiB `
    + `(${(after - before).toFixed(1)} MiB over the level before; goal at most ${GOAL_EXTRA_MIB})`);
} finally {
  await run.stop();
  await world.close();
}
