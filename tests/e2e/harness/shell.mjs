// Runs the real program the way a user would, with the loopback world around
// it: inside a private mount namespace whose system CA bundle also trusts the
// test CA, inside its own Xvfb display, with https_proxy/http_proxy at the
// test proxy and fresh XDG folders (so the profile and the system-browser
// associations are the test's own).
//
//   const run = await launchShell({ proxy, tls, env, dataHome, display });
//   run.stdout, run.stderr       text so far
//   run.exited                   promise of { code, signal }
//   run.waitForExit(opts)        same, with a time limit
//   run.waitForStderr(re, opts)  first stderr line matching re
//   run.windowId()               X window of the main window (waits for it)
//   run.closeWindow()            asks the main window to close (WM_DELETE_WINDOW)
//                                and waits a while for the program to end
//   run.requestClose(id)         one such request, without waiting
//   run.windowsNamed(re)         visible X windows whose title matches re
//   run.xdotool(...args)         xdotool in the program's display
//   run.screenshot(name)         tests/artifacts/<name>.png of the whole screen
//   run.pageText()               the shown page's text, by select-all and copy
//                                through the X clipboard
//   run.typeInto([x, y], text)   types text into the field at (x, y) and
//                                checks the field holds exactly that text
//   run.dragFiles(paths, opts)   drags files onto the main window as a file
//                                manager does (XDND); see xdnd-drag.py;
//                                opts: points, drop, paceMs (positions that
//                                many ms apart, not waiting for replies)
//   run.descendants(re)          pids of the run's processes whose command
//                                line matches re (e.g. /WebKitWebProcess/)
//   run.browserOpened()          addresses handed to the system browser
//   run.accessibleTree()         the windows' elements as a screen reader sees
//                                them (role, name, place); see atspi-tree.py
//   run.startFileManager()       a stand-in file manager on the run's session
//                                bus: { calls(), stop() }
//   run.dataHome                 XDG_DATA_HOME of the run
//   run.cacheHome                XDG_CACHE_HOME of the run (removed by stop)
//   run.windowFacts()            WM_CLASS, GTK application id and the sizes
//                                of the window's icon images (x11-window-icons.py)
//   run.downloadDir              the run's download folder (XDG_DOWNLOAD_DIR)
//   run.signal(name)             sends a signal to the program itself
//   run.startAgain({ env })      the program started again on this run's
//                                display, session bus and profile
//   run.stop()                   ends the process group, removes temp folders
//   run.programStartedAt()       Date.now() time at which the program itself
//                                was started inside its display (undefined
//                                until then)
import { spawn, execFile } from 'node:child_process';
import { appendFileSync, existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync, chmodSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { waitFor, withTimeout, delay, DEFAULT_TIMEOUT_MS } from './wait.mjs';

const HERE = path.dirname(fileURLToPath(import.meta.url));
export const REPO_ROOT = path.resolve(HERE, '..', '..', '..');
export const PROGRAM = path.resolve(REPO_ROOT, process.env.ORVANE_SHELL_BINARY || 'build/native/orvane-shell');
export const ARTIFACTS = path.join(REPO_ROOT, 'tests', 'artifacts');
export const WINDOW_TITLE = '澄岳3DCAD-智能设计';
const SCREEN = '1280x800x24';
const SYSTEM_PYTHON = existsSync('/usr/bin/python3') ? '/usr/bin/python3' : 'python3';

const live = new Set();
process.on('exit', () => {
  for (const run of live) {
    try { process.kill(-run.pid, 'SIGKILL'); } catch {}
  }
});

function baseEnv() {
  const env = { ...process.env };
  for (const name of Object.keys(env)) {
    if (/^(ORVANE_|XDG_|DISPLAY$|WAYLAND_DISPLAY$|XAUTHORITY$|DBUS_SESSION_BUS_ADDRESS$)/.test(name)
        || /^(https?|all|no|ftp)_proxy$/i.test(name)) {
      delete env[name];
    }
  }
  return env;
}

function escapeRegExp(text) {
  return text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
}

function writeExecutable(file, text) {
  writeFileSync(file, text);
  chmodSync(file, 0o755);
}

// The system browser stand-in: a desktop entry for the http, https, mailto
// and tel schemes whose program appends its argument to a file. It is also
// the default handler of folders (the file manager's part) and of text files
// and shell scripts, so that a file handed to its own default handler is
// recorded too.
function installBrowserRecorder(dataHome, configHome, binDir, logFile) {
  const recorder = path.join(binDir, 'browser-recorder');
  writeExecutable(recorder, `#!/bin/sh\nprintf '%s\\n' "$1" >> '${logFile}'\n`);
  const apps = path.join(dataHome, 'applications');
  mkdirSync(apps, { recursive: true });
  const types = ['http', 'https', 'mailto', 'tel'].map((s) => 'x-scheme-handler/' + s)
    .concat(['inode/directory', 'text/plain', 'application/x-shellscript']);
  writeFileSync(path.join(apps, 'e2e-browser.desktop'), [
    '[Desktop Entry]', 'Type=Application', 'Name=E2E browser recorder',
    `Exec=${recorder} %u`, 'NoDisplay=true', `MimeType=${types.join(';')};`, '',
  ].join('\n'));
  writeFileSync(path.join(configHome, 'mimeapps.list'), [
    '[Default Applications]', ...types.map((s) => `${s}=e2e-browser.desktop`),
    '', '[Added Associations]', ...types.map((s) => `${s}=e2e-browser.desktop;`), '',
  ].join('\n'));
}

// Options:
//   proxy, tls       from startProxy / makeCertificates (needed when display)
//   env              extra variables for the program (ORVANE_ENV, ...)
//   dataHome         XDG_DATA_HOME to use (kept after stop); default fresh
//   display          true (default): own Xvfb; false: no display at all
//   label            name used for screenshots
//   sessionBus       true (default): a session bus of the run's own; false:
//                    none reachable
//   windowManager    false (default): none, as in a bare X server; true:
//                    openbox runs in the display (full screen, Alt+F4)
//   sessionManager   false (default): none; true: a session manager
//                    stand-in (fake-session-manager.py) on the run's session
//                    bus, started before the program: run.sessionManager
//                    .send('logout' | 'cancel'), .events() (JSON lines)
//   wayland          false (default): Xvfb; true: a headless Wayland
//                    compositor (weston) instead, and GDK_BACKEND=wayland;
//                    the X11 helpers (xdotool, windowId, ...) do not apply
//   program, args    another program to run in the same setting, with its
//                    arguments (default PROGRAM, the build's; the package
//                    test runs the installed one, the benchmarks a bare web view)
export async function launchShell({
  proxy, tls, env = {}, dataHome, display = true, label = 'run',
  sessionBus = true, windowManager = false, sessionManager = false, wayland = false, program = PROGRAM, args = [],
} = {}) {
  for (let attempt = 1; ; attempt++) {
    const run = startOnce({
      proxy, tls, env, dataHome, display, label, sessionBus, windowManager, sessionManager, wayland, program, args,
    });
    if (!display) return run;
    const outcome = await Promise.race([
      run.displayReady().then(() => 'ready'),
      run.exited.then(() => 'exited'),
    ]);
    if (outcome === 'ready') return run;
    // xvfb-run -a picks its display number without a lock; another Xvfb
    // started at the same moment can take it. Try again then.
    if (attempt < 4 && /Xvfb failed to start|Server is already active/i.test(run.stderr)) {
      await run.stop();
      await delay(500 * attempt);
      continue;
    }
    return run;
  }
}

// The wrapper that starts a headless weston and a session bus, tells the
// test the Wayland display, its runtime folder and the bus, then becomes the
// program with GDK_BACKEND=wayland. Weston and the bus stay in the run's
// process group and end with it.
function waylandWrapper(tmp, sessionBus) {
  const runtime = path.join(tmp, 'runtime');
  return [
    '#!/bin/sh', 'info="$1"; shift',
    `XDG_RUNTIME_DIR='${runtime}'; export XDG_RUNTIME_DIR`,
    'mkdir -p -m 0700 "$XDG_RUNTIME_DIR"',
    'unset DISPLAY',
    `weston --backend=headless-backend.so --socket=wayland-e2e --width=1280 --height=800 --idle-time=0 --log='${path.join(tmp, 'weston.log')}' >/dev/null 2>&1 &`,
    // Weston makes its socket once it accepts clients.
    'i=0; while [ ! -S "$XDG_RUNTIME_DIR/wayland-e2e" ]; do i=$((i+1)); [ $i -gt 600 ] && { echo "weston did not start" >&2; exit 98; }; sleep 0.1; done',
    'WAYLAND_DISPLAY=wayland-e2e; GDK_BACKEND=wayland; export WAYLAND_DISPLAY GDK_BACKEND',
    sessionBus
      ? `dbus-daemon --session --nofork --nopidfile --print-address=1 > '${path.join(tmp, 'bus')}' 2>/dev/null & `
        + `while [ ! -s '${path.join(tmp, 'bus')}' ]; do sleep 0.05; done; `
        + `DBUS_SESSION_BUS_ADDRESS=$(head -n 1 '${path.join(tmp, 'bus')}'); export DBUS_SESSION_BUS_ADDRESS`
      : `DBUS_SESSION_BUS_ADDRESS='unix:path=${path.join(tmp, 'no-bus')}'; export DBUS_SESSION_BUS_ADDRESS`,
    'printf \'%s\\n%s\\n%s\\n%s\\n%s\\n\' "" "" "$DBUS_SESSION_BUS_ADDRESS" "$WAYLAND_DISPLAY" "$XDG_RUNTIME_DIR" > "$info.tmp" && mv "$info.tmp" "$info"',
    'date +%s%N > "$info.exec.tmp" && mv "$info.exec.tmp" "$info.exec"',
    'exec "$@"', '',
  ].join('\n');
}

// Shell lines that start the session manager stand-in on the session bus
// and wait until it owns its name (GTK looks for it once, at start).
function sessionManagerLines(tmp) {
  const fifo = path.join(tmp, 'session-commands');
  const log = path.join(tmp, 'session-events.jsonl');
  return [
    `mkfifo '${fifo}'`,
    `${SYSTEM_PYTHON} '${path.join(HERE, 'fake-session-manager.py')}' "$DBUS_SESSION_BUS_ADDRESS" '${fifo}' '${log}' >/dev/null 2>&1 &`,
    `i=0; until grep -q '"ready"' '${log}' 2>/dev/null; do i=$((i+1)); [ $i -gt 1200 ] && { echo "no session manager" >&2; exit 96; }; sleep 0.05; done`,
  ].join('\n');
}

function startOnce({
  proxy, tls, env, dataHome, display, label, sessionBus, windowManager, sessionManager, wayland, program, args,
}) {
  const tmp = mkdtempSync(path.join(tmpdir(), 'orvane-e2e-run-'));
  const ownDataHome = !dataHome;
  const data = dataHome || path.join(tmp, 'data');
  const configHome = path.join(tmp, 'config');
  const cacheHome = path.join(tmp, 'cache');
  const binDir = path.join(tmp, 'bin');
  const browserLog = path.join(tmp, 'browser-opened.txt');
  const displayFile = path.join(tmp, 'display');
  const downloadDir = path.join(tmp, 'downloads');
  for (const dir of [data, configHome, cacheHome, binDir]) mkdirSync(dir, { recursive: true });
  installBrowserRecorder(data, configHome, binDir, browserLog);
  // The run's own download folder (the program creates it when needed).
  writeFileSync(path.join(configHome, 'user-dirs.dirs'), `XDG_DOWNLOAD_DIR="${downloadDir}"\n`);

  const childEnv = {
    ...baseEnv(),
    XDG_DATA_HOME: data,
    XDG_CONFIG_HOME: configHome,
    XDG_CACHE_HOME: cacheHome,
    ...env,
  };
  let child;
  if (display) {
    childEnv.https_proxy = proxy.url;
    childEnv.http_proxy = proxy.url;
    const wrapper = path.join(binDir, 'in-display');
    // Inside xvfb-run: tell the test which display and authority file this
    // run got, then become the program.
    writeExecutable(wrapper, [
      '#!/bin/sh', 'info="$1"; shift',
      // A session bus of the run's own, started before the program: without
      // one, GIO and GTK start it through X11 autolaunch from inside the
      // program, which stalls its main loop for seconds on a loaded machine.
      // The bus ends with the display. Without a session bus, the address
      // names a socket that does not exist (and autolaunch is not tried).
      sessionBus
        ? 'eval "$(dbus-launch --sh-syntax --exit-with-x11)"'
        : `DBUS_SESSION_BUS_ADDRESS='unix:path=${path.join(tmp, 'no-bus')}'; export DBUS_SESSION_BUS_ADDRESS`,
      // Then tell the test which display, authority file and bus this run got.
      // A window manager, when asked for, ends with the display.
      windowManager ? 'openbox --sm-disable >/dev/null 2>&1 &' : '',
      sessionManager ? sessionManagerLines(tmp) : '',
      'printf \'%s\\n%s\\n%s\\n\' "$DISPLAY" "${XAUTHORITY:-}" "$DBUS_SESSION_BUS_ADDRESS" > "$info.tmp" && mv "$info.tmp" "$info"',
      'date +%s%N > "$info.exec.tmp" && mv "$info.exec.tmp" "$info.exec"',
      'exec "$@"', '',
    ].join('\n'));
    if (wayland) writeExecutable(wrapper, waylandWrapper(tmp, sessionBus));
    const script = 'mount --bind "$1" /etc/ssl/certs/ca-certificates.crt || exit 97; shift; '
      + (wayland ? 'exec "$@"' : `exec xvfb-run -a -s "-screen 0 ${SCREEN} -nolisten tcp" "$@"`);
    child = spawn('unshare', ['-m', 'sh', '-c', script, 'sh', tls.bundle, wrapper, displayFile, program, ...args], {
      env: childEnv, detached: true, stdio: ['ignore', 'pipe', 'pipe'],
    });
  } else {
    child = spawn(program, args, { env: childEnv, detached: true, stdio: ['ignore', 'pipe', 'pipe'] });
  }

  const run = {
    pid: child.pid,
    label,
    dataHome: data,
    cacheHome,
    downloadDir,
    stdout: '',
    stderr: '',
    exitStatus: undefined,
  };
  live.add(run);
  child.stdout.setEncoding('utf8').on('data', (text) => { run.stdout += text; });
  child.stderr.setEncoding('utf8').on('data', (text) => { run.stderr += text; });
  run.exited = new Promise((resolve) => {
    child.on('exit', (code, signal) => {
      run.exitStatus = { code, signal };
      resolve(run.exitStatus);
    });
  });
  // Output streams may still hold data after 'exit'; 'close' is after both.
  const closed = new Promise((resolve) => child.on('close', resolve));

  let displayEnv;
  run.displayReady = async (opts = {}) => {
    if (displayEnv) return displayEnv;
    const text = await waitFor(() => existsSync(displayFile) && readFileSync(displayFile, 'utf8'), {
      what: 'the Xvfb display of the program', interval: 50, ...opts,
      detail: () => 'stderr so far:\n' + run.stderr,
    });
    const [DISPLAY, XAUTHORITY, DBUS_SESSION_BUS_ADDRESS, WAYLAND_DISPLAY, XDG_RUNTIME_DIR] = text.split('\n');
    displayEnv = wayland
      ? { WAYLAND_DISPLAY, XDG_RUNTIME_DIR, GDK_BACKEND: 'wayland', DBUS_SESSION_BUS_ADDRESS }
      : { DISPLAY, XAUTHORITY, DBUS_SESSION_BUS_ADDRESS };
    run.sessionBusAddress = DBUS_SESSION_BUS_ADDRESS;
    return displayEnv;
  };

  // The program's own process (not the wrappers around it).
  run.programPid = () => waitFor(() => run.descendants(new RegExp('^' + escapeRegExp(program) + '( |$)'))[0], {
    what: 'the program process', detail: () => 'stderr:\n' + run.stderr,
  });
  // Sends `signal` to the program itself, as a session manager or a
  // terminal would.
  run.signal = async (signal) => process.kill(await run.programPid(), signal);

  // Starts the program a second time in this run's desktop: same display,
  // session bus, profile and XDG folders; `env` adds variables of its own.
  run.startAgain = async ({ env: extra = {} } = {}) => {
    const denv = await run.displayReady();
    const second = spawn(program, [], {
      env: { ...childEnv, ...denv, DBUS_SESSION_BUS_ADDRESS: run.sessionBusAddress, ...extra },
      stdio: ['ignore', 'pipe', 'pipe'],
    });
    const result = { stdout: '', stderr: '', startedAt: Date.now() };
    second.stdout.setEncoding('utf8').on('data', (t) => { result.stdout += t; });
    second.stderr.setEncoding('utf8').on('data', (t) => { result.stderr += t; });
    const outputEnded = new Promise((resolve) => second.on('close', resolve));
    result.exited = new Promise((resolve) => second.on('exit', (code, sig) => resolve({ code, signal: sig })));
    result.waitForExit = async ({ timeout = DEFAULT_TIMEOUT_MS } = {}) => {
      const status = await withTimeout(result.exited, timeout, 'the second start to exit');
      await withTimeout(outputEnded, 10_000, 'the second start\'s output to end');
      return { ...status, after: Date.now() - result.startedAt };
    };
    result.kill = () => { if (second.exitCode === null) second.kill('SIGKILL'); };
    return result;
  };

  if (sessionManager) {
    const fifo = path.join(tmp, 'session-commands');
    const log = path.join(tmp, 'session-events.jsonl');
    run.sessionManager = {
      send: (command) => appendFileSync(fifo, command + '\n'),
      events: () => (existsSync(log)
        ? readFileSync(log, 'utf8').split('\n').filter(Boolean).map((l) => JSON.parse(l)) : []),
    };
  }

  run.programStartedAt = () => {
    const file = displayFile + '.exec';
    return existsSync(file) ? Number(BigInt(readFileSync(file, 'utf8').trim()) / 1_000_000n) : undefined;
  };

  run.waitForExit = async ({ timeout = DEFAULT_TIMEOUT_MS } = {}) => {
    const status = await withTimeout(run.exited, timeout, `the program (${label}) to exit`);
    await withTimeout(closed, 10_000, 'the program output to end');
    return status;
  };

  run.waitForStderr = (pattern, opts = {}) => waitFor(
    () => run.stderr.split('\n').find((line) => pattern.test(line)),
    { what: `a stderr line matching ${pattern}`, detail: () => 'stderr:\n' + run.stderr, ...opts },
  );

  run.x11 = async (command, args, { timeout = 30_000 } = {}) => {
    const denv = await run.displayReady();
    return new Promise((resolve, reject) => {
      execFile(command, args, { env: { ...baseEnv(), ...denv }, timeout, encoding: 'utf8' },
        (error, stdout, stderr) => {
          if (error) {
            error.message += `\n${command} ${args.join(' ')}: ${stderr}`;
            reject(error);
          } else resolve(stdout);
        });
    });
  };
  run.xdotool = (...args) => run.x11('xdotool', args);

  let windowId;
  run.windowId = async (opts = {}) => {
    if (windowId) return windowId;
    windowId = await waitFor(async () => {
      const out = await run.x11('xdotool', ['search', '--onlyvisible', '--name', '^' + WINDOW_TITLE + '$']);
      return out.trim().split('\n').filter(Boolean)[0];
    }, { what: 'the main window to appear', interval: 250, detail: () => 'stderr:\n' + run.stderr, ...opts });
    return windowId;
  };

  // Without a window manager nothing else sends the close request. A
  // request that has not ended the program within `patience` is repeated,
  // like a user clicking the close button again; the start-up suite reports
  // when more than one was needed.
  run.closeAttempts = 0;
  run.closeWindow = async ({ attempts = 3, patience = 15_000 } = {}) => {
    const id = await run.windowId();
    for (let i = 0; i < attempts && run.exitStatus === undefined; i++) {
      run.closeAttempts++;
      await run.x11(SYSTEM_PYTHON, [path.join(HERE, 'x11-close.py'), id]).catch((error) => {
        if (run.exitStatus === undefined) throw error;
      });
      await Promise.race([run.exited, delay(patience)]);
    }
  };

  // Keys pressed as a user would, on the keyboard (XTEST) while the main
  // window is the active one (needs the window manager: launchShell's
  // windowManager option).
  run.pressKeys = async (...keys) => {
    const id = await run.windowId();
    await run.xdotool('windowactivate', '--sync', id);
    await run.xdotool('key', '--clearmodifiers', ...keys);
  };

  // One close request (WM_DELETE_WINDOW) to `id` (default: the main
  // window), without waiting for anything.
  run.requestClose = async (id) => {
    await run.x11(SYSTEM_PYTHON, [path.join(HERE, 'x11-close.py'), id ?? await run.windowId()]);
  };

  // The visible windows whose title matches `pattern` (an X11 title regex).
  run.windowsNamed = async (pattern) => {
    const out = await run.x11('xdotool', ['search', '--onlyvisible', '--name', pattern]).catch(() => '');
    return out.trim().split('\n').filter(Boolean);
  };

  run.descendants = (pattern) => {
    const parents = new Map();
    const commands = new Map();
    for (const entry of readdirSync('/proc')) {
      if (!/^\d+$/.test(entry)) continue;
      try {
        const status = readFileSync(`/proc/${entry}/status`, 'utf8');
        parents.set(Number(entry), Number(/^PPid:\s+(\d+)/m.exec(status)[1]));
        commands.set(Number(entry), readFileSync(`/proc/${entry}/cmdline`, 'utf8').split('\0').join(' '));
      } catch {
        // ended meanwhile
      }
    }
    const within = (pid) => {
      for (let p = pid; p > 1; p = parents.get(p) ?? 0) if (p === run.pid) return true;
      return false;
    };
    return [...commands].filter(([pid, command]) => pattern.test(command) && within(pid)).map(([pid]) => pid);
  };

  run.windowFacts = async () => JSON.parse(
    await run.x11(SYSTEM_PYTHON, [path.join(HERE, 'x11-window-icons.py'), await run.windowId()]));

  run.dragFiles = async (paths, { points = [[400, 300]], drop = true, paceMs } = {}) => {
    const id = await run.windowId();
    const mode = (drop ? 'drop' : 'leave') + (paceMs === undefined ? '' : '/' + paceMs);
    const out = await run.x11(SYSTEM_PYTHON, [path.join(HERE, 'xdnd-drag.py'), id, mode,
      points.map((p) => p.join(',')).join(';'), ...paths], { timeout: 60_000 });
    return JSON.parse(out);
  };

  // What a screen reader sees of the program's windows (see atspi-tree.py):
  // [{ role, name, x, y, width, height, depth }], places relative to
  // the window.
  run.accessibleTree = async () => {
    const program = run.descendants(new RegExp('^' + PROGRAM.replace(/[.*+?^${}()|[\]\\]/g, '\\$&') + '( |$)'));
    return JSON.parse(await run.x11(SYSTEM_PYTHON, [path.join(HERE, 'atspi-tree.py'), ...program.map(String)],
      { timeout: 60_000 }));
  };

  // A stand-in file manager on the run's session bus (see
  // file-manager-recorder.py); resolves once it owns its name.
  run.startFileManager = async () => {
    const denv = await run.displayReady();
    const log = path.join(tmp, 'file-manager.jsonl');
    const recorder = spawn(SYSTEM_PYTHON, [path.join(HERE, 'file-manager-recorder.py'), log], {
      env: { ...baseEnv(), ...denv }, stdio: ['ignore', 'pipe', 'pipe'],
    });
    let said = '';
    recorder.stdout.setEncoding('utf8').on('data', (text) => { said += text; });
    recorder.stderr.setEncoding('utf8').on('data', (text) => { said += text; });
    await waitFor(() => said.includes('ready'), {
      what: 'the stand-in file manager', detail: () => said,
    });
    const stop = () => { try { recorder.kill('SIGTERM'); } catch {} };
    const stopRun = run.stop;
    run.stop = async () => { stop(); await stopRun(); };
    return {
      calls: () => (existsSync(log)
        ? readFileSync(log, 'utf8').split('\n').filter(Boolean).map((l) => JSON.parse(l)) : []),
      stop,
    };
  };

  run.screenshot = async (name) => {
    mkdirSync(ARTIFACTS, { recursive: true });
    const file = path.join(ARTIFACTS, `${name}.png`);
    await run.x11('import', ['-window', 'root', file]);
    return file;
  };

  // Copies the shown page's text: a click on an empty spot of the page
  // (bottom right of the 800 x 600 window), select all, copy, then read the
  // X clipboard. Empty text when nothing could be copied yet.
  // The text on the X clipboard ('' when there is none).
  const readClipboard = () => run.x11('xclip', ['-o', '-selection', 'clipboard'], { timeout: 10_000 })
    .catch(() => '');

  run.pageText = async ({ at = [790, 590] } = {}) => {
    const id = await run.windowId();
    await run.xdotool('mousemove', '--window', id, String(at[0]), String(at[1]), 'click', '1');
    await run.xdotool('key', '--window', id, '--clearmodifiers', 'ctrl+a', 'ctrl+c');
    return readClipboard();
  };

  // xdotool types a character without a key in the keymap by remapping a
  // spare keycode first; the X server's MappingNotify can reach the program
  // after the key event, and then that character is lost (seen with CJK
  // text). So the field is read back (select-all and copy inside the field
  // copies only its value) and typed again until it holds the whole text.
  run.typeInto = async (at, text, { attempts = 5 } = {}) => {
    const id = await run.windowId();
    let held = '';
    for (let attempt = 1; attempt <= attempts; attempt++) {
      await run.xdotool('mousemove', '--window', id, String(at[0]), String(at[1]), 'click', '1');
      await run.xdotool('key', '--window', id, '--clearmodifiers', 'ctrl+a', 'BackSpace');
      // Copying an empty selection leaves the clipboard as it was.
      if (!text) return;
      await run.xdotool('type', '--window', id, '--delay', '80', text);
      await run.xdotool('key', '--window', id, '--clearmodifiers', 'ctrl+a', 'ctrl+c');
      held = await readClipboard();
      if (held === text) return;
      await delay(300 * attempt);
    }
    throw new Error(`the field at ${at} holds ${JSON.stringify(held)} after ${attempts} attempts to type ${JSON.stringify(text)}`);
  };

  run.waitForPageText = (predicate, opts = {}) => {
    let last = '';
    return waitFor(async () => {
      last = await run.pageText();
      return predicate(last) ? last : undefined;
    }, { what: 'the shown page text', interval: 500, detail: () => 'last text:\n' + last, ...opts });
  };

  run.browserOpened = () => (existsSync(browserLog)
    ? readFileSync(browserLog, 'utf8').split('\n').filter(Boolean) : []);

  run.stop = async () => {
    if (run.exitStatus === undefined) {
      try { process.kill(-child.pid, 'SIGTERM'); } catch {}
      try {
        await withTimeout(run.exited, 10_000, 'the program to end after SIGTERM');
      } catch {
        try { process.kill(-child.pid, 'SIGKILL'); } catch {}
        await run.exited;
      }
    }
    // Children that outlived the leader (Xvfb, web processes) go too.
    try { process.kill(-child.pid, 'SIGKILL'); } catch {}
    live.delete(run);
    rmSync(tmp, { recursive: true, force: true });
    if (ownDataHome) rmSync(data, { recursive: true, force: true });
  };
  return run;
}
