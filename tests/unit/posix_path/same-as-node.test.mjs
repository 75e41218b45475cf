// Every input of the posix_path fuzz seed corpus gives the same answers from
// our POSIX path operations as from Node's path.posix. POSIX_PATH_MORE_INPUTS
// may name another folder of inputs, such as the corpus a long fuzz run grew
// (build-fuzz/tests/fuzz/work/posix_path/corpus).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';

const PROGRAM = process.env.POSIX_PATH_ANSWERS;
const CORPORA = ['tests/fuzz/corpus/posix_path', process.env.POSIX_PATH_MORE_INPUTS].filter(Boolean);

// Node reads the inputs as UTF-8 text; inputs that are not valid UTF-8 would
// be compared after a lossy decoding, so only valid ones are compared.
function utf8Inputs(dir) {
  if (!existsSync(dir)) return [];
  const decoder = new TextDecoder('utf-8', { fatal: true });
  return readdirSync(dir).map((name) => path.join(dir, name)).filter((file) => {
    try {
      decoder.decode(readFileSync(file));
      return true;
    } catch {
      return false;
    }
  });
}

function nodeAnswers(file) {
  const lines = readFileSync(file, 'utf8').split('\n');
  const [p] = lines;
  const ext = lines.length > 1 ? lines[1] : '';
  const posix = path.posix;
  return {
    file,
    basename: posix.basename(p),
    basenameExt: posix.basename(p, ext),
    dirname: posix.dirname(p),
    extname: posix.extname(p),
    isAbsolute: posix.isAbsolute(p),
    normalize: posix.normalize(p),
    join: posix.join(...lines),
    resolve: posix.resolve('/cwd', ...lines),
  };
}

test('our POSIX path answers are those of path.posix on the fuzz corpus', () => {
  assert.ok(PROGRAM, 'POSIX_PATH_ANSWERS names the answers program');
  const files = CORPORA.flatMap(utf8Inputs);
  assert.ok(files.length >= 20, `the seed corpus is there (${files.length} inputs)`);
  // A few hundred at a time keeps the command line short.
  for (let i = 0; i < files.length; i += 200) {
    const batch = files.slice(i, i + 200);
    const ours = JSON.parse(execFileSync(PROGRAM, batch, { encoding: 'utf8', maxBuffer: 64 << 20 }));
    for (const [k, file] of batch.entries()) {
      assert.deepEqual(ours[k], nodeAnswers(file), `input ${file}: ${JSON.stringify(readFileSync(file, 'utf8'))}`);
    }
  }
});
