// The page around the analysis module: tile rows built by taps or typed as
// mpsz, and the module's answer (torvanel-cli --json --efficiency --explain
// --score for the same line) shown in words, tile pictures and tables.
'use strict';

(() => {
  // ------------------------------------------------------------ tiles
  const kKinds = 34;
  const kSuits = 'mpsz';
  const kNumerals = ['一', '二', '三', '四', '五', '六', '七', '八', '九'];
  const kSuitNames = ['萬', '筒', '索'];
  const kHonourNames = ['東', '南', '西', '北', '白', '發', '中'];
  const kMaxCopies = 4;
  const kMaxHandTiles = 14;
  const kMaxListTiles = 60;
  const kMaxIndicators = 5;
  const kMaxCount = 999;

  // A tile on the page: its kind 0..33 and whether it is a red five.
  const tileCode = (kind, red) => (red ? 36 + Math.floor(kind / 9) : kind); // the sprite's cell
  const tileName = (kind, red) => {
    if (kind >= 27) return kHonourNames[kind - 27];
    const name = kNumerals[kind % 9] + kSuitNames[Math.floor(kind / 9)];
    return red ? '赤' + name : name;
  };
  // "5m" -> kind; "0m" -> red five.
  const parseTileName = (text) => {
    const suit = kSuits.indexOf(text[1]);
    const digit = text.charCodeAt(0) - 48;
    const red = digit === 0;
    return { kind: suit * 9 + (red ? 4 : digit - 1), red };
  };

  // ------------------------------------------------------------ words
  const kWords = {
    ja: {
      textTitle: '手牌 (mpsz)', copyLink: 'リンク', handTitle: '手牌', clear: '消し', calculate: 'おす',
      furiten: 'フリテンあり', paletteTitle: '牌を選ぶ', targetHand: '手牌に', targetRiver: '捨て牌に',
      targetSeen: '見えている牌に', resultTitle: '結果', shantenTitle: '向聴数', seenTitle: '見えている牌',
      riverTitle: '自分の捨て牌', elsewhereTitle: 'ほかに見えている牌', language: 'English',
      footer: 'Torvanel: 手牌の分析はすべてこのページの中で行います。',
      complete: '上がっています', notWaiting: '聴牌していません', discardBy: '切りで', waits: '待ち',
      remaining: '残り', total: '計', tiles: (n) => `${n}枚`, onlySizes: (n) => `13枚か14枚の手だけを調べます (この手は${n}枚)`,
      least: '向聴数', regular: '一般形', pairs: '七対子', orphans: '国士無双', tenpai: '聴牌', agari: '和了',
      shanten: (n) => (n < 0 ? '和了' : n === 0 ? '聴牌' : `${n}向聴`), noShanten: '—',
      colDiscard: '打牌', colShanten: '向聴数', colTiles: '受け入れ', colTotal: '計', furitenMark: 'フリテン',
      noEfficiency: '向聴数は3n+1枚か3n+2枚の手 (1〜14枚) で出します',
      shapes: { tanki: '単騎', shanpon: '双碰', kanchan: '嵌張', penchan: '辺張', ryanmen: '両面', kokushi: '国士', kokushi13: '国士十三面' },
      sevenPairs: '七対子', thirteenOrphans: '国士無双', pair: '雀頭', sets: '面子',
      linkCopied: 'リンクをコピーしました', loading: '読み込み中…', failed: '分析モジュールを読み込めませんでした',
      removeHint: '押すと外します', copiesLeft: (n) => `残り${n}枚`,
      targetDora: 'ドラ表示牌に', targetUra: '裏ドラ表示牌に', situationTitle: '状況 (点数)', winBy: '上がり方',
      winEither: 'ツモとロン', winTsumo: 'ツモ', winLeft: 'ロン (上家から)', winAcross: 'ロン (対面から)', winRight: 'ロン (下家から)',
      seat: '自風', round: '場風', rules: 'ルール', singleRules: '個別ルール', honba: '本場', sticks: '供託', doraTitle: 'ドラ表示牌', uraTitle: '裏ドラ表示牌',
      noYaku: '役なし', ron: 'ロン', tsumo: 'ツモ', points: (n) => `${n}点`, han: (n) => `${n}翻`, fu: (n) => `${n}符`,
      yakuman: (n) => (n === 1 ? '役満' : `${n}倍役満`), pay: '支払い', winds: { E: '東', S: '南', W: '西', N: '北' },
      noRon: 'ロン フリテン', removeCall: '押すと鳴きを外します', targetChi: 'チー', targetPon: 'ポン', targetOpenQuad: '明槓',
      targetClosedQuad: '暗槓', callFrom: '鳴いた相手', fromLeft: '上家', fromAcross: '対面', fromRight: '下家',
    },
    en: {
      textTitle: 'Hand (mpsz)', copyLink: 'Link', handTitle: 'Hand', clear: 'Clear', calculate: 'Analyse',
      furiten: 'Show furiten', paletteTitle: 'Choose tiles', targetHand: 'to the hand', targetRiver: 'to my discards',
      targetSeen: 'to tiles seen', resultTitle: 'Result', shantenTitle: 'Shanten', seenTitle: 'Tiles seen',
      riverTitle: 'My discards', elsewhereTitle: 'Seen elsewhere', language: '日本語',
      footer: 'Torvanel: every hand is analysed inside this page.',
      complete: 'Complete', notWaiting: 'Not waiting', discardBy: 'discard, then', waits: 'wait',
      remaining: 'left', total: 'total', tiles: (n) => `${n} tiles`, onlySizes: (n) => `Only hands of 13 or 14 tiles are analysed (this one has ${n})`,
      least: 'Shanten', regular: 'regular', pairs: 'seven pairs', orphans: 'thirteen orphans', tenpai: 'tenpai', agari: 'complete',
      shanten: (n) => (n < 0 ? 'complete' : n === 0 ? 'tenpai' : `${n}-shanten`), noShanten: '—',
      colDiscard: 'Discard', colShanten: 'Shanten', colTiles: 'Effective tiles', colTotal: 'Total', furitenMark: 'furiten',
      noEfficiency: 'Shanten is given for hands of 3n+1 or 3n+2 tiles (1 to 14)',
      shapes: { tanki: 'tanki', shanpon: 'shanpon', kanchan: 'kanchan', penchan: 'penchan', ryanmen: 'ryanmen', kokushi: 'kokushi', kokushi13: 'kokushi 13-sided' },
      sevenPairs: 'seven pairs', thirteenOrphans: 'thirteen orphans', pair: 'pair', sets: 'sets',
      linkCopied: 'Link copied', loading: 'Loading…', failed: 'The analysis module could not be loaded',
      removeHint: 'press to remove', copiesLeft: (n) => `${n} left`,
      targetDora: 'to dora indicators', targetUra: 'to ura indicators', situationTitle: 'Situation (score)', winBy: 'Won by',
      winEither: 'tsumo and ron', winTsumo: 'tsumo', winLeft: 'ron from the left', winAcross: 'ron from across', winRight: 'ron from the right',
      seat: 'Seat', round: 'Round', rules: 'Rules', singleRules: 'Single rules', honba: 'Honba', sticks: 'Riichi sticks', doraTitle: 'Dora indicators', uraTitle: 'Ura-dora indicators',
      noYaku: 'no yaku', ron: 'ron', tsumo: 'tsumo', points: (n) => `${n} points`, han: (n) => `${n} han`, fu: (n) => `${n} fu`,
      yakuman: (n) => (n === 1 ? 'yakuman' : `${n}x yakuman`), pay: 'paid by', winds: { E: 'East', S: 'South', W: 'West', N: 'North' },
      noRon: 'ron: furiten', removeCall: 'press to take the call out', targetChi: 'chi', targetPon: 'pon', targetOpenQuad: 'open quad',
      targetClosedQuad: 'closed quad', callFrom: 'called from', fromLeft: 'left', fromAcross: 'across', fromRight: 'right',
    },
  };
  let language = 'ja';
  const words = () => kWords[language];

  // ------------------------------------------------------------ elements
  const $ = (id) => document.getElementById(id);
  const el = (tag, className, text) => {
    const node = document.createElement(tag);
    if (className) node.className = className;
    if (text !== undefined) node.textContent = text;
    return node;
  };
  const box = $('mpsz');
  const message = $('message');

  // A tile picture: a cell of the tile sprite, named for screen readers.
  const picture = (kind, red, asButton) => {
    const node = el(asButton ? 'button' : 'span', 'tile');
    const code = tileCode(kind, red);
    node.style.setProperty('--c', String(code % 9));
    node.style.setProperty('--r', String(Math.floor(code / 9)));
    if (asButton) {
      node.type = 'button';
      node.setAttribute('aria-label', tileName(kind, red));
    } else {
      node.setAttribute('role', 'img');
      node.setAttribute('aria-label', tileName(kind, red));
    }
    return node;
  };
  const pictureOf = (name) => {
    const { kind, red } = parseTileName(name);
    return picture(kind, red, false);
  };

  // ------------------------------------------------------------ state
  // Each row is a list of tiles { kind, red }; the hand's is in strip order.
  const state = { hand: [], calls: [], river: [], elsewhere: [], dora: [], ura: [], furiten: false };
  const kRows = ['hand', 'river', 'elsewhere', 'dora', 'ura'];
  let module = null;
  let handText = ''; // the line the page analyses: the box's text as typing or a link left it

  const sortTiles = (tiles) => tiles.sort((a, b) => a.kind - b.kind || (b.red ? 1 : 0) - (a.red ? 1 : 0));
  // Copies of a kind on the page: the indicators are tiles on the table too.
  const countOf = (kind, red = false) => {
    let n = 0;
    for (const name of kRows) for (const t of state[name]) if (t.kind === kind && (!red || t.red)) n++;
    for (const call of state.calls) for (const t of call.tiles) if (t.kind === kind && (!red || t.red)) n++;
    return n;
  };
  // The hand's size as the analyses take it: three a call, a quad too.
  const handSize = () => state.hand.length + 3 * state.calls.length;
  // The box's text for the tiles: the concealed tiles, then the calls.
  const handTextOf = () => mpszOf(state.hand) + state.calls.map((c) => c.text).join('');
  // The mpsz text of a row: kinds ascending, one letter a suit, a red five as 0.
  const mpszOf = (tiles) => {
    let text = '';
    for (let suit = 0; suit < 4; suit++) {
      let digits = '';
      for (const t of sortTiles(tiles.slice())) {
        if (Math.floor(t.kind / 9) === suit) digits += t.red ? '0' : String(t.kind % 9 + 1);
      }
      if (digits) text += digits + kSuits[suit];
    }
    return text;
  };

  // ------------------------------------------------------------ the module
  const callString = (name, args) => module.ccall(name, 'string', args.map(() => 'string'), args);
  // The tiles of a text, or { error } with the reader's reason.
  // The tiles of a text as the reader takes them: { tiles, calls } (each call
  // { kind, from, tiles, text }), or { error } with the reader's reason.
  const readTiles = (text) => {
    const result = callString('torvanel_tiles', [text]);
    if (result.startsWith('!')) return { error: result.slice(1) };
    const [concealed, ...calls] = result.split('|');
    const tiles = [];
    for (let i = 0; i + 1 < concealed.length; i += 2) tiles.push(parseTileName(concealed.slice(i, i + 2)));
    return {
      tiles,
      calls: calls.map((call) => {
        const slash = call.indexOf('/');
        const units = call.slice(2, slash);
        const callTiles = [];
        for (let i = 0; i + 3 <= units.length; i += 3) callTiles.push({ ...parseTileName(units.slice(i, i + 2)), called: units[i + 2] === '*' });
        return { kind: call[0], from: Number(call[1]), tiles: callTiles, text: call.slice(slash + 1) };
      }),
    };
  };
  const answerOf = (text) => {
    const json = module.ccall('torvanel_answer', 'string', ['string', 'number', 'string', 'string', 'string'],
      [text, state.furiten ? 1 : 0, mpszOf(state.river), mpszOf(state.elsewhere), situationWords()]);
    if (json === '') return { usageError: callString('torvanel_usage_error', []) };
    return JSON.parse(json);
  };

  // Hands the uncompressed shanten.tbl to the module's loader, which fills
  // its tables (web/wasm/ShantenTableSpace.cpp) before the first answer.
  const loadTables = (instance, bytes) => {
    const address = instance._malloc(bytes.length);
    if (!address) throw new Error('shanten.tbl: no memory');
    try {
      instance.HEAPU8.set(bytes, address);
      if (!instance._torvanel_load_tables(address, bytes.length)) throw new Error('shanten.tbl does not fit this module');
    } finally {
      instance._free(address);
    }
  };

  // ------------------------------------------------------------ situation
  // The panel as the words of --score's options ("tsumo seat=E dora=3m"),
  // each said only when it is not the default.
  const countInput = (id) => {
    const n = Math.trunc(Number($(id).value));
    return Number.isFinite(n) ? Math.min(Math.max(n, 0), kMaxCount) : 0;
  };
  // The single rules as each rule set plays them (analysis/Situation.h:
  // RulesOf). The boxes show the rules the table plays by; a rule is said as a
  // word (kiriage, no-aka) only where the table turns it over its set.
  const kSetRules = {
    tenhou: { aka: true, 'open-tanyao': true, kazoe: true, 'yakuman-stacking': true, 'double-yakuman': false, kiriage: false, pao: true },
    majsoul: { aka: true, 'open-tanyao': true, kazoe: true, 'yakuman-stacking': true, 'double-yakuman': true, kiriage: false, pao: true },
  };
  const kDoubleWindFu = '4';
  const ruleBoxes = () => document.querySelectorAll('.rule-flags input[data-rule]');
  const showSetRules = () => {
    const rules = kSetRules[$('rules').value];
    for (const box of ruleBoxes()) box.checked = rules[box.dataset.rule];
    $('double-wind-fu').value = kDoubleWindFu;
  };
  const situationWords = () => {
    const said = [];
    if ($('win').value) said.push($('win').value);
    if ($('seat').value !== 'S') said.push('seat=' + $('seat').value);
    if ($('round').value !== 'E') said.push('round=' + $('round').value);
    for (const box of document.querySelectorAll('.flags input[data-word]')) if (box.checked) said.push(box.dataset.word);
    if (state.dora.length) said.push('dora=' + mpszOf(state.dora));
    if (state.ura.length) said.push('ura=' + mpszOf(state.ura));
    if (countInput('honba')) said.push('honba=' + countInput('honba'));
    if (countInput('sticks')) said.push('sticks=' + countInput('sticks'));
    if ($('rules').value !== 'tenhou') said.push('rules=' + $('rules').value);
    const rules = kSetRules[$('rules').value];
    for (const box of ruleBoxes()) {
      if (box.checked !== rules[box.dataset.rule]) said.push((box.checked ? '' : 'no-') + box.dataset.rule);
    }
    if ($('double-wind-fu').value !== kDoubleWindFu) said.push('double-wind-fu=' + $('double-wind-fu').value);
    return said.join(' ');
  };
  // Sets the panel from such words; a word it does not show is left out.
  const readSituation = (text) => {
    $('win').value = '';
    $('seat').value = 'S';
    $('round').value = 'E';
    $('rules').value = 'tenhou';
    $('honba').value = '0';
    $('sticks').value = '0';
    state.dora = [];
    state.ura = [];
    for (const box of document.querySelectorAll('.flags input[data-word]')) box.checked = false;
    const said = text.split(/\s+/).filter(Boolean).slice(0, 40);
    // The rule set first, wherever it is said: the single rules turn it over.
    for (const word of said) {
      if (word.startsWith('rules=') && Object.hasOwn(kSetRules, word.slice(6))) $('rules').value = word.slice(6);
    }
    showSetRules();
    for (const word of said) {
      const [key, value = ''] = word.split('=');
      const choose = (id) => {
        if ([...$(id).options].some((o) => o.value === value)) $(id).value = value;
      };
      if (word === 'tsumo' || /^ron=(left|across|right)$/.test(word)) $('win').value = word;
      else if (key === 'seat' || key === 'round' || key === 'rules' || key === 'double-wind-fu') choose(key);
      else if (Object.hasOwn(kSetRules.tenhou, word.replace(/^no-/, ''))) {
        const rule = word.startsWith('no-') ? word.slice(3) : word;
        document.querySelector(`.rule-flags input[data-rule="${rule}"]`).checked = !word.startsWith('no-');
      }
      else if (key === 'honba' || key === 'sticks') $(key).value = String(Math.min(Math.max(Math.trunc(Number(value)) || 0, 0), kMaxCount));
      else if (key === 'dora' || key === 'ura') {
        const read = readTiles(value);
        if (!read.error) state[key] = read.tiles.slice(0, kMaxIndicators);
      } else {
        const box = document.querySelector(`.flags input[data-word="${CSS.escape(word)}"]`);
        if (box) box.checked = true;
      }
    }
  };

  // ------------------------------------------------------------ drawing
  const clearNode = (node) => node.replaceChildren();
  const setText = (node, text) => {
    if (node.textContent !== text) node.textContent = text;
  };

  // A row is built again only when its tiles changed (a tap changes one row):
  // what a tap leaves as it was is not styled, laid out or painted again.
  const drawnRows = new Map();
  const setAttribute = (node, name, value) => {
    if (node.getAttribute(name) !== value) node.setAttribute(name, value);
  };
  const drawRow = (node, tiles, rowName) => {
    const key = language + tiles.map((t) => tileCode(t.kind, t.red)).join(',');
    if (drawnRows.get(rowName) === key) return;
    drawnRows.set(rowName, key);
    const nodes = tiles.map((t, i) => {
      const button = picture(t.kind, t.red, true);
      button.dataset.index = String(i);
      button.dataset.row = rowName;
      button.title = words().removeHint;
      return button;
    });
    node.replaceChildren(...nodes);
  };

  // The calls after the concealed tiles, each a group of its tiles; a tap on
  // any of them takes the call out.
  const kCallWords = {
    ja: { c: 'チー', p: 'ポン', o: '明槓', k: '暗槓', from: ['', '上家から', '対面から', '下家から'] },
    en: { c: 'chi', p: 'pon', o: 'open quad', k: 'closed quad', from: ['', 'from the left', 'from across', 'from the right'] },
  };
  const drawCalls = () => {
    const key = language + JSON.stringify(state.calls);
    if (drawnRows.get('calls') === key) return;
    drawnRows.set('calls', key);
    const groups = state.calls.map((call, index) => {
      const w = kCallWords[language];
      const group = el('span', 'call');
      group.setAttribute('role', 'group');
      group.setAttribute('aria-label', `${w[call.kind]} ${w.from[call.from]}`.trim());
      for (const t of call.tiles) {
        const button = picture(t.kind, t.red, true);
        if (t.called) button.classList.add('called');
        button.dataset.call = String(index);
        button.title = words().removeCall;
        group.append(button);
      }
      return group;
    });
    $('calls').replaceChildren(...groups);
  };

  const drawPalette = () => {
    const palette = $('palette');
    if (palette.childElementCount === 0) {
      const buttons = [];
      for (let kind = 0; kind < kKinds; kind++) buttons.push(picture(kind, false, true));
      for (let suit = 0; suit < 3; suit++) buttons.push(picture(suit * 9 + 4, true, true));
      buttons.forEach((b, i) => {
        b.dataset.kind = String(i < kKinds ? i : (i - kKinds) * 9 + 4);
        if (i >= kKinds) b.dataset.red = '1';
      });
      palette.replaceChildren(...buttons);
    }
    for (const button of palette.children) {
      const kind = Number(button.dataset.kind);
      const red = button.dataset.red === '1';
      const left = red ? Math.min(kMaxCopies - countOf(kind), 1 - countOf(kind, true)) : kMaxCopies - countOf(kind);
      setAttribute(button, 'aria-disabled', left <= 0 ? 'true' : 'false');
      setAttribute(button, 'title', words().copiesLeft(left));
    }
  };

  // A score: its yaku, han and fu (or the yakuman), the limit and the points.
  const scoreText = (score) => {
    const w = words();
    if (!score || score.no_yaku) return w.noYaku;
    const yaku = score.yaku.map((y) => `${y.name} ${y.yakuman ? w.yakuman(y.yakuman) : w.han(y.han)}`).join('・');
    const size = score.yakuman ? w.yakuman(score.yakuman) : `${w.han(score.han)} ${w.fu(score.fu)}`;
    const limit = score.limit ? ` ${score.limit}` : '';
    return `${yaku} — ${size}${limit} ${w.points(score.total)}`;
  };
  const drawScore = (score) => {
    const w = words();
    const block = el('div', 'score');
    block.append(el('p', 'score-line', scoreText(score)));
    if (score && !score.no_yaku) {
      const pay = Object.entries(score.pay).map(([wind, n]) => `${w.winds[wind] || wind} ${n}`).join(' / ');
      if (pay) block.append(el('p', 'score-pay', `${w.pay}: ${pay}`));
    }
    return block;
  };
  const drawValues = (values) => {
    const w = words();
    const list = el('ul', 'values');
    for (const value of values) {
      const item = el('li');
      const ron = value.ron === null ? w.noRon : `${w.ron} ${scoreText(value.ron)}`;
      item.append(pictureOf(value.tile), el('span', null, `${ron} / ${w.tsumo} ${scoreText(value.tsumo)}`));
      list.append(item);
    }
    return list;
  };

  // The window's words for the outcome, with tile pictures.
  const drawResult = (answer) => {
    const w = words();
    const result = $('result');
    const parts = [];
    if (answer.tiles !== 13 && answer.tiles !== 14) {
      parts.push(el('p', 'note', w.onlySizes(answer.tiles)));
      result.replaceChildren(...parts);
      return;
    }
    if (answer.header === 'complete') parts.push(el('p', 'header', w.complete));
    if (answer.header === 'complete' && 'score' in answer) parts.push(drawScore(answer.score));
    if (answer.header === 'complete' && answer.complete_splits) parts.push(drawSplits(answer.complete_splits));
    if (answer.header === 'not_waiting') parts.push(el('p', 'header', w.notWaiting));
    for (const row of answer.rows) {
      const line = el('div', 'wait-row');
      const words1 = el('p', 'wait-line');
      if (row.discard) {
        words1.append(pictureOf(row.discard), el('span', 'word', w.discardBy));
      }
      const waits = el('span', 'waits');
      for (const wait of row.waits) waits.append(pictureOf(wait));
      words1.append(waits, el('span', 'word', w.waits));
      const total = row.remaining.reduce((a, b) => a + b, 0);
      words1.append(el('span', 'count', `(${w.remaining} ${row.remaining.join(' ')} ${w.total}${total})`));
      line.append(words1);
      if (row.values) line.append(drawValues(row.values));
      if (row.explain) line.append(drawExplain(row.explain));
      parts.push(line);
    }
    result.replaceChildren(...parts);
  };

  const drawSplit = (split) => {
    const w = words();
    const item = el('li', 'split');
    let text;
    if (split.form === 'regular') text = `${w.pair} ${split.pair} / ${w.sets} ${split.sets.join(' ')}`;
    else if (split.form === 'seven_pairs') text = `${w.sevenPairs} ${split.pairs.join(' ')}`;
    else text = `${w.thirteenOrphans} ${w.pair} ${split.pair}`;
    if (split.shapes) text += ` : ${split.shapes.map((s) => w.shapes[s] || s).join(' / ')}`;
    item.textContent = text;
    return item;
  };
  const drawSplits = (splits) => {
    const list = el('ul', 'splits');
    for (const split of splits) list.append(drawSplit(split));
    return list;
  };
  const drawExplain = (explain) => {
    const list = el('ul', 'explain');
    for (const wait of explain) {
      const item = el('li');
      item.append(pictureOf(wait.wait), drawSplits(wait.splits));
      list.append(item);
    }
    return list;
  };

  const drawShanten = (answer) => {
    const w = words();
    const node = $('shanten');
    const s = answer.shanten;
    if (!s) {
      node.textContent = w.noEfficiency;
    } else {
      const form = (name, n) => `${w[name]} ${n === null ? w.noShanten : n}`;
      node.textContent = `${w.least} ${s.least} (${w.shanten(s.least)}) — ${form('regular', s.regular)} · ${form('pairs', s.pairs)} · ${form('orphans', s.orphans)}`;
    }
    const table = $('efficiency');
    if (!answer.efficiency || answer.efficiency.length === 0) {
      clearNode(table);
      return;
    }
    const t = el('table', 'efficiency');
    const head = el('tr');
    for (const name of ['colDiscard', 'colShanten', 'colTiles', 'colTotal']) head.append(el('th', null, w[name]));
    t.append(el('thead'));
    t.firstChild.append(head);
    const body = el('tbody');
    for (const row of answer.efficiency) {
      const tr = el('tr');
      const discard = el('td');
      if (row.discard) discard.append(pictureOf(row.discard));
      else discard.textContent = '—';
      tr.append(discard, el('td', null, String(row.shanten)));
      const tiles = el('td', 'effective');
      row.tiles.forEach((name, i) => {
        const cell = el('span', 'effective-tile');
        cell.append(pictureOf(name), el('span', 'copies', String(row.remaining[i])));
        tiles.append(cell);
      });
      tr.append(tiles);
      const total = el('td', null, String(row.total));
      if (row.furiten) total.append(el('span', 'furiten-mark', ` ${w.furitenMark}`));
      tr.append(total);
      body.append(tr);
    }
    t.append(body);
    table.replaceChildren(t);
  };

  const drawRows = () => {
    drawRow($('hand'), state.hand, 'hand');
    drawCalls();
    drawRow($('river'), state.river, 'river');
    drawRow($('elsewhere'), state.elsewhere, 'elsewhere');
    drawRow($('dora'), state.dora, 'dora');
    drawRow($('ura'), state.ura, 'ura');
    setText($('hand-count'), words().tiles(handSize()));
    setText($('river-count'), state.river.length ? words().tiles(state.river.length) : '');
    setText($('elsewhere-count'), state.elsewhere.length ? words().tiles(state.elsewhere.length) : '');
    drawPalette();
  };

  // ------------------------------------------------------------ the view
  let shown = null; // the last answer drawn

  const drawAnswer = (answer) => {
    shown = answer;
    drawResult(answer);
    drawShanten(answer);
  };
  const clearAnswer = () => {
    shown = null;
    clearNode($('result'));
    clearNode($('efficiency'));
    $('shanten').textContent = '';
  };
  const refusal = (answer) => answer.usageError || answer.error || '';

  // Asks the module for the line after a tap or a setting changed: the rows
  // show the change, and the result the answer, or the refusal's message.
  const analyse = () => {
    const answer = answerOf(handText);
    window.torvanelAnswer = answer;
    drawRows();
    setText(message, refusal(answer));
    if (refusal(answer)) clearAnswer();
    else drawAnswer(answer);
  };

  const redraw = () => {
    drawRows();
    if (shown) drawAnswer(shown);
  };

  // The address: #h=HAND&r=RIVER&s=SEEN&f=1&w=WORDS. It is written a moment
  // after the last change, so that a run of taps costs one update of the
  // address (browsers throttle many in a row) and no time in the tap itself.
  let addressTimer = 0;
  const writeAddressNow = () => {
    clearTimeout(addressTimer);
    const parts = ['h=' + encodeURIComponent(handText)];
    if (state.river.length) parts.push('r=' + mpszOf(state.river));
    if (state.elsewhere.length) parts.push('s=' + mpszOf(state.elsewhere));
    if (state.furiten) parts.push('f=1');
    const said = situationWords();
    if (said) parts.push('w=' + encodeURIComponent(said));
    const hash = '#' + parts.join('&');
    if (location.hash !== hash) history.replaceState(null, '', hash);
  };
  const writeAddress = () => {
    clearTimeout(addressTimer);
    addressTimer = setTimeout(writeAddressNow, 100);
  };

  // A change made by taps: the box shows the hand's text, then the view follows.
  const handChanged = () => {
    handText = handTextOf();
    box.value = handText;
    analyse();
    writeAddress();
  };
  const settingChanged = () => {
    analyse();
    writeAddress();
  };

  // A text typed or pasted: a line the CLI answers becomes the hand; any
  // other shows the CLI's message and changes nothing else.
  const textChanged = (text) => {
    const answer = answerOf(text);
    window.torvanelAnswer = answer;
    const read = readTiles(text);
    if (refusal(answer) || read.error) {
      message.textContent = refusal(answer) || read.error;
      return false;
    }
    handText = text;
    state.hand = sortTiles(read.tiles);
    state.calls = read.calls;
    message.textContent = '';
    drawRows();
    drawAnswer(answer);
    writeAddress();
    return true;
  };

  // Reads #h=...&r=...&s=...&f=1&w=...; a bad hand opens the page empty with
  // its message.
  const readAddress = () => {
    const params = new URLSearchParams(location.hash.slice(1));
    state.furiten = params.get('f') === '1';
    $('furiten').checked = state.furiten;
    for (const name of kRows) state[name] = [];
    state.calls = [];
    for (const [key, row] of [['r', 'river'], ['s', 'elsewhere']]) {
      const tiles = listTiles((params.get(key) || '').slice(0, 200));
      if (tiles) state[row] = tiles.slice(0, kMaxListTiles);
    }
    readSituation((params.get('w') || '').slice(0, 400));
    const hand = (params.get('h') || '').slice(0, Number(box.maxLength));
    box.value = hand;
    const answer = answerOf(hand);
    const read = readTiles(hand);
    window.torvanelAnswer = answer;
    if (refusal(answer) || read.error) {
      handText = '';
      drawRows();
      clearAnswer();
      message.textContent = refusal(answer) || read.error;
      return;
    }
    handText = hand;
    state.hand = sortTiles(read.tiles);
    state.calls = read.calls;
    message.textContent = '';
    drawRows();
    drawAnswer(answer);
  };

  // A list of any length, read a group at a time (a hand is at most 14
  // tiles), or null when some group is refused.
  const listTiles = (text) => {
    const tiles = [];
    const groups = text.match(/[0-9０-９ 　]*[mpszｍｐｓｚ]/g) || [];
    if (groups.join('') !== text.replace(/\s+$/, '')) return null;
    for (const group of groups) {
      const read = readTiles(group);
      if (read.error) return null;
      tiles.push(...read.tiles);
    }
    return tiles;
  };

  // ------------------------------------------------------------ taps
  const target = () => document.querySelector('input[name="target"]:checked').value;
  const kTargetRows = { hand: 'hand', river: 'river', seen: 'elsewhere', dora: 'dora', ura: 'ura' };
  const kCallModes = { chi: true, pon: true, 'open-quad': true, 'closed-quad': true };
  const kRowLimits = { hand: kMaxHandTiles, river: kMaxListTiles, elsewhere: kMaxListTiles, dora: kMaxIndicators, ura: kMaxIndicators };

  // Marks the time from the tap to the painted result: performance.measure
  // "torvanel-tap" from the event's time stamp (when the browser took the
  // input), "torvanel-tap-handler" from the handler's start (a tap's
  // pointerup, a click's first listener), both to the end of the frame that
  // paints the change (a message after its animation frame).
  let handlerStart = 0;

  // A tile acts when the finger lifts from it (pointerup), not at the click
  // the browser makes of the touch a moment later, once the page has had the
  // touch's end: the answer is that much sooner on its way to the screen. Only
  // a plain tap counts: one finger, shorter than a long press, lifted on the
  // tile it went down on. A press that becomes a scroll ends in pointercancel;
  // a long or sliding one is left to the browser, which makes a click of it
  // or not. The click that follows a tap already acted on does nothing, on
  // whatever it lands (the tiles under the finger may have moved).
  const kTapSlop = 10; // CSS px
  const kLongPress = 500; // ms
  const kEchoTime = 1000; // ms from the lift to the browser's click
  const tileActions = new Map(); // a row's element -> act(button): whether it changed
  let press = null; // the touch on a tile: { id, button, act, x, y, time }
  let tapped = null; // the last touch acted on at its lift: { id, time }
  const echoOfTap = (event) => {
    if (!tapped || event.timeStamp - tapped.time > kEchoTime) return false;
    // Where the click is not a pointer event, one made by a pointing device (detail > 0).
    const echo = event.pointerId === tapped.id || (event.pointerId === undefined && event.detail > 0);
    if (echo) tapped = null;
    return echo;
  };
  document.addEventListener('pointerdown', (event) => {
    press = null;
    tapped = null;
    if (event.pointerType !== 'touch' || !event.isPrimary) return;
    const button = event.target.closest('button.tile');
    if (!button) return;
    for (const [row, act] of tileActions) {
      if (row.contains(button)) press = { id: event.pointerId, button, act, x: event.clientX, y: event.clientY, time: event.timeStamp };
    }
  });
  document.addEventListener('pointercancel', () => {
    press = null;
  });
  document.addEventListener('pointerup', (event) => {
    const down = press;
    press = null;
    if (!down || event.pointerId !== down.id || !module) return;
    if (event.timeStamp - down.time >= kLongPress || Math.hypot(event.clientX - down.x, event.clientY - down.y) > kTapSlop) return;
    const under = document.elementFromPoint(event.clientX, event.clientY);
    if (!down.button.isConnected || !under || under.closest('button') !== down.button) return;
    tapped = { id: event.pointerId, time: event.timeStamp };
    handlerStart = performance.now();
    if (down.act(down.button)) markPaint(event);
  });
  document.addEventListener('click', (event) => {
    handlerStart = performance.now();
    if (echoOfTap(event)) {
      event.preventDefault();
      event.stopImmediatePropagation();
    }
  }, true);
  // A row of tile buttons: a tap (above) or a click (a mouse, the keyboard) on one acts.
  const onTiles = (row, act) => {
    tileActions.set(row, act);
    row.addEventListener('click', (event) => {
      const button = event.target.closest('button');
      if (button && module && act(button)) markPaint(event);
    });
  };
  const markPaint = (event) => {
    const start = event.timeStamp;
    const handler = handlerStart || performance.now();
    requestAnimationFrame(() => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => {
        const end = performance.now();
        performance.measure('torvanel-tap', { start, end });
        performance.measure('torvanel-tap-handler', { start: handler, end });
      };
      channel.port2.postMessage(0);
    });
  };

  // A call made by a tap on its lowest tile (a chi) or its kind, as the
  // reader writes it: "[3-45m]" (the tapped tile called from the left),
  // "[555=p]", "[7777+s]", "(2222z)".
  const callText = (mode, kind) => {
    const digit = String(kind % 9 + 1);
    const suit = kSuits[Math.floor(kind / 9)];
    const mark = { left: '-', across: '=', right: '+' }[$('call-from').value] || '-';
    if (mode === 'chi') {
      if (kind >= 27 || kind % 9 > 6) return null;
      return `[${digit}-${kind % 9 + 2}${kind % 9 + 3}${suit}]`;
    }
    if (mode === 'pon') return `[${digit.repeat(3)}${mark}${suit}]`;
    if (mode === 'open-quad') return `[${digit.repeat(4)}${mark}${suit}]`;
    return `(${digit.repeat(4)}${suit})`;
  };
  const addCall = (mode, kind) => {
    const text = callText(mode, kind);
    if (!text || state.calls.length >= 4) return false;
    const read = readTiles(handTextOf() + text);
    if (read.error) return false; // a fifth copy, or more than 14 tiles
    const added = read.calls[read.calls.length - 1].tiles;
    for (const t of added) if (countOf(t.kind) + added.filter((u) => u.kind === t.kind).length > kMaxCopies) return false;
    state.hand = sortTiles(read.tiles);
    state.calls = read.calls;
    handChanged();
    return true;
  };

  const addTile = (kind, red) => {
    const mode = target();
    if (mode in kCallModes) return addCall(mode, kind);
    const rowName = kTargetRows[mode];
    if (countOf(kind) >= kMaxCopies) return false; // a fifth tile of a kind does not exist
    if (red && countOf(kind, true) >= 1) return false; // a suit has one red five
    const row = state[rowName];
    if ((rowName === 'hand' ? handSize() : row.length) >= kRowLimits[rowName]) return false;
    row.push({ kind, red });
    sortTiles(row);
    if (rowName === 'hand') handChanged();
    else settingChanged();
    return true;
  };

  const removeTile = (rowName, index) => {
    const row = state[rowName];
    if (index < 0 || index >= row.length) return false;
    row.splice(index, 1);
    if (rowName === 'hand') handChanged();
    else settingChanged();
    return true;
  };

  const focusAfterRemove = (rowName, index) => {
    const row = $(rowName);
    const next = row.children[Math.min(index, row.children.length - 1)];
    (next || box).focus();
  };

  onTiles($('calls'), (button) => {
    state.calls.splice(Number(button.dataset.call), 1);
    handChanged();
    return true;
  });
  onTiles($('palette'), (button) => addTile(Number(button.dataset.kind), button.dataset.red === '1'));
  for (const rowName of kRows) {
    onTiles($(rowName), (button) => {
      const index = Number(button.dataset.index);
      const hadFocus = document.activeElement === button;
      if (!removeTile(rowName, index)) return false;
      if (hadFocus) focusAfterRemove(rowName, index);
      return true;
    });
  }
  $('clear').addEventListener('click', (event) => {
    if (!module) return;
    for (const name of kRows) state[name] = [];
    state.calls = [];
    handChanged();
    markPaint(event);
  });
  $('calculate').addEventListener('click', (event) => {
    if (!module) return;
    if (textChanged(box.value)) markPaint(event);
  });
  $('furiten').addEventListener('change', (event) => {
    if (!module) return;
    state.furiten = event.target.checked;
    settingChanged();
    markPaint(event);
  });
  // A new rule set shows its own single rules (before the answer is asked for).
  $('rules').addEventListener('change', showSetRules);
  for (const control of document.querySelectorAll('#situation-part select, #situation-part input')) {
    control.addEventListener('change', (event) => {
      if (!module) return;
      settingChanged();
      markPaint(event);
    });
  }
  box.addEventListener('input', () => {
    if (!module) return;
    textChanged(box.value);
  });
  box.addEventListener('keydown', (event) => {
    if (event.key === 'Enter' && module) textChanged(box.value);
  });
  // Typing anywhere goes to the box; Backspace outside it takes the hand's last tile.
  document.addEventListener('keydown', (event) => {
    if (!module || event.ctrlKey || event.metaKey || event.altKey) return;
    // Fields that take typing of their own (the box, the numbers, the lists) keep it.
    const active = document.activeElement;
    if (active && (active.tagName === 'SELECT' || active.tagName === 'TEXTAREA'
        || (active.tagName === 'INPUT' && active.type !== 'checkbox' && active.type !== 'radio'))) return;
    if (event.key === 'Backspace') {
      event.preventDefault();
      if (state.hand.length > 0 || state.calls.length > 0) {
        if (state.hand.length > 0) state.hand.pop();
        else state.calls.pop();
        handChanged();
        markPaint(event);
      }
      return;
    }
    if (event.key.length === 1 && /[0-9mpszＭＰＳＺｍｐｓｚ０-９]/.test(event.key)) {
      event.preventDefault();
      box.focus();
      box.value = (box.value + event.key).slice(0, box.maxLength);
      textChanged(box.value);
      markPaint(event);
    }
  });
  window.addEventListener('pagehide', writeAddressNow);
  $('copy-link').addEventListener('click', async () => {
    writeAddressNow();
    try {
      await navigator.clipboard.writeText(location.href);
      message.textContent = words().linkCopied;
    } catch {
      box.select();
    }
  });
  window.addEventListener('hashchange', () => {
    if (module) readAddress();
  });

  // ------------------------------------------------------------ language
  const applyLanguage = () => {
    document.documentElement.lang = language;
    for (const node of document.querySelectorAll('[data-text]')) node.textContent = words()[node.dataset.text];
    const toggle = $('language');
    toggle.textContent = words().language;
    toggle.lang = language === 'ja' ? 'en' : 'ja';
    redraw();
  };
  $('language').addEventListener('click', () => {
    language = language === 'ja' ? 'en' : 'ja';
    try {
      localStorage.setItem('torvanel-language', language);
    } catch {
      // a page without storage keeps the choice until it closes
    }
    applyLanguage();
  });

  // ------------------------------------------------------------ start
  const start = async () => {
    try {
      if (localStorage.getItem('torvanel-language') === 'en') language = 'en';
    } catch {
      // no storage: Japanese
    }
    if (language !== 'ja') applyLanguage();
    drawRows();
    message.textContent = words().loading;
    try {
      const [instance, tables] = await Promise.all([
        TorvanelModule(),
        fetch('shanten.tbl').then((r) => {
          if (!r.ok) throw new Error('shanten.tbl: ' + r.status);
          return new Response(r.body.pipeThrough(new DecompressionStream('gzip'))).arrayBuffer();
        }),
      ]);
      loadTables(instance, new Uint8Array(tables));
      module = instance;
    } catch (error) {
      message.textContent = `${words().failed}: ${error.message || error}`;
      return;
    }
    message.textContent = '';
    readAddress();
    $('page').setAttribute('aria-busy', 'false');
    document.body.dataset.ready = '1';
    performance.mark('torvanel-ready');
  };

  // ------------------------------------------------------------ offline
  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('sw.js').catch(() => {
      // without a service worker the page still works, only not offline
    });
  }

  start();
})();
