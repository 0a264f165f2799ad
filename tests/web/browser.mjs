// What the page tests and the page benchmark share: the site served on a
// free port, Debian's Chromium started headless with a fresh profile, seeded
// hands, and the CLI's answers for them.
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import { serveSite } from '../../web/serve.mjs';

export function parseArguments(argv) {
  const options = { site: null, cli: null, out: null, chromium: process.env.CHROMIUM || '/usr/bin/chromium' };
  for (let i = 0; i < argv.length; i += 2) {
    const key = argv[i].replace(/^--/, '');
    if (!(key in options)) throw new Error(`unknown option ${argv[i]}`);
    options[key] = argv[i + 1];
  }
  if (!options.site || !existsSync(path.join(options.site, 'index.html')))
    throw new Error(`--site ${options.site}: no index.html there (make web builds it)`);
  if (!options.cli || !existsSync(options.cli)) throw new Error(`--cli ${options.cli}: no torvanel-cli there`);
  if (!existsSync(options.chromium)) throw new Error(`${options.chromium} is missing (scripts/deps test installs chromium)`);
  return options;
}

export async function startBrowser(options) {
  const { server, port } = await serveSite(options.site, 0);
  const profile = mkdtempSync(path.join(tmpdir(), 'torvanel-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--no-first-run', '--no-default-browser-check', '--disable-dev-shm-usage', `--user-data-dir=${profile}`,
    '--font-render-hinting=none'];
  if (typeof process.getuid === 'function' && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: options.chromium, headless: true, args,
    protocolTimeout: 120000,
  });
  const origin = `http://127.0.0.1:${port}`;
  const close = async () => {
    await browser.close().catch(() => {});
    server.close();
    rmSync(profile, { recursive: true, force: true });
  };
  return { browser, origin, close };
}

// Watches a page for what must never happen: a console error, an uncaught
// exception, a blocked script or style (CSP) and a request to another origin.
export function watch(page, origin, faults) {
  page.on('console', (m) => {
    if (m.type() === 'error') faults.push(`console error: ${m.text()}`);
  });
  page.on('pageerror', (e) => faults.push(`page error: ${e.message}`));
  page.on('request', (r) => {
    const url = r.url();
    if (!url.startsWith(origin + '/') && !url.startsWith('data:') && !url.startsWith('blob:'))
      faults.push(`request outside the origin: ${url}`);
  });
  page.on('requestfailed', (r) => {
    if (!r.url().startsWith(origin)) return;
    const reason = r.failure() ? r.failure().errorText : '';
    if (reason !== 'net::ERR_ABORTED') faults.push(`request failed: ${r.url()} ${reason}`);
  });
  page.on('response', (r) => {
    if (r.status() >= 400) faults.push(`HTTP ${r.status()}: ${r.url()}`);
  });
}

export async function openPage(browser, origin, faults, { width = 1280, height = 900, scale = 1, mobile = false, context = null, hash = '' } = {}) {
  const page = await (context || browser).newPage();
  watch(page, origin, faults);
  await page.setViewport({ width, height, deviceScaleFactor: scale, isMobile: mobile, hasTouch: mobile });
  await page.evaluateOnNewDocument(() => {
    document.addEventListener('securitypolicyviolation', (e) => {
      console.error(`CSP refused ${e.violatedDirective}: ${e.blockedURI}`);
    });
  });
  await page.goto(`${origin}/${hash}`, { waitUntil: 'load' });
  await page.waitForSelector('body[data-ready="1"]', { timeout: 20000 });
  return page;
}

// ---------------------------------------------------------------- hands
// A small seeded generator (mulberry32), so that a failing hand comes back.
export function random(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

// Hands as people enter them: complete hands, complete hands with one or
// two tiles changed, seven pairs, and random draws of 13 and 14 tiles, with
// some smaller hands (the sizes with a shanten) and some red fives. Each is
// a list of { kind, red }, at most four of a kind.
export function seededHands(count, seed) {
  const next = random(seed);
  const pick = (n) => Math.floor(next() * n);
  const hands = [];
  while (hands.length < count) {
    const counts = new Array(34).fill(0);
    const tiles = [];
    const add = (kind) => {
      if (kind < 0 || kind >= 34 || counts[kind] >= 4) return false;
      counts[kind]++;
      tiles.push(kind);
      return true;
    };
    const style = pick(10);
    if (style <= 4) {
      // four sets and a pair, then (style 1..4) one or two tiles changed
      let sets = 0;
      for (let tries = 0; sets < 4 && tries < 100; tries++) {
        const kind = pick(34);
        if (pick(3) > 0 && kind < 27 && kind % 9 <= 6) {
          if (counts[kind] < 4 && counts[kind + 1] < 4 && counts[kind + 2] < 4) {
            add(kind); add(kind + 1); add(kind + 2);
            sets++;
          }
        } else if (counts[kind] <= 1) {
          add(kind); add(kind); add(kind);
          sets++;
        }
      }
      for (let tries = 0; tries < 100; tries++) {
        const kind = pick(34);
        if (counts[kind] <= 2) {
          add(kind); add(kind);
          break;
        }
      }
      for (let changes = style === 0 ? 0 : style <= 2 ? 1 : 2; changes > 0; changes--) {
        const i = pick(tiles.length);
        const kind = pick(34);
        if (counts[kind] < 4) {
          counts[tiles[i]]--;
          tiles[i] = kind;
          counts[kind]++;
        }
      }
    } else if (style === 5) {
      while (tiles.length < 14) {
        const kind = pick(34);
        if (counts[kind] === 0) { add(kind); add(kind); }
      }
      if (pick(2) === 0) counts[tiles.pop()]--;
    } else {
      const size = style === 9 ? [1, 2, 4, 5, 7, 8, 10, 11][pick(8)] : 13 + pick(2);
      while (tiles.length < size) add(pick(34));
    }
    if (style <= 5 && pick(2) === 0 && tiles.length === 14) counts[tiles.splice(pick(14), 1)[0]]--;
    const hand = tiles.map((kind) => ({ kind, red: false }));
    // A red five now and then, at most one of a suit.
    for (const suit of [0, 1, 2]) {
      const five = hand.find((t) => t.kind === suit * 9 + 4);
      if (five && pick(3) === 0) five.red = true;
    }
    hands.push(hand);
  }
  return hands;
}

// The mpsz of a hand as the page writes it: kinds ascending, a red five as 0.
export function mpszOf(tiles) {
  const sorted = tiles.slice().sort((a, b) => a.kind - b.kind || (b.red ? 1 : 0) - (a.red ? 1 : 0));
  let text = '';
  for (let suit = 0; suit < 4; suit++) {
    const digits = sorted.filter((t) => Math.floor(t.kind / 9) === suit).map((t) => (t.red ? '0' : String(t.kind % 9 + 1))).join('');
    if (digits) text += digits + 'mpsz'[suit];
  }
  return text;
}

const kNumerals = ['一', '二', '三', '四', '五', '六', '七', '八', '九'];
export function tileName({ kind, red }) {
  if (kind >= 27) return ['東', '南', '西', '北', '白', '發', '中'][kind - 27];
  return (red ? '赤' : '') + kNumerals[kind % 9] + ['萬', '筒', '索'][Math.floor(kind / 9)];
}

// The CLI's JSON lines for hands read from standard input, one a line, as
// the page asks for them: torvanel-cli --json -e -x --score.
export function cliAnswers(cli, lines, extra = []) {
  const run = spawnSync(cli, ['--json', '-e', '-x', '--score', ...extra], { input: lines.join('\n') + '\n', encoding: 'utf8', maxBuffer: 1 << 28 });
  if (run.error) throw run.error;
  const out = run.stdout.split('\n').filter((l) => l !== '');
  if (out.length !== lines.length) throw new Error(`torvanel-cli gave ${out.length} lines for ${lines.length} hands: ${run.stderr}`);
  return out.map((l) => JSON.parse(l));
}
