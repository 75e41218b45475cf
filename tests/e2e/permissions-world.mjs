// The loopback world of the permission tests: the harness's CA, sites and
// proxy, with a server certificate that also names hosts the harness's own
// certificate does not cover (a subdomain two labels deep, a look-alike of
// the product domain). Signed by the harness's throw-away CA, so the program
// under test trusts it the same way.
import { execFileSync } from 'node:child_process';
import { readFileSync, rmSync, writeFileSync } from 'node:fs';
import path from 'node:path';

import { makeCertificates, startSite, startProxy } from './harness/index.mjs';
import { certificateNames } from './harness/certs.mjs';

// Replaces the server certificate in `tls` by one for the harness's names
// plus `extraNames`, from the same CA; returns the changed `tls`.
export function addCertificateNames(tls, extraNames) {
  const file = (name) => path.join(tls.dir, name);
  const { dns, ip } = certificateNames();
  const san = [...dns, ...extraNames].map((n) => 'DNS:' + n).concat(ip.map((n) => 'IP:' + n)).join(',');
  writeFileSync(file('extra.ext'), [
    'basicConstraints=critical,CA:FALSE',
    'keyUsage=critical,digitalSignature,keyEncipherment',
    'extendedKeyUsage=serverAuth',
    'subjectAltName=' + san,
    '',
  ].join('\n'));
  execFileSync('openssl', ['x509', '-req', '-sha256', '-days', '2', '-in', file('server.csr'),
    '-CA', tls.caCert, '-CAkey', file('ca.key'), '-CAcreateserial', '-out', file('extra.crt'),
    '-extfile', file('extra.ext')], { stdio: ['ignore', 'ignore', 'pipe'] });
  tls.cert = file('extra.crt');
  tls.certPem = readFileSync(tls.cert);
  return tls;
}

// startWorld of the harness, with the extra certificate names.
export async function startWorldWithNames({ routes = {}, extraNames = [] } = {}) {
  const tls = addCertificateNames(makeCertificates(), extraNames);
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
