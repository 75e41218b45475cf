// Start-up time and memory of the real program next to the bare engine:
// the demo's home page (served as https://www.orvane.com/p/home from
// loopback) in the shell and in the bare WebKitGTK window
// (bench/bare-webview), one after the other in one run, alternating which
// goes first. Per run: the time from the program's start to the page's
// first request and to its load event, then, after --settle seconds, the
// proportional set size (PSS, /proc/<pid>/smaps_rollup) and the private
// memory of the whole process tree. Not a test: it prints figures and never
// fails on them.
//
//   node bench/startup-memory.mjs [--repeat 3] [--settle 8] [--page /p/home]
//
// Goals: start-up at most 1.0× the bare window's; memory at most about
// 6 MiB above it.
import { parseArgs } from 'node:util';

import { waitFor, delay, PRODUCT_HOST } from '../tests/e2e/harness/index.mjs';
import { demoRoutesReportingLoad, waitForLoad } from './lib/demo-page.mjs';
import { memoryOfTree } from './lib/process-tree.mjs';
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
    return { kind, requestMs: request.time - started, loadMs: load.at - started, memory: memoryOfTree(run.pid, EXE[kind]) };
  } finally {
    await run.stop();
  }
}

const MiB = (kib) => kib / 1024;
const results = [];
try {
  for (const kind of alternatingOrder(Number(values.repeat))) {
    const r = await measure(kind);
    console.log(`  ${kind.padEnd(5)} page requested after ${r.requestMs} ms, load event after ${r.loadMs} ms, `
      + `PSS ${MiB(r.memory.pss).toFixed(1)} MiB, private ${MiB(r.memory.private).toFixed(1)} MiB`);
    results.push(r);
  }
} finally {
  await world.close();
}

const of = (kind, pick) => median(results.filter((r) => r.kind === kind).map(pick));
const roles = [...new Set(results.flatMap((r) => [...r.memory.byRole.keys()]))].sort();
const zero = { pss: 0, private: 0, count: 0 };
const byRole = (role, key) => (r) => (r.memory.byRole.get(role) || zero)[key];

// A row of both medians, their ratio and their difference.
function row(label, pick, digits = 0, { ratio = true } = {}) {
  const shell = of('shell', pick);
  const bare = of('bare', pick);
  return [label, shell.toFixed(digits), bare.toFixed(digits), ratio ? (shell / bare).toFixed(2) + '×' : '',
    (shell - bare).toFixed(digits)];
}

console.log(`\nstart-up and memory on ${url}, memory ${SETTLE} s after the load event, `
  + `runs: ${results.map((r) => r.kind).join(', ')}; medians`);
console.log(table([
  ['', 'shell', 'bare', 'shell/bare', 'shell − bare'],
  row('start to page request (ms)', (r) => r.requestMs),
  row('start to load event (ms)', (r) => r.loadMs),
  row('PSS of the tree (MiB)', (r) => MiB(r.memory.pss), 1),
  ...roles.map((role) => row(`  ${role} (${of('shell', byRole(role, 'count'))}/${of('bare', byRole(role, 'count'))})`,
    (r) => MiB(byRole(role, 'pss')(r)), 1, { ratio: false })),
  row('private memory of the tree (MiB)', (r) => MiB(r.memory.private), 1),
  ...roles.map((role) => row(`  ${role}`, (r) => MiB(byRole(role, 'private')(r)), 1, { ratio: false })),
]));
console.log('(n/m: processes of the shell/bare. PSS shares pages with every process on the machine that maps '
  + 'the same libraries; private memory is the tree\'s alone.)');
const loadRatio = of('shell', (r) => r.loadMs) / of('bare', (r) => r.loadMs);
const extraPss = MiB(of('shell', (r) => r.memory.pss) - of('bare', (r) => r.memory.pss));
console.log(`goal: start-up ≤ ${GOAL_STARTUP_RATIO.toFixed(1)}× bare: ${verdict(loadRatio <= GOAL_STARTUP_RATIO)}; `
  + `memory ≤ bare + ${GOAL_EXTRA_MIB} MiB: ${verdict(extraPss <= GOAL_EXTRA_MIB)}`);
console.log(machineLine());
