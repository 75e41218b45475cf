// The installable application: the Debian package made from the build, what
// it holds, what the desktop's validators and lintian say of it, and the
// package installed on this machine, started from its desktop entry under
// Xvfb and removed again.
//
// Installing needs root (as in CI). The test leaves the machine as it found
// it: it skips the installed run when it is not root or when the package is
// already installed, and purges what it installed even when a check fails.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { chmodSync, existsSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';

import { launchShell, startWorld, page, PRODUCT_HOST, PRODUCT_ORIGIN, REPO_ROOT, WINDOW_TITLE } from '../e2e/harness/index.mjs';

const BUILD_DIR = process.env.ORVANE_BUILD_DIR || path.join(REPO_ROOT, 'build');
// Product settings of the top-level CMakeLists.txt (passed in by CTest).
const VERSION = process.env.ORVANE_VERSION || '0.1.0';
const APP_ID = process.env.ORVANE_APP_ID || 'com.orvane1.orvane_shell._3dshape';
const COMMAND = process.env.ORVANE_COMMAND || 'orvane-shell';
const PACKAGE = process.env.ORVANE_PACKAGE_NAME || 'orvane-shell';

const EXPECTED_FILES = [
  `usr/bin/${COMMAND}`,
  `usr/share/applications/${APP_ID}.desktop`,
  `usr/share/doc/${PACKAGE}/changelog.Debian.gz`,
  `usr/share/doc/${PACKAGE}/copyright`,
  `usr/share/icons/hicolor/128x128/apps/${APP_ID}.png`,
  `usr/share/icons/hicolor/256x256/apps/${APP_ID}.png`,
  `usr/share/icons/hicolor/32x32/apps/${APP_ID}.png`,
  `usr/share/lintian/overrides/${PACKAGE}`,
  `usr/share/man/man1/${COMMAND}.1.gz`,
  `usr/share/metainfo/${APP_ID}.metainfo.xml`,
];
const ICON_SIZES = [32, 128, 256];
// Where a package of ours could leave something behind.
const SYSTEM_PLACES = ['/usr/bin', '/usr/local', '/usr/share/applications', '/usr/share/metainfo',
  '/usr/share/icons', '/usr/share/man', '/usr/share/doc', '/usr/share/lintian', '/etc', '/opt', '/var/lib/dpkg/info'];

function run(command, args, { allowFailure = false, ...options } = {}) {
  const result = spawnSync(command, args, { encoding: 'utf8', maxBuffer: 64 * 1024 * 1024, ...options });
  if (result.error) throw result.error;
  if (!allowFailure && result.status !== 0) {
    throw new Error(`${command} ${args.join(' ')} exited with ${result.status}:\n${result.stdout}\n${result.stderr}`);
  }
  return result;
}

// Keys of the [Desktop Entry] group.
function desktopEntry(text) {
  const entry = {};
  let group = '';
  for (const line of text.split('\n')) {
    if (/^\[.*\]$/.test(line)) group = line;
    else if (group === '[Desktop Entry]' && line.includes('=')) {
      entry[line.slice(0, line.indexOf('='))] = line.slice(line.indexOf('=') + 1);
    }
  }
  return entry;
}

function pngSize(file) {
  const bytes = readFileSync(file);
  return [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];
}

function packageStatus(name) {
  const result = run('dpkg-query', ['-W', '-f=${db:Status-Status}', name], { allowFailure: true });
  return result.status === 0 ? result.stdout.trim() : 'unknown';
}

const isAbsent = (name) => ['unknown', 'not-installed'].includes(packageStatus(name));

// Paths under the system places whose names mention the product.
function productPathsOnSystem() {
  const places = SYSTEM_PLACES.filter((place) => existsSync(place));
  const found = run('find', [...places, '(', '-iname', '*orvane*', '-o', '-iname', `*${APP_ID}*`, ')', '-print'],
    { allowFailure: true });
  return found.stdout.split('\n').filter(Boolean).sort();
}

let work;
let deb;
let unpacked;

before(() => {
  work = mkdtempSync(path.join(tmpdir(), 'orvane-package-'));
  // apt reads a local package as its unprivileged user.
  chmodSync(work, 0o755);
  const made = run('cpack', ['-G', 'DEB', '--config', path.join(BUILD_DIR, 'CPackConfig.cmake'), '-B', work]);
  const debs = readdirSync(work).filter((name) => name.endsWith('.deb'));
  assert.equal(debs.length, 1, made.stdout);
  deb = path.join(work, debs[0]);
  unpacked = path.join(work, 'root');
  run('dpkg-deb', ['-x', deb, unpacked]);
});

after(() => {
  if (work) rmSync(work, { recursive: true, force: true });
});

test('the package holds the program, desktop entry, three icons, metainfo and docs, and nothing else', () => {
  const arch = run('dpkg', ['--print-architecture']).stdout.trim();
  assert.equal(path.basename(deb), `${PACKAGE}_${VERSION}-1_${arch}.deb`);

  const listing = run('dpkg-deb', ['-c', deb]).stdout.split('\n').filter(Boolean).map((line) => {
    const [mode, owner] = line.split(/\s+/);
    return { mode, owner, path: line.slice(line.indexOf('./') + 2).replace(/\/$/, '') };
  });
  const files = listing.filter((entry) => !entry.mode.startsWith('d'));
  assert.deepEqual(files.map((entry) => entry.path).sort(), EXPECTED_FILES);
  for (const entry of listing) {
    const expected = entry.mode.startsWith('d') || entry.path.startsWith('usr/bin/') ? /^[-d]rwxr-xr-x$/ : /^-rw-r--r--$/;
    assert.match(entry.mode, expected, entry.path);
    assert.equal(entry.owner, 'root/root', entry.path);
  }

  const field = (name) => run('dpkg-deb', ['-f', deb, name]).stdout.trim();
  assert.equal(field('Package'), PACKAGE);
  assert.equal(field('Version'), `${VERSION}-1`);
  assert.equal(field('Section'), 'graphics');
  assert.match(field('Maintainer'), /^[^<>]+ <[^@\s]+@[^>\s]+>$/);
  assert.match(field('Description'), /\S\n \S/, 'a synopsis and an extended description');
  const depends = field('Depends');
  for (const library of ['libwebkitgtk-6.0-4', 'libjavascriptcoregtk-6.0-1', 'libgtk-4-1', 'libsoup-3.0-0', 'libglib2.0-0']) {
    assert.match(depends, new RegExp(`(^|, )${library.replace(/[.]/g, '\\.')}( \\(|,|$)`), `Depends: ${depends}`);
  }

  // Stripped (lintian's default) and without a search path of its own.
  const program = path.join(unpacked, 'usr/bin', COMMAND);
  const sections = run('readelf', ['-S', '-W', program]).stdout;
  assert.doesNotMatch(sections, /\.debug_info|\.symtab/);
  assert.doesNotMatch(run('readelf', ['-d', program]).stdout, /RPATH|RUNPATH/);

  for (const size of ICON_SIZES) {
    const icon = path.join(unpacked, `usr/share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png`);
    assert.deepEqual(pngSize(icon), [size, size], icon);
  }
});

test('cmake --install into a scratch prefix gives the same files', () => {
  const prefix = path.join(work, 'prefix');
  run('cmake', ['--install', BUILD_DIR, '--prefix', prefix]);
  const files = run('find', [prefix, '-type', 'f', '-printf', '%P\n']).stdout.split('\n').filter(Boolean).sort();
  assert.deepEqual(files, EXPECTED_FILES.map((file) => file.replace(/^usr\//, '')));
});

test('the desktop entry starts the installed command with the application id and icon', () => {
  const text = readFileSync(path.join(unpacked, `usr/share/applications/${APP_ID}.desktop`), 'utf8');
  const validated = run('desktop-file-validate', [path.join(unpacked, `usr/share/applications/${APP_ID}.desktop`)],
    { allowFailure: true });
  assert.equal(validated.stdout + validated.stderr, '', 'desktop-file-validate says nothing');
  assert.equal(validated.status, 0);

  const entry = desktopEntry(text);
  assert.equal(entry.Name, WINDOW_TITLE);
  assert.equal(entry.Exec, COMMAND);
  assert.equal(entry.Icon, APP_ID);
  assert.equal(entry.Terminal, 'false');
  assert.equal(entry.Categories, 'Graphics;3DGraphics;Engineering;');
  assert.equal(entry.StartupNotify, 'true');
  assert.ok(entry.Comment && entry.Comment.length <= 60, entry.Comment);
});

test('the AppStream metadata validates and names this release, the entry and the screenshot', () => {
  const file = path.join(unpacked, `usr/share/metainfo/${APP_ID}.metainfo.xml`);
  const validated = run('appstreamcli', ['validate', '--no-net', '--pedantic', '--no-color', file], { allowFailure: true });
  const report = validated.stdout + validated.stderr;
  console.log(report.trim());
  assert.equal(validated.status, 0, report);
  assert.doesNotMatch(report, /^\s*[EW]:/m, report);

  const xml = readFileSync(file, 'utf8');
  assert.match(xml, new RegExp(`<id>${APP_ID.replace(/[.]/g, '\\.')}</id>`));
  assert.match(xml, new RegExp(`<launchable type="desktop-id">${APP_ID.replace(/[.]/g, '\\.')}\\.desktop</launchable>`));
  assert.match(xml, new RegExp(`<release version="${VERSION.replace(/[.]/g, '\\.')}" date="\\d{4}-\\d{2}-\\d{2}">`));
  assert.match(xml, /<content_rating type="oars-1\.1"\/>/);
  assert.match(xml, new RegExp(`<url type="homepage">${PRODUCT_ORIGIN}/</url>`));
  const screenshot = /<image type="source" width="(\d+)" height="(\d+)">(https:\/\/[^<]+\/screenshot-home\.png)<\/image>/.exec(xml);
  assert.ok(screenshot, 'a screenshot of the home page at an https address');
  assert.deepEqual(pngSize(path.join(REPO_ROOT, 'docs/screenshot-home.png')), [Number(screenshot[1]), Number(screenshot[2])],
    'the size given is that of docs/screenshot-home.png');
});

test('lintian finds no error and no warning', () => {
  const checked = run('lintian', ['--display-info', '--pedantic', deb], { allowFailure: true });
  const tags = checked.stdout.split('\n').filter((line) => /^[EWIPX]: /.test(line));
  console.log(tags.join('\n') || '(no tags)');
  assert.deepEqual(tags.filter((line) => /^[EW]: /.test(line)), [], checked.stdout + checked.stderr);
  assert.ok(checked.status === 0 || tags.length > 0, checked.stderr);
});

// The program as a person meets it: the deployment's page from the imitation
// sites, the window found by its title, and what it tells the desktop.
async function startFromProgram(program, label) {
  const home = `${PRODUCT_ORIGIN}/p/home`;
  const world = await startWorld({ routes: { [PRODUCT_HOST]: { '/p/home': page('<h1>home</h1>', { title: 'home' }) } } });
  let shell;
  try {
    const start = Date.now();
    shell = await launchShell({ ...world, program, env: {}, label });
    await world.site.waitForDocument((d) => d.time >= start && d.href === home);
    const facts = await shell.windowFacts();
    const windowName = (await shell.xdotool('getwindowname', await shell.windowId())).trim();
    const cachedIcon = existsSync(path.join(shell.cacheHome, 'shellkit-icons'));
    await shell.closeWindow();
    const status = await shell.waitForExit();
    return { facts, windowName, cachedIcon, status, stderr: shell.stderr };
  } finally {
    await shell?.stop();
    await world.close();
  }
}

test('from the build tree the window icon is the embedded one, written to the user cache', async () => {
  const seen = await startFromProgram(process.env.ORVANE_SHELL_BINARY || path.join(BUILD_DIR, 'native', COMMAND), 'build-tree-icon');
  assert.equal(seen.windowName, WINDOW_TITLE);
  assert.equal(seen.cachedIcon, true, 'the fallback icon folder in XDG_CACHE_HOME');
  assert.ok(seen.facts.icons.length > 0, 'the window has an icon');
  assert.equal(seen.facts.icons.some(([width]) => width === 128), false,
    `only the embedded 32 x 32 image to scale from: ${JSON.stringify(seen.facts.icons)}`);
  assert.equal(seen.status.code, 0, seen.stderr);
});

test('installed with apt, it starts from its desktop entry with the theme icon; purging leaves nothing', async (t) => {
  if (process.getuid() !== 0) {
    t.skip('installing a package needs root');
    return;
  }
  if (!isAbsent(PACKAGE)) {
    t.skip(`${PACKAGE} is already installed here (${packageStatus(PACKAGE)}); the test leaves it alone`);
    return;
  }
  const before = productPathsOnSystem();
  const apt = ['-y', '-q', '--no-install-recommends', '-o', 'DPkg::Lock::Timeout=600'];
  const env = { ...process.env, DEBIAN_FRONTEND: 'noninteractive' };
  let installed = false;
  try {
    run('apt-get', ['install', ...apt, deb], { env });
    installed = true;
    assert.equal(packageStatus(PACKAGE), 'installed');

    const entryFile = `/usr/share/applications/${APP_ID}.desktop`;
    const exec = desktopEntry(readFileSync(entryFile, 'utf8')).Exec.split(' ');
    assert.deepEqual(exec.filter((arg) => /%[a-zA-Z]/.test(arg)), [], 'no field codes to fill in');
    // As the desktop does: the command is looked up in PATH.
    const program = process.env.PATH.split(':').map((dir) => path.join(dir, exec[0]))
      .find((file) => existsSync(file) && statSync(file).isFile());
    assert.equal(program, `/usr/bin/${COMMAND}`);

    const seen = await startFromProgram(program, 'installed');
    assert.equal(seen.windowName, WINDOW_TITLE);
    assert.equal(seen.facts.gtk_application_id, APP_ID, 'the window matches the desktop entry by id');
    const wmClass = desktopEntry(readFileSync(entryFile, 'utf8')).StartupWMClass;
    assert.ok(seen.facts.wm_class.includes(wmClass), `WM_CLASS ${seen.facts.wm_class} has ${wmClass}`);
    // GTK picks images of a few sizes from the theme; a 128 x 128 one exists
    // only among the installed icons, not in the embedded 32 x 32 fallback.
    assert.ok(seen.facts.icons.some(([width, height]) => width === 128 && height === 128),
      `the installed 128 x 128 icon among ${JSON.stringify(seen.facts.icons)}`);
    assert.equal(seen.cachedIcon, false, 'no icon written to the user cache');
    assert.equal(seen.status.code, 0, seen.stderr);
  } finally {
    if (installed || !isAbsent(PACKAGE)) run('apt-get', ['purge', ...apt, PACKAGE], { env });
  }

  assert.ok(isAbsent(PACKAGE), packageStatus(PACKAGE));
  for (const file of EXPECTED_FILES) assert.equal(existsSync('/' + file), false, file);
  assert.deepEqual(productPathsOnSystem(), before);
  const iconCache = '/usr/share/icons/hicolor/icon-theme.cache';
  if (existsSync(iconCache)) assert.equal(readFileSync(iconCache).includes(APP_ID), false, iconCache);
});
