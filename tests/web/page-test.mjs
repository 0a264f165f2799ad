// The page in headless Chromium: what it shows is what torvanel-cli --json
// -e -x --score answers, the text box and the address carry the hand both ways, the
// keyboard does everything, and nothing leaves the origin.
//   node tests/web/page-test.mjs --site build-web/site --cli build/torvanel-cli [--out DIR]
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { createServer } from 'node:net';
import { serveSite } from '../../web/serve.mjs';
import { cliAnswers, mpszOf, openPage, parseArguments, seededHands, startBrowser, tileName } from './browser.mjs';

const options = parseArguments(process.argv.slice(2));
const out = options.out || path.join(process.cwd(), 'web-out');
mkdirSync(out, { recursive: true });

const kNames = [
  '一萬', '二萬', '三萬', '四萬', '五萬', '六萬', '七萬', '八萬', '九萬',
  '一筒', '二筒', '三筒', '四筒', '五筒', '六筒', '七筒', '八筒', '九筒',
  '一索', '二索', '三索', '四索', '五索', '六索', '七索', '八索', '九索',
  '東', '南', '西', '北', '白', '發', '中', '赤五萬', '赤五筒', '赤五索',
];

const { browser, origin, close } = await startBrowser(options);
const faults = [];
const cases = [];
const test = (name, body) => cases.push({ name, body });

// In the page: tap palette tiles by name into a row ('hand', 'river', 'seen',
// 'dora', 'ura').
async function tap(page, names, row = 'hand') {
  await page.evaluate((names, row) => {
    document.querySelector(`input[name="target"][value="${row}"]`).click();
    for (const name of names) document.querySelector(`#palette button[aria-label="${name}"]`).click();
    document.querySelector('input[name="target"][value="hand"]').click();
  }, names, row);
}
// A text pasted into the box at once.
const paste = (page, text) => page.$eval('#mpsz', (b, text) => {
  b.focus();
  b.value = text;
  b.dispatchEvent(new Event('input', { bubbles: true }));
}, text);
const clear = (page) => page.click('#clear');
const answer = (page) => page.evaluate(() => window.torvanelAnswer);
const rowNames = (page, id) => page.$$eval(`#${id} button`, (bs) => bs.map((b) => b.getAttribute('aria-label')));
const boxText = (page) => page.$eval('#mpsz', (b) => b.value);
const messageText = (page) => page.$eval('#message', (m) => m.textContent);
const view = (page) => page.evaluate(() => ['hand', 'calls', 'result', 'shanten', 'efficiency', 'river', 'elsewhere', 'dora', 'ura']
  .map((id) => document.getElementById(id).outerHTML).join('\n'));
// The address, once the page has written it (a moment after the last change).
const address = async (page, pattern) => {
  await page.waitForFunction((source) => new RegExp(source).test(location.hash), { timeout: 5000 }, pattern.source)
    .catch(() => {});
  return page.evaluate(() => location.href);
};
const same = (actual, expected, what) => assert.equal(JSON.stringify(actual), JSON.stringify(expected), what);

test('the palette holds the 37 tiles by their names, the page is Japanese, CSP in force', async () => {
  const page = await openPage(browser, origin, faults);
  same(await rowNames(page, 'palette'), kNames, 'palette names');
  assert.equal(await page.$eval('html', (h) => h.lang), 'ja');
  const tree = await page.accessibility.snapshot({ interestingOnly: true });
  const names = [];
  const walk = (node) => {
    if (node.role === 'button') names.push(node.name);
    (node.children || []).forEach(walk);
  };
  walk(tree);
  for (const name of kNames) assert.ok(names.includes(name), `accessible button ${name}`);
  const policy = await page.$eval('meta[http-equiv="Content-Security-Policy"]', (m) => m.content);
  assert.equal(policy, "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'");
  // An inline script is refused by the policy.
  const ran = await page.evaluate(() => new Promise((resolve) => {
    document.addEventListener('securitypolicyviolation', () => setTimeout(() => resolve(window.inlineRan === true), 50), { once: true });
    const s = document.createElement('script');
    s.textContent = 'window.inlineRan = true';
    document.body.append(s);
  }));
  assert.equal(ran, false, 'an inline script ran');
  // The refusal is logged; it is the one console error this case expects.
  faults.splice(0, faults.length, ...faults.filter((f) => !/CSP refused script-src|inline script violates the following Content Security Policy/.test(f)));
  await page.close();
});

test('200 seeded hands built by taps show what torvanel-cli --json -e -x --score gives', async () => {
  const page = await openPage(browser, origin, faults);
  const hands = seededHands(200, 22);
  const texts = [];
  const answers = [];
  for (const [i, hand] of hands.entries()) {
    let shown;
    if (i < 10) {
      // The first hands by real mouse presses, the rest by clicks in the page.
      await clear(page);
      for (const t of hand) await page.click(`#palette button[aria-label="${tileName(t)}"]`);
      shown = await page.evaluate(() => ({
        text: document.getElementById('mpsz').value,
        strip: [...document.querySelectorAll('#hand button')].map((b) => b.getAttribute('aria-label')),
        answer: window.torvanelAnswer,
      }));
    } else {
      shown = await page.evaluate((names) => {
        document.getElementById('clear').click();
        for (const name of names) document.querySelector(`#palette button[aria-label="${name}"]`).click();
        return {
          text: document.getElementById('mpsz').value,
          strip: [...document.querySelectorAll('#hand button')].map((b) => b.getAttribute('aria-label')),
          answer: window.torvanelAnswer,
        };
      }, hand.map(tileName));
    }
    assert.equal(shown.text, mpszOf(hand), `hand ${i}: the box shows the tapped hand`);
    same(shown.strip, hand.slice().sort((a, b) => a.kind - b.kind || (b.red ? 1 : 0) - (a.red ? 1 : 0)).map(tileName),
      `hand ${i}: the strip in tile order`);
    texts.push(shown.text);
    answers.push(shown.answer);
  }
  const expected = cliAnswers(options.cli, texts);
  for (let i = 0; i < hands.length; i++) same(answers[i], expected[i], `hand ${i} ${texts[i]}`);
  // The words on the page come from the same answer: a complete hand says so.
  await clear(page);
  await tap(page, ['一萬', '二萬', '三萬', '四筒', '五筒', '六筒', '七索', '八索', '九索', '東', '東', '東', '中', '中']);
  assert.match(await page.$eval('#result', (r) => r.textContent), /上がっています/);
  await page.close();
});

test('furiten, the river, the tiles seen and the situation are the CLI\'s --furiten, --river, --seen and situation options', async () => {
  const page = await openPage(browser, origin, faults);
  const hands = seededHands(40, 7).filter((h) => h.length >= 13);
  for (const [i, hand] of hands.entries()) {
    await clear(page);
    await tap(page, hand.map(tileName));
    const counts = new Array(34).fill(0);
    for (const t of hand) counts[t.kind]++;
    const free = [...Array(34).keys()].filter((k) => counts[k] < 2);
    const river = [{ kind: free[i % free.length], red: false }, { kind: free[(i * 7 + 3) % free.length], red: false }];
    const seen = [{ kind: free[(i * 5 + 1) % free.length], red: false }];
    await tap(page, river.map(tileName), 'river');
    await tap(page, seen.map(tileName), 'seen');
    const furiten = i % 2 === 0;
    if (furiten) await page.click('#furiten');
    // The situation panel: how the hand is won, the winds, riichi, an indicator, honba.
    const win = ['', 'tsumo', 'ron=left', 'ron=across', 'ron=right'][i % 5];
    const seat = 'ESWN'[i % 4];
    const dora = { kind: free[(i * 11 + 2) % free.length], red: false };
    await page.select('#win', win);
    await page.select('#seat', seat);
    if (i % 3 === 0) await page.click('.flags input[data-word="riichi"]');
    await tap(page, [tileName(dora)], 'dora');
    await page.$eval('#honba', (input, n) => {
      input.value = String(n);
      input.dispatchEvent(new Event('change', { bubbles: true }));
    }, i % 4);
    const got = await answer(page);
    const extra = ['--river', mpszOf(river), '--seen', mpszOf(seen), ...(furiten ? ['--furiten'] : []),
      ...(win ? ['--' + win] : []), ...(seat !== 'S' ? ['--seat=' + seat] : []), ...(i % 3 === 0 ? ['--riichi'] : []),
      '--dora=' + mpszOf([dora]), ...(i % 4 ? ['--honba=' + (i % 4)] : [])];
    same(got, cliAnswers(options.cli, [await boxText(page)], extra)[0], `hand ${i} with ${extra.join(' ')}`);
    if (furiten) await page.click('#furiten');
    if (i % 3 === 0) await page.click('.flags input[data-word="riichi"]');
  }
  await page.close();
});

test('seeded hands with calls made by taps show what the CLI gives for their line', async () => {
  const page = await openPage(browser, origin, faults);
  const froms = ['left', 'across', 'right'];
  let checked = 0;
  for (const [i, hand] of seededHands(120, 41).entries()) {
    if (hand.length < 13 || checked >= 30) continue;
    // One or two sets of the hand become calls: a triplet a pon (or a quad
    // when a fourth copy is free), a run a chi.
    const counts = new Array(34).fill(0);
    for (const t of hand) counts[t.kind]++;
    const calls = [];
    const left = hand.map((t) => ({ ...t }));
    const take = (kind) => left.splice(left.findIndex((t) => t.kind === kind && !t.red), 1);
    for (let kind = 0; kind < 34 && calls.length < 2; kind++) {
      const plain = left.filter((t) => t.kind === kind && !t.red).length;
      if (plain >= 3) {
        take(kind); take(kind); take(kind);
        calls.push({ mode: i % 3 === 0 && counts[kind] === 3 ? 'closed-quad' : 'pon', kind, from: froms[i % 3] });
      } else if (kind < 27 && kind % 9 <= 6 && calls.length === 0) {
        const run = [kind, kind + 1, kind + 2];
        if (run.every((k) => left.some((t) => t.kind === k && !t.red))) {
          run.forEach(take);
          calls.push({ mode: 'chi', kind, from: 'left' });
        }
      }
    }
    if (calls.length === 0) continue;
    const shown = await page.evaluate((concealed, calls) => {
      document.getElementById('clear').click();
      const press = (name) => document.querySelector(`#palette button[aria-label="${name}"]`).click();
      for (const name of concealed) press(name);
      for (const call of calls) {
        document.querySelector(`input[name="target"][value="${call.mode}"]`).click();
        document.getElementById('call-from').value = call.from;
        press(call.name);
      }
      document.querySelector('input[name="target"][value="hand"]').click();
      return { text: document.getElementById('mpsz').value, answer: window.torvanelAnswer,
        calls: document.querySelectorAll('#calls .call').length };
    }, left.map(tileName), calls.map((c) => ({ ...c, name: tileName({ kind: c.kind, red: false }) })));
    assert.equal(shown.calls, calls.length, `hand ${i}: ${shown.text}`);
    same(shown.answer, cliAnswers(options.cli, [shown.text])[0], `hand ${i}: ${shown.text}`);
    checked++;
  }
  assert.ok(checked >= 20, `only ${checked} hands with calls`);
  await page.close();
});

test('the box and the address carry the hand both ways', async () => {
  const page = await openPage(browser, origin, faults);
  await page.click('#mpsz');
  await page.keyboard.type('123m 406p789s1122z');
  same(await rowNames(page, 'hand'), ['一萬', '二萬', '三萬', '四筒', '赤五筒', '六筒', '七索', '八索', '九索', '東', '東', '南', '南']);
  const typed = await answer(page);
  same(typed, cliAnswers(options.cli, ['123m 406p789s1122z'])[0], 'the typed line as the CLI reads it');
  await tap(page, ['南'], 'river');
  await tap(page, ['北', '北'], 'seen');
  await page.click('#furiten');
  await page.select('#win', 'tsumo');
  await page.select('#round', 'S');
  await tap(page, ['白'], 'dora');
  const link = await address(page, /&w=/);
  assert.match(link, /#h=123m%20406p789s1122z&r=2z&s=44z&f=1&w=tsumo%20round%3DS%20dora%3D5z$/);
  const copy = await openPage(browser, origin, faults, { hash: link.slice(link.indexOf('#')) });
  assert.equal(await boxText(copy), '123m 406p789s1122z');
  same(await answer(copy), await answer(page), 'the link opens the same answer');
  same(await answer(copy), cliAnswers(options.cli, ['123m 406p789s1122z'],
    ['--river', '2z', '--seen', '44z', '--furiten', '--tsumo', '--round=S', '--dora=5z'])[0]);
  assert.equal(await view(copy), await view(page), 'the link opens the same view');
  // Situation words typed after the tiles go with the line, as the CLI reads them.
  await paste(copy, '123m406p789s11z222z riichi ippatsu');
  same(await answer(copy), cliAnswers(options.cli, ['123m406p789s11z222z riichi ippatsu'],
    ['--river', '2z', '--seen', '44z', '--furiten', '--tsumo', '--round=S', '--dora=5z'])[0]);
  same(await rowNames(copy, 'hand'), ['一萬', '二萬', '三萬', '四筒', '赤五筒', '六筒', '七索', '八索', '九索', '東', '東', '南', '南', '南']);
  // A tap writes the box and the address anew.
  await copy.click('#hand button[aria-label="東"]');
  assert.equal(await boxText(copy), '123m406p789s1222z');
  assert.match(await address(copy, /#h=123m406p789s1222z&/), /#h=123m406p789s1222z&/);
  await copy.close();
  await page.close();
});

test('the single rules of the panel are the CLI\'s rule words over the set, and the link carries them', async () => {
  const page = await openPage(browser, origin, faults);
  const line = '234m406p678s567s22p';
  await paste(page, line);
  await page.select('#win', 'tsumo');
  const boxes = (p) => p.$$eval('.rule-flags input[data-rule]', (all) => all.map((b) => `${b.dataset.rule}=${b.checked}`).join(' '));
  await page.click('#single-rules summary');
  // A rule set shows its own rules: majsoul counts some yakuman twice.
  await page.select('#rules', 'majsoul');
  assert.match(await boxes(page), /double-yakuman=true/);
  await page.click('.rule-flags input[data-rule="aka"]');
  await page.click('.rule-flags input[data-rule="kiriage"]');
  await page.select('#double-wind-fu', '2');
  const turned = ['--tsumo', '--rules=majsoul', '--no-aka', '--kiriage', '--double-wind-fu=2'];
  const got = await answer(page);
  same(got, cliAnswers(options.cli, [line], turned)[0], 'the panel\'s rules as the CLI\'s words');
  assert.notEqual(got.score.han, cliAnswers(options.cli, [line], ['--tsumo'])[0].score.han, 'without aka the red five counts nothing');
  const link = await address(page, /double-wind-fu/);
  assert.match(link, /&w=tsumo%20rules%3Dmajsoul%20no-aka%20kiriage%20double-wind-fu%3D2$/);
  const copy = await openPage(browser, origin, faults, { hash: link.slice(link.indexOf('#')) });
  assert.equal(await boxes(copy), await boxes(page), 'the link opens the same rules');
  assert.equal(await copy.$eval('#double-wind-fu', (s) => s.value), '2');
  same(await answer(copy), got, 'the link opens the same answer');
  // Back to the default set: its rules again, and no rule word said.
  await copy.select('#rules', 'tenhou');
  assert.equal(await boxes(copy), 'aka=true open-tanyao=true kazoe=true yakuman-stacking=true double-yakuman=false kiriage=false pao=true');
  assert.equal(await copy.$eval('#double-wind-fu', (s) => s.value), '4');
  same(await answer(copy), cliAnswers(options.cli, [line], ['--tsumo'])[0], 'the default set says no rule word');
  await copy.close();
  await page.close();
});

test('a wrong text shows the CLI\'s message and changes nothing else', async () => {
  const page = await openPage(browser, origin, faults);
  await tap(page, ['一萬', '二萬', '三萬', '東', '東']);
  const before = await view(page);
  const kept = await answer(page);
  for (const bad of ['12x', '11111m', '8z', '123456789m123456p', 'm', '1m2', '１２３Ｍ', '123m tsumo ron', '123m seat=X',
    '1230m4440m']) {
    await paste(page, bad);
    const expected = cliAnswers(options.cli, [bad])[0];
    assert.ok(expected.error, `the CLI refuses ${bad}`);
    assert.equal(await messageText(page), expected.error, `message for ${bad}`);
    same(await answer(page), expected, `the kept answer for ${bad} is the CLI's error object`);
    assert.equal(await view(page), before, `${bad} changed the view`);
  }
  void kept;
  // A link with a bad hand opens empty, with the message.
  const link = await openPage(browser, origin, faults, { hash: '#h=12x' });
  assert.equal(await messageText(link), cliAnswers(options.cli, ['12x'])[0].error);
  same(await rowNames(link, 'hand'), []);
  assert.equal(await link.$eval('#result', (r) => r.childElementCount), 0);
  // The box takes no more than its bound.
  await link.$eval('#mpsz', (b) => { b.value = ''; });
  await link.click('#mpsz');
  await link.keyboard.type('1'.repeat(260));
  assert.equal((await boxText(link)).length, 200);
  await link.close();
  await page.close();
});

test('calls made by taps and typed are the CLI\'s calls', async () => {
  const page = await openPage(browser, origin, faults);
  await tap(page, ['一萬', '二萬', '三萬', '四筒', '五筒', '六筒', '東', '東']);
  await page.select('#call-from', 'across');
  await tap(page, ['中'], 'pon');
  await tap(page, ['三索'], 'chi');
  assert.equal(await boxText(page), '123m456p11z[777=z][3-45s]');
  same(await page.$$eval('#calls .call', (cs) => cs.map((c) => [c.getAttribute('aria-label'),
    [...c.querySelectorAll('button')].map((b) => b.getAttribute('aria-label') + (b.classList.contains('called') ? '*' : ''))])),
  [['ポン 対面から', ['中', '中', '中*']], ['チー 上家から', ['三索*', '四索', '五索']]]);
  same(await answer(page), cliAnswers(options.cli, ['123m456p11z[777=z][3-45s]'])[0]);
  // Fourteen tiles with the calls at most; a fifth 中 is refused.
  await tap(page, ['九索']);
  assert.equal(await boxText(page), '123m456p11z[777=z][3-45s]');
  await page.click('#hand button[aria-label="東"]');
  await tap(page, ['中', '中']);
  assert.equal(await boxText(page), '123m456p17z[777=z][3-45s]');
  // A tap on a call takes it out.
  await page.click('#calls .call button');
  assert.equal(await boxText(page), '123m456p17z[3-45s]');
  // A typed call: the page takes the line as the CLI does (refused while its
  // analyses do not take calls, and then the view stays as it was).
  const typed = '123m456p789s1z(2222z)';
  const expected = cliAnswers(options.cli, [typed])[0];
  const before = await view(page);
  await paste(page, typed);
  same(await answer(page), expected);
  if (expected.error) {
    assert.equal(await messageText(page), expected.error);
    assert.equal(await view(page), before);
  } else {
    same(await page.$$eval('#calls .call', (cs) => cs.map((c) => c.getAttribute('aria-label'))), ['暗槓']);
  }
  await page.close();
});

test('a fifth copy of a kind is refused, counting the tiles seen', async () => {
  const page = await openPage(browser, origin, faults);
  await tap(page, ['一萬', '一萬', '一萬', '一萬', '一萬']);
  same(await rowNames(page, 'hand'), ['一萬', '一萬', '一萬', '一萬']);
  assert.equal(await page.$eval('#palette button[aria-label="一萬"]', (b) => b.getAttribute('aria-disabled')), 'true');
  await tap(page, ['五筒', '五筒', '五筒']);
  await tap(page, ['赤五筒', '赤五筒'], 'river');
  same(await rowNames(page, 'river'), ['赤五筒']);
  await tap(page, ['五筒'], 'seen');
  same(await rowNames(page, 'elsewhere'), []);
  // Fourteen tiles at most.
  await tap(page, ['九索', '九索', '九索', '九索', '東', '東', '東', '東', '南', '南']);
  assert.equal((await rowNames(page, 'hand')).length, 14);
  same(await answer(page), cliAnswers(options.cli, [await boxText(page)], ['--river', '0p'])[0]);
  await page.close();
});

test('the keyboard does everything: typing, Backspace, Tab and Enter', async () => {
  const page = await openPage(browser, origin, faults);
  await page.keyboard.type('123m');
  assert.equal(await boxText(page), '123m');
  same(await rowNames(page, 'hand'), ['一萬', '二萬', '三萬']);
  await page.focus('#clear');
  await page.keyboard.press('Backspace');
  same(await rowNames(page, 'hand'), ['一萬', '二萬']);
  // Tab from the furiten box reaches the radios; from the palette's first tile, Enter adds it.
  await page.focus('#palette button[aria-label="一萬"]');
  await page.keyboard.press('Enter');
  await page.keyboard.press('Tab');
  await page.keyboard.press('Enter');
  same(await rowNames(page, 'hand'), ['一萬', '一萬', '二萬', '二萬']);
  // Enter on a tile of the hand takes it out, and the focus stays in the strip.
  await page.focus('#hand button');
  await page.keyboard.press('Enter');
  same(await rowNames(page, 'hand'), ['一萬', '二萬', '二萬']);
  assert.equal(await page.evaluate(() => document.activeElement.parentElement.id), 'hand');
  // Space toggles furiten; Enter on the language switch turns the page English.
  await page.focus('#furiten');
  await page.keyboard.press('Space');
  assert.match(await address(page, /&f=1$/), /&f=1$/);
  await page.focus('#language');
  await page.keyboard.press('Enter');
  assert.equal(await page.$eval('html', (h) => h.lang), 'en');
  assert.equal(await page.$eval('#clear', (b) => b.textContent), 'Clear');
  same(await rowNames(page, 'palette'), kNames, 'the tiles keep their names in English');
  await page.keyboard.press('Enter');
  assert.equal(await page.$eval('html', (h) => h.lang), 'ja');
  // Digits typed in the honba field stay there.
  await page.click('#honba', { clickCount: 3 });
  await page.keyboard.type('2');
  assert.equal(await page.$eval('#honba', (i) => i.value), '2');
  assert.equal(await boxText(page), '122m');
  await page.close();
});

// A tile acts when the finger lifts from it; the browser's click that follows
// must not act again, whatever tile it lands on once the row has changed.
test('a touch on a tile acts once, a press that scrolls not at all, and a mouse click after a tap still acts', async () => {
  const page = await openPage(browser, origin, faults, { width: 360, height: 800, scale: 2, mobile: true });
  const east = '#palette button[aria-label="東"]';
  const centre = async (selector) => page.$eval(selector, (b) => {
    const r = b.getBoundingClientRect();
    return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
  });
  const settle = () => new Promise((resolve) => setTimeout(resolve, 300)); // past the browser's click
  await page.tap('#palette button[aria-label="一萬"]');
  await page.tap('#palette button[aria-label="二萬"]');
  await page.tap(east);
  await settle();
  same(await rowNames(page, 'hand'), ['一萬', '二萬', '東'], 'a tap adds its tile once');
  // A finger that slides a little is still a tap; one that drags scrolls the page.
  let at = await centre(east);
  await page.touchscreen.touchStart(at.x, at.y);
  await page.touchscreen.touchMove(at.x + 5, at.y + 3);
  await page.touchscreen.touchEnd();
  await settle();
  same(await rowNames(page, 'hand'), ['一萬', '二萬', '東', '東'], 'a tap that slides 6 px');
  await page.touchscreen.touchStart(at.x, at.y);
  await page.touchscreen.touchMove(at.x, at.y - 150);
  await page.touchscreen.touchEnd();
  await settle();
  assert.ok(await page.evaluate(() => scrollY) > 0, 'the drag scrolled the page');
  same(await rowNames(page, 'hand'), ['一萬', '二萬', '東', '東'], 'a drag that scrolls adds no tile');
  await page.evaluate(() => scrollTo(0, 0));
  // A long press is the browser's to make a click of, or not: once at most.
  at = await centre(east);
  await page.touchscreen.touchStart(at.x, at.y);
  await new Promise((resolve) => setTimeout(resolve, 800));
  await page.touchscreen.touchEnd();
  await settle();
  const afterLong = await rowNames(page, 'hand');
  assert.ok(afterLong.length === 4 || afterLong.length === 5, `a long press added ${afterLong.length - 4} tiles`);
  // A tap on the first tile of the hand takes out that one only (the click
  // that follows lands on the tile that moved under the finger).
  await page.tap('#hand button');
  await settle();
  same(await rowNames(page, 'hand'), afterLong.slice(1), 'a tap on the hand takes one tile out');
  // A mouse click right after a tap is a click of its own.
  await page.tap('#palette button[aria-label="九索"]');
  await page.click('#palette button[aria-label="九索"]');
  await settle();
  same(await rowNames(page, 'hand'), ['二萬', '九索', '九索', ...afterLong.slice(2)], 'a tap and a mouse click');
  assert.equal(await boxText(page), (afterLong.length === 5 ? '2m99s111z' : '2m99s11z'));
  same(await answer(page), cliAnswers(options.cli, [await boxText(page)])[0]);
  await page.close();
});

test('screenshots at 360 and 1280 px, with no sideways scrolling', async () => {
  const hand = ['一萬', '二萬', '三萬', '四筒', '赤五筒', '六筒', '七索', '八索', '九索', '東', '東', '南', '南', '北'];
  for (const [width, scale, mobile] of [[360, 2, true], [1280, 1, false]]) {
    const page = await openPage(browser, origin, faults, { width, height: 1400, scale, mobile });
    await tap(page, hand);
    await tap(page, ['中', '九萬'], 'river');
    const wide = await page.evaluate(() => document.documentElement.scrollWidth);
    assert.ok(wide <= width, `${width} px: the page is ${wide} px wide`);
    await page.screenshot({ path: path.join(out, `page-${width}.png`), fullPage: true });
    await page.close();
  }
});

test('after the first visit the page works offline', async () => {
  const context = await browser.createBrowserContext();
  const page = await openPage(browser, origin, faults, { context });
  await page.evaluate(async () => {
    const registration = await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller) {
      await new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve, { once: true }));
    }
    return registration.active.state;
  });
  await page.setOfflineMode(true);
  await page.goto(`${origin}/#h=19m19p19s1234567z`, { waitUntil: 'load' });
  await page.waitForSelector('body[data-ready="1"]', { timeout: 20000 });
  same(await answer(page), cliAnswers(options.cli, ['19m19p19s1234567z'])[0]);
  // The page by its name too.
  await page.goto(`${origin}/index.html#h=123m456p789s1122z`, { waitUntil: 'load' });
  await page.waitForSelector('body[data-ready="1"]', { timeout: 20000 });
  same(await answer(page), cliAnswers(options.cli, ['123m456p789s1122z'])[0]);
  await page.setOfflineMode(false);
  await context.close();
});

test('make web-serve: a port that is taken is said so, and the next free one is used', async () => {
  const holder = createServer();
  await new Promise((resolve) => holder.listen(0, '127.0.0.1', resolve));
  const taken = holder.address().port;
  const said = [];
  const { server, port } = await serveSite(options.site, taken, (line) => said.push(line));
  try {
    assert.notEqual(port, taken);
    assert.match(said.join('\n'), new RegExp(`Port ${taken} on 127\\.0\\.0\\.1 is taken; trying ${taken + 1}\\.`));
    const page = await fetch(`http://127.0.0.1:${port}/index.html`, { headers: { 'Accept-Encoding': 'gzip' } });
    assert.equal(page.status, 200);
    assert.equal(page.headers.get('content-security-policy'), "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'");
    // Nothing outside the site is served.
    const outside = await fetch(`http://127.0.0.1:${port}/%2e%2e/%2e%2e/etc/passwd`);
    assert.equal(outside.status, 404);
  } finally {
    server.close();
    holder.close();
  }
});

let passed = 0;
let failed = 0;
const started = Date.now();
for (const { name, body } of cases) {
  const t0 = Date.now();
  try {
    await body();
    console.log(`ok - ${name} (${Date.now() - t0} ms)`);
    passed++;
  } catch (error) {
    console.log(`not ok - ${name}\n  ${String(error.stack || error).split('\n').join('\n  ')}`);
    failed++;
  }
}
if (faults.length) {
  console.log(`not ok - no console error and no request outside the origin\n  ${faults.join('\n  ')}`);
  failed++;
} else {
  console.log('ok - no console error and no request outside the origin');
  passed++;
}
await close();
console.log(`web: ${passed} passed, ${failed} failed (${((Date.now() - started) / 1000).toFixed(1)} s; screenshots in ${out})`);
process.exit(failed === 0 ? 0 : 1);
