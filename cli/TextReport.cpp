#include "cli/TextReport.h"

#include "analysis/Mpsz.h"
#include "cli/KindLists.h"
#include "cli/Pieces.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string_view>

namespace {

// ---------------------------------------------------------------- score

constexpr const char* kSeatWords[] = { "東家", "南家", "西家", "北家" };

// What a payer pays without the honba.
int WithoutHonba(const HandScore& score, const Situation& s, bool tsumo, Wind payer)
{
    const int paid = score.pay[static_cast<std::size_t>(payer)];
    return paid == 0 ? 0 : paid - (tsumo ? 100 : 300) * s.honba;
}

void WritePoints(Writer& out, int points)
{
    out.Number(points);
    out.Put("点");
}

// The payments as players say them: ロン 7700点, ツモ 2000-3900点, 親ツモ 3900オール;
// each payer by seat when a player is liable for a yakuman (責任払い).
void WritePaymentWords(Writer& out, const HandScore& score, const Situation& s, bool tsumo)
{
    if (score.liable >= 0) {
        out.Put("支払い");
        for (int w = 0; w < 4; ++w) {
            if (score.pay[static_cast<std::size_t>(w)] == 0)
                continue;
            out.Put(' ');
            out.Put(kSeatWords[w]);
            out.Put(' ');
            WritePoints(out, score.pay[static_cast<std::size_t>(w)]);
        }
        out.Put(" (責任払い ");
        out.Put(kSeatWords[score.liable]);
        // Each payer's amount holds its share of the honba already.
        if (s.honba != 0) {
            out.Put("、");
            out.Number(s.honba);
            out.Put("本場 ");
            WritePoints(out, 300 * s.honba);
            out.Put("込み");
        }
        out.Put(')');
        return;
    }
    if (!tsumo) {
        out.Put("ロン ");
        WritePoints(out, score.base);
        return;
    }
    if (s.seat == Wind::East) {
        out.Put("親ツモ ");
        out.Number(WithoutHonba(score, s, tsumo, Wind::South));
        out.Put("オール");
        return;
    }
    // What a non-dealer other than the winner pays, then the dealer.
    const Wind other = s.seat == Wind::South ? Wind::West : Wind::South;
    out.Put("ツモ ");
    out.Number(WithoutHonba(score, s, tsumo, other));
    out.Put('-');
    out.Number(WithoutHonba(score, s, tsumo, Wind::East));
    out.Put("点");
}

// Honba and sticks when there are any, then the total (always, or only
// after them). The honba is not added to payments by seat (責任払い): they
// hold it.
void WriteCounters(Writer& out, const HandScore& score, const Situation& s, bool always_total)
{
    if (s.honba != 0 && score.liable < 0) {
        out.Put(" + ");
        out.Number(s.honba);
        out.Put("本場 ");
        WritePoints(out, 300 * s.honba);
    }
    if (s.sticks != 0) {
        out.Put(" + 供託 ");
        WritePoints(out, 1000 * s.sticks);
    }
    if (always_total || s.honba != 0 || s.sticks != 0) {
        out.Put(" 計");
        WritePoints(out, score.total);
    }
}

void WriteMultiple(Writer& out, int multiple)
{
    if (multiple == 1) {
        out.Put("役満");
    } else if (multiple == 2) {
        out.Put("ダブル役満");
    } else if (multiple == 3) {
        out.Put("トリプル役満");
    } else {
        out.Number(multiple);
        out.Put("倍役満");
    }
}

// "3翻 40符", "5翻 30符 満貫", "役満", "ダブル役満".
void WriteValueWords(Writer& out, const HandScore& score)
{
    if (score.yakuman > 0) {
        WriteMultiple(out, score.yakuman);
        return;
    }
    out.Number(score.han);
    out.Put("翻 ");
    out.Number(score.fu);
    out.Put("符");
    if (score.limit != Limit::None) {
        out.Put(' ');
        out.Put(LimitName(score.limit));
    }
}

// A wait's value on one line: "3翻 40符 ロン 5200点", "役なし", "フリテン".
void WriteWaitWay(Writer& out, const HandScore& score, const Situation& s, bool tsumo)
{
    if (score.no_yaku || !score.complete) {
        out.Put(tsumo ? "ツモ 役なし" : "ロン 役なし");
        return;
    }
    WritePaymentWords(out, score, s, tsumo);
    out.Put(" (");
    WriteValueWords(out, score);
    out.Put(')');
    WriteCounters(out, score, s, false);
}

// ---------------------------------------------------------------- pieces
//
// The lines of the press and of the discard table, and the shanten line,
// are written each as one run from pieces made once, copied at a fixed size:
// what a copy writes past its piece is written over by what follows.

// " 1m" for each kind, 3 bytes of 4.
constexpr auto kSpacedNames = [] {
    std::array<std::array<char, 4>, kTileKinds> names {};
    for (TileIndex k = 0; k < kTileKinds; ++k) {
        names[static_cast<std::size_t>(k)][0] = ' ';
        WriteTileName(names[static_cast<std::size_t>(k)].data() + 1, k);
    }
    return names;
}();

// ---------------------------------------------------------------- the press

// ---------------------------------------------------------------- explain

// The shapes' names, in the order of WaitShape, each with a space before it.
constexpr auto kShapePieces = [] {
    constexpr std::string_view kTexts[] = { "単騎", "双碰", "嵌張", "辺張", "両面", "国士", "国士十三面" };
    static_assert(std::size(kTexts) == static_cast<std::size_t>(WaitShape::Kokushi13) + 1);
    std::array<Piece, std::size(kTexts)> pieces {};
    for (std::size_t i = 0; i < pieces.size(); ++i)
        pieces[i] = PieceOf(" ", kTexts[i]);
    return pieces;
}();
// Each block in mpsz with a space after it ("11z ", "123m ", "555p "), by kind
// of block and lowest kind, eight bytes copied at once, its size last.
constexpr auto kBlockPieces = [] {
    std::array<std::array<std::array<char, 8>, kTileKinds>, 3> texts {};
    for (int kind = 0; kind < 3; ++kind) {
        for (TileIndex k = 0; k < kTileKinds; ++k) {
            std::array<char, 8>& text = texts[static_cast<std::size_t>(kind)][static_cast<std::size_t>(k)];
            const auto block = static_cast<BlockKind>(kind);
            // A run past its suit's 7 is no block; its text is never read.
            const bool run = block == BlockKind::Run && k < kFirstHonour && k % 9 <= 6;
            const int length = block == BlockKind::Pair ? 2 : 3;
            std::size_t size = 0;
            for (int i = 0; i < length; ++i)
                text[size++] = static_cast<char>('0' + RankOf(run ? k + i : k));
            text[size++] = kSuitLetters[static_cast<std::size_t>(SuitOf(k))];
            text[size++] = ' ';
            text.back() = static_cast<char>(size);
        }
    }
    return texts;
}();
constexpr std::string_view kSevenPairsWords = "七対子 ";
constexpr std::string_view kOrphansFormWords = "国士無双 ";
// The most bytes of a split's line, with what its copies write past it.
constexpr std::size_t kSplitLineMostBytes = 8 + kOrphansFormWords.size() + std::tuple_size_v<decltype(HandSplit::blocks)> * 8
    + kMaxMelds * (1 + kMeldTextBytes) + std::tuple_size_v<decltype(WaitReadings::shapes)> * sizeof(Piece) + 2;

// A split's line: "    4m: 11z 123m 456m 789p 234s 両面\n" (wait NoTile and
// readings null for a complete hand's split, which has neither), at `at`;
// the place after it.
char* PutSplitLine(char* at, TileIndex wait, const HandSplit& split, const WaitReadings* readings, const Melds& calls)
{
    at = PutFixed<4>(at, "    ");
    if (wait != NoTile) {
        WriteTileName(at, wait);
        at[2] = ':';
        at[3] = ' ';
        at += 4;
    }
    if (split.form == SplitForm::SevenPairs)
        at = PutFixed<kSevenPairsWords.size()>(at, kSevenPairsWords);
    else if (split.form == SplitForm::ThirteenOrphans)
        at = PutFixed<kOrphansFormWords.size()>(at, kOrphansFormWords);
    for (int i = 0; i < split.block_count; ++i) {
        const Block& block = split.blocks[static_cast<std::size_t>(i)];
        const std::array<char, 8>& text = kBlockPieces[static_cast<std::size_t>(block.kind)][static_cast<std::size_t>(block.first)];
        std::memcpy(at, text.data(), text.size());
        at += static_cast<unsigned char>(text.back());
    }
    // The last block's space, taken back; each call has one before it.
    at -= split.block_count == 0 ? 0 : 1;
    for (const Meld& call : calls) {
        *at++ = ' ';
        at = ToMpszAt(at, call);
    }
    if (readings)
        for (int i = 0; i < readings->count; ++i)
            at = PutPiece(at, kShapePieces[static_cast<std::size_t>(readings->shapes[static_cast<std::size_t>(i)])]);
    *at++ = '\n';
    return at;
}

void WriteCompleteSplits(Writer& out, const std::vector<HandSplit>& splits, const Melds& calls)
{
    out.Run(splits.size() * kSplitLineMostBytes, [&](char* at) {
        for (const HandSplit& split : splits)
            at = PutSplitLine(at, NoTile, split, nullptr, calls);
        return at;
    });
}

void WriteRowExplanation(Writer& out, const RowExplanation& row, const Melds& calls)
{
    std::size_t lines = 0;
    for (const WaitExplanation& wait : row.waits)
        lines += wait.splits.size();
    out.Run(lines * kSplitLineMostBytes, [&](char* at) {
        for (const WaitExplanation& wait : row.waits)
            for (const ExplainedSplit& split : wait.splits)
                at = PutSplitLine(at, wait.wait, split.split, &split.readings, calls);
        return at;
    });
}

// "  5m切りで" for each discard; "  " last, a 13-tile hand's one row.
constexpr auto kPressOpenings = PiecesByKind("  ", "切りで", false, PieceOf("  "));
constexpr std::string_view kWaitsKey = "待ち (残り";
constexpr std::size_t kPressLineMostBytes
    = sizeof(Piece) + kTileKinds * 3 + 1 + kWaitsKey.size() + kTileKinds * (1 + Writer::kNumberBytes) + 4 + Writer::kNumberBytes + 2;

// A row of the press: "  5m切りで 2m 5m待ち (残り 4 3 計7)\n", at `at`; the
// place after it.
char* PutPressLine(char* at, const WaitRow& row, const TileCounts& remaining)
{
    at = PutPiece(at, kPressOpenings[row.discard ? static_cast<std::size_t>(*row.discard) : std::size_t { kTileKinds }]);
    // Without a discard the first name has no space before it: it goes
    // over the opening's last space.
    if (!row.discard && !row.waits.empty())
        --at;
    const TileSet waits = row.waits.Set();
    for (const TileIndex k : waits) {
        std::memcpy(at, kSpacedNames[static_cast<std::size_t>(k)].data(), 4);
        at += 3;
    }
    at = PutFixed<kWaitsKey.size()>(at, kWaitsKey);
    int total = 0;
    for (const TileIndex k : waits) {
        const int n = remaining[static_cast<std::size_t>(k)];
        *at = ' ';
        at = Writer::NumberAt(at + 1, n);
        total += n;
    }
    at = Writer::NumberAt(PutFixed<4>(at, " 計"), total);
    at[0] = ')';
    at[1] = '\n';
    return at + 2;
}

void WriteOutcome(const Answer& answer, Writer& out)
{
    const CalcOutcome& outcome = answer.outcome;
    const HandExplanation* explanation = answer.explanation.value ? &*answer.explanation.value : nullptr;
    const ScoreAnswer* score = answer.score.asked ? &*answer.score.value : nullptr;
    if (outcome.header == ResultHeader::Complete) {
        out.Put("  上がっています\n");
        if (explanation)
            WriteCompleteSplits(out, explanation->complete_splits, answer.calls);
        if (score)
            WriteScoreText(out, score->score, score->situation);
    } else if (outcome.header == ResultHeader::NotWaiting) {
        out.Put("  聴牌していません\n");
    }
    for (std::size_t r = 0; r < outcome.rows.size(); ++r) {
        out.Run(kPressLineMostBytes, [&](char* at) { return PutPressLine(at, outcome.rows[r], answer.remaining); });
        if (explanation)
            WriteRowExplanation(out, explanation->rows[r], answer.calls);
        if (score)
            WriteRowValuesText(out, score->rows[r], score->situation);
    }
}

// ---------------------------------------------------------------- efficiency

// 和了, 聴牌 or N向聴 for a shanten of -1 to 13, each in 16 bytes with its size
// last; the others written whole.
constexpr int kShantenWordsKinds = 15;
constexpr auto kShantenWordTexts = [] {
    std::array<std::array<char, 16>, kShantenWordsKinds> words {};
    const auto make = [](std::string_view a, std::string_view b) {
        std::array<char, 16> word {};
        std::size_t size = 0;
        for (const std::string_view part : { a, b })
            for (const char c : part)
                word[size++] = c;
        word.back() = static_cast<char>(size);
        return word;
    };
    words[0] = make("和了", "");
    words[1] = make("聴牌", "");
    for (int n = 1; n < kShantenWordsKinds - 1; ++n) {
        const char digits[2] = { static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10) };
        words[static_cast<std::size_t>(n + 1)] = make(n < 10 ? std::string_view(digits + 1, 1) : std::string_view(digits, 2), "向聴");
    }
    return words;
}();
char* PutShantenWords(char* at, int shanten)
{
    if (static_cast<unsigned>(shanten + 1) >= kShantenWordsKinds) [[unlikely]]
        return PutFixed<6>(Writer::NumberAt(at, shanten), "向聴");
    const std::array<char, 16>& word = kShantenWordTexts[static_cast<std::size_t>(shanten + 1)];
    std::memcpy(at, word.data(), word.size());
    return at + static_cast<unsigned char>(word.back());
}

constexpr std::string_view kRegularWords = " (一般形 ";
constexpr std::string_view kPairsWords = ", 七対子 ";
constexpr std::string_view kOrphansWords = ", 国士無双 ";
constexpr std::size_t kShantenLineMostBytes = 2 + kRegularWords.size() + kPairsWords.size() + kOrphansWords.size() + 4 * 16 + 2;

void WriteShanten(const Shanten& s, Writer& out)
{
    out.Run(kShantenLineMostBytes, [&](char* at) {
        at = PutShantenWords(PutFixed<2>(at, "  "), s.least);
        at = PutShantenWords(PutFixed<kRegularWords.size()>(at, kRegularWords), s.regular);
        if (s.pairs && s.orphans) {
            at = PutShantenWords(PutFixed<kPairsWords.size()>(at, kPairsWords), *s.pairs);
            at = PutShantenWords(PutFixed<kOrphansWords.size()>(at, kOrphansWords), *s.orphans);
        }
        at[0] = ')';
        at[1] = '\n';
        return at + 2;
    });
}

// ---------------------------------------------------------------- the discard table's lines
//
// Each line of the table is written as one run from pieces made once: the
// line up to its list for each discard and shanten, the names of its kinds,
// their counts, and its end for each total. The pieces are copied at a fixed
// size, and what a copy writes past its piece is written over by what
// follows.

constexpr std::string_view kAccept = "受け入れ";
constexpr std::string_view kNoTile = " なし";
constexpr std::string_view kCountsKey = " (残り";
// "  打5z " for each discard; "  受け入れ" last, a 3n+1 hand's one row.
constexpr auto kLineOpenings = PiecesByKind("  打", " ", false, PieceOf("  ", kAccept));
// After a discard, its shanten and "受け入れ": "和了 受け入れ", "聴牌 受け入れ",
// "1向聴 受け入れ" to "9向聴 受け入れ", by shanten + 1.
constexpr int kShantenAccepts = 11;
constexpr auto kShantenAcceptPieces = [] {
    std::array<Piece, kShantenAccepts> pieces {};
    pieces[0] = PieceOf("和了 ", kAccept);
    pieces[1] = PieceOf("聴牌 ", kAccept);
    for (int shanten = 1; shanten < kShantenAccepts - 1; ++shanten) {
        const char digit = static_cast<char>('0' + shanten);
        pieces[static_cast<std::size_t>(shanten + 1)] = PieceOf(std::string_view(&digit, 1), "向聴 ", kAccept);
    }
    return pieces;
}();
// " 計64枚)" for each total a row can have (the most, every kind's four
// copies, and some room), and the end of the line after it.
constexpr int kLineTotals = 160;
static_assert(kTileKinds * kMaxCopies < kLineTotals);
constexpr auto kLineTotalPieces = PiecesByNumber<kLineTotals>(" 計", "枚)");
constexpr std::array<Piece, 2> kLineEnds = { PieceOf("\n"), PieceOf(" フリテン\n") };

// The most bytes a line takes with what its copies write past its pieces.
constexpr std::size_t kTextListsMostBytes
    = kNoTile.size() + kTileKinds * 3 + 32 + kCountsKey.size() + kTileKinds * (1 + Writer::kNumberBytes) + 32;
constexpr std::size_t kLineMostBytes = 2 * sizeof(Piece) + Writer::kNumberBytes + kTextListsMostBytes + 2 * sizeof(Piece)
    + Writer::kNumberBytes;

// Whether every count is of one digit, 0 to 7 (4 at most as counted).
bool CountsOfOneDigit(const TileCounts& remaining)
{
    unsigned all = 0;
    for (const int count : remaining)
        all |= static_cast<unsigned>(count);
    return all < 8;
}

// A line's lists a kind at a time: " 1m 5p (残り 3 4", " なし (残り" for none.
// Room for kTextListsMostBytes.
char* PutTextListsPlain(char* at, TileSet kinds, const TileCounts& remaining, bool digits)
{
    if (kinds.Empty())
        at = PutFixed<kNoTile.size()>(at, kNoTile);
    char* const key = at + 3 * static_cast<std::size_t>(kinds.Size());
    char* count = key + kCountsKey.size();
    for (const TileIndex k : kinds) {
        std::memcpy(at, kSpacedNames[static_cast<std::size_t>(k)].data(), 4);
        at += 3;
        const int n = remaining[static_cast<std::size_t>(k)];
        *count = ' ';
        if (digits) {
            count[1] = static_cast<char>('0' + n);
            count += 2;
        } else {
            count = Writer::NumberAt(count + 1, n);
        }
    }
    // Over the last name's copy past it.
    PutFixed<kCountsKey.size()>(key, kCountsKey);
    return count;
}

#if TORVANEL_WIDE_LISTS
// For each mask of a suit's kinds (bit r for rank r + 1): their names each
// as " 5?", the letter 0, and the shuffle that writes their counts as " 3"
// items from the suit's count digits (byte 2i + 1 takes the digit of the
// i-th kind, the others 0, the spaces ORed in after), with the bytes each
// list takes.
struct alignas(32) TextSuit {
    std::array<char, 30> names {};
    std::uint8_t name_bytes = 0;
    std::uint8_t count_bytes = 0;
    std::array<char, 32> count_shuffle {};
};
constexpr auto kTextSuits = [] {
    std::array<TextSuit, kSuitMaskBits + 1> suits {};
    for (std::size_t mask = 0; mask <= kSuitMaskBits; ++mask) {
        TextSuit& suit = suits[mask];
        suit.count_shuffle.fill(static_cast<char>(0x80));
        std::size_t kinds = 0;
        for (int rank = 0; rank < 9; ++rank) {
            if (((mask >> rank) & 1) == 0)
                continue;
            suit.names[3 * kinds] = ' ';
            suit.names[3 * kinds + 1] = static_cast<char>('1' + rank);
            suit.count_shuffle[2 * kinds + 1] = static_cast<char>(rank);
            ++kinds;
        }
        suit.name_bytes = static_cast<std::uint8_t>(3 * kinds);
        suit.count_bytes = static_cast<std::uint8_t>(2 * kinds);
    }
    return suits;
}();
static_assert(sizeof(TextSuit) == 64);
// Each suit's letter at the place of every name's letter; the counts' spaces.
struct alignas(32) WideText {
    std::array<char, 32> at {};
};
constexpr auto kTextSuitLetters = [] {
    std::array<WideText, kParts> letters {};
    for (std::size_t suit = 0; suit < letters.size(); ++suit)
        for (std::size_t i = 0; i < 9; ++i)
            letters[suit].at[3 * i + 2] = kSuitLetters[suit];
    return letters;
}();
constexpr WideText kCountSpaces = [] {
    WideText spaces;
    for (std::size_t i = 0; i < spaces.at.size(); i += 2)
        spaces.at[i] = ' ';
    return spaces;
}();
// A suit's names write a register, its counts another; within the room.
static_assert(kTileKinds * 3 + 32 + kCountsKey.size() + kTileKinds * 2 + 32 <= kTextListsMostBytes);

// PutTextListsPlain's lists a suit at a time, for counts of one digit.
[[gnu::target("avx2"), gnu::always_inline]] inline char* PutTextListsWide(char* at, std::uint64_t kinds, const WideDigits& digits)
{
    if (kinds == 0) [[unlikely]]
        at = PutFixed<kNoTile.size()>(at, kNoTile);
    const std::size_t masks[kParts] = { SuitMaskOf(kinds, 0), SuitMaskOf(kinds, 1), SuitMaskOf(kinds, 2), SuitMaskOf(kinds, 3) };
    for (std::size_t suit = 0; suit < kParts; ++suit) {
        const TextSuit& text = kTextSuits[masks[suit]];
        WideStore(at, _mm256_or_si256(WideLoad(text.names.data()), WideLoad(kTextSuitLetters[suit].at.data())));
        at += text.name_bytes;
    }
    at = PutFixed<kCountsKey.size()>(at, kCountsKey);
    const __m256i spaces = WideLoad(kCountSpaces.at.data());
    for (std::size_t suit = 0; suit < kParts; ++suit) {
        const TextSuit& text = kTextSuits[masks[suit]];
        WideStore(at, _mm256_or_si256(_mm256_shuffle_epi8(digits.suits[suit], WideLoad(text.count_shuffle.data())), spaces));
        at += text.count_bytes;
    }
    return at;
}
#endif

// A line of the table up to its lists, at `at`; the place after it.
[[gnu::always_inline]] inline char* PutLineHead(char* at, const EfficiencyRow& row)
{
    if (!row.discard)
        return PutPiece(at, kLineOpenings[kTileKinds]);
    at = PutPiece(at, kLineOpenings[static_cast<std::size_t>(*row.discard)]);
    if (static_cast<unsigned>(row.shanten + 1) < kShantenAccepts) [[likely]]
        return PutPiece(at, kShantenAcceptPieces[static_cast<std::size_t>(row.shanten + 1)]);
    at = Writer::NumberAt(at, row.shanten);
    return PutPiece(at, PieceOf("向聴 ", kAccept));
}

// A line of the table from the end of its lists, with its '\n'.
[[gnu::always_inline]] inline char* PutLineTail(char* at, const EfficiencyRow& row)
{
    if (static_cast<unsigned>(row.total) < kLineTotals) [[likely]] {
        at = PutPiece(at, kLineTotalPieces[static_cast<std::size_t>(row.total)]);
    } else {
        at = Writer::NumberAt(PutFixed<4>(at, " 計"), row.total);
        at = PutFixed<4>(at, "枚)");
    }
    return PutPiece(at, kLineEnds[row.furiten ? 1 : 0]);
}

// The lines of the rows [from, to) in room for kLineMostBytes each.
template <class PutLists>
[[gnu::always_inline]] inline char* PutLines(char* at, const EfficiencyRow* from, const EfficiencyRow* to, PutLists put_lists)
{
    for (const EfficiencyRow* row = from; row != to; ++row)
        at = PutLineTail(put_lists(PutLineHead(at, *row), row->tiles), *row);
    return at;
}

struct PlainLists {
    const TileCounts& remaining;
    bool digits;
    char* operator()(char* at, TileSet kinds) const { return PutTextListsPlain(at, kinds, remaining, digits); }
};

#if TORVANEL_WIDE_LISTS
struct WideLists {
    const WideDigits& digits;
    [[gnu::target("avx2")]] char* operator()(char* at, TileSet kinds) const { return PutTextListsWide(at, kinds.Bits(), digits); }
};
[[gnu::target("avx2"), gnu::noinline, gnu::flatten]] char* PutLinesWide(char* at, const EfficiencyRow* from, const EfficiencyRow* to,
    const TileCounts& remaining)
{
    const WideDigits digits = WideDigitsOf(remaining);
    return PutLines(at, from, to, WideLists { digits });
}

// One line's lists, for the tests.
[[gnu::target("avx2"), gnu::noinline, gnu::flatten]] char* PutTextListsWideOnce(char* at, TileSet kinds, const TileCounts& remaining)
{
    return PutTextListsWide(at, kinds.Bits(), WideDigitsOf(remaining));
}
#endif

// The lines of the rows [from, to), each written whole.
void WriteLines(const EfficiencyRow* from, const EfficiencyRow* to, const TileCounts& remaining, bool digits, [[maybe_unused]] bool wide, Writer& out)
{
    out.Run(static_cast<std::size_t>(to - from) * kLineMostBytes, [&](char* at) {
#if TORVANEL_WIDE_LISTS
        if (wide)
            return PutLinesWide(at, from, to, remaining);
#endif
        return PutLines(at, from, to, PlainLists { remaining, digits });
    });
}

// score is null without --score.
void WriteEfficiency(const EfficiencyTable& table, const TileCounts& remaining, const ScoreAnswer* score, Writer& out)
{
    const bool digits = CountsOfOneDigit(remaining);
    const bool wide = digits && ListsWayWorks(ListsWay::Wide);
    const EfficiencyRow* const rows = table.rows.data();
    if (!score) {
        WriteLines(rows, rows + table.count, remaining, digits, wide, out);
        return;
    }
    for (int r = 0; r < table.count; ++r) {
        WriteLines(rows + r, rows + r + 1, remaining, digits, wide, out);
        if (rows[r].shanten == 0)
            WriteRowValuesText(out, score->efficiency_rows[static_cast<std::size_t>(r)], score->situation);
    }
}

} // namespace

void WriteText(const Answer& answer, Writer& out)
{
    if (answer.Refused())
        return;
    out.Put(answer.echo.text);
    if (answer.echo.cut)
        out.Put(kCutMark);
    out.Put('\n');
    if (answer.tiles != kMaxTilesInHand && answer.tiles != kMaxTilesInHand - 1) {
        out.Put("  13枚か14枚の手だけを調べます (この手は");
        out.Number(answer.tiles);
        out.Put("枚)\n");
    } else {
        WriteOutcome(answer, out);
    }
    if (answer.efficiency.value) {
        WriteShanten(*answer.shanten.value, out);
        const bool valued = answer.score.asked && answer.score.value && answer.score.value->efficiency_valued;
        WriteEfficiency(*answer.efficiency.value, answer.remaining, valued ? &*answer.score.value : nullptr, out);
    }
}

// The score block under "上がっています": the yaku with their han, 翻 and 符
// with the fu parts, the limit, the payments, honba, sticks and the total;
// or 役なし.
void WriteScoreText(Writer& out, const HandScore& score, const Situation& s)
{
    if (score.no_yaku || !score.complete) {
        out.Put("  役なし\n");
        return;
    }
    for (const YakuEntry& y : score) {
        out.Put("  ");
        out.Put(YakuName(y.yaku));
        out.Put(' ');
        if (y.yakuman > 0) {
            WriteMultiple(out, y.yakuman);
        } else {
            out.Number(y.han);
            out.Put("翻");
        }
        out.Put('\n');
    }
    out.Put("  ");
    WriteValueWords(out, score);
    out.Put('\n');
    if (score.yakuman == 0 && score.fu_part_count > 0) {
        out.Put("  符:");
        int sum = 0;
        for (int i = 0; i < score.fu_part_count; ++i) {
            const FuEntry& f = score.fu_parts[static_cast<std::size_t>(i)];
            out.Put(i == 0 ? " " : " + ");
            out.Put(FuPartName(f.part));
            if (f.tile != NoTile) {
                out.Put(' ');
                out.Tile(f.tile);
            }
            out.Put(' ');
            out.Number(f.fu);
            sum += f.fu;
        }
        if (score.fu_part_count > 1) {
            out.Put(" = ");
            out.Number(sum);
        }
        if (sum != score.fu) {
            out.Put(" → ");
            out.Number(score.fu);
        }
        out.Put('\n');
    }
    out.Put("  ");
    WritePaymentWords(out, score, s, s.tsumo);
    WriteCounters(out, score, s, true);
    out.Put('\n');
}

// The value lines under a row: each wait's ron and tsumo value, 役なし and
// フリテン where they hold.
void WriteRowValuesText(Writer& out, const RowValues& row, const Situation& s)
{
    if (row.no_yaku) {
        out.Put("    どの待ちも役なし\n");
        return;
    }
    for (const WaitValue& v : row.values) {
        out.Put("    ");
        out.Tile(v.tile);
        out.Put(": ");
        if (row.furiten)
            out.Put("ロン フリテン");
        else
            WriteWaitWay(out, v.ron, s, false);
        out.Put(", ");
        WriteWaitWay(out, v.tsumo, s, true);
        out.Put('\n');
    }
}

std::size_t TextKindListsRoom() { return kTextListsMostBytes; }

char* PutTextKindLists([[maybe_unused]] ListsWay way, char* at, TileSet kinds, const TileCounts& remaining)
{
    const bool digits = CountsOfOneDigit(remaining);
#if TORVANEL_WIDE_LISTS
    if (way == ListsWay::Wide && digits && ListsWayWorks(ListsWay::Wide))
        return PutTextListsWideOnce(at, kinds, remaining);
#endif
    return PutTextListsPlain(at, kinds, remaining, digits);
}
