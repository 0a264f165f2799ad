#include "cli/JsonReport.h"

#include "analysis/Mpsz.h"
#include "cli/KindLists.h"
#include "cli/Pieces.h"

#include <array>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <type_traits>

namespace {

// ---------------------------------------------------------------- explain

// The shapes' names, in the order of WaitShape.
constexpr std::string_view kShapeNames[] = { "tanki", "shanpon", "kanchan", "penchan", "ryanmen", "kokushi", "kokushi13" };
static_assert(std::size(kShapeNames) == static_cast<std::size_t>(WaitShape::Kokushi13) + 1);

// ---------------------------------------------------------------- score

// The wait's name in a score: the names players use.
const char* WaitWord(WaitShape shape)
{
    switch (shape) {
    case WaitShape::Tanki:
    case WaitShape::Kokushi:
        return "単騎";
    case WaitShape::Shanpon:
        return "双碰";
    case WaitShape::Kanchan:
        return "嵌張";
    case WaitShape::Penchan:
        return "辺張";
    case WaitShape::Ryanmen:
        return "両面";
    case WaitShape::Kokushi13:
        return "十三面";
    }
    return "単騎";
}

// A score's JSON object, written at once into room of its own: a line has
// one score and each wait of a row two, so its keys and names are copied as
// whole runs rather than piece by piece. The room is made once, for the
// longest score, and checked when the score is written (Writer::Items).
class ScoreText {
public:
    // The most bytes a score takes: every entry at its longest (a name of at
    // most 8 characters, 24 bytes; numbers of kNumberBytes) and the keys.
    static constexpr std::size_t kYakuBytes = 10 + 24 + 14 + Writer::kNumberBytes + 3;
    static constexpr std::size_t kFuBytes = 10 + 24 + 9 + Writer::kNumberBytes + 14 + 3;
    static constexpr std::size_t kBlockBytes = 16; // "[5555+p]", ", " around it
    // A name is copied as its whole padded buffer: kNameBytes past the end.
    static constexpr std::size_t kNameBytes = 32;
    static constexpr std::size_t kBytes = 512 + kMaxYakuEntries * kYakuBytes + kMaxFuEntries * kFuBytes
        + kOrphanKinds.size() * kBlockBytes + 4 * (8 + Writer::kNumberBytes) + 8 * Writer::kNumberBytes + kNameBytes;

    // A name and its length, in a buffer of a fixed size (a copy of a fixed
    // size is a few moves where one of any size is a call).
    struct Name {
        std::array<char, kNameBytes> bytes {};
        std::uint8_t size = 0;
    };
    static Name NameOf(std::string_view text)
    {
        Name name;
        if (text.size() > kNameBytes)
            std::abort(); // no name of this program is that long
        std::memcpy(name.bytes.data(), text.data(), text.size());
        name.size = static_cast<std::uint8_t>(text.size());
        return name;
    }

    // Writes from `at`, in the room Writer::Items made for kBytes.
    explicit ScoreText(char* at)
        : m_at(at)
    {
    }
    ScoreText(const ScoreText&) = delete;
    ScoreText& operator=(const ScoreText&) = delete;

    void Put(std::string_view text)
    {
        std::memcpy(m_at, text.data(), text.size());
        m_at += text.size();
    }
    void Put(char c) { *m_at++ = c; }
    void Put(const Name& name)
    {
        std::memcpy(m_at, name.bytes.data(), kNameBytes);
        m_at += name.size;
    }
    // Eight bytes copied at once, `size` of them kept (kBlockBytes leaves room).
    template <class Text>
    void PutEight(const Text& text)
    {
        std::memcpy(m_at, text.bytes.data(), 8);
        m_at += text.size;
    }
    // ", " before an item but the first.
    void Separator(bool first)
    {
        m_at[0] = ',';
        m_at[1] = ' ';
        m_at += first ? 0 : 2;
    }
    void Number(int n) { m_at = Writer::NumberAt(m_at, n); }
    // A call in the reader's own form.
    void Call(const Meld& call) { m_at = ToMpszAt(m_at, call); }
    void Tile(TileIndex k) { m_at = Writer::QuotedTileAt(m_at, k); }
    // The place after what was written.
    char* End() const { return m_at; }

private:
    char* m_at;
};

// The names of the yaku, the fu parts, the limits and the waits, made once.
const std::array<ScoreText::Name, kYakuKinds> kYakuNames = [] {
    std::array<ScoreText::Name, kYakuKinds> names {};
    for (int y = 0; y < kYakuKinds; ++y)
        names[static_cast<std::size_t>(y)] = ScoreText::NameOf(YakuName(static_cast<Yaku>(y)));
    return names;
}();
constexpr int kFuParts = static_cast<int>(FuPart::OpenRon) + 1;
const std::array<ScoreText::Name, kFuParts> kFuPartNames = [] {
    std::array<ScoreText::Name, kFuParts> names {};
    for (int f = 0; f < kFuParts; ++f)
        names[static_cast<std::size_t>(f)] = ScoreText::NameOf(FuPartName(static_cast<FuPart>(f)));
    return names;
}();
constexpr int kLimits = static_cast<int>(Limit::Yakuman) + 1;
// Each limit in quotes, `null` for none.
const std::array<ScoreText::Name, kLimits> kLimitValues = [] {
    std::array<ScoreText::Name, kLimits> names {};
    names[0] = ScoreText::NameOf("null");
    for (int l = 1; l < kLimits; ++l)
        names[static_cast<std::size_t>(l)] = ScoreText::NameOf("\"" + std::string(LimitName(static_cast<Limit>(l))) + "\"");
    return names;
}();
constexpr int kWaitShapes = static_cast<int>(WaitShape::Kokushi13) + 1;
const std::array<ScoreText::Name, kWaitShapes> kWaitWords = [] {
    std::array<ScoreText::Name, kWaitShapes> names {};
    for (int w = 0; w < kWaitShapes; ++w)
        names[static_cast<std::size_t>(w)] = ScoreText::NameOf(WaitWord(static_cast<WaitShape>(w)));
    return names;
}();

// The digit of kind k, 0 for a red five while reds last.
char Digit(TileIndex k, int& reds)
{
    const bool five = k < kFirstHonour && RankOf(k) == 5;
    if (five && reds > 0) {
        --reds;
        return '0';
    }
    return static_cast<char>('0' + RankOf(k));
}

// Each concealed block without a red five in quotes ("123m", "555p",
// "55p"), by kind of block and lowest kind, eight bytes copied at once.
struct BlockText {
    std::array<char, 8> bytes {};
    std::uint8_t size = 0;
};
constexpr std::array<std::array<BlockText, kTileKinds>, 3> kBlockTexts = [] {
    std::array<std::array<BlockText, kTileKinds>, 3> texts {};
    for (int kind = 0; kind < 3; ++kind) {
        for (TileIndex k = 0; k < kTileKinds; ++k) {
            BlockText& t = texts[static_cast<std::size_t>(kind)][static_cast<std::size_t>(k)];
            const auto block = static_cast<BlockKind>(kind);
            const int length = block == BlockKind::Pair ? 2 : 3;
            // A run past its suit's 7 is no block; its text is never read.
            const bool run = block == BlockKind::Run && k < kFirstHonour && k % 9 <= 6;
            t.bytes[t.size++] = '"';
            for (int i = 0; i < length; ++i)
                t.bytes[t.size++] = static_cast<char>('0' + RankOf(run ? k + i : k));
            t.bytes[t.size++] = kSuitLetters[static_cast<std::size_t>(SuitOf(k))];
            t.bytes[t.size++] = '"';
        }
    }
    return texts;
}();

// A block of the reading scored as a string: its digits (0 for a red five)
// and suit letter, or the call it is.
[[gnu::always_inline]] inline void PutBlock(ScoreText& out, const ScoredBlock& b, const WinningHand& hand)
{
    if (b.meld < 0 && b.reds == 0 && !b.quad) {
        out.PutEight(kBlockTexts[static_cast<std::size_t>(b.kind)][static_cast<std::size_t>(b.first)]);
        return;
    }
    out.Put('"');
    if (b.meld >= 0) {
        // The reader's own form of a call.
        out.Call(hand.melds.items[static_cast<std::size_t>(b.meld)]);
    } else {
        const int length = b.kind == BlockKind::Pair ? 2 : b.quad ? 4
                                                                  : 3;
        int reds = b.reds;
        for (int i = 0; i < length; ++i)
            out.Put(Digit(b.kind == BlockKind::Run ? b.first + i : b.first, reds));
        out.Put(kSuitLetters[static_cast<std::size_t>(SuitOf(b.first))]);
    }
    out.Put('"');
}

// `"reading": [...]`: the blocks of the reading scored; thirteen orphans as
// its thirteen kinds, the one held twice as a pair.
[[gnu::always_inline]] inline void PutReading(ScoreText& out, const HandScore& score, const WinningHand& hand)
{
    out.Put(", \"reading\": [");
    if (score.reading.form == SplitForm::ThirteenOrphans) {
        bool first = true;
        for (const TileIndex k : kOrphanKinds) {
            out.Separator(first);
            first = false;
            out.Put('"');
            out.Put(static_cast<char>('0' + RankOf(k)));
            if (hand.concealed[static_cast<std::size_t>(k)] >= 2)
                out.Put(static_cast<char>('0' + RankOf(k)));
            out.Put(kSuitLetters[static_cast<std::size_t>(SuitOf(k))]);
            out.Put('"');
        }
    } else {
        for (int i = 0; i < score.reading.block_count; ++i) {
            out.Separator(i == 0);
            PutBlock(out, score.reading.blocks[static_cast<std::size_t>(i)], hand);
        }
    }
    out.Put(']');
}

// The object of a score with a yaku, written from `at`; the place after it.
// Its ScoreText is its own, so that the place it writes at stays in a
// register: the bytes written could be any object's to the compiler but
// this one's, whose address goes nowhere.
char* PutScore(char* at, const HandScore& score, const WinningHand& hand)
{
    ScoreText out(at);
    out.Put("{\"yaku\": [");
    bool first = true;
    for (const YakuEntry& y : score) {
        out.Separator(first);
        out.Put("{\"name\": \"");
        first = false;
        out.Put(kYakuNames[static_cast<std::size_t>(y.yaku)]);
        if (y.yakuman > 0) {
            out.Put("\", \"yakuman\": ");
            out.Number(y.yakuman);
        } else {
            out.Put("\", \"han\": ");
            out.Number(y.han);
        }
        out.Put('}');
    }
    out.Put("], \"yakuman\": ");
    out.Number(score.yakuman);
    if (score.yakuman > 0) {
        out.Put(", \"han\": null, \"fu\": null");
    } else {
        out.Put(", \"han\": ");
        out.Number(score.han);
        out.Put(", \"fu\": ");
        out.Number(score.fu);
    }
    out.Put(", \"fu_parts\": [");
    for (int i = 0; i < score.fu_part_count; ++i) {
        const FuEntry& f = score.fu_parts[static_cast<std::size_t>(i)];
        out.Separator(i == 0);
        out.Put("{\"part\": \"");
        out.Put(kFuPartNames[static_cast<std::size_t>(f.part)]);
        out.Put("\", \"fu\": ");
        out.Number(f.fu);
        if (f.tile != NoTile) {
            out.Put(", \"tile\": ");
            out.Tile(f.tile);
        }
        out.Put('}');
    }
    out.Put("], \"limit\": ");
    out.Put(kLimitValues[static_cast<std::size_t>(score.limit)]);
    out.Put(", \"base\": ");
    out.Number(score.base);
    out.Put(", \"pay\": {");
    first = true;
    for (int w = 0; w < 4; ++w) {
        if (score.pay[static_cast<std::size_t>(w)] == 0)
            continue;
        out.Separator(first);
        first = false;
        out.Put('"');
        out.Put("ESWN"[w]);
        out.Put("\": ");
        out.Number(score.pay[static_cast<std::size_t>(w)]);
    }
    out.Put("}, \"total\": ");
    out.Number(score.total);
    PutReading(out, score, hand);
    out.Put(", \"wait\": \"");
    out.Put(kWaitWords[static_cast<std::size_t>(score.wait)]);
    out.Put("\"}");
    return out.End();
}

// A SCORE, the value of the key just written: a complete hand's score, or
// the one shape of no yaku.
void ScoreValue(Writer& writer, const HandScore& score, const WinningHand& hand)
{
    if (score.no_yaku || !score.complete) {
        writer.Value("{\"yaku\": [], \"no_yaku\": true, \"yakuman\": null, \"han\": null, \"fu\": null, \"fu_parts\": null, "
                     "\"limit\": null, \"base\": null, \"pay\": null, \"total\": null, \"reading\": null, \"wait\": null}");
        return;
    }
    writer.Items(ScoreText::kBytes, [&](char* at) { return PutScore(at, score, hand); });
}

// ---------------------------------------------------------------- lists of kinds

// The rows of a press and of the efficiency table are written each as one
// run (Writer::Items) from pieces made once: their keys up to the first list
// for each discard, each kind's name with the separator after it, and for
// each hand each kind's count with its separator. The pieces are copied at a
// fixed size, a few moves each, and what a copy writes past its piece is
// written over by what follows.

// For each kind, before it `head` and its name in quotes and after it
// `tail`; last the same with `null` for no kind.
constexpr std::array<Piece, kTileKinds + 1> JsonPiecesByKind(std::string_view head, std::string_view tail)
{
    return PiecesByKind(head, tail, true, PieceOf(head, "null", tail));
}
std::size_t PieceIndex(std::optional<TileIndex> kind) { return kind ? static_cast<std::size_t>(*kind) : std::size_t { kTileKinds }; }

// Each kind's name in quotes with the separator after it (6 bytes of 8),
// and past the kinds blank ones, which a list writes past its end
// (kBlankSlots).
constexpr std::size_t kTileItemBytes = 6;
constexpr int kBlankKinds = 2;
constexpr auto kTileItems = [] {
    std::array<std::array<char, 8>, kTileKinds + kBlankKinds> items {};
    for (TileIndex k = 0; k < kTileKinds; ++k) {
        std::array<char, 8>& item = items[static_cast<std::size_t>(k)];
        item = { '"', 0, 0, '"', ',', ' ', 0, 0 };
        WriteTileName(item.data() + 1, k);
    }
    return items;
}();

// `["1m", "5p"]` at `at`, with room for 2 + kTileKinds * kTileItemBytes + 2;
// the place after it.
char* PutKinds(char* at, TileSet kinds)
{
    *at++ = '[';
    char* name = at;
    for (const TileIndex k : kinds) {
        std::memcpy(name, kTileItems[static_cast<std::size_t>(k)].data(), sizeof kTileItems[0]);
        name += kTileItemBytes;
    }
    // The last name's separator, taken back.
    at = name == at ? at : name - 2;
    *at++ = ']';
    return at;
}

// The same, the value of the key just written, in one run.
void KindsValue(Writer& out, TileSet kinds)
{
    out.Items(2 + kTileKinds * kTileItemBytes + 2, [&](char* at) { return PutKinds(at, kinds); });
}

// 0 to 99 in decimal: two bytes, the second one's place the next byte's
// when the number has one digit (byte 3: the number of digits).
constexpr auto kSmallNumbers = [] {
    std::array<std::array<char, 4>, 100> numbers {};
    for (std::size_t n = 0; n < numbers.size(); ++n)
        numbers[n] = n < 10 ? std::array<char, 4> { static_cast<char>('0' + n), 0, 0, 1 }
                            : std::array<char, 4> { static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10), 0, 2 };
    return numbers;
}();
// n in decimal at `at`, with room for Writer::kNumberBytes.
char* NumberAt(char* at, int n)
{
    if (static_cast<unsigned>(n) >= kSmallNumbers.size()) [[unlikely]]
        return Writer::NumberAt(at, n);
    const std::array<char, 4>& number = kSmallNumbers[static_cast<std::size_t>(n)];
    std::memcpy(at, number.data(), 2);
    return at + number[3];
}

// Each kind's remaining count with the separator after it, "3, " (3 bytes
// of 4, as one word), made for a hand whose counts are all of one digit;
// past the kinds blank ones, as for the names.
using CountItems = std::array<std::uint32_t, kTileKinds + kBlankKinds>;
constexpr std::size_t kCountItemBytes = 3;
void MakeCountItems(const TileCounts& remaining, CountItems& items)
{
    constexpr std::array<char, 4> kZero = { '0', ',', ' ', 0 };
    constexpr std::uint32_t kZeroItem = std::bit_cast<std::uint32_t>(kZero);
    // The digit is the first byte: the low one, or the high one.
    constexpr int kDigitShift = std::endian::native == std::endian::little ? 0 : 24;
    for (std::size_t k = 0; k < remaining.size(); ++k)
        items[k] = kZeroItem + (static_cast<std::uint32_t>(remaining[k]) << kDigitShift);
    for (int blank = 0; blank < kBlankKinds; ++blank)
        items[static_cast<std::size_t>(kTileKinds + blank)] = 0;
}

constexpr std::string_view kRemainingKey = "], \"remaining\": [";
// The slots a list writes past its last kind, three kinds a turn: the
// blank items' indexes, as bits past the kinds' in the set a list is
// written from, which are taken after every kind.
constexpr std::size_t kKindsATurn = 3;
static_assert(kBlankKinds == kKindsATurn - 1);
constexpr std::uint64_t kBlankSlots = ((std::uint64_t { 1 } << kBlankKinds) - 1) << kTileKinds;
// The blank names end before the counts begin (the key is written over
// them after): no turn writes over the counts of a turn before it.
static_assert(kTileItemBytes * (kKindsATurn - 2) + sizeof(kTileItems[0]) <= kRemainingKey.size() - 2);
// The most bytes a row's two lists take, with what is written past them:
// each kind's name and count, the key between them, and the blank slots of
// a last turn.
constexpr std::size_t kListsMostBytes = kTileKinds * (kTileItemBytes + Writer::kNumberBytes + 2) + 2 + kRemainingKey.size()
    + (kKindsATurn - 1) * (kTileItemBytes + kCountItemBytes) + sizeof(std::uint32_t);

// ---------------------------------------------------------------- lists a suit at a time
//
// Where the processor has AVX2, the lists are written a suit at a time: the
// names of a suit's kinds in the list depend only on which of its nine are
// there, so each of the 512 masks has its names made once (without the suit
// letter, ORed in after), and its counts are the hand's count digits of the
// suit picked out by one shuffle, whose control is made once for each mask.
// A suit takes the same few wide loads and stores whichever kinds it has.
#if TORVANEL_WIDE_LISTS
constexpr std::size_t kSuitMasks = kSuitMaskBits + 1;
constexpr auto kListParts = static_cast<std::size_t>(kParts);

// For each mask of a suit's kinds (bit r for rank r + 1): their names each
// as `"5?", `, the letter 0, and the shuffle that writes their counts as
// "3, " items from the suit's count digits (byte 3i takes the digit of the
// i-th kind, the others 0: a control byte with its high bit set; the
// separators are ORed in after, and the digits are in both halves of the
// register, which shuffle apart), with what each list takes: 6 bytes a kind
// for the names, 3 for the counts. One entry holds all a suit's lists use.
struct alignas(32) SuitText {
    std::array<char, 62> names {};
    std::uint8_t name_bytes = 0;
    std::uint8_t count_bytes = 0;
    std::array<char, 32> count_shuffle {};
};
constexpr auto kSuitTexts = [] {
    std::array<SuitText, kSuitMasks> texts {};
    for (std::size_t mask = 0; mask < kSuitMasks; ++mask) {
        SuitText& entry = texts[mask];
        entry.count_shuffle.fill(static_cast<char>(0x80));
        std::size_t at = 0;
        for (int rank = 0; rank < 9; ++rank) {
            if (((mask >> rank) & 1) == 0)
                continue;
            entry.count_shuffle[at / 2] = static_cast<char>(rank);
            for (const char c : { '"', static_cast<char>('1' + rank), '\0', '"', ',', ' ' })
                entry.names[at++] = c;
        }
        entry.name_bytes = static_cast<std::uint8_t>(at);
        entry.count_bytes = static_cast<std::uint8_t>(at / 2);
    }
    return texts;
}();
static_assert(kCountItemBytes * 2 == kTileItemBytes && 9 * kTileItemBytes <= sizeof(SuitText::names)
    && 9 * kCountItemBytes <= sizeof(SuitText::count_shuffle) && sizeof(SuitText) == 96);

// Each suit's letter at the place of every name's letter.
struct alignas(32) SuitLetters {
    std::array<char, 64> at {};
};
constexpr auto kSuitLetterPlaces = [] {
    std::array<SuitLetters, kListParts> letters {};
    for (std::size_t suit = 0; suit < kListParts; ++suit)
        for (std::size_t i = 0; i < 9; ++i)
            letters[suit].at[kTileItemBytes * i + 2] = kSuitLetters[suit];
    return letters;
}();
// The separators of the count items, and the key between the lists, each
// as one register.
struct alignas(32) WideText {
    std::array<char, 32> at {};
};
constexpr WideText kCountSeparators = [] {
    WideText text;
    for (std::size_t i = 0; i < text.at.size(); ++i)
        text.at[i] = i % 3 == 1 ? ',' : i % 3 == 2 ? ' '
                                                   : '\0';
    return text;
}();
constexpr WideText kRemainingKeyText = [] {
    WideText text;
    for (std::size_t i = 0; i < kRemainingKey.size(); ++i)
        text.at[i] = kRemainingKey[i];
    return text;
}();
// The most a suit's names and counts write past their ends: two registers
// of names, one of counts. With it the lists write within kListsMostBytes.
static_assert(kTileKinds * kTileItemBytes + 2 * 32 <= kListsMostBytes);
static_assert(kTileKinds * (kTileItemBytes + kCountItemBytes) + 32 + 32 <= kListsMostBytes);

// PutSet's lists a suit at a time; the same bytes up to the place returned.
[[gnu::target("avx2"), gnu::always_inline]] inline char* PutListsWide(char* at, std::uint64_t kinds, const WideDigits& digits)
{
    const std::size_t masks[kListParts]
        = { SuitMaskOf(kinds, 0), SuitMaskOf(kinds, 1), SuitMaskOf(kinds, 2), SuitMaskOf(kinds, 3) };
    char* name = at;
    for (std::size_t suit = 0; suit < kListParts; ++suit) {
        const SuitText& text = kSuitTexts[masks[suit]];
        const SuitLetters& letters = kSuitLetterPlaces[suit];
        WideStore(name, _mm256_or_si256(WideLoad(text.names.data()), WideLoad(letters.at.data())));
        WideStore(name + 32, _mm256_or_si256(WideLoad(text.names.data() + 32), WideLoad(letters.at.data() + 32)));
        name += text.name_bytes;
    }
    // Over the last name's separator.
    char* const key = name - (name == at ? 0 : 2);
    WideStore(key, WideLoad(kRemainingKeyText.at.data()));
    char* const counts = key + kRemainingKey.size();
    char* count = counts;
    const __m256i separators = WideLoad(kCountSeparators.at.data());
    for (std::size_t suit = 0; suit < kListParts; ++suit) {
        const SuitText& text = kSuitTexts[masks[suit]];
        WideStore(count, _mm256_or_si256(_mm256_shuffle_epi8(digits.suits[suit], WideLoad(text.count_shuffle.data())), separators));
        count += text.count_bytes;
    }
    return count - (count == counts ? 0 : 2);
}

// PutListsWide as PutEfficiencyRows and PutWaitRows take it.
struct WideLists {
    const WideDigits& digits;
    [[gnu::target("avx2")]] char* operator()(char* at, TileSet kinds) const { return PutListsWide(at, kinds.Bits(), digits); }
};
#endif

#if TORVANEL_WIDE_LISTS
// One row's lists a suit at a time, for the tests.
[[gnu::target("avx2"), gnu::noinline, gnu::flatten]] char* PutSetWide(char* at, TileSet kinds, const TileCounts& remaining)
{
    return PutListsWide(at, kinds.Bits(), WideDigitsOf(remaining));
}
#endif

// What the lists of one hand's rows are written from: its remaining
// copies, and their count items (and digits, for the wide way) when each
// is a digit.
class RowLists {
public:
    // Made only when `used`: otherwise nothing may be written with it. The
    // lists go a suit at a time where they can, unless `plain`.
    RowLists(const TileCounts& remaining, bool used, bool plain = false)
        : m_remaining(remaining)
    {
        if (!used)
            return;
        unsigned all = 0;
        for (const int count : remaining)
            all |= static_cast<unsigned>(count);
        m_digits = all < 8; // 0 to 7 each (4 at most as counted)
        m_wide = m_digits && !plain && ListsWayWorks(ListsWay::Wide);
        // The wide way writes the rows of a table or a press all at once
        // (PutListsWide); a row written on its own, a short list beside the
        // keys of --explain or --score, goes a kind at a time, from items
        // made when the first such row is written.
        m_items_made = m_digits && !m_wide;
        if (m_items_made)
            MakeCountItems(remaining, m_items);
    }
    RowLists(const RowLists&) = delete;
    RowLists& operator=(const RowLists&) = delete;

    // Whether the lists go a suit at a time (PutListsWide).
    bool Wide() const { return m_wide; }
    const TileCounts& Remaining() const { return m_remaining; }

    // At `at`: the names of `kinds` ascending, kRemainingKey, and their
    // counts, the last one's separator taken back; returns the place after
    // them. Room for kListsMostBytes. The names take six bytes each, so the
    // counts' place is known before the names are written: both lists are
    // written in one pass, each item at its place.
    char* PutSet(char* at, TileSet kinds)
    {
        if (m_digits && !m_items_made) [[unlikely]] {
            MakeCountItems(m_remaining, m_items);
            m_items_made = true;
        }
        const auto size = static_cast<std::size_t>(kinds.Size());
        const std::size_t last_separator = size == 0 ? 0 : 2;
        char* const key = at + kTileItemBytes * size - last_separator;
        char* const counts = key + kRemainingKey.size();
        char* end;
        if (m_digits) [[likely]] {
            std::uint64_t rest = kinds.Bits() | kBlankSlots;
            // Three kinds a turn, the last turn's slots past the kinds blank
            // (written over by what follows): few turns, and no turn of its
            // own for the kinds left over.
            char* name = at;
            char* count = counts;
            for (std::size_t done = 0; done < size; done += kKindsATurn) {
                for (std::size_t i = 0; i < kKindsATurn; ++i) {
                    // Never all taken: a turn's slots past the kinds are
                    // at most the blank ones.
                    const auto k = static_cast<unsigned>(__builtin_ctzll(rest));
                    rest &= rest - 1;
                    std::memcpy(name + kTileItemBytes * i, kTileItems[k].data(), sizeof kTileItems[k]);
                    std::memcpy(count + kCountItemBytes * i, &m_items[k], sizeof m_items[k]);
                }
                name += kKindsATurn * kTileItemBytes;
                count += kKindsATurn * kCountItemBytes;
            }
            end = counts + kCountItemBytes * size;
        } else {
            char* name = at;
            char* count = counts;
            for (std::uint64_t left = kinds.Bits(); left != 0; left &= left - 1) {
                const auto k = static_cast<unsigned>(std::countr_zero(left));
                std::memcpy(name, kTileItems[k].data(), sizeof kTileItems[k]);
                name += kTileItemBytes;
                count = Writer::NumberAt(count, m_remaining[k]);
                count[0] = ',';
                count[1] = ' ';
                count += 2;
            }
            end = count;
        }
        // Over the last name's separator and what its copy wrote past it.
        PutFixed<kRemainingKey.size()>(key, kRemainingKey);
        return end - last_separator;
    }

private:
    const TileCounts& m_remaining;
    CountItems m_items;
    bool m_digits = false;
    bool m_wide = false;
    bool m_items_made = false;
};

// ---------------------------------------------------------------- the press

// `{"least": 3, "regular": 3, "pairs": 5, "orphans": 7}` at `at`, null for a
// form that does not apply; returns the place after it.
constexpr std::string_view kLeastKey = "{\"least\": ";
constexpr std::string_view kRegularKey = ", \"regular\": ";
constexpr std::string_view kPairsKey = ", \"pairs\": ";
constexpr std::string_view kOrphansKey = ", \"orphans\": ";
constexpr std::size_t kShantenMostBytes
    = kLeastKey.size() + kRegularKey.size() + kPairsKey.size() + kOrphansKey.size() + 4 * Writer::kNumberBytes + 1;
char* PutShanten(char* at, const Shanten& shanten)
{
    const auto figure = [](char* to, std::optional<int> value) { return value ? NumberAt(to, *value) : PutFixed<4>(to, "null"); };
    at = NumberAt(PutFixed<kLeastKey.size()>(at, kLeastKey), shanten.least);
    at = NumberAt(PutFixed<kRegularKey.size()>(at, kRegularKey), shanten.regular);
    at = figure(PutFixed<kPairsKey.size()>(at, kPairsKey), shanten.pairs);
    at = figure(PutFixed<kOrphansKey.size()>(at, kOrphansKey), shanten.orphans);
    *at++ = '}';
    return at;
}

// The shanten object, the value of the key just written, in one run.
void ShantenValue(Writer& out, const Shanten& shanten)
{
    out.Items(kShantenMostBytes, [&](char* at) { return PutShanten(at, shanten); });
}

void ShantenKey(Writer& out, const std::optional<Shanten>& shanten)
{
    out.Key("shanten");
    if (!shanten)
        out.Null();
    else
        ShantenValue(out, *shanten);
}

void Header(Writer& out, ResultHeader header)
{
    out.Key("header");
    switch (header) {
    case ResultHeader::Complete:
        out.PlainString("complete");
        break;
    case ResultHeader::NotWaiting:
        out.PlainString("not_waiting");
        break;
    case ResultHeader::None:
        out.Null();
        break;
    }
}

// The header's value for each ResultHeader: its name in quotes, or null.
const Piece& HeaderValue(ResultHeader header)
{
    static constexpr Piece kNull = PieceOf("null");
    static constexpr Piece kComplete = PieceOf("\"complete\"");
    static constexpr Piece kNotWaiting = PieceOf("\"not_waiting\"");
    switch (header) {
    case ResultHeader::Complete:
        return kComplete;
    case ResultHeader::NotWaiting:
        return kNotWaiting;
    case ResultHeader::None:
        break;
    }
    return kNull;
}

constexpr std::string_view kTilesCountKey = ", \"tiles\": ";
constexpr std::string_view kShantenKey = ", \"shanten\": ";
constexpr std::string_view kHeaderKey = ", \"header\": ";
constexpr std::size_t kTilesShantenHeaderMostBytes = kTilesCountKey.size() + Writer::kNumberBytes + kShantenKey.size() + kShantenMostBytes
    + kHeaderKey.size() + sizeof(Piece);
// `, "tiles": 14, "shanten": {...}, "header": null` at `at`, the keys after
// the hand's of an answer without calls; the place after them.
//
// Most hands have two digits of tiles and a shanten of one digit for all but
// thirteen orphans: their keys up to the orphans' figure are one text made
// once, with the figures written into it.
// The text for a shanten of 0 to 9 in the two forms, and for a complete
// hand's -1 in both; each figure is written at its place as a digit (the
// 1 of "-1" for a complete hand's).
constexpr std::size_t kShantenTextBytes = 80;
struct ShantenText {
    std::array<char, kShantenTextBytes> bytes {};
    std::size_t size, tiles_at, least_at, regular_at, pairs_at;
};
constexpr ShantenText ShantenTextOf(std::string_view text, std::string_view least)
{
    ShantenText made {};
    if (text.size() > made.bytes.size())
        throw "the text is longer than its room";
    for (std::size_t i = 0; i < text.size(); ++i)
        made.bytes[i] = text[i];
    const std::size_t digit = least.size() - 1;
    made.size = text.size();
    made.tiles_at = text.find("14");
    made.least_at = text.find("\"least\": ") + 9 + digit;
    made.regular_at = text.find("\"regular\": ") + 11 + digit;
    made.pairs_at = text.find("\"pairs\": ") + 9;
    return made;
}
constexpr std::array<ShantenText, 2> kShantenTexts
    = { ShantenTextOf(", \"tiles\": 14, \"shanten\": {\"least\": 0, \"regular\": 0, \"pairs\": 0, \"orphans\": ", "0"),
          ShantenTextOf(", \"tiles\": 14, \"shanten\": {\"least\": -1, \"regular\": -1, \"pairs\": 0, \"orphans\": ", "-1") };
// The header after the orphans' figure, for each ResultHeader.
constexpr std::array<Piece, 3> kShantenEnds
    = { PieceOf("}, \"header\": null"), PieceOf("}, \"header\": \"complete\""), PieceOf("}, \"header\": \"not_waiting\"") };
static_assert(static_cast<int>(ResultHeader::None) == 0 && static_cast<int>(ResultHeader::Complete) == 1
    && static_cast<int>(ResultHeader::NotWaiting) == 2);
char* PutTilesShantenHeader(char* at, const Answer& answer)
{
    const std::optional<Shanten>& shanten = answer.shanten.value;
    if (shanten && answer.tiles >= 10 && answer.tiles < 100 && shanten->pairs && static_cast<unsigned>(*shanten->pairs) < 10
        && shanten->orphans && static_cast<unsigned>(*shanten->orphans) < 100) [[likely]] {
        const bool complete = shanten->least == -1 && shanten->regular == -1;
        if (complete || (static_cast<unsigned>(shanten->least) < 10 && static_cast<unsigned>(shanten->regular) < 10)) {
            const ShantenText& text = kShantenTexts[complete ? 1 : 0];
            // The text copied at its longest, written over after its end.
            std::memcpy(at, text.bytes.data(), kShantenTextBytes);
            std::memcpy(at + text.tiles_at, kSmallNumbers[static_cast<std::size_t>(answer.tiles)].data(), 2);
            at[text.least_at] = static_cast<char>('0' + (complete ? 1 : shanten->least));
            at[text.regular_at] = static_cast<char>('0' + (complete ? 1 : shanten->regular));
            at[text.pairs_at] = static_cast<char>('0' + *shanten->pairs);
            at = NumberAt(at + text.size, *shanten->orphans);
            return PutPiece(at, kShantenEnds[static_cast<std::size_t>(answer.outcome.header)]);
        }
    }
    at = NumberAt(PutFixed<kTilesCountKey.size()>(at, kTilesCountKey), answer.tiles);
    at = PutFixed<kShantenKey.size()>(at, kShantenKey);
    at = answer.shanten.value ? PutShanten(at, *answer.shanten.value) : PutFixed<4>(at, "null");
    return PutPiece(PutFixed<kHeaderKey.size()>(at, kHeaderKey), HeaderValue(answer.outcome.header));
}

// The same in one run.
void TilesShantenHeader(const Answer& answer, Writer& out)
{
    out.Items(kTilesShantenHeaderMostBytes, [&](char* at) { return PutTilesShantenHeader(at, answer); });
}

// `{"discard": "5m", "waits": [` for each discard, `{"discard": null, ...`
// last (a 13-tile hand's one row).
constexpr auto kWaitRowOpenings = JsonPiecesByKind("{\"discard\": ", ", \"waits\": [");
constexpr std::string_view kWaitRowEnd = "]}, ";
// The most bytes a row takes, with the separator after it.
constexpr std::size_t kWaitRowMostBytes = sizeof(Piece) + kListsMostBytes + kWaitRowEnd.size();

// The rows of a press, each object whole with ", " after it but the last:
// room for kWaitRowMostBytes a row. lists.PutSet, or PutListsWide, writes
// the lists.
template <class PutLists>
[[gnu::always_inline]] inline char* PutWaitRows(char* at, const CalcOutcome& outcome, PutLists put_lists)
{
    for (const WaitRow& row : outcome.rows) {
        at = put_lists(PutPiece(at, kWaitRowOpenings[PieceIndex(row.discard)]), row.waits.Set());
        at = PutFixed<kWaitRowEnd.size()>(at, kWaitRowEnd);
    }
    return outcome.rows.empty() ? at : at - 2;
}

#if TORVANEL_WIDE_LISTS
[[gnu::target("avx2"), gnu::noinline, gnu::flatten]] char* PutWaitRowsWide(char* at, const CalcOutcome& outcome, const TileCounts& remaining)
{
    const WideDigits digits = WideDigitsOf(remaining);
    return PutWaitRows(at, outcome, WideLists { digits });
}
#endif

// ---------------------------------------------------------------- explain in one run
//
// A row's explanation, its waits each with their splits, is written as one
// run from pieces made once, as the rows are: a split's blocks from the
// texts of the score's reading (kBlockTexts), its kinds from the lists'
// names (kTileItems), its shapes from their names in quotes.

// Each shape's name in quotes with the separator after it.
constexpr auto kShapeItems = [] {
    std::array<Piece, std::size(kShapeNames)> items {};
    for (std::size_t i = 0; i < items.size(); ++i)
        items[i] = PieceOf("\"", kShapeNames[i], "\", ");
    return items;
}();
// A split's opening for each form, up to its first block or kind, copied as
// its 48 bytes.
struct SplitOpening {
    std::array<char, 48> bytes {};
    std::size_t size = 0;
};
constexpr SplitOpening SplitOpeningOf(std::string_view text)
{
    SplitOpening opening;
    for (const char c : text)
        opening.bytes[opening.size++] = c;
    return opening;
}
constexpr std::array<SplitOpening, 3> kSplitOpenings = { SplitOpeningOf("{\"form\": \"regular\", \"pair\": "),
    SplitOpeningOf("{\"form\": \"seven_pairs\", \"pairs\": ["), SplitOpeningOf("{\"form\": \"thirteen_orphans\", \"pair\": ") };
static_assert(static_cast<int>(SplitForm::Regular) == 0 && static_cast<int>(SplitForm::SevenPairs) == 1
    && static_cast<int>(SplitForm::ThirteenOrphans) == 2);
constexpr std::string_view kSetsKey = ", \"sets\": [";
constexpr std::string_view kShapesKey = ", \"shapes\": [";
// The most bytes of a split, with what its copies write past their pieces
// and the separator after it.
constexpr std::size_t kSplitMostBytes = sizeof(SplitOpening::bytes) + 4 + kSetsKey.size() + std::tuple_size_v<decltype(HandSplit::blocks)> * 8
    + kShapesKey.size() + std::tuple_size_v<decltype(WaitReadings::shapes)> * sizeof(Piece) + 8;
constexpr std::string_view kWaitKey = "{\"wait\": ";
constexpr std::string_view kSplitsKey = ", \"splits\": [";
constexpr std::size_t kWaitMostBytes = kWaitKey.size() + 4 + kSplitsKey.size() + 4;

// A split's object at `at`, readings null for a split with no wait, with
// ", " after it; the place after that.
char* PutSplit(char* at, const HandSplit& split, const WaitReadings* readings)
{
    const auto blocks = static_cast<std::size_t>(split.block_count);
    const SplitOpening& opening = kSplitOpenings[static_cast<std::size_t>(split.form)];
    std::memcpy(at, opening.bytes.data(), opening.bytes.size());
    at += opening.size;
    if (split.form == SplitForm::SevenPairs) {
        char* const from = at;
        for (std::size_t i = 0; i < blocks; ++i) {
            std::memcpy(at, kTileItems[static_cast<std::size_t>(split.blocks[i].first)].data(), sizeof kTileItems[0]);
            at += kTileItemBytes;
        }
        at -= at == from ? 0 : 2;
        *at++ = ']';
    } else {
        at = Writer::QuotedTileAt(at, split.blocks[0].first);
        if (split.form == SplitForm::Regular) {
            at = PutFixed<kSetsKey.size()>(at, kSetsKey);
            char* const from = at;
            for (std::size_t i = 1; i < blocks; ++i) {
                const Block& block = split.blocks[i];
                const BlockText& text = kBlockTexts[static_cast<std::size_t>(block.kind)][static_cast<std::size_t>(block.first)];
                std::memcpy(at, text.bytes.data(), text.bytes.size());
                at += text.size;
                at[0] = ',';
                at[1] = ' ';
                at += 2;
            }
            at -= at == from ? 0 : 2;
            *at++ = ']';
        }
    }
    if (readings) {
        at = PutFixed<kShapesKey.size()>(at, kShapesKey);
        char* const from = at;
        for (int i = 0; i < readings->count; ++i)
            at = PutPiece(at, kShapeItems[static_cast<std::size_t>(readings->shapes[static_cast<std::size_t>(i)])]);
        at -= at == from ? 0 : 2;
        *at++ = ']';
    }
    at[0] = '}';
    at[1] = ',';
    at[2] = ' ';
    return at + 3;
}

// A row's explanation, the value of the key just written, in one run.
void RowExplanationRun(Writer& out, const RowExplanation& row)
{
    std::size_t most = 0;
    for (const WaitExplanation& wait : row.waits)
        most += kWaitMostBytes + wait.splits.size() * kSplitMostBytes;
    out.BeginArray();
    out.Items(most, [&](char* at) {
        char* const from = at;
        for (const WaitExplanation& wait : row.waits) {
            at = PutFixed<kSplitsKey.size()>(Writer::QuotedTileAt(PutFixed<kWaitKey.size()>(at, kWaitKey), wait.wait), kSplitsKey);
            char* const splits = at;
            for (const ExplainedSplit& split : wait.splits)
                at = PutSplit(at, split.split, &split.readings);
            at -= at == splits ? 0 : 2;
            at = PutFixed<4>(at, "]}, ");
        }
        return at == from ? at : at - 2;
    });
    out.EndArray();
}

// A complete hand's splits, the value of the key just written, in one run.
void CompleteSplitsRun(Writer& out, const std::vector<HandSplit>& splits)
{
    out.BeginArray();
    out.Items(splits.size() * kSplitMostBytes, [&](char* at) {
        char* const from = at;
        for (const HandSplit& split : splits)
            at = PutSplit(at, split, nullptr);
        return at == from ? at : at - 2;
    });
    out.EndArray();
}

void CompleteSplits(Writer& out, const std::vector<HandSplit>& splits, bool complete)
{
    out.Key("complete_splits");
    if (!complete) {
        out.Null();
        return;
    }
    CompleteSplitsRun(out, splits);
}

// `"discard": "5m", "waits": [` for each discard, `"discard": null, ...` last.
constexpr auto kWaitRowKeys = JsonPiecesByKind("\"discard\": ", ", \"waits\": [");

void Rows(const Answer& answer, const HandExplanation* explanation, const ScoreAnswer* score, RowLists& lists, Writer& out)
{
    const CalcOutcome& outcome = answer.outcome;
    out.Key("rows");
    out.BeginArray();
    if (!explanation && !score) {
        out.Items(outcome.rows.size() * kWaitRowMostBytes, [&](char* at) {
#if TORVANEL_WIDE_LISTS
            if (lists.Wide())
                return PutWaitRowsWide(at, outcome, lists.Remaining());
#endif
            return PutWaitRows(at, outcome, [&](char* to, TileSet kinds) { return lists.PutSet(to, kinds); });
        });
        out.EndArray();
        return;
    }
    for (std::size_t r = 0; r < outcome.rows.size(); ++r) {
        const WaitRow& row = outcome.rows[r];
        out.BeginObject();
        // `"discard": .., "waits": [..], "remaining": [..]` in one run.
        out.Items(sizeof(Piece) + kListsMostBytes + 1, [&](char* at) {
            at = lists.PutSet(PutPiece(at, kWaitRowKeys[PieceIndex(row.discard)]), row.waits.Set());
            *at++ = ']';
            return at;
        });
        if (explanation) {
            out.Key("explain");
            RowExplanationRun(out, explanation->rows[r]);
        }
        if (score)
            WriteRowValuesKey(out, score->rows[r]);
        out.EndObject();
    }
    out.EndArray();
}

// ---------------------------------------------------------------- efficiency

// `"discard": "5m", "shanten": ` for each discard, `"discard": null, ...`
// last (a 3n+1 hand's one row); the same after `{`.
constexpr auto kRowOpenings = JsonPiecesByKind("\"discard\": ", ", \"shanten\": ");
constexpr auto kRowObjectOpenings = JsonPiecesByKind("{\"discard\": ", ", \"shanten\": ");

constexpr std::string_view kTilesKey = ", \"tiles\": [";
constexpr std::string_view kTotalKey = "], \"total\": ";
constexpr std::string_view kFuritenFalse = ", \"furiten\": false";
constexpr std::string_view kFuritenTrue = ", \"furiten\": true";

// The most bytes a row's keys and values take (PutRowItems), with what its
// copies write past their pieces.
constexpr std::size_t kRowItemsMostBytes = sizeof(Piece) + Writer::kNumberBytes + kTilesKey.size() + kListsMostBytes + kTotalKey.size()
    + Writer::kNumberBytes + kFuritenFalse.size();
// The most bytes a row's object takes, with the separator after it.
constexpr std::size_t kRowMostBytes = sizeof(Piece) + Writer::kNumberBytes + kTilesKey.size() + kListsMostBytes + kTotalKey.size()
    + Writer::kNumberBytes + sizeof(Piece) + 8;

// A row's keys and values at `at`, which has room for kRowItemsMostBytes.
// Returns the place after them.
[[gnu::always_inline]] inline char* PutRowItems(char* at, const EfficiencyRow& row, RowLists& lists)
{
    at = NumberAt(PutPiece(at, kRowOpenings[PieceIndex(row.discard)]), row.shanten);
    at = lists.PutSet(PutFixed<kTilesKey.size()>(at, kTilesKey), row.tiles);
    at = NumberAt(PutFixed<kTotalKey.size()>(at, kTotalKey), row.total);
    return row.furiten ? PutFixed<kFuritenTrue.size()>(at, kFuritenTrue) : PutFixed<kFuritenFalse.size()>(at, kFuritenFalse);
}

// A row's object up to its first list for each discard (null last), its
// shanten '0' (a row's is one digit but in answers made by hand): 42 bytes.
constexpr std::size_t kRowHeadShantenAt = 29;
constexpr std::size_t kRowHeadBytes = kRowHeadShantenAt + 1 + kTilesKey.size();
struct alignas(32) RowHead {
    std::array<char, 64> text {};
};
constexpr auto kRowHeads = [] {
    std::array<RowHead, kTileKinds + 1> heads {};
    for (std::size_t k = 0; k < heads.size(); ++k) {
        const Piece& opening = kRowObjectOpenings[k];
        if (static_cast<std::size_t>(opening.back()) != kRowHeadShantenAt)
            throw "every discard's opening takes the same bytes";
        std::size_t at = 0;
        for (std::size_t i = 0; i < kRowHeadShantenAt; ++i)
            heads[k].text[at++] = opening[i];
        heads[k].text[at++] = '0';
        for (const char c : kTilesKey)
            heads[k].text[at++] = c;
    }
    return heads;
}();
// `], "total": 64, "furiten": ` for each total a row can have (the most,
// every kind's four copies, and some room), and the ending after it.
constexpr std::string_view kFuritenKey = ", \"furiten\": ";
constexpr int kRowTotals = 160;
alignas(32) constexpr auto kRowTotalTexts = PiecesByNumber<kRowTotals>(kTotalKey, kFuritenKey);
static_assert(kTileKinds * kMaxCopies < kRowTotals);
struct RowEnd {
    std::array<char, 8> text;
    std::size_t size;
};
constexpr std::array<RowEnd, 2> kRowEnds = { RowEnd { { 'f', 'a', 'l', 's', 'e', '}', ',', ' ' }, 8 },
    RowEnd { { 't', 'r', 'u', 'e', '}', ',', ' ', 0 }, 7 } };

// A row's object up to its first list, at `at` (64 bytes are written); the
// place after it.
[[gnu::always_inline]] inline char* PutEfficiencyRowHead(char* at, const EfficiencyRow& row)
{
    const RowHead& head = kRowHeads[PieceIndex(row.discard)];
    if (static_cast<unsigned>(row.shanten) > 9) [[unlikely]] {
        at = NumberAt(PutFixed<kRowHeadShantenAt>(at, std::string_view(head.text.data(), kRowHeadShantenAt)), row.shanten);
        return PutFixed<kTilesKey.size()>(at, kTilesKey);
    }
    std::memcpy(at, head.text.data(), kRowHeadBytes);
    at[kRowHeadShantenAt] = static_cast<char>('0' + row.shanten);
    return at + kRowHeadBytes;
}

// The row's ending after the total's key and value, with ", " after it.
[[gnu::always_inline]] inline char* PutRowEnd(char* at, bool furiten)
{
    const RowEnd& end = kRowEnds[furiten ? 1 : 0];
    std::memcpy(at, end.text.data(), end.text.size());
    return at + end.size;
}

// A row's object from the end of its last list, with ", " after it.
[[gnu::always_inline]] inline char* PutEfficiencyRowTail(char* at, const EfficiencyRow& row)
{
    if (static_cast<unsigned>(row.total) >= kRowTotals) [[unlikely]]
        at = PutFixed<kFuritenKey.size()>(NumberAt(PutFixed<kTotalKey.size()>(at, kTotalKey), row.total), kFuritenKey);
    else
        at = PutPiece(at, kRowTotalTexts[static_cast<std::size_t>(row.total)]);
    return PutRowEnd(at, row.furiten);
}

// A row's pieces written a kind at a time.
struct PlainRows {
    RowLists& lists;
    char* Head(char* at, const EfficiencyRow& row) const { return PutEfficiencyRowHead(at, row); }
    char* Lists(char* at, TileSet kinds) const { return lists.PutSet(at, kinds); }
    char* Tail(char* at, const EfficiencyRow& row) const { return PutEfficiencyRowTail(at, row); }
};

// The rows of a table, each object whole with ", " after it but the last:
// room for kRowMostBytes a row. PlainRows or WideRows writes their pieces.
template <class Rows>
[[gnu::always_inline]] inline char* PutEfficiencyRows(char* at, const EfficiencyTable& table, const Rows& rows)
{
    const EfficiencyRow* const end = table.rows.data() + table.count;
    for (const EfficiencyRow* row = table.rows.data(); row != end; ++row)
        at = rows.Tail(rows.Lists(rows.Head(at, *row), row->tiles), *row);
    return table.count == 0 ? at : at - 2;
}

#if TORVANEL_WIDE_LISTS
// The same a suit at a time, and the pieces in wide registers.
struct WideRows {
    const WideDigits& digits;
    [[gnu::target("avx2")]] char* Head(char* at, const EfficiencyRow& row) const
    {
        if (static_cast<unsigned>(row.shanten) > 9) [[unlikely]]
            return PutEfficiencyRowHead(at, row);
        const RowHead& head = kRowHeads[PieceIndex(row.discard)];
        WideStore(at, WideLoad(head.text.data()));
        WideStore(at + 32, WideLoad(head.text.data() + 32));
        at[kRowHeadShantenAt] = static_cast<char>('0' + row.shanten);
        return at + kRowHeadBytes;
    }
    [[gnu::target("avx2")]] char* Lists(char* at, TileSet kinds) const { return PutListsWide(at, kinds.Bits(), digits); }
    [[gnu::target("avx2")]] char* Tail(char* at, const EfficiencyRow& row) const
    {
        if (static_cast<unsigned>(row.total) >= kRowTotals) [[unlikely]]
            return PutEfficiencyRowTail(at, row);
        const Piece& text = kRowTotalTexts[static_cast<std::size_t>(row.total)];
        WideStore(at, WideLoad(text.data()));
        return PutRowEnd(at + static_cast<unsigned char>(text.back()), row.furiten);
    }
};
#endif

#if TORVANEL_WIDE_LISTS
[[gnu::target("avx2"), gnu::noinline, gnu::flatten]] char* PutEfficiencyRowsWide(char* at, const EfficiencyTable& table, const TileCounts& remaining)
{
    const WideDigits digits = WideDigitsOf(remaining);
    return PutEfficiencyRows(at, table, WideRows { digits });
}
#endif

// score is null without --score, or for a hand whose rows are not valued.
void EfficiencyKey(const std::optional<EfficiencyTable>& table, RowLists& lists, const ScoreAnswer* score, Writer& out)
{
    out.Key("efficiency");
    if (!table) {
        out.Null();
        return;
    }
    out.BeginArray();
    if (score) {
        for (int r = 0; r < table->count; ++r) {
            out.BeginObject();
            out.Items(kRowItemsMostBytes, [&](char* at) { return PutRowItems(at, table->rows[static_cast<std::size_t>(r)], lists); });
            WriteRowValuesKey(out, score->efficiency_rows[static_cast<std::size_t>(r)]);
            out.EndObject();
        }
    } else {
        // Every row in one run, in room for each at its longest.
        out.Items(static_cast<std::size_t>(table->count) * kRowMostBytes, [&](char* at) {
#if TORVANEL_WIDE_LISTS
            if (lists.Wide())
                return PutEfficiencyRowsWide(at, *table, lists.Remaining());
#endif
            return PutEfficiencyRows(at, *table, PlainRows { lists });
        });
    }
    out.EndArray();
}

// text at `at` in words of 16, 8 or 4 bytes, the last two of a size
// meeting over the middle: a hand's text is short, and the library's copy of
// any size is a call that takes longer than it.
char* PutText(char* at, std::string_view text)
{
    const char* from = text.data();
    const std::size_t size = text.size();
    const auto words = [&]<std::size_t N>(std::integral_constant<std::size_t, N>) {
        for (std::size_t i = 0; i + N < size; i += N)
            std::memcpy(at + i, from + i, N);
        std::memcpy(at + size - N, from + size - N, N);
    };
    if (size >= 16)
        words(std::integral_constant<std::size_t, 16> {});
    else if (size >= 8)
        words(std::integral_constant<std::size_t, 8> {});
    else if (size >= 4)
        words(std::integral_constant<std::size_t, 4> {});
    else
        for (std::size_t i = 0; i < size; ++i)
            at[i] = from[i];
    return at + size;
}

// The line of a hand without calls, --explain or --score, the most common
// one by far, as one run after its `{`: `"hand": ...` to the last key. A
// hand whose text must be escaped goes the general way (false).
bool PlainLine(const Answer& answer, Writer& out)
{
    static constexpr std::string_view kHandKey = "\"hand\": \"";
    static constexpr std::string_view kRowsKey = ", \"rows\": [";
    static constexpr std::string_view kEfficiencyKey = ", \"efficiency\": ";
    static constexpr std::string_view kKeepKey = ", \"keep\": ";
    static constexpr std::size_t kKeepMostBytes = 2 + kTileKinds * kTileItemBytes + 2;
    const std::string_view text = answer.echo.text;
    const std::string_view tail = answer.echo.cut ? kCutMark : std::string_view();
    if (!Writer::IsPlainJson(text)) [[unlikely]]
        return false;
    const CalcOutcome& outcome = answer.outcome;
    const EfficiencyTable* table = answer.efficiency.asked && answer.efficiency.value ? &*answer.efficiency.value : nullptr;
    const std::size_t most = kHandKey.size() + text.size() + tail.size() + 1 + kTilesShantenHeaderMostBytes + kRowsKey.size()
        + outcome.rows.size() * kWaitRowMostBytes + kEfficiencyKey.size() + 1 + (table ? static_cast<std::size_t>(table->count) * kRowMostBytes : 4)
        + 1 + kKeepKey.size() + kKeepMostBytes;
    // The rows' lists are written from the hand's count items, made once.
    RowLists lists(answer.remaining, !outcome.rows.empty() || table);
    out.Items(most, [&](char* at) {
        at = PutText(PutText(PutFixed<kHandKey.size()>(at, kHandKey), text), tail);
        *at++ = '"';
        at = PutTilesShantenHeader(at, answer);
        at = PutFixed<kRowsKey.size()>(at, kRowsKey);
#if TORVANEL_WIDE_LISTS
        if (lists.Wide())
            at = outcome.rows.empty() ? at : PutWaitRowsWide(at, outcome, lists.Remaining());
        else
#endif
            at = PutWaitRows(at, outcome, [&](char* to, TileSet kinds) { return lists.PutSet(to, kinds); });
        *at++ = ']';
        if (answer.efficiency.asked) {
            at = PutFixed<kEfficiencyKey.size()>(at, kEfficiencyKey);
            if (!table) {
                at = PutFixed<4>(at, "null");
            } else {
                *at++ = '[';
#if TORVANEL_WIDE_LISTS
                if (lists.Wide())
                    at = PutEfficiencyRowsWide(at, *table, lists.Remaining());
                else
#endif
                    at = PutEfficiencyRows(at, *table, PlainRows { lists });
                *at++ = ']';
            }
        }
        if (answer.keep.asked) {
            at = PutFixed<kKeepKey.size()>(at, kKeepKey);
            at = answer.keep.value ? PutKinds(at, *answer.keep.value) : PutFixed<4>(at, "null");
        }
        return at;
    });
    return true;
}

} // namespace

void WriteJson(const Answer& answer, Writer& out)
{
    out.BeginObject();
    if (!answer.Refused() && answer.calls.Empty() && !answer.explanation.value && !answer.score.asked && PlainLine(answer, out)) {
        out.EndObject();
        out.EndLine();
        return;
    }
    out.Key("hand");
    out.String(answer.echo.text, answer.echo.cut ? kCutMark : std::string_view());
    if (answer.Refused()) {
        out.Key("error");
        out.String(answer.refusal);
        out.EndObject();
        out.EndLine();
        return;
    }
    if (answer.calls.Empty()) {
        TilesShantenHeader(answer, out);
    } else {
        out.Key("tiles");
        out.NumberValue(answer.tiles);
        // Each call in the reader's own form, written in place.
        out.Key("calls");
        out.BeginArray();
        out.Items(static_cast<std::size_t>(answer.calls.count) * (kMeldTextBytes + 4), [&](char* at) {
            std::size_t separator = 0; // none before the first
            for (const Meld& call : answer.calls) {
                at[0] = ',';
                at[1] = ' ';
                at += separator;
                separator = 2;
                *at++ = '"';
                at = ToMpszAt(at, call);
                *at++ = '"';
            }
            return at;
        });
        out.EndArray();
        ShantenKey(out, answer.shanten.value);
        Header(out, answer.outcome.header);
    }
    const HandExplanation* explanation = answer.explanation.value ? &*answer.explanation.value : nullptr;
    if (explanation)
        CompleteSplits(out, explanation->complete_splits, answer.outcome.header == ResultHeader::Complete);
    const ScoreAnswer* score = answer.score.asked ? &*answer.score.value : nullptr;
    // The rows' lists are written from the hand's count items, made once.
    RowLists lists(answer.remaining, !answer.outcome.rows.empty() || answer.efficiency.value);
    Rows(answer, explanation, score, lists, out);
    if (score)
        WriteScoreKey(out, *score);
    if (answer.efficiency.asked)
        EfficiencyKey(answer.efficiency.value, lists, score && score->efficiency_valued ? score : nullptr, out);
    if (answer.keep.asked) {
        out.Key("keep");
        if (answer.keep.value)
            KindsValue(out, *answer.keep.value);
        else
            out.Null();
    }
    out.EndObject();
    out.EndLine();
}

// `"score": {...}`, or `"score": null` when the hand is not complete.
void WriteScoreKey(Writer& out, const ScoreAnswer& answer)
{
    out.Key("score");
    if (!answer.complete) {
        out.Null();
        return;
    }
    ScoreValue(out, answer.score, answer.hand);
}

// A row's `"values": [...]`.
void WriteRowValuesKey(Writer& out, const RowValues& row)
{
    out.Key("values");
    out.BeginArray();
    for (const WaitValue& v : row.values) {
        WinningHand won = row.waiting;
        ++won.concealed[static_cast<std::size_t>(v.tile)];
        won.winning = v.tile;
        out.BeginObject();
        out.Key("tile");
        out.TileValue(v.tile);
        out.Key("ron");
        if (row.furiten)
            out.Null();
        else
            ScoreValue(out, v.ron, won);
        out.Key("tsumo");
        ScoreValue(out, v.tsumo, won);
        out.EndObject();
    }
    out.EndArray();
}

namespace {

std::atomic<bool> g_use_wide_lists { true };

} // namespace

bool ListsWayWorks(ListsWay way)
{
#if TORVANEL_WIDE_LISTS
    static const bool wide = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return way == ListsWay::Plain || (wide && g_use_wide_lists.load(std::memory_order_relaxed));
#else
    return way == ListsWay::Plain;
#endif
}

void UseWideLists(bool use) { g_use_wide_lists.store(use, std::memory_order_relaxed); }

std::size_t KindListsRoom() { return kListsMostBytes; }

char* PutKindLists(ListsWay way, char* at, TileSet kinds, const TileCounts& remaining)
{
    RowLists lists(remaining, true, way == ListsWay::Plain);
#if TORVANEL_WIDE_LISTS
    if (lists.Wide())
        return PutSetWide(at, kinds, remaining);
#endif
    return lists.PutSet(at, kinds);
}
