#include "cli/ExplainReport.h"

#include "analysis/Mpsz.h"

#include <cstddef>
#include <iterator>

namespace {

// The shapes' names in the text output, in the order of WaitShape.
const char* ShapeText(WaitShape shape)
{
    static constexpr const char* kTexts[] = { "単騎", "双碰", "嵌張", "辺張", "両面", "国士", "国士十三面" };
    // Ties the number of texts to the last shape used here, so a missing text stops the build. It
    // can't notice a changed order, which would put wrong names on shapes.
    static_assert(std::size(kTexts) == static_cast<std::size_t>(WaitShape::Kokushi13) + 1);
    return kTexts[static_cast<std::size_t>(shape)];
}

// The reference points into split and i is not checked, so callers stay below block_count.
const Block& BlockAt(const HandSplit& split, int i) { return split.blocks[static_cast<std::size_t>(i)]; }

// A block in mpsz: "11z", "123m", "555p".
void AppendBlock(std::string& out, const Block& block)
{
    const int size = block.kind == BlockKind::Pair ? 2 : 3;
    for (int j = 0; j < size; ++j)
        out += static_cast<char>('0' + RankOf(block.first) + (block.kind == BlockKind::Run ? j : 0));
    out += kSuitLetters[static_cast<std::size_t>(SuitOf(block.first))];
}

void AppendSplitText(std::string& out, const HandSplit& split)
{
    // A regular split gets no name in front, its blocks speak for themselves.
    if (split.form == SplitForm::SevenPairs)
        out += "七対子 ";
    else if (split.form == SplitForm::ThirteenOrphans)
        out += "国士無双 ";
    for (int i = 0; i < split.block_count; ++i) {
        if (i != 0)
            out += ' ';
        AppendBlock(out, BlockAt(split, i));
    }
}

// The blocks from `from` on as a JSON list of strings: kinds ("1m") or
// blocks ("123m").
void AppendBlockList(std::string& out, const HandSplit& split, int from, bool kinds)
{
    out += '[';
    for (int i = from; i < split.block_count; ++i) {
        // Compared with from, not 0: a list starting at block 1 would otherwise open with a comma.
        if (i != from)
            out += ", ";
        out += '"';
        if (kinds)
            out += TileName(BlockAt(split, i).first);
        else
            AppendBlock(out, BlockAt(split, i));
        out += '"';
    }
    out += ']';
}

// The split as a JSON object; readings null for a split with no wait.
void AppendSplitJson(std::string& out, const HandSplit& split, const WaitReadings* readings)
{
    // Each case leaves its object open, so that the shapes and the closing brace can be added in
    // one place below.
    switch (split.form) {
    case SplitForm::Regular:
        out += "{\"form\": \"regular\", \"pair\": \"";
        out += TileName(BlockAt(split, 0).first);
        out += "\", \"sets\": ";
        // Starts at block 1, since block 0 has already been written as the pair.
        AppendBlockList(out, split, 1, false);
        break;
    case SplitForm::SevenPairs:
        out += "{\"form\": \"seven_pairs\", \"pairs\": ";
        AppendBlockList(out, split, 0, true);
        break;
    case SplitForm::ThirteenOrphans:
        out += "{\"form\": \"thirteen_orphans\", \"pair\": \"";
        out += TileName(BlockAt(split, 0).first);
        out += '"';
        break;
    }
    // With null readings the "shapes" key is left out altogether, not written as null.
    if (readings != nullptr) {
        out += ", \"shapes\": [";
        for (int i = 0; i < readings->count; ++i) {
            if (i != 0)
                out += ", ";
            out += '"';
            // Goes between the quotes unescaped, so the names must stay free of quotes and
            // backslashes.
            out += WaitShapeName(readings->shapes[static_cast<std::size_t>(i)]);
            out += '"';
        }
        out += ']';
    }
    out += '}';
}

} // namespace

void AppendCompleteSplitsText(std::string& out, const std::vector<HandSplit>& splits)
{
    for (const HandSplit& split : splits) {
        out += "    ";
        AppendSplitText(out, split);
        out += '\n';
    }
}

void AppendRowExplainText(std::string& out, const RowExplanation& row)
{
    for (const WaitExplanation& wait : row.waits) {
        // The wait is repeated on each line, so a wait with three splits gives three lines. A
        // split with several readings lists them all on its own line.
        for (const ExplainedSplit& split : wait.splits) {
            out += "    ";
            out += TileName(wait.wait);
            out += ": ";
            AppendSplitText(out, split.split);
            for (int i = 0; i < split.readings.count; ++i) {
                out += ' ';
                out += ShapeText(split.readings.shapes[static_cast<std::size_t>(i)]);
            }
            out += '\n';
        }
    }
}

void AppendCompleteSplitsJson(std::string& out, const std::vector<HandSplit>& splits, bool complete)
{
    // The flag decides, not the list: a hand that isn't complete gives null, while a complete one
    // with an empty list would give [].
    if (!complete) {
        out += "null";
        return;
    }
    out += '[';
    for (std::size_t i = 0; i < splits.size(); ++i) {
        if (i != 0)
            out += ", ";
        AppendSplitJson(out, splits[i], nullptr);
    }
    out += ']';
}

void AppendRowExplainJson(std::string& out, const RowExplanation& row)
{
    out += '[';
    for (std::size_t w = 0; w < row.waits.size(); ++w) {
        const WaitExplanation& wait = row.waits[w];
        if (w != 0)
            out += ", ";
        out += "{\"wait\": \"";
        out += TileName(wait.wait);
        out += "\", \"splits\": [";
        for (std::size_t i = 0; i < wait.splits.size(); ++i) {
            if (i != 0)
                out += ", ";
            // Passing the readings is what adds "shapes" here; the splits of a complete hand pass
            // null instead.
            AppendSplitJson(out, wait.splits[i].split, &wait.splits[i].readings);
        }
        out += "]}";
    }
    out += ']';
}
