// End-to-end harness for the real program. One "world" per test file: the
// throw-away CA, the imitation sites and the proxy; then one launchShell per
// program run.
//
//   import { startWorld, launchShell, page } from './harness/index.mjs';
//   const world = await startWorld({ routes, extraNames });   // { tls, site, proxy, close }
//   const run = await launchShell({ ...world, env: { ORVANE_ENV: 'qa' } });
//   t.after(() => run.stop());
import { rmSync } from 'node:fs';

import { makeCertificates } from './certs.mjs';
import { startProxy } from './proxy.mjs';
import { startSite } from './site.mjs';

export * from './hosts.mjs';
export * from './wait.mjs';
export { makeCertificates } from './certs.mjs';
export { startProxy } from './proxy.mjs';
export { startSite, page, DRIVER_TAG } from './site.mjs';
export { launchShell, PROGRAM, REPO_ROOT, ARTIFACTS, WINDOW_TITLE } from './shell.mjs';

export async function startWorld({ routes = {}, extraNames = [] } = {}) {
  const tls = makeCertificates({ extraNames });
  const site = await startSite({ tls, routes });
  const proxy = await startProxy({ httpsPort: site.httpsPort, httpPort: site.httpPort });
  return {
    tls,
    site,
    proxy,
    async close() {
      await proxy.close();
      await site.close();
      rmSync(tls.dir, { recursive: true, force: true });
    },
  };
}

// The lines of a text, without the empty rest after the final line end.
export function lines(text) {
  const all = text.split('\n');
  if (all.at(-1) === '') all.pop();
  return all;
}
