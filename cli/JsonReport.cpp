#include "cli/JsonReport.h"

#include "analysis/Mpsz.h"

#include <cstddef>
#include <iterator>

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

constexpr std::string_view kWindLetters[] = { "E", "S", "W", "N" };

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
void ScoredBlockValue(Writer& out, const ScoredBlock& b, const WinningHand& hand)
{
    if (b.meld >= 0) {
        // The reader's own form of a call (short enough to need no allocation).
        out.PlainString(ToMpsz(hand.melds.items[static_cast<std::size_t>(b.meld)]));
        return;
    }
    char text[8]; // four digits at most and the suit letter
    std::size_t n = 0;
    const int length = b.kind == BlockKind::Pair ? 2 : b.quad ? 4
                                                              : 3;
    int reds = b.reds;
    for (int i = 0; i < length; ++i)
        text[n++] = Digit(b.kind == BlockKind::Run ? b.first + i : b.first, reds);
    text[n++] = kSuitLetters[static_cast<std::size_t>(SuitOf(b.first))];
    out.PlainString(std::string_view(text, n));
}

// `"reading": [...]`: the blocks of the reading scored; thirteen orphans as
// its thirteen kinds, the one held twice as a pair.
void Reading(Writer& out, const HandScore& score, const WinningHand& hand)
{
    out.Key("reading");
    out.BeginArray();
    if (score.reading.form == SplitForm::ThirteenOrphans) {
        for (const TileIndex k : kOrphanKinds) {
            char text[3];
            const std::size_t digits = hand.concealed[static_cast<std::size_t>(k)] >= 2 ? 2 : 1;
            text[0] = text[1] = static_cast<char>('0' + RankOf(k));
            text[digits] = kSuitLetters[static_cast<std::size_t>(SuitOf(k))];
            out.PlainString(std::string_view(text, digits + 1));
        }
    } else {
        for (int i = 0; i < score.reading.block_count; ++i)
            ScoredBlockValue(out, score.reading.blocks[static_cast<std::size_t>(i)], hand);
    }
    out.EndArray();
}

void ScoreValue(Writer& out, const HandScore& score, const WinningHand& hand)
{
    out.BeginObject();
    if (score.no_yaku || !score.complete) {
        out.Key("yaku");
        out.BeginArray();
        out.EndArray();
        out.Key("no_yaku");
        out.Bool(true);
        for (const std::string_view key : { "yakuman", "han", "fu", "fu_parts", "limit", "base", "pay", "total", "reading", "wait" }) {
            out.Key(key);
            out.Null();
        }
        out.EndObject();
        return;
    }
    out.Key("yaku");
    out.BeginArray();
    for (const YakuEntry& y : score) {
        out.BeginObject();
        out.Key("name");
        out.String(YakuName(y.yaku));
        if (y.yakuman > 0) {
            out.Key("yakuman");
            out.NumberValue(y.yakuman);
        } else {
            out.Key("han");
            out.NumberValue(y.han);
        }
        out.EndObject();
    }
    out.EndArray();
    out.Key("yakuman");
    out.NumberValue(score.yakuman);
    const bool yakuman = score.yakuman > 0;
    out.Key("han");
    if (yakuman)
        out.Null();
    else
        out.NumberValue(score.han);
    out.Key("fu");
    if (yakuman)
        out.Null();
    else
        out.NumberValue(score.fu);
    out.Key("fu_parts");
    out.BeginArray();
    for (int i = 0; i < score.fu_part_count; ++i) {
        const FuEntry& f = score.fu_parts[static_cast<std::size_t>(i)];
        out.BeginObject();
        out.Key("part");
        out.String(FuPartName(f.part));
        out.Key("fu");
        out.NumberValue(f.fu);
        if (f.tile != NoTile) {
            out.Key("tile");
            out.TileValue(f.tile);
        }
        out.EndObject();
    }
    out.EndArray();
    out.Key("limit");
    if (score.limit == Limit::None)
        out.Null();
    else
        out.String(LimitName(score.limit));
    out.Key("base");
    out.NumberValue(score.base);
    out.Key("pay");
    out.BeginObject();
    for (int w = 0; w < 4; ++w) {
        if (score.pay[static_cast<std::size_t>(w)] == 0)
            continue;
        out.Key(kWindLetters[w]);
        out.NumberValue(score.pay[static_cast<std::size_t>(w)]);
    }
    out.EndObject();
    out.Key("total");
    out.NumberValue(score.total);
    Reading(out, score, hand);
    out.Key("wait");
    out.String(WaitWord(score.wait));
    out.EndObject();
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

void EfficiencyKey(const std::optional<EfficiencyTable>& table, const TileCounts& remaining, Writer& out)
{
    out.Key("efficiency");
    if (!table) {
        out.Null();
        return;
    }
    out.BeginArray();
    for (int r = 0; r < table->count; ++r) {
        const EfficiencyRow& row = table->rows[static_cast<std::size_t>(r)];
        out.BeginObject();
        out.Key("discard");
        if (row.discard)
            out.TileValue(*row.discard);
        else
            out.Null();
        out.Key("shanten");
        out.NumberValue(row.shanten);
        out.Key("tiles");
        out.TileArray(row.tiles);
        out.Key("remaining");
        out.NumberArray(row.tiles, [&](TileIndex k) { return remaining[static_cast<std::size_t>(k)]; });
        out.Key("total");
        out.NumberValue(row.total);
        out.Key("furiten");
        out.Bool(row.furiten);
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
        // Each call in the reader's own form, as short as a tile's name
        // needs no allocation.
        out.Key("calls");
        out.BeginArray();
        for (const Meld& call : answer.calls)
            out.PlainString(ToMpsz(call));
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
        EfficiencyKey(answer.efficiency.value, answer.remaining, out);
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
