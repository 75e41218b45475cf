// Our Windows path operations give the answers of Node's path.win32: on a
// table of Windows paths (drive letters, drive-relative paths, UNC and
// device roots, both separators, device names before a colon) and on the
// posix_path fuzz seed corpus written with each separator and behind each
// kind of root.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';

const PROGRAM = process.env.WIN32_PATH_ANSWERS;
const CORPUS = 'tests/fuzz/corpus/posix_path';
// Resolve starts from this working folder in both answers.
const CWD = 'C:\\cwd';

const WINDOWS_INPUTS = [
  ['C:\\Users\\用户\\Downloads\\零件.step', '.step'],
  ['C:/Users/u/../v/./w/'],
  ['c:'], ['C:'], ['C:\\'], ['C:/'], ['C:a\\b', 'b'], ['C:..\\a'], ['C:\\..\\..'],
  ['D:x', 'y'], ['d:x', 'D:\\y', 'z'], ['D:x', 'C:y'], ['C:x', 'D:\\y', 'C:z'],
  ['\\\\server\\share'], ['//server/share/'], ['\\\\server\\share\\a\\..\\..'],
  ['\\\\server'], ['\\\\server\\'], ['\\\\\\server\\share'], ['//server', 'share', 'x'],
  ['\\\\?\\C:\\a\\..\\b'], ['\\\\?\\UNC\\server\\share\\a'], ['\\\\.\\COM1'], ['\\\\.\\pipe\\x\\..'],
  ['\\', 'a'], ['/'], ['\\a\\\\b\\'], ['a\\b/c\\..', 'c'], ['..\\..\\a'], ['.\\'],
  ['CON'], ['CONx'], ['CON:x'], ['con:'], ['aux:', 'y'], ['COM1:foo'], ['LPT¹:x'], ['CON😀'], ['CONé'], ['AUX¹'],
  ['nul.txt:'], ['a:b'], ['ab:'], ['foo:bar:'], ['x/../C:'], ['x/../C:y'], ['a:/b'],
  ['file.tar.gz'], ['.hidden'], ['..'], ['...'], ['a.'], ['\\x\\.bashrc'],
  ['', ''], ['', 'C:\\a'], ['\\\\server\\share\\x', '..\\..\\y'],
];

function corpusInputs() {
  if (!existsSync(CORPUS)) return [];
  const decoder = new TextDecoder('utf-8', { fatal: true });
  const inputs = [];
  for (const name of readdirSync(CORPUS)) {
    let text;
    try {
      text = decoder.decode(readFileSync(path.join(CORPUS, name)));
    } catch {
      continue;  // compared after a lossy decoding it would prove nothing
    }
    const lines = text.split('\n');
    const backslashed = lines.map((line) => line.replaceAll('/', '\\'));
    inputs.push(lines, backslashed,
      backslashed.map((line, i) => (i === 0 ? `C:${line}` : line)),
      backslashed.map((line, i) => (i === 0 ? `\\\\server\\share\\${line}` : line)),
      backslashed.map((line, i) => (i === 0 ? `\\\\?\\D:\\${line}` : line)));
  }
  return inputs;
}

function nodeAnswers(lines) {
  const [p] = lines;
  const ext = lines.length > 1 ? lines[1] : '';
  const win32 = path.win32;
  return {
    basename: win32.basename(p),
    basenameExt: win32.basename(p, ext),
    dirname: win32.dirname(p),
    extname: win32.extname(p),
    isAbsolute: win32.isAbsolute(p),
    normalize: win32.normalize(p),
    join: win32.join(...lines),
    resolve: win32.resolve(...lines),
  };
}

test('our Windows path answers are those of path.win32', () => {
  assert.ok(PROGRAM, 'WIN32_PATH_ANSWERS names the answers program');
  const inputs = [...WINDOWS_INPUTS, ...corpusInputs()];
  assert.ok(inputs.length >= 100, `the seed corpus is there (${inputs.length} inputs)`);
  // path.win32.resolve reads the process's working folder and the per-drive
  // ones ("=C:" variables), which only cmd.exe sets on Windows.
  const realCwd = process.cwd;
  process.cwd = () => CWD;
  try {
    assert.ok(!Object.keys(process.env).some((name) => name.startsWith('=')));
    const ours = JSON.parse(execFileSync(PROGRAM, { input: JSON.stringify(inputs), encoding: 'utf8', maxBuffer: 64 << 20 }));
    for (const [k, lines] of inputs.entries()) {
      assert.deepEqual(ours[k], nodeAnswers(lines), `input ${JSON.stringify(lines)}`);
    }
  } finally {
    process.cwd = realCwd;
  }
});
