// Start-up time and memory of the real program next to the bare engine:
// the demo's home page (served as https://www.orvane.com/p/home from
// loopback) in the shell and in the bare WebKitGTK window
// (bench/bare-webview), one after the other in one run, alternating which
// goes first. Per run: the time from the program's start to the page's
// first request and to its load event, then, after --settle seconds, the
// proportional set size (PSS, /proc/<pid>/smaps_rollup) of the whole process
// tree. Not a test: it prints figures and never fails on them.
//
//   node bench/startup-memory.mjs [--repeat 3] [--settle 8] [--page /p/home]
//
// Goals: start-up at most 1.0× the bare window's; memory at most about
// 6 MiB above it.
import { parseArgs } from 'node:util';

import { waitFor, delay, PRODUCT_HOST } from '../tests/e2e/harness/index.mjs';
import { demoRoutesReportingLoad, waitForLoad } from './lib/demo-page.mjs';
import { pssOfTree } from './lib/process-tree.mjs';
import { EXE, alternatingOrder, launchProgram, machineLine, requirePrograms, startWorld } from './lib/programs.mjs';
import { median, table, verdict } from './lib/figures.mjs';

const { values } = parseArgs({
  options: {
    repeat: { type: 'string', default: '3' },
    settle: { type: 'string', default: '8' },
    page: { type: 'string', default: '/p/home' },
  },
});
const SETTLE = Number(values.settle);
const PAGE = values.page;
const GOAL_STARTUP_RATIO = 1.0;
const GOAL_EXTRA_MIB = 6;

requirePrograms();
console.log(machineLine());
const url = `https://${PRODUCT_HOST}${PAGE}`;
const world = await startWorld({ routes: { [PRODUCT_HOST]: demoRoutesReportingLoad() } });

async function measure(kind) {
  const since = Date.now();
  const run = await launchProgram(kind, world, url, { label: `startup-${kind}` });
  try {
    const load = await waitForLoad(world.site, url, since);
    const started = await waitFor(() => run.programStartedAt(), { what: `the start time of the ${kind}` });
    const request = world.site.requests.find((r) => r.path === PAGE && r.time >= since);
    await delay(SETTLE * 1000);
    const pss = pssOfTree(run.pid, EXE[kind]);
    return {
      kind,
      requestMs: request.time - started,
      loadMs: load.at - started,
      pssMiB: pss.total / 1024,
      byRole: new Map([...pss.byRole].map(([role, kib]) => [role, kib / 1024])),
    };
  } finally {
    await run.stop();
  }
}

const results = [];
try {
  for (const kind of alternatingOrder(Number(values.repeat))) {
    const r = await measure(kind);
    console.log(`  ${kind.padEnd(5)} page requested after ${r.requestMs} ms, load event after ${r.loadMs} ms, `
      + `PSS ${r.pssMiB.toFixed(1)} MiB`);
    results.push(r);
  }
} finally {
  await world.close();
}

const of = (kind, pick) => median(results.filter((r) => r.kind === kind).map(pick));
const loadShell = of('shell', (r) => r.loadMs);
const loadBare = of('bare', (r) => r.loadMs);
const pssShell = of('shell', (r) => r.pssMiB);
const pssBare = of('bare', (r) => r.pssMiB);
const roles = [...new Set(results.flatMap((r) => [...r.byRole.keys()]))].sort();

console.log(`\nstart-up and memory on ${url}, PSS ${SETTLE} s after the load event, `
  + `runs: ${results.map((r) => r.kind).join(', ')}; medians`);
console.log(table([
  ['', 'shell', 'bare', 'shell/bare', 'shell − bare'],
  ['start to page request (ms)', of('shell', (r) => r.requestMs), of('bare', (r) => r.requestMs),
    (of('shell', (r) => r.requestMs) / of('bare', (r) => r.requestMs)).toFixed(2) + '×', ''],
  ['start to load event (ms)', loadShell, loadBare, (loadShell / loadBare).toFixed(2) + '×', String(loadShell - loadBare)],
  ['PSS of the tree (MiB)', pssShell.toFixed(1), pssBare.toFixed(1), (pssShell / pssBare).toFixed(2) + '×',
    (pssShell - pssBare).toFixed(1)],
  ...roles.map((role) => {
    const shell = of('shell', (r) => r.byRole.get(role) || 0);
    const bare = of('bare', (r) => r.byRole.get(role) || 0);
    return [`  ${role}`, shell.toFixed(1), bare.toFixed(1), '', (shell - bare).toFixed(1)];
  }),
]));
console.log(`goal: start-up ≤ ${GOAL_STARTUP_RATIO.toFixed(1)}× bare: ${verdict(loadShell / loadBare <= GOAL_STARTUP_RATIO)}; `
  + `memory ≤ bare + ${GOAL_EXTRA_MIB} MiB: ${verdict(pssShell - pssBare <= GOAL_EXTRA_MIB)}`);
console.log(machineLine());
