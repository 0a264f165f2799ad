#include "cli/JsonReport.h"

#include "analysis/Mpsz.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

namespace {

// ---------------------------------------------------------------- explain

// The shapes' names, in the order of WaitShape.
std::string_view ShapeName(WaitShape shape)
{
    static constexpr std::string_view kNames[] = { "tanki", "shanpon", "kanchan", "penchan", "ryanmen", "kokushi", "kokushi13" };
    static_assert(std::size(kNames) == static_cast<std::size_t>(WaitShape::Kokushi13) + 1);
    return kNames[static_cast<std::size_t>(shape)];
}

const Block& BlockAt(const HandSplit& split, int i) { return split.blocks[static_cast<std::size_t>(i)]; }

// A block in mpsz as a string: "11z", "123m", "555p".
void BlockValue(Writer& out, const Block& block)
{
    char text[4];
    const int size = block.kind == BlockKind::Pair ? 2 : 3;
    for (int j = 0; j < size; ++j)
        text[j] = static_cast<char>('0' + RankOf(block.first) + (block.kind == BlockKind::Run ? j : 0));
    text[size] = kSuitLetters[static_cast<std::size_t>(SuitOf(block.first))];
    out.PlainString(std::string_view(text, static_cast<std::size_t>(size) + 1));
}

// The blocks from `from` on as a list of kinds ("1m") or blocks ("123m").
void BlockList(Writer& out, const HandSplit& split, int from, bool kinds)
{
    out.BeginArray();
    for (int i = from; i < split.block_count; ++i) {
        if (kinds)
            out.TileValue(BlockAt(split, i).first);
        else
            BlockValue(out, BlockAt(split, i));
    }
    out.EndArray();
}

// readings null for a split with no wait.
void SplitValue(Writer& out, const HandSplit& split, const WaitReadings* readings)
{
    out.BeginObject();
    out.Key("form");
    switch (split.form) {
    case SplitForm::Regular:
        out.PlainString("regular");
        out.Key("pair");
        out.TileValue(BlockAt(split, 0).first);
        out.Key("sets");
        BlockList(out, split, 1, false);
        break;
    case SplitForm::SevenPairs:
        out.PlainString("seven_pairs");
        out.Key("pairs");
        BlockList(out, split, 0, true);
        break;
    case SplitForm::ThirteenOrphans:
        out.PlainString("thirteen_orphans");
        out.Key("pair");
        out.TileValue(BlockAt(split, 0).first);
        break;
    }
    if (readings != nullptr) {
        out.Key("shapes");
        out.BeginArray();
        for (int i = 0; i < readings->count; ++i)
            out.PlainString(ShapeName(readings->shapes[static_cast<std::size_t>(i)]));
        out.EndArray();
    }
    out.EndObject();
}

void CompleteSplits(Writer& out, const std::vector<HandSplit>& splits, bool complete)
{
    out.Key("complete_splits");
    if (!complete) {
        out.Null();
        return;
    }
    out.BeginArray();
    for (const HandSplit& split : splits)
        SplitValue(out, split, nullptr);
    out.EndArray();
}

void RowExplanationValue(Writer& out, const RowExplanation& row)
{
    out.BeginArray();
    for (const WaitExplanation& wait : row.waits) {
        out.BeginObject();
        out.Key("wait");
        out.TileValue(wait.wait);
        out.Key("splits");
        out.BeginArray();
        for (const ExplainedSplit& split : wait.splits)
            SplitValue(out, split.split, &split.readings);
        out.EndArray();
        out.EndObject();
    }
    out.EndArray();
}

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

// A piece of at most 31 bytes, copied as its 32; its last byte is its size.
using Piece = std::array<char, 32>;
constexpr Piece PieceOf(std::string_view a, std::string_view b = {}, std::string_view c = {})
{
    Piece piece {};
    std::size_t size = 0;
    for (const std::string_view part : { a, b, c })
        for (const char ch : part)
            piece[size++] = ch;
    piece.back() = static_cast<char>(size);
    return piece;
}
char* PutPiece(char* at, const Piece& piece)
{
    std::memcpy(at, piece.data(), sizeof piece);
    return at + static_cast<unsigned char>(piece.back());
}
template <std::size_t N>
char* PutFixed(char* at, std::string_view text)
{
    std::memcpy(at, text.data(), N);
    return at + N;
}

// For each kind, before it `head` and its name in quotes and after it
// `tail`; last the same with `null` for no kind.
constexpr std::array<Piece, kTileKinds + 1> PiecesByKind(std::string_view head, std::string_view tail)
{
    std::array<Piece, kTileKinds + 1> pieces {};
    for (TileIndex k = 0; k < kTileKinds; ++k) {
        char name[4] = { '"', 0, 0, '"' };
        WriteTileName(name + 1, k);
        pieces[static_cast<std::size_t>(k)] = PieceOf(head, std::string_view(name, 4), tail);
    }
    pieces[kTileKinds] = PieceOf(head, "null", tail);
    return pieces;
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

// `["1m", "5p"]`, the value of the key just written, in one run.
void KindsValue(Writer& out, TileSet kinds)
{
    out.Items(2 + kTileKinds * kTileItemBytes + 2, [&](char* at) {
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
    });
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
bool MakeCountItems(const TileCounts& remaining, CountItems& items)
{
    constexpr std::array<char, 4> kZero = { '0', ',', ' ', 0 };
    constexpr std::uint32_t kZeroItem = std::bit_cast<std::uint32_t>(kZero);
    // The digit is the first byte: the low one, or the high one.
    constexpr int kDigitShift = std::endian::native == std::endian::little ? 0 : 24;
    unsigned all = 0;
    for (std::size_t k = 0; k < remaining.size(); ++k) {
        all |= static_cast<unsigned>(remaining[k]);
        items[k] = kZeroItem + (static_cast<std::uint32_t>(remaining[k]) << kDigitShift);
    }
    for (int blank = 0; blank < kBlankKinds; ++blank)
        items[static_cast<std::size_t>(kTileKinds + blank)] = 0;
    return all < 8; // 0 to 7 each (4 at most as counted)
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

// What the lists of one hand's rows are written from: its remaining
// copies, and their count items when each is a digit.
class RowLists {
public:
    // Made only when `used`: otherwise nothing may be written with it.
    RowLists(const TileCounts& remaining, bool used)
        : m_remaining(remaining)
    {
        if (!used)
            return;
        m_digits = MakeCountItems(remaining, m_items);
    }
    RowLists(const RowLists&) = delete;
    RowLists& operator=(const RowLists&) = delete;

    // At `at`: the names of `kinds` ascending, kRemainingKey, and their
    // counts, the last one's separator taken back; returns the place after
    // them. Room for kListsMostBytes. The names take six bytes each, so the
    // counts' place is known before the names are written: both lists are
    // written in one pass, each item at its place.
    char* PutSet(char* at, TileSet kinds)
    {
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

// `, "tiles": 14, "shanten": {...}, "header": null` in one run: the keys
// after the hand's of an answer without calls.
void TilesShantenHeader(const Answer& answer, Writer& out)
{
    static constexpr std::string_view kTilesKey = ", \"tiles\": ";
    static constexpr std::string_view kShantenKey = ", \"shanten\": ";
    static constexpr std::string_view kHeaderKey = ", \"header\": ";
    static constexpr std::size_t kMost = kTilesKey.size() + Writer::kNumberBytes + kShantenKey.size() + kShantenMostBytes
        + kHeaderKey.size() + sizeof(Piece);
    out.Items(kMost, [&](char* at) {
        at = NumberAt(PutFixed<kTilesKey.size()>(at, kTilesKey), answer.tiles);
        at = PutFixed<kShantenKey.size()>(at, kShantenKey);
        at = answer.shanten.value ? PutShanten(at, *answer.shanten.value) : PutFixed<4>(at, "null");
        return PutPiece(PutFixed<kHeaderKey.size()>(at, kHeaderKey), HeaderValue(answer.outcome.header));
    });
}

// `{"discard": "5m", "waits": [` for each discard, `{"discard": null, ...`
// last (a 13-tile hand's one row).
constexpr auto kWaitRowOpenings = PiecesByKind("{\"discard\": ", ", \"waits\": [");
// The most bytes a row takes, with the separator before it.
constexpr std::size_t kWaitRowMostBytes = 2 + sizeof(Piece) + kListsMostBytes + 2;

void Rows(const Answer& answer, const HandExplanation* explanation, const ScoreAnswer* score, RowLists& lists, Writer& out)
{
    const CalcOutcome& outcome = answer.outcome;
    out.Key("rows");
    out.BeginArray();
    if (!explanation && !score) {
        // Each row's object whole, with the separator before it.
        for (std::size_t r = 0; r < outcome.rows.size(); ++r) {
            const WaitRow& row = outcome.rows[r];
            out.Items(kWaitRowMostBytes, [&](char* at) {
                at[0] = ',';
                at[1] = ' ';
                at += r == 0 ? 0 : 2;
                at = lists.PutSet(PutPiece(at, kWaitRowOpenings[PieceIndex(row.discard)]), row.waits.Set());
                at[0] = ']';
                at[1] = '}';
                return at + 2;
            });
        }
        out.EndArray();
        return;
    }
    for (std::size_t r = 0; r < outcome.rows.size(); ++r) {
        const WaitRow& row = outcome.rows[r];
        out.BeginObject();
        out.Key("discard");
        if (row.discard)
            out.TileValue(*row.discard);
        else
            out.Null();
        out.Key("waits");
        out.TileArray(row.waits);
        out.Key("remaining");
        out.NumberArray(row.waits, [&](TileIndex k) { return answer.remaining[static_cast<std::size_t>(k)]; });
        if (explanation) {
            out.Key("explain");
            RowExplanationValue(out, explanation->rows[r]);
        }
        if (score)
            WriteRowValuesKey(out, score->rows[r]);
        out.EndObject();
    }
    out.EndArray();
}

// ---------------------------------------------------------------- efficiency

// `"discard": "5m", "shanten": ` for each discard, `"discard": null, ...`
// last (a 3n+1 hand's one row).
constexpr auto kRowOpenings = PiecesByKind("\"discard\": ", ", \"shanten\": ");

constexpr std::string_view kTilesKey = ", \"tiles\": [";
constexpr std::string_view kTotalKey = "], \"total\": ";
constexpr std::string_view kFuritenFalse = ", \"furiten\": false";
constexpr std::string_view kFuritenTrue = ", \"furiten\": true";

// The most bytes a row's keys and values take (PutRowItems), with what its
// copies write past their pieces.
constexpr std::size_t kRowItemsMostBytes = sizeof(Piece) + Writer::kNumberBytes + kTilesKey.size() + kListsMostBytes + kTotalKey.size()
    + Writer::kNumberBytes + kFuritenFalse.size();
// The most bytes a row's object takes, with the separator before it.
constexpr std::size_t kRowMostBytes = 4 + kRowItemsMostBytes;

// A row's keys and values at `at`, which has room for kRowItemsMostBytes.
// Returns the place after them.
[[gnu::always_inline]] inline char* PutRowItems(char* at, const EfficiencyRow& row, RowLists& lists)
{
    at = NumberAt(PutPiece(at, kRowOpenings[PieceIndex(row.discard)]), row.shanten);
    at = lists.PutSet(PutFixed<kTilesKey.size()>(at, kTilesKey), row.tiles);
    at = NumberAt(PutFixed<kTotalKey.size()>(at, kTotalKey), row.total);
    return row.furiten ? PutFixed<kFuritenTrue.size()>(at, kFuritenTrue) : PutFixed<kFuritenFalse.size()>(at, kFuritenFalse);
}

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
        // Each row's object whole, with the separator before it; the room for
        // a row at its longest is made before each.
        for (int r = 0; r < table->count; ++r) {
            out.Items(kRowMostBytes, [&](char* at) {
                at[0] = ',';
                at[1] = ' ';
                at += r == 0 ? 0 : 2;
                *at++ = '{';
                at = PutRowItems(at, table->rows[static_cast<std::size_t>(r)], lists);
                *at++ = '}';
                return at;
            });
        }
    }
    out.EndArray();
}

} // namespace

void WriteJson(const Answer& answer, Writer& out)
{
    out.BeginObject();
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
