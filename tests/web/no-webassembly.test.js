// A browser with WebAssembly switched off (V8 without its compilers, as hardened browsers
// run it, has none): the page says in Polish what is missing and what
// would help; the runtime's English complaint does not reach it, nor a restart button,
// which could not help.
'use strict';

const assert = require('node:assert/strict');
const test = require('node:test');
const {startServer, launchBrowser, waitFor} = require('./harness.js');

test('without WebAssembly the page says so in Polish, and offers no restart', async () => {
  const server = await startServer();
  const browser = await launchBrowser(['--js-flags=--jitless']);
  try {
    const page = await browser.newPage();
    await page.goto(server.url);
    assert.equal(await page.evaluate(() => typeof WebAssembly), 'undefined');
    await waitFor(page, () => document.body.dataset.state === 'failed', 'the page saying it cannot start');
    // The runtime's own abort comes after the page's notice; it must change nothing.
    await new Promise((resolve) => setTimeout(resolve, 500));
    const notice = await page.$eval('#notice', (element) => ({
      shown: !element.hidden,
      text: element.textContent,
      buttons: element.querySelectorAll('button').length,
    }));
    assert.equal(notice.shown, true);
    assert.match(notice.text, /WebAssembly/);
    assert.match(notice.text, /przeglądar/);
    for (const english of [/native/i, /abort/i, /wasm support/i, /error/i]) assert.doesNotMatch(notice.text, english);
    assert.equal(notice.buttons, 0);
  } finally {
    await browser.close();
    server.close();
  }
});
