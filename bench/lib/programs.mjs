// The two programs the real-program benchmarks compare: the shell and the
// bare WebKitGTK window of bench/bare-webview, both started by the
// end-to-end harness in the same setting (own Xvfb display, the loopback
// sites behind the test proxy, fresh XDG folders).
import { existsSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { startWorld, launchShell, PROGRAM, REPO_ROOT } from '../../tests/e2e/harness/index.mjs';

export const BARE_PROGRAM = path.resolve(REPO_ROOT,
  process.env.ORVANE_BARE_WEBVIEW_BINARY || 'build/bench/bare-webview');

export const KINDS = ['shell', 'bare'];
export const EXE = { shell: PROGRAM, bare: BARE_PROGRAM };

// Stops with a hint when a program has not been built.
export function requirePrograms() {
  const missing = [];
  if (!existsSync(PROGRAM)) missing.push(`${PROGRAM}: cmake --build --preset default --target orvane-shell`);
  if (!existsSync(BARE_PROGRAM)) missing.push(`${BARE_PROGRAM}: cmake --build --preset default --target bare-webview`);
  if (missing.length) {
    console.error('build first:\n  ' + missing.join('\n  '));
    process.exit(2);
  }
}

export { startWorld };

// Starts `kind` on `url`; the bare window answers greet messages when
// `greet` is set (the shell always can). Resolves with the harness run.
export function launchProgram(kind, world, url, { greet = false, env = {}, label = kind } = {}) {
  if (kind === 'shell') {
    return launchShell({ ...world, label, env: { ORVANE_ENV: 'local', ORVANE_LOCAL_URL: url, ...env } });
  }
  return launchShell({ ...world, label, program: BARE_PROGRAM, args: [...(greet ? ['--greet'] : []), url] });
}

// Run order for `repeat` runs of each program, alternating which goes first
// (shell, bare, bare, shell, ...) so that a drift in the machine's load
// falls on both alike.
export function alternatingOrder(repeat) {
  const order = [];
  for (let i = 0; i < repeat; i++) order.push(...(i % 2 === 0 ? KINDS : [...KINDS].reverse()));
  return order;
}

export function loadAverage() {
  return os.loadavg().map((n) => n.toFixed(2)).join(' ');
}

export function machineLine() {
  return `machine: ${os.cpus().length} cores, load average ${loadAverage()} (1, 5, 15 min)`;
}
