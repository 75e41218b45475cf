// What a running program costs, read from /proc: its process tree (the
// program and every process it started: WebKit's web and network processes
// and their sandbox helpers), CPU time per process and proportional set
// size (PSS) per process.
import { readFileSync, readdirSync, readlinkSync } from 'node:fs';
import { execFileSync } from 'node:child_process';

export const TICKS_PER_SECOND = Number(execFileSync('getconf', ['CLK_TCK'], { encoding: 'utf8' }).trim()) || 100;

// pid -> { ppid, name, exe, ticks } for every process we can read.
export function processTable() {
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

export function descendants(table, root) {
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

// The process running `exe` under `runPid` (a harness run) with all its
// descendants, and the X server of the run; null while the program has not
// started yet.
export function programTree(runPid, exe) {
  const table = processTable();
  const tree = descendants(table, runPid);
  const program = [...tree].find((pid) => table.get(pid).exe === exe);
  if (!program) return null;
  return {
    table,
    program,
    pids: descendants(table, program),
    xserver: [...tree].filter((pid) => /^Xvfb/.test(table.get(pid).name)),
  };
}

// What a process of the tree is: the program's own ("UI process"), one of
// WebKit's, or else its name.
export function roleOf(tree, pid) {
  if (pid === tree.program) return 'UI process';
  const name = tree.table.get(pid).name;
  if (/^WebKitWebProc/.test(name)) return 'web process';
  if (/^WebKitNetwork/.test(name)) return 'network process';
  return name;
}

// CPU ticks of the program's tree and of its X server, per pid.
export function cpuSample(runPid, exe) {
  const tree = programTree(runPid, exe);
  const sample = new Map();
  for (const pid of [...tree.pids, ...tree.xserver]) {
    const p = tree.table.get(pid);
    sample.set(pid, { role: roleOf(tree, pid), ticks: p.ticks, xserver: tree.xserver.includes(pid) });
  }
  return sample;
}

// CPU seconds spent between two samples: { total, byRole, xserver }. A
// process that started in between counts from zero.
export function cpuBetween(start, end) {
  const byRole = new Map();
  let total = 0;
  let xserver = 0;
  for (const [pid, e] of end) {
    const s = start.get(pid);
    const seconds = (e.ticks - (s ? s.ticks : 0)) / TICKS_PER_SECOND;
    if (e.xserver) {
      xserver += seconds;
      continue;
    }
    total += seconds;
    byRole.set(e.role, (byRole.get(e.role) || 0) + seconds);
  }
  return { total, byRole, xserver };
}

// Memory of the program's tree in KiB, from /proc/<pid>/smaps_rollup:
// { pss, private, byRole: role -> { pss, private, count } }. PSS shares each
// shared page among every process on the machine that maps it, so other
// programs using the same libraries lower it; the private pages (Private_Clean
// + Private_Dirty) are the tree's alone.
export function memoryOfTree(runPid, exe) {
  const tree = programTree(runPid, exe);
  const byRole = new Map();
  const sum = { pss: 0, private: 0 };
  const field = (text, name) => Number(new RegExp(`^${name}:\\s+(\\d+) kB`, 'm').exec(text)?.[1] ?? 0);
  for (const pid of tree.pids) {
    let text;
    try {
      text = readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
    } catch {
      continue; // ended meanwhile
    }
    const pss = field(text, 'Pss');
    const own = field(text, 'Private_Clean') + field(text, 'Private_Dirty');
    const role = roleOf(tree, pid);
    const entry = byRole.get(role) || { pss: 0, private: 0, count: 0 };
    byRole.set(role, { pss: entry.pss + pss, private: entry.private + own, count: entry.count + 1 });
    sum.pss += pss;
    sum.private += own;
  }
  return { ...sum, byRole };
}
