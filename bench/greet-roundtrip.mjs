// Round trips of the "greet" command: the shell's bridge
// (__SHELL__.core.invoke) next to the bare WebKitGTK window's message
// handler with reply (bench/bare-webview --greet, which answers at once),
// on the same page (https://www.orvane.com/bench/greet served from
// loopback), one program after the other in one run, alternating which goes
// first. Per program: calls per second sequentially (each call waits for
// the previous reply) and all at once, and the CPU time per call of each
// process (where the time goes). Not a test: it prints figures and never
// fails on them.
//
//   node bench/greet-roundtrip.mjs [--calls 2000] [--concurrent 3000] [--rounds 3] [--repeat 2]
//                                  [--perf DIR]
//
// --perf DIR records a CPU profile (perf record, call graphs) of the UI and
// the web process of each program's first run while it does its rounds:
// DIR/<program>-<process>.data, read with `perf report -i FILE`.
//
// Goal: the shell at least 0.9× the bare window's calls per second, both
// ways.
import { spawn } from 'node:child_process';
import { mkdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { parseArgs } from 'node:util';

import { waitFor, PRODUCT_HOST, DRIVER_TAG } from '../tests/e2e/harness/index.mjs';
import { cpuSample, cpuBetween, programTree, roleOf } from './lib/process-tree.mjs';
import { EXE, alternatingOrder, launchProgram, machineLine, requirePrograms, startWorld } from './lib/programs.mjs';
import { median, table, verdict } from './lib/figures.mjs';

const { values } = parseArgs({
  options: {
    calls: { type: 'string', default: '2000' },
    concurrent: { type: 'string', default: '3000' },
    rounds: { type: 'string', default: '3' },
    repeat: { type: 'string', default: '2' },
    warmup: { type: 'string', default: '200' },
    perf: { type: 'string' },
  },
});
const CALLS = Number(values.calls);
const CONCURRENT = Number(values.concurrent);
const ROUNDS = Number(values.rounds);
const GOAL_RATIO = 0.9;
const PATH = '/bench/greet';
const PAGE = `<!doctype html><html><head><meta charset="utf-8"><title>greet round trips</title>${DRIVER_TAG}`
  + `<script>${readFileSync(new URL('./greet-page.js', import.meta.url), 'utf8')}</script></head>`
  + '<body><p>greet round trips</p></body></html>';

requirePrograms();
console.log(machineLine());
const url = `https://${PRODUCT_HOST}${PATH}`;
const world = await startWorld({ routes: { [PRODUCT_HOST]: { [PATH]: PAGE } } });

// Runs one phase in the page with the CPU time of the program's processes
// taken around it.
async function phase(run, kind, doc, code, calls) {
  const before = cpuSample(run.pid, EXE[kind]);
  const result = await doc.eval(code, { timeout: 600_000 });
  const cpu = cpuBetween(before, cpuSample(run.pid, EXE[kind]));
  if (result.correct !== calls) throw new Error(`${kind}: ${calls - result.correct} of ${calls} replies were wrong`);
  const microsPerCall = new Map([...cpu.byRole].map(([role, s]) => [role, (s * 1e6) / calls]));
  microsPerCall.set('all processes', (cpu.total * 1e6) / calls);
  return { ...result, perSecond: (calls * 1000) / result.ms, microsPerCall };
}

// perf record on the UI and the web process of a run; returns a function
// that ends the recordings and resolves with their files.
function startProfiles(run, kind) {
  const tree = programTree(run.pid, EXE[kind]);
  const targets = [...tree.pids].map((pid) => [roleOf(tree, pid), pid])
    .filter(([role]) => role === 'UI process' || role === 'web process');
  mkdirSync(values.perf, { recursive: true });
  const recorders = targets.map(([role, pid]) => {
    const file = path.resolve(values.perf, `${kind}-${role.split(' ')[0].toLowerCase()}.data`);
    const child = spawn('perf', ['record', '-q', '-e', 'cpu-clock', '-F', '2000', '-g', '-p', String(pid), '-o', file],
      { stdio: ['ignore', 'ignore', 'inherit'] });
    return { file, exited: new Promise((resolve) => child.on('exit', resolve)), child };
  });
  return async () => {
    for (const r of recorders) r.child.kill('SIGINT');
    await Promise.all(recorders.map((r) => r.exited));
    return recorders.map((r) => r.file);
  };
}

const profiled = new Set();

async function measure(kind) {
  const since = Date.now();
  const run = await launchProgram(kind, world, url, { greet: true, label: `greet-${kind}` });
  try {
    const doc = await world.site.waitForDocument((d) => d.time >= since && d.href === url, { timeout: 120_000 });
    await waitFor(() => programTree(run.pid, EXE[kind]), { what: `the ${kind} process` });
    const api = await doc.eval('return greetBench.api()');
    if (!api) throw new Error(`${kind}: the page has no way to call greet`);
    await doc.eval(`return greetBench.sequential(${Number(values.warmup)})`, { timeout: 600_000 });
    const stopProfiles = values.perf && !profiled.has(kind) ? startProfiles(run, kind) : null;
    profiled.add(kind);
    const rounds = [];
    for (let i = 0; i < ROUNDS; i++) {
      rounds.push({
        sequential: await phase(run, kind, doc, `return greetBench.sequential(${CALLS})`, CALLS),
        concurrent: await phase(run, kind, doc, `return greetBench.concurrent(${CONCURRENT})`, CONCURRENT),
      });
    }
    const profiles = stopProfiles ? await stopProfiles() : [];
    return { kind, api, rounds, profiles };
  } finally {
    await run.stop();
  }
}

const results = [];
try {
  for (const kind of alternatingOrder(Number(values.repeat))) {
    const result = await measure(kind);
    const perSecond = (way) => result.rounds.map((r) => Math.round(r[way].perSecond)).join(', ');
    console.log(`  ${kind.padEnd(5)} sequential ${perSecond('sequential')}; concurrent ${perSecond('concurrent')} calls/s`);
    results.push(result);
  }
} finally {
  await world.close();
}

const roundsOf = (kind, way) => results.filter((r) => r.kind === kind).flatMap((r) => r.rounds.map((round) => round[way]));
const medianOf = (kind, way, pick) => median(roundsOf(kind, way).map(pick));
const apiOf = (kind) => results.find((r) => r.kind === kind).api;

console.log(`\ngreet round trips on ${url}: shell through ${apiOf('shell')}, bare through ${apiOf('bare')}`);
console.log(`${CALLS} sequential and ${CONCURRENT} concurrent calls, ${ROUNDS} rounds per run, `
  + `runs: ${results.map((r) => r.kind).join(', ')}; medians of all rounds`);
const rows = [['', 'shell', 'bare', 'shell/bare', `goal ≥ ${GOAL_RATIO}×`]];
for (const way of ['sequential', 'concurrent']) {
  const shell = medianOf('shell', way, (r) => r.perSecond);
  const bare = medianOf('bare', way, (r) => r.perSecond);
  rows.push([`${way} calls/s`, Math.round(shell), Math.round(bare), (shell / bare).toFixed(2) + '×', verdict(shell / bare >= GOAL_RATIO)]);
}
rows.push(['concurrent: ms to send all', medianOf('shell', 'concurrent', (r) => r.sendMs).toFixed(1),
  medianOf('bare', 'concurrent', (r) => r.sendMs).toFixed(1), '', '']);
console.log(table(rows));

for (const way of ['sequential', 'concurrent']) {
  const roles = [...new Set(results.flatMap((r) => r.rounds.flatMap((round) => [...round[way].microsPerCall.keys()])))]
    .sort((a, b) => (a === 'all processes') - (b === 'all processes') || a.localeCompare(b));
  console.log(`CPU time per call, ${way} (µs, median):`);
  const rows = roles.map((role) => {
    const shell = medianOf('shell', way, (r) => r.microsPerCall.get(role) || 0);
    const bare = medianOf('bare', way, (r) => r.microsPerCall.get(role) || 0);
    return [role, shell.toFixed(0), bare.toFixed(0), (shell - bare).toFixed(0)];
  }).filter((row) => row[1] !== '0' || row[2] !== '0');
  console.log(table([['', 'shell', 'bare', 'shell − bare'], ...rows]));
}
console.log(machineLine());
const profiles = results.flatMap((r) => r.profiles);
if (profiles.length) console.log(`profiles (perf report -i FILE):\n  ${profiles.join('\n  ')}`);
