// Idle cost of the real program on the imitation launcher's home page: the
// CPU time (user + system, from /proc) that the shell and its WebKit child
// processes use while the window sits on /p/home doing nothing. Not a test:
// it prints figures and never fails on them.
//
//   node bench/idle-cpu.mjs [--seconds 30] [--settle 8] [--variant kestrune] [--page /p/home]
//
// The program runs as in the end-to-end tests: under Xvfb, with the demo
// served as the https pages of www.orvane.com from loopback (tests/e2e/harness).
// The X server is reported on its own line and is not counted.
import { readFileSync, readdirSync, readlinkSync } from 'node:fs';
import { execFileSync } from 'node:child_process';

import { startWorld, launchShell, waitFor, delay, PRODUCT_HOST, PROGRAM } from '../tests/e2e/harness/index.mjs';
import { demoRoutes } from '../demo/site.mjs';

function option(name, fallback) {
  const at = process.argv.indexOf('--' + name);
  return at > 0 && process.argv[at + 1] !== undefined ? process.argv[at + 1] : fallback;
}
const SECONDS = Number(option('seconds', '30'));
const SETTLE = Number(option('settle', '8'));
const VARIANT = option('variant', '3Dshape');
const PAGE = option('page', '/p/home'); // another demo page, for comparison
const TICKS = Number(execFileSync('getconf', ['CLK_TCK'], { encoding: 'utf8' }).trim()) || 100;

// pid -> { ppid, name, ticks } for every process we can read.
function processTable() {
  const table = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const close = stat.lastIndexOf(')');
      const name = stat.slice(stat.indexOf('(') + 1, close);
      const fields = stat.slice(close + 2).split(' '); // fields[0] is the state (field 3)
      let exe = '';
      try { exe = readlinkSync(`/proc/${entry}/exe`); } catch {}
      table.set(Number(entry), {
        ppid: Number(fields[1]), name, exe,
        ticks: Number(fields[11]) + Number(fields[12]), // utime + stime
      });
    } catch {
      // the process ended while we looked
    }
  }
  return table;
}

function descendants(table, root) {
  const out = new Set([root]);
  let grew = true;
  while (grew) {
    grew = false;
    for (const [pid, p] of table) {
      if (!out.has(pid) && out.has(p.ppid)) {
        out.add(pid);
        grew = true;
      }
    }
  }
  return out;
}

// The program's own process (the one running PROGRAM) inside the run's tree,
// its descendants (the WebKit processes and their sandbox helpers), and the
// X server.
function programProcesses(runPid) {
  const table = processTable();
  const tree = descendants(table, runPid);
  const shell = [...tree].find((pid) => table.get(pid).exe === PROGRAM);
  if (!shell) return null;
  const own = descendants(table, shell);
  const xserver = [...tree].filter((pid) => /^Xvfb/.test(table.get(pid).name));
  return { table, own, xserver };
}

function sample(runPid) {
  const found = programProcesses(runPid);
  const ticks = new Map();
  for (const pid of [...found.own, ...found.xserver]) {
    const p = found.table.get(pid);
    ticks.set(pid, { name: p.name, ticks: p.ticks, xserver: found.xserver.includes(pid) });
  }
  return ticks;
}

const world = await startWorld({ routes: { [PRODUCT_HOST]: demoRoutes() } });
const env = { ORVANE_ENV: 'local', ORVANE_LOCAL_URL: `https://${PRODUCT_HOST}${PAGE}` };
if (VARIANT !== '3Dshape') env.ORVANE_PRODUCT_VARIANT = VARIANT;
const run = await launchShell({ ...world, label: 'idle-cpu', env });
try {
  await world.site.waitForRequest((r) => r.path === PAGE, { timeout: 120_000 });
  await waitFor(() => programProcesses(run.pid), { what: 'the program process', timeout: 60_000 });
  await delay(SETTLE * 1000);
  const start = sample(run.pid);
  const t0 = process.hrtime.bigint();
  await delay(SECONDS * 1000);
  const end = sample(run.pid);
  const wall = Number(process.hrtime.bigint() - t0) / 1e9;

  const rows = [];
  for (const [pid, e] of end) {
    const s = start.get(pid);
    rows.push({ pid, name: e.name, xserver: e.xserver, seconds: (e.ticks - (s ? s.ticks : 0)) / TICKS });
  }
  const program = rows.filter((r) => !r.xserver);
  const total = program.reduce((sum, r) => sum + r.seconds, 0);
  const byName = new Map();
  for (const r of program) byName.set(r.name, (byName.get(r.name) || 0) + r.seconds);
  const xTotal = rows.filter((r) => r.xserver).reduce((sum, r) => sum + r.seconds, 0);

  console.log(`idle on https://${PRODUCT_HOST}${PAGE} (${VARIANT}), ${wall.toFixed(1)} s after ${SETTLE} s to settle:`);
  console.log(`  program and WebKit processes: ${total.toFixed(2)} s CPU = ${(100 * total / wall).toFixed(2)} % of one core`);
  for (const [name, seconds] of [...byName].sort((a, b) => b[1] - a[1])) {
    console.log(`    ${name.padEnd(18)} ${seconds.toFixed(2)} s`);
  }
  console.log(`  X server (not counted): ${xTotal.toFixed(2)} s`);
} finally {
  await run.stop();
  await world.close();
}
