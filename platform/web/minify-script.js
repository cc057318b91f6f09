// node minify-script.js FILE.js PAGE_SCRIPT.js...: shortens the linked script FILE.js in
// place with Terser (Debian's node-terser). Emscripten's own minifier only takes out the
// spaces; Terser also gives names short ones and folds what it can, as Closure would. Kept
// as they are: every property name (the page and the runtime reach one another through
// Module['...'] and the DOM), `Module` and the runtime's `UTF8ToString` (the tests read the
// game's text with it), and every name the page's own scripts (the PAGE_SCRIPTs, put in
// before the runtime) declare at their top level, which the tests may call.
'use strict';

const fs = require('node:fs');
const acorn = require('acorn');
const {minify} = require('terser');

function topLevelNames(file) {
  const names = [];
  const program = acorn.parse(fs.readFileSync(file, 'utf8'), {ecmaVersion: 2020});
  for (const statement of program.body) {
    if (statement.type === 'FunctionDeclaration' || statement.type === 'ClassDeclaration') {
      names.push(statement.id.name);
    } else if (statement.type === 'VariableDeclaration') {
      for (const declaration of statement.declarations) {
        if (declaration.id.type === 'Identifier') names.push(declaration.id.name);
      }
    }
  }
  return names;
}

(async () => {
  const [file, ...pageScripts] = process.argv.slice(2);
  const reserved = ['Module', 'UTF8ToString', ...pageScripts.flatMap(topLevelNames)];
  const result = await minify(fs.readFileSync(file, 'utf8'), {
    ecma: 2019,
    toplevel: true,
    compress: {passes: 2, top_retain: reserved},
    mangle: {reserved},
    format: {ecma: 2019},
  });
  fs.writeFileSync(file, result.code);
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
