// node minify-script.js FILE.js: shortens the page's script in place with Terser (Debian's
// node-terser). Emscripten's own minifier only takes out the spaces; Terser also gives every
// name of the script a short one and folds what it can, as Closure would. Kept: `Module`,
// which the page's other script and the tests look for, and every property name (the page
// and the runtime reach one another through Module['...'] and the DOM).
'use strict';

const fs = require('node:fs');
const {minify} = require('terser');

(async () => {
  const file = process.argv[2];
  const result = await minify(fs.readFileSync(file, 'utf8'), {
    ecma: 2019,
    toplevel: true,
    compress: {passes: 2},
    mangle: {reserved: ['Module']},
    format: {ecma: 2019},
  });
  fs.writeFileSync(file, result.code);
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
