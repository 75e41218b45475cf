// Round trips of the "greet" command between a page and the native side of
// the real program: sequential and concurrent calls per second. A figure,
// not a test. Needs an X display or xvfb-run:
//
//   xvfb-run -a node bench/greet-roundtrip.mjs [--calls 2000] [--binary build/native/orvane-shell]
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import http from 'node:http';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { parseArgs } from 'node:util';

const { values } = parseArgs({
  options: {
    calls: { type: 'string', default: '2000' },
    binary: { type: 'string', default: 'build/native/orvane-shell' },
  },
});
const CALLS = Number(values.calls);

const PAGE = `<!doctype html><meta charset="utf-8"><title>greet bench</title><script>
async function run() {
  const invoke = window.__SHELL__.core.invoke;
  await invoke("greet", { name: "warm-up" });
  let start = performance.now();
  for (let i = 0; i < ${CALLS}; i++) await invoke("greet", { name: "n" + i });
  const sequentialMs = performance.now() - start;
  start = performance.now();
  const replies = await Promise.all(Array.from({ length: ${CALLS} }, (_, i) => invoke("greet", { name: "n" + i })));
  const concurrentMs = performance.now() - start;
  const correct = replies.every((r, i) => r === "Hello, n" + i + "! You've been greeted from the native side!");
  await fetch("/result", { method: "POST", body: JSON.stringify({ sequentialMs, concurrentMs, correct }) });
}
addEventListener("load", () => run().catch((e) => fetch("/result", { method: "POST", body: JSON.stringify({ error: String(e) }) })));
</script>`;

const result = new Promise((resolve) => {
  const server = http.createServer((req, res) => {
    if (req.method === 'POST' && req.url === '/result') {
      let body = '';
      req.on('data', (chunk) => (body += chunk));
      req.on('end', () => {
        res.end('ok');
        resolve({ report: JSON.parse(body), server });
      });
      return;
    }
    res.setHeader('content-type', 'text/html; charset=utf-8');
    res.end(PAGE);
  });
  server.listen(0, '127.0.0.1', () => start(server.address().port));
});

let child;
const profile = mkdtempSync(path.join(tmpdir(), 'greet-bench-'));
function start(port) {
  child = spawn(values.binary, [], {
    stdio: ['ignore', 'ignore', 'inherit'],
    env: {
      ...process.env,
      ORVANE_ENV: 'local',
      ORVANE_LOCAL_URL: `http://127.0.0.1:${port}/bench.html`,
      XDG_DATA_HOME: profile,
      XDG_CACHE_HOME: profile,
    },
  });
}

const timeout = setTimeout(() => {
  console.error('no result within 300 s');
  child?.kill();
  process.exit(1);
}, 300_000);
const { report, server } = await result;
clearTimeout(timeout);
child.kill();
server.close();
if (report.error) {
  console.error('the page failed:', report.error);
  process.exit(1);
}
const perSecond = (ms) => Math.round((CALLS * 1000) / ms);
console.log(`greet round trips, ${CALLS} calls each (replies correct: ${report.correct})`);
console.log(`  sequential: ${perSecond(report.sequentialMs)} calls/s (${(report.sequentialMs / CALLS).toFixed(3)} ms each)`);
console.log(`  concurrent: ${perSecond(report.concurrentMs)} calls/s`);
await new Promise((resolve) => child.once('exit', resolve));
try {
  rmSync(profile, { recursive: true, force: true });
} catch {
  // A helper process of the web engine may still hold a mount in the profile.
}
