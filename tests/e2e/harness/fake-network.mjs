// A network state the test controls, for GIO's network monitor in the
// program: a private D-Bus daemon standing in for the system bus, with a
// NetworkManager stand-in on it (fake-network-manager.py). Pass `env` to
// launchShell; `setOnline(bool)` makes the program's monitor report the
// network as available or not.
//
//   const network = await startFakeNetwork({ online: true });
//   const run = await launchShell({ ...world, env: { ...network.env } });
//   await network.setOnline(false);
//   await network.close();
import { spawn } from 'node:child_process';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { waitFor } from './wait.mjs';

const HERE = path.dirname(fileURLToPath(import.meta.url));
const SYSTEM_PYTHON = existsSync('/usr/bin/python3') ? '/usr/bin/python3' : 'python3';

function collect(child) {
  const out = { text: '', err: '' };
  child.stdout.setEncoding('utf8').on('data', (t) => { out.text += t; });
  child.stderr.setEncoding('utf8').on('data', (t) => { out.err += t; });
  return out;
}

export async function startFakeNetwork({ online = true } = {}) {
  const daemon = spawn('dbus-daemon', ['--session', '--nofork', '--nopidfile', '--print-address=1'], {
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  const daemonOut = collect(daemon);
  const address = await waitFor(() => daemonOut.text.split('\n').find((l) => l.startsWith('unix:')), {
    what: 'the private bus address', detail: () => daemonOut.err,
  });
  const manager = spawn(SYSTEM_PYTHON, [path.join(HERE, 'fake-network-manager.py'), address, online ? 'online' : 'offline'], {
    stdio: ['pipe', 'pipe', 'pipe'],
  });
  const managerOut = collect(manager);
  await waitFor(() => managerOut.text.includes('ready'), {
    what: 'the NetworkManager stand-in', detail: () => managerOut.err,
  });
  return {
    env: { DBUS_SYSTEM_BUS_ADDRESS: address, GIO_USE_NETWORK_MONITOR: 'networkmanager' },
    async setOnline(value) {
      const seen = (managerOut.text.match(/^now /gm) || []).length;
      manager.stdin.write(value ? 'online\n' : 'offline\n');
      await waitFor(() => (managerOut.text.match(/^now /gm) || []).length > seen, {
        what: 'the NetworkManager stand-in to announce the change', detail: () => managerOut.err,
      });
    },
    async close() {
      manager.stdin.end();
      for (const child of [manager, daemon]) {
        if (child.exitCode === null) child.kill('SIGTERM');
      }
    },
  };
}
