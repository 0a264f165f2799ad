#include "cli/JsonReport.h"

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
        text[j] = static_cast<char>('1' + block.first % 9 + (block.kind == BlockKind::Run ? j : 0));
    text[size] = kSuitLetters[static_cast<std::size_t>(block.first / 9)];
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

// ---------------------------------------------------------------- the press

void ShantenFigure(Writer& out, int shanten)
{
    if (shanten == kNoShanten)
        out.Null();
    else
        out.NumberValue(shanten);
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

void Rows(const Answer& answer, const HandExplanation* explanation, Writer& out)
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
    ShantenKey(out, answer.shanten.value);
    Header(out, answer.outcome.header);
    const HandExplanation* explanation = answer.explanation.value ? &*answer.explanation.value : nullptr;
    if (explanation)
        CompleteSplits(out, explanation->complete_splits, answer.outcome.header == ResultHeader::Complete);
    Rows(answer, explanation, out);
    if (answer.efficiency.asked)
        EfficiencyKey(answer.efficiency.value, answer.remaining, out);
    out.EndObject();
    out.EndLine();
}
