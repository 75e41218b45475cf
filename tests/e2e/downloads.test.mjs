// Files a page downloads (an export of a part, say) land in the user's
// download folder, each under a name of its own; the page stays.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';

import { startShellAt, page, waitFor, PRODUCT_ORIGIN } from './harness/index.mjs';

const HOME = `${PRODUCT_ORIGIN}/p/home`;
const STEP = 'ISO-10303-21;\nHEADER;\nENDSEC;\nEND-ISO-10303-21;\n';
const EXPORT_PAGE = page(`
<a id="export" href="/export/part.step">export STEP</a>
<a id="blob" download="../../outside.stl">export STL</a>
<script>
  document.getElementById('blob').href = URL.createObjectURL(new Blob(['solid part\\nendsolid part\\n'], { type: 'model/stl' }));
</script>`, { title: 'export' });

let shell;
let run;
let doc;

before(async () => {
  shell = await startShellAt(HOME, {
    routes: {
      '*': {
        '/p/home': EXPORT_PAGE,
        '/export/part.step': {
          body: STEP, contentType: 'application/step',
          headers: { 'content-disposition': 'attachment; filename="part.step"' },
        },
      },
    },
    label: 'downloads',
  });
  ({ run, doc } = shell);
});

after(() => shell?.close());

const saved = () => (existsSync(run.downloadDir) ? readdirSync(run.downloadDir).sort() : []);

test('the same export twice gives two files, the second numbered; the page stays', async () => {
  for (const expected of [['part.step'], ['part (1).step', 'part.step']]) {
    await doc.eval('document.getElementById("export").click(); return true;');
    await waitFor(() => JSON.stringify(saved()) === JSON.stringify(expected) && saved(), {
      what: 'the downloads ' + expected.join(', '), detail: () => 'saved: ' + saved().join(', '),
    });
  }
  // A file is complete once the engine has moved it to its final name.
  await waitFor(() => saved().every((name) => readFileSync(path.join(run.downloadDir, name), 'utf8') === STEP),
    { what: 'both files complete' });
  assert.equal(await doc.eval('return location.href;'), HOME);
  assert.doesNotMatch(run.stderr, /download .* failed/);
});

test('a name the page chooses cannot lead out of the download folder', async () => {
  const parent = path.dirname(run.downloadDir);
  await doc.eval('document.getElementById("blob").click(); return true;');
  await waitFor(() => saved().includes('outside.stl') && saved(), {
    what: 'the page-named download', detail: () => 'saved: ' + saved().join(', '),
  });
  await waitFor(() => readFileSync(path.join(run.downloadDir, 'outside.stl'), 'utf8') === 'solid part\nendsolid part\n',
    { what: 'the page-named file complete' });
  assert.equal(existsSync(path.join(parent, 'outside.stl')), false);
  assert.equal(existsSync(path.join(path.dirname(parent), 'outside.stl')), false);
});
