// A throw-away certificate authority and one server certificate for every
// host the tests serve, made with the openssl command line tool. Nothing
// outside the program's private mount namespace ever trusts this CA.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';

import { PRODUCT_DOMAIN, QA_HOST, DEV_HOST } from './hosts.mjs';

export const SYSTEM_BUNDLE = '/etc/ssl/certs/ca-certificates.crt';

export function certificateNames() {
  return {
    dns: [PRODUCT_DOMAIN, '*.' + PRODUCT_DOMAIN, QA_HOST, DEV_HOST, 'localhost', '*.example.test'],
    ip: ['127.0.0.1'],
  };
}

// `extraNames` adds DNS names to the server certificate (a wildcard covers
// one label only, so deeper subdomains need their own names).
// Returns { dir, caCert, key, cert, bundle } (file paths; `key` and `cert`
// also as PEM text under keyPem / certPem). `bundle` is the system bundle with
// the test CA appended, for the bind mount over the system bundle.
export function makeCertificates({ extraNames = [], dir = mkdtempSync(path.join(tmpdir(), 'orvane-e2e-ca-')) } = {}) {
  const file = (name) => path.join(dir, name);
  const openssl = (...args) => execFileSync('openssl', args, { stdio: ['ignore', 'ignore', 'pipe'] });
  openssl('req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-sha256', '-days', '2',
    '-keyout', file('ca.key'), '-out', file('ca.crt'), '-subj', '/CN=Orvane shell e2e throw-away CA',
    '-addext', 'basicConstraints=critical,CA:TRUE', '-addext', 'keyUsage=critical,keyCertSign,cRLSign');
  openssl('req', '-newkey', 'rsa:2048', '-nodes', '-sha256', '-keyout', file('server.key'),
    '-out', file('server.csr'), '-subj', '/CN=www.' + PRODUCT_DOMAIN);
  const { dns, ip } = certificateNames();
  const san = [...dns, ...extraNames].map((n) => 'DNS:' + n).concat(ip.map((n) => 'IP:' + n)).join(',');
  writeFileSync(file('server.ext'), [
    'basicConstraints=critical,CA:FALSE',
    'keyUsage=critical,digitalSignature,keyEncipherment',
    'extendedKeyUsage=serverAuth',
    'subjectAltName=' + san,
    '',
  ].join('\n'));
  openssl('x509', '-req', '-sha256', '-days', '2', '-in', file('server.csr'), '-CA', file('ca.crt'),
    '-CAkey', file('ca.key'), '-CAcreateserial', '-out', file('server.crt'), '-extfile', file('server.ext'));
  const system = readFileSync(SYSTEM_BUNDLE, 'utf8');
  writeFileSync(file('bundle.crt'), system.replace(/\n*$/, '\n') + readFileSync(file('ca.crt'), 'utf8'));
  return {
    dir,
    caCert: file('ca.crt'),
    key: file('server.key'),
    cert: file('server.crt'),
    keyPem: readFileSync(file('server.key')),
    certPem: readFileSync(file('server.crt')),
    bundle: file('bundle.crt'),
  };
}
