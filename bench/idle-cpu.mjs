// Idle cost of the real program next to the bare engine: the demo's home
// page (served as https://www.orvane.com/p/home from loopback) in the shell
// and in the bare WebKitGTK window (bench/bare-webview), one after the
// other in one run, alternating which goes first. For each run: the CPU time
// (user + system, from /proc) of the whole process tree (the program, its
// web and network processes) over --seconds, starting --settle seconds
// after the page's load event. Not a test: it prints figures and never
// fails on them.
//
//   node bench/idle-cpu.mjs [--seconds 20] [--settle 8] [--repeat 2]
//                           [--variant kestrune] [--page /p/home]
//
// Goal: the shell at most 0.65 points of one core above the bare window.
import { parseArgs } from 'node:util';

import { waitFor, delay, PRODUCT_HOST } from '../tests/e2e/harness/index.mjs';
import { demoRoutesReportingLoad, waitForLoad } from './lib/demo-page.mjs';
import { cpuSample, cpuBetween, programTree } from './lib/process-tree.mjs';
import { EXE, alternatingOrder, launchProgram, machineLine, requirePrograms, startWorld } from './lib/programs.mjs';
import { mean, table, verdict } from './lib/figures.mjs';

const { values } = parseArgs({
  options: {
    seconds: { type: 'string', default: '20' },
    settle: { type: 'string', default: '8' },
    repeat: { type: 'string', default: '2' },
    variant: { type: 'string', default: '3Dshape' },
    page: { type: 'string', default: '/p/home' },
  },
});
const SECONDS = Number(values.seconds);
const SETTLE = Number(values.settle);
const PAGE = values.page;
const GOAL_POINTS = 0.65;

requirePrograms();
console.log(machineLine());
const url = `https://${PRODUCT_HOST}${PAGE}`;
const world = await startWorld({ routes: { [PRODUCT_HOST]: demoRoutesReportingLoad() } });

async function measure(kind) {
  const env = values.variant !== '3Dshape' ? { ORVANE_PRODUCT_VARIANT: values.variant } : {};
  const since = Date.now();
  const run = await launchProgram(kind, world, url, { env, label: `idle-${kind}` });
  try {
    await waitForLoad(world.site, url, since);
    await waitFor(() => programTree(run.pid, EXE[kind]), { what: `the ${kind} process`, timeout: 60_000 });
    await delay(SETTLE * 1000);
    const start = cpuSample(run.pid, EXE[kind]);
    const t0 = process.hrtime.bigint();
    await delay(SECONDS * 1000);
    const end = cpuSample(run.pid, EXE[kind]);
    const wall = Number(process.hrtime.bigint() - t0) / 1e9;
    const cpu = cpuBetween(start, end);
    return {
      kind,
      percent: (100 * cpu.total) / wall,
      byRole: new Map([...cpu.byRole].map(([name, s]) => [name, (100 * s) / wall])),
      xserver: (100 * cpu.xserver) / wall,
    };
  } finally {
    await run.stop();
  }
}

const results = [];
try {
  for (const kind of alternatingOrder(Number(values.repeat))) {
    const result = await measure(kind);
    console.log(`  ${kind.padEnd(5)} ${result.percent.toFixed(2)} % of one core`);
    results.push(result);
  }
} finally {
  await world.close();
}

const of = (kind) => results.filter((r) => r.kind === kind);
const average = (kind) => mean(of(kind).map((r) => r.percent));
const shell = average('shell');
const bare = average('bare');
const names = [...new Set(results.flatMap((r) => [...r.byRole.keys()]))].sort();
const perProcess = (kind, name) => mean(of(kind).map((r) => r.byRole.get(name) || 0)).toFixed(2);

console.log(`\nidle on ${url} (${values.variant}), ${SECONDS} s from ${SETTLE} s after the load event, `
  + `runs: ${results.map((r) => r.kind).join(', ')}`);
console.log(table([
  ['% of one core (mean)', 'shell', 'bare'],
  ['whole process tree', shell.toFixed(2), bare.toFixed(2)],
  ...names.map((name) => [`  ${name}`, perProcess('shell', name), perProcess('bare', name)])
    .filter((row) => row[1] !== '0.00' || row[2] !== '0.00'),
  ['X server (not counted)', mean(of('shell').map((r) => r.xserver)).toFixed(2), mean(of('bare').map((r) => r.xserver)).toFixed(2)],
]));
const points = shell - bare;
console.log(`difference: ${points >= 0 ? '+' : ''}${points.toFixed(2)} points of one core; `
  + `ratio ${bare > 0 ? (shell / bare).toFixed(1) + '×' : 'n/a (bare used no measurable CPU)'}`);
console.log(`goal: shell ≤ bare + ${GOAL_POINTS} points: ${verdict(points <= GOAL_POINTS)}`);
console.log(machineLine());
