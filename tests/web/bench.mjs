// The page's speed, measured in headless Chromium and in node (make bench):
//   - load to the first usable view with a cold cache, and the bytes sent;
//   - tap to painted result, 200 taps, at 360 px (device scale 2, touch) and
//     at 1280 px (mouse), from the page's own performance measures. A touch
//     sent by DevTools (page.tap: Input.dispatchTouchEvent) is stamped when
//     DevTools gets it and then held until the page has drawn a frame, so it
//     reaches the page some 15 ms after its time stamp and just after a frame,
//     the longest wait for the next; a finger's touch is not held so. The
//     line says how long the input took to reach the page, the browser's
//     part, beside the time from the page's handler to the painted change.
//     Chromium's gesture synthesizer (Input.synthesizeTapGesture) sends its
//     touches at a frame's start instead, the shortest wait for the paint
//     (and makes no click of them: the tiles act on the finger's lift). A
//     finger's touch lands wherever it falls in a frame;
//   - the module's answer per hand in node beside torvanel-cli's for the
//     same hands (complete and nearly complete hands, and random draws).
//   node tests/web/bench.mjs --site build-web/site --cli build/torvanel-cli
import { spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { gunzipSync } from 'node:zlib';
import { mpszOf, openPage, parseArguments, seededHands, startBrowser, tileName } from './browser.mjs';

const options = parseArguments(process.argv.slice(2));
const median = (values) => {
  const sorted = values.slice().sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};
const quantile = (values, q) => values.slice().sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(values.length * q))];

// ---------------------------------------------------------------- load
async function measureLoad(browser, origin, faults) {
  const times = [];
  const bytes = [];
  for (let run = 0; run < 5; run++) {
    const context = await browser.createBrowserContext(); // no cache, no service worker
    const page = await context.newPage();
    const session = await page.createCDPSession();
    await session.send('Network.enable');
    await session.send('Network.setCacheDisabled', { cacheDisabled: true });
    let transferred = 0;
    session.on('Network.loadingFinished', (e) => {
      transferred += e.encodedDataLength;
    });
    await page.setViewport({ width: 360, height: 800, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    await page.goto(`${origin}/#h=123m406p789s1122z`, { waitUntil: 'load' });
    await page.waitForSelector('body[data-ready="1"]', { timeout: 20000 });
    times.push(await page.evaluate(() => performance.getEntriesByName('torvanel-ready')[0].startTime));
    // The pictures of the other device scales are never asked for; the
    // service worker fetches the whole site after the view is usable.
    bytes.push(transferred);
    await context.close();
  }
  void faults;
  return { ms: median(times), bytes: median(bytes) };
}

// ---------------------------------------------------------------- taps
async function measureTaps(browser, origin, faults, viewport) {
  const page = await openPage(browser, origin, faults, viewport);
  const hand = seededHands(1, 5)[0].concat(seededHands(1, 6)[0]).slice(0, 14);
  const taps = [];
  let inHand = 0;
  const session = await page.createCDPSession();
  const synthesized = async (selector) => {
    const button = await page.waitForSelector(selector);
    const { x, y } = await button.clickablePoint();
    await button.dispose();
    await session.send('Input.synthesizeTapGesture', { x, y, duration: 50, gestureSourceType: 'touch' });
  };
  const press = (selector) => (viewport.synthesized ? synthesized(selector) : viewport.mobile ? page.tap(selector) : page.click(selector));
  while (taps.length < 200) {
    // Add up to 14 tiles, then take them out from the front, and again.
    if (inHand < 14) {
      const t = hand[inHand];
      await press(`#palette button[aria-label="${tileName(t)}"]`);
      inHand++;
    } else {
      for (let i = 0; i < 14 && taps.length + i < 200; i++) {
        await press('#hand button');
        taps.push(0);
      }
      inHand = 0;
      continue;
    }
    taps.push(0);
  }
  await new Promise((resolve) => setTimeout(resolve, 300));
  const measures = await page.evaluate(() => performance.getEntriesByName('torvanel-tap').map((m) => m.duration));
  const handler = await page.evaluate(() => performance.getEntriesByName('torvanel-tap-handler').map((m) => m.duration));
  await page.close();
  // Before the handler: from the input's time stamp to the page's first
  // listener, the browser's part.
  const before = measures.map((m, i) => m - handler[i]);
  return { median: median(measures), p90: quantile(measures, 0.9), count: measures.length, handler: median(handler), before: median(before) };
}

// ---------------------------------------------------------------- wasm beside native
async function measureModule() {
  const require = createRequire(import.meta.url);
  const factory = require(path.resolve(options.site, 'torvanel.js'));
  const instance = await factory({ wasmBinary: readFileSync(path.join(options.site, 'torvanel.wasm')), printErr: () => {} });
  const bytes = gunzipSync(readFileSync(path.join(options.site, 'shanten.tbl')));
  // As app.js does: the file to the module's loader.
  const address = instance._malloc(bytes.length);
  instance.HEAPU8.set(bytes, address);
  if (!instance._torvanel_load_tables(address, bytes.length)) throw new Error('shanten.tbl does not fit this module');
  instance._free(address);
  const hands = seededHands(4000, 99).filter((h) => h.length >= 13).map(mpszOf);
  const answer = (text) => instance.ccall('torvanel_answer', 'string', ['string', 'number', 'string', 'string', 'string'], [text, 0, '', '', '']);
  for (const text of hands.slice(0, 200)) answer(text); // warm up
  const rounds = 5;
  const t0 = process.hrtime.bigint();
  let check = 0;
  for (let r = 0; r < rounds; r++) for (const text of hands) check += answer(text).length;
  const wasm = Number(process.hrtime.bigint() - t0) / 1e3 / (rounds * hands.length);
  // The CLI over the same hands, as many times, in one process.
  const input = Array(rounds).fill(hands.join('\n')).join('\n') + '\n';
  const t1 = process.hrtime.bigint();
  const run = spawnSync(options.cli, ['--json', '-e', '-x', '--score'], { input, maxBuffer: 1 << 30 });
  const native = Number(process.hrtime.bigint() - t1) / 1e3 / (rounds * hands.length);
  if (run.status !== 0) throw new Error('torvanel-cli failed');
  const same = run.stdout.toString().split('\n')[0] === answer(hands[0]);
  return { hands: hands.length, wasm, native, ratio: wasm / native, same, check };
}

const { browser, origin, close } = await startBrowser(options);
const faults = [];
const load = await measureLoad(browser, origin, faults);
console.log(`load, cold cache, 360 px at scale 2: ${load.ms.toFixed(0)} ms to the first usable view, ${(load.bytes / 1024).toFixed(0)} KiB transferred (median of 5)`);
for (const [what, viewport] of [
  ['360 px at scale 2, clicks', { width: 360, height: 800, scale: 2 }],
  ['360 px at scale 2, touch taps', { width: 360, height: 800, scale: 2, mobile: true }],
  ['360 px at scale 2, touch taps from the gesture synthesizer', { width: 360, height: 800, scale: 2, mobile: true, synthesized: true }],
  ['1280 px, clicks', { width: 1280, height: 900 }]]) {
  const taps = await measureTaps(browser, origin, faults, viewport);
  console.log(`tap to paint, ${what}: median ${taps.median.toFixed(1)} ms (from the handler ${taps.handler.toFixed(1)} ms; `
    + `the input reached the page ${taps.before.toFixed(1)} ms after its time stamp), `
    + `90th percentile ${taps.p90.toFixed(1)} ms over ${taps.count} taps`);
}
await close();
const module = await measureModule();
console.log(`answer per hand (13 and 14 tiles, -e -x --score): wasm in node ${module.wasm.toFixed(1)} us, native torvanel-cli ${module.native.toFixed(1)} us, ratio ${module.ratio.toFixed(2)} (${module.hands} hands x 5; first answers the same: ${module.same})`);
if (faults.length) {
  console.log(faults.join('\n'));
  process.exit(1);
}
