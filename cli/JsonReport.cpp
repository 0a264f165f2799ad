#include "cli/JsonReport.h"

#include "analysis/Mpsz.h"

#include <array>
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

// A block of the reading scored as a string: its digits (0 for a red five)
// and suit letter, or the call it is.
[[gnu::always_inline]] inline void PutBlock(ScoreText& out, const ScoredBlock& b, const WinningHand& hand)
{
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

// ---------------------------------------------------------------- the press

void ShantenFigure(Writer& out, std::optional<int> shanten)
{
    if (!shanten)
        out.Null();
    else
        out.NumberValue(*shanten);
}

void ShantenKey(Writer& out, const std::optional<Shanten>& shanten)
{
    out.Key("shanten");
    if (!shanten) {
        out.Null();
        return;
    }
    out.BeginObject();
    out.Key("least");
    ShantenFigure(out, shanten->least);
    out.Key("regular");
    ShantenFigure(out, shanten->regular);
    out.Key("pairs");
    ShantenFigure(out, shanten->pairs);
    out.Key("orphans");
    ShantenFigure(out, shanten->orphans);
    out.EndObject();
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

void Rows(const Answer& answer, const HandExplanation* explanation, const ScoreAnswer* score, Writer& out)
{
    const CalcOutcome& outcome = answer.outcome;
    out.Key("rows");
    out.BeginArray();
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

// The efficiency rows' list items with the separator after them, copied
// whole: a kind's name in quotes (6 bytes of 8) and a count of one digit (3
// bytes of 4).
constexpr std::size_t kTileItemBytes = 6;
constexpr auto kTileItems = [] {
    std::array<std::array<char, 8>, kTileKinds> items {};
    for (TileIndex k = 0; k < kTileKinds; ++k)
        items[static_cast<std::size_t>(k)]
            = { '"', static_cast<char>('0' + RankOf(k)), kSuitLetters[static_cast<std::size_t>(SuitOf(k))], '"', ',', ' ', 0, 0 };
    return items;
}();
constexpr std::size_t kCountItemBytes = 3;
constexpr auto kCountItems = [] {
    std::array<std::array<char, 4>, 10> items {};
    for (std::size_t n = 0; n < items.size(); ++n)
        items[n] = { static_cast<char>('0' + n), ',', ' ', 0 };
    return items;
}();

// score is null without --score, or for a hand whose rows are not valued.
void EfficiencyKey(const std::optional<EfficiencyTable>& table, const TileCounts& remaining, const ScoreAnswer* score, Writer& out)
{
    out.Key("efficiency");
    if (!table) {
        out.Null();
        return;
    }
    // A row's keys but its values: the fixed text, a discard, a shanten and
    // a total of any size, and a tile and its count for each tile.
    static constexpr std::string_view kKeys[] = { "\"discard\": ", ", \"shanten\": ", ", \"tiles\": [", "], \"remaining\": [",
        "], \"total\": ", ", \"furiten\": false" };
    std::size_t key_bytes = 0;
    for (const std::string_view key : kKeys)
        key_bytes += key.size();
    const std::size_t fixed = key_bytes + 4 + 2 * Writer::kNumberBytes;
    constexpr std::size_t kTileBytes = 2 + 4 + 2 + Writer::kNumberBytes;
    const auto put = [](char* at, std::string_view text) {
        std::memcpy(at, text.data(), text.size());
        return at + text.size();
    };
    out.BeginArray();
    for (int r = 0; r < table->count; ++r) {
        const EfficiencyRow& row = table->rows[static_cast<std::size_t>(r)];
        out.BeginObject();
        out.Items(fixed + kTileBytes * static_cast<std::size_t>(row.tiles.Size()), [&](char* at) {
            at = put(at, kKeys[0]);
            at = row.discard ? Writer::QuotedTileAt(at, *row.discard) : put(at, "null");
            at = put(at, kKeys[1]);
            at = Writer::NumberAt(at, row.shanten);
            at = put(at, kKeys[2]);
            // Each item with the separator after it, the last one's taken
            // back. The names take 6 bytes each, so the counts' place is known
            // and one pass writes both lists; the key between them goes last,
            // over what the last name's copy wrote past its item.
            const std::size_t tiles = static_cast<std::size_t>(row.tiles.Size());
            const std::size_t last_separator = tiles == 0 ? 0 : 2;
            char* const between = at + kTileItemBytes * tiles - last_separator;
            char* name = at;
            at = between + kKeys[3].size();
            for (const TileIndex k : row.tiles) {
                std::memcpy(name, kTileItems[static_cast<std::size_t>(k)].data(), kTileItems[0].size());
                name += kTileItemBytes;
                const int count = remaining[static_cast<std::size_t>(k)];
                if (static_cast<unsigned>(count) < kCountItems.size()) {
                    std::memcpy(at, kCountItems[static_cast<std::size_t>(count)].data(), kCountItems[0].size());
                    at += kCountItemBytes;
                } else {
                    at = Writer::NumberAt(at, count);
                    at[0] = ',';
                    at[1] = ' ';
                    at += 2;
                }
            }
            put(between, kKeys[3]);
            at = put(at - last_separator, kKeys[4]);
            at = Writer::NumberAt(at, row.total);
            return put(at, row.furiten ? std::string_view(", \"furiten\": true") : kKeys[5]);
        });
        if (score)
            WriteRowValuesKey(out, score->efficiency_rows[static_cast<std::size_t>(r)]);
        out.EndObject();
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
    out.Key("tiles");
    out.NumberValue(answer.tiles);
    if (!answer.calls.Empty()) {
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
    }
    ShantenKey(out, answer.shanten.value);
    Header(out, answer.outcome.header);
    const HandExplanation* explanation = answer.explanation.value ? &*answer.explanation.value : nullptr;
    if (explanation)
        CompleteSplits(out, explanation->complete_splits, answer.outcome.header == ResultHeader::Complete);
    const ScoreAnswer* score = answer.score.asked ? &*answer.score.value : nullptr;
    Rows(answer, explanation, score, out);
    if (score)
        WriteScoreKey(out, *score);
    if (answer.efficiency.asked)
        EfficiencyKey(answer.efficiency.value, answer.remaining, score && score->efficiency_valued ? score : nullptr, out);
    if (answer.keep.asked) {
        out.Key("keep");
        if (answer.keep.value)
            out.TileArray(*answer.keep.value);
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
