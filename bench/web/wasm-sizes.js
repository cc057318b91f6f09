// Where a WebAssembly file's bytes go: each function's body in the code section, gzipped
// alone (-9, as the site's figures are), named from the link's symbol map (em++
// --emit-symbol-map), and summed by the source file that defines it, found with llvm-nm
// in the object files and libraries given (CMake's objects of the build FOLDER, build-web
// unless --build says otherwise, are named for their source files). Also the sections beside the code (data,
// imports, the table) and the whole file gzipped. Not a test and not a timing: a breakdown
// for deciding what to make smaller. Gzip works across functions, so the functions' figures
// add up to more than the file's; they compare with each other, not with the total.
//
//   node bench/web/wasm-sizes.js FILE.wasm FILE.symbols [--top N] [--build FOLDER] [OBJECTS_OR_LIBRARIES...]
'use strict';

const childProcess = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');

const SectionNames = ['custom', 'type', 'import', 'function', 'table', 'memory', 'global', 'export', 'start',
                      'element', 'code', 'data', 'data count'];

function reader(bytes, at = 0) {
  return {
    at,
    byte() {
      return bytes[this.at++];
    },
    unsigned() {
      let value = 0;
      let shift = 0;
      for (;;) {
        const b = bytes[this.at++];
        value += (b & 0x7f) * 2 ** shift;
        if ((b & 0x80) === 0) return value;
        shift += 7;
      }
    },
    name() {
      const length = this.unsigned();
      const text = bytes.subarray(this.at, this.at + length).toString('utf8');
      this.at += length;
      return text;
    },
  };
}

// The sections, and each function's body (index counted after the imported functions).
function parse(bytes) {
  if (bytes.readUInt32LE(0) !== 0x6d736100) throw new Error('not a WebAssembly file');
  const sections = [];
  const bodies = [];
  let importedFunctions = 0;
  const r = reader(bytes, 8);
  while (r.at < bytes.length) {
    const id = r.byte();
    const size = r.unsigned();
    const start = r.at;
    const section = {name: SectionNames[id] || `section ${id}`, size: r.at - start + size + 1, start, end: start + size};
    if (id === 0) section.name = `custom "${r.name()}"`;
    if (id === 2) {
      const s = reader(bytes, start);
      for (let count = s.unsigned(); count > 0; --count) {
        s.name();
        s.name();
        const kind = s.byte();
        if (kind === 0) {
          s.unsigned();
          ++importedFunctions;
        } else if (kind === 1) {
          s.byte();
          const flags = s.unsigned();
          s.unsigned();
          if (flags & 1) s.unsigned();
        } else if (kind === 2) {
          const flags = s.unsigned();
          s.unsigned();
          if (flags & 1) s.unsigned();
        } else {
          s.byte();
          s.byte();
        }
      }
    }
    if (id === 10) {
      const s = reader(bytes, start);
      const count = s.unsigned();
      for (let i = 0; i < count; ++i) {
        const length = s.unsigned();
        bodies.push({index: importedFunctions + i, bytes: bytes.subarray(s.at, s.at + length)});
        s.at += length;
      }
    }
    sections.push(section);
    r.at = start + size;
  }
  return {sections, bodies};
}

// index:name, one a line, as em++ writes it.
function symbolMap(file) {
  const names = new Map();
  for (const line of fs.readFileSync(file, 'utf8').split('\n')) {
    const colon = line.indexOf(':');
    // The linker's names are demangled already, with some characters escaped as \\XX.
    if (colon > 0) {
      names.set(Number(line.slice(0, colon)),
                line.slice(colon + 1).replace(/\\([0-9a-f]{2})/g, (_, hex) => String.fromCharCode(parseInt(hex, 16))));
    }
  }
  return names;
}

// The object file (a member of a library: "library(member)") defining each symbol.
function definitions(files) {
  const found = new Map();
  for (const file of files) {
    const out = childProcess.execFileSync('llvm-nm', ['--defined-only', '--demangle', '-A', file],
                                          {maxBuffer: 1 << 28, stdio: ['ignore', 'pipe', 'ignore']}).toString();
    for (const line of out.split('\n')) {
      // "file.a:member.o: 00000010 T symbol" or "file.o: 00000010 T symbol" (bitcode: "--------")
      const match = /^(.*?): +(?:[0-9a-f-]+ )?([A-Za-z]) (.+)$/.exec(line);
      if (!match || !/[TtWw]/.test(match[2])) continue;
      let where = match[1];
      const member = /^(.*\.a):(.*)$/.exec(where);
      where = member ? `${path.basename(member[1])}(${member[2]})` : sourceOf(where);
      if (!found.has(match[3])) found.set(match[3], where);
    }
  }
  return found;
}

// CMake's object files are named for their source: BUILD/DIR/CMakeFiles/T.dir/SOURCE.cpp.o
// of DIR/SOURCE.cpp.
let buildFolder = path.resolve('build-web');
function sourceOf(object) {
  const match = /CMakeFiles\/[^/]+\.dir\/(.*)\.o$/.exec(object);
  if (!match) return object;
  const relative = path.relative(buildFolder, path.resolve(object.split('/CMakeFiles/')[0]));
  return path.join(relative.startsWith('..') ? '' : relative, match[1]);
}

// A name as the source has it, without what the link added: " (.llvm.merged)" or ".1" of
// link-time optimisation's copies, "byn$mgfn-shared$" of the optimiser's merged functions.
const linkersOwn = (name) => name.replace(/^byn\$mgfn-shared\$/, '').replace(/ \(\.llvm\.[a-z]+\)$/, '')
  .replace(/\.\d+$/, '');

const gzip = (bytes) => zlib.gzipSync(bytes, {level: 9}).length;

function main() {
  const args = process.argv.slice(2);
  let top = 40;
  const topAt = args.indexOf('--top');
  if (topAt >= 0) {
    top = Number(args[topAt + 1]);
    args.splice(topAt, 2);
  }
  const buildAt = args.indexOf('--build');
  if (buildAt >= 0) {
    buildFolder = path.resolve(args[buildAt + 1]);
    args.splice(buildAt, 2);
  }
  const [wasmFile, symbolFile, ...objects] = args;
  if (!wasmFile || !symbolFile) {
    console.error('usage: wasm-sizes.js FILE.wasm FILE.symbols [--top N] [--build FOLDER] [OBJECTS_OR_LIBRARIES...]');
    process.exit(2);
  }
  const bytes = fs.readFileSync(wasmFile);
  const {sections, bodies} = parse(bytes);
  const names = symbolMap(symbolFile);
  const defined = definitions(objects);

  const functions = bodies.map((body) => {
    const name = names.get(body.index) || `function ${body.index}`;
    return {name, raw: body.bytes.length, gzipped: gzip(body.bytes),
            file: defined.get(name) || defined.get(linkersOwn(name)) ||
                  '(no object given defines it: generated, or inlined from elsewhere)'};
  });
  const byFile = new Map();
  for (const f of functions) {
    const entry = byFile.get(f.file) || {raw: 0, gzipped: 0, count: 0};
    entry.raw += f.raw;
    entry.gzipped += f.gzipped;
    entry.count += 1;
    byFile.set(f.file, entry);
  }

  console.log(`${wasmFile}: ${bytes.length} B, gzipped ${gzip(bytes)} B; ${functions.length} functions`);
  console.log('');
  console.log('| section | bytes | gzipped alone |');
  console.log('|---|---:|---:|');
  for (const s of sections) console.log(`| ${s.name} | ${s.size} | ${gzip(bytes.subarray(s.start, s.end))} |`);
  console.log('');
  console.log(`| source file (functions) | code bytes | gzipped, function by function |`);
  console.log('|---|---:|---:|');
  for (const [file, e] of [...byFile].sort((a, b) => b[1].gzipped - a[1].gzipped)) {
    console.log(`| ${file} (${e.count}) | ${e.raw} | ${e.gzipped} |`);
  }
  console.log('');
  console.log(`| largest functions (${top}) | code bytes | gzipped alone |`);
  console.log('|---|---:|---:|');
  for (const f of [...functions].sort((a, b) => b.raw - a.raw).slice(0, top)) {
    console.log(`| ${f.name.replace(/\|/g, '\\|')} | ${f.raw} | ${f.gzipped} |`);
  }
}

main();
