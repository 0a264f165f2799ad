#include "cli/TextReport.h"

#include <cstddef>
#include <iterator>

namespace {

// ---------------------------------------------------------------- explain

// The shapes' names, in the order of WaitShape.
const char* ShapeText(WaitShape shape)
{
    static constexpr const char* kTexts[] = { "単騎", "双碰", "嵌張", "辺張", "両面", "国士", "国士十三面" };
    static_assert(std::size(kTexts) == static_cast<std::size_t>(WaitShape::Kokushi13) + 1);
    return kTexts[static_cast<std::size_t>(shape)];
}

// A block in mpsz: "11z", "123m", "555p".
void WriteBlock(Writer& out, const Block& block)
{
    const int size = block.kind == BlockKind::Pair ? 2 : 3;
    for (int j = 0; j < size; ++j)
        out.Put(static_cast<char>('1' + block.first % 9 + (block.kind == BlockKind::Run ? j : 0)));
    out.Put(kSuitLetters[static_cast<std::size_t>(block.first / 9)]);
}

void WriteSplit(Writer& out, const HandSplit& split)
{
    if (split.form == SplitForm::SevenPairs)
        out.Put("七対子 ");
    else if (split.form == SplitForm::ThirteenOrphans)
        out.Put("国士無双 ");
    for (int i = 0; i < split.block_count; ++i) {
        if (i != 0)
            out.Put(' ');
        WriteBlock(out, split.blocks[static_cast<std::size_t>(i)]);
    }
}

void WriteCompleteSplits(Writer& out, const std::vector<HandSplit>& splits)
{
    for (const HandSplit& split : splits) {
        out.Put("    ");
        WriteSplit(out, split);
        out.Put('\n');
    }
}

void WriteRowExplanation(Writer& out, const RowExplanation& row)
{
    for (const WaitExplanation& wait : row.waits) {
        for (const ExplainedSplit& split : wait.splits) {
            out.Put("    ");
            out.Tile(wait.wait);
            out.Put(": ");
            WriteSplit(out, split.split);
            for (int i = 0; i < split.readings.count; ++i) {
                out.Put(' ');
                out.Put(ShapeText(split.readings.shapes[static_cast<std::size_t>(i)]));
            }
            out.Put('\n');
        }
    }
}

// ---------------------------------------------------------------- the press

void WriteOutcome(const Answer& answer, Writer& out)
{
    const CalcOutcome& outcome = answer.outcome;
    const HandExplanation* explanation = answer.explanation.value ? &*answer.explanation.value : nullptr;
    if (outcome.header == ResultHeader::Complete) {
        out.Put("  上がっています\n");
        if (explanation)
            WriteCompleteSplits(out, explanation->complete_splits);
    } else if (outcome.header == ResultHeader::NotWaiting) {
        out.Put("  聴牌していません\n");
    }
    for (std::size_t r = 0; r < outcome.rows.size(); ++r) {
        const WaitRow& row = outcome.rows[r];
        out.Put("  ");
        if (row.discard) {
            out.Tile(*row.discard);
            out.Put("切りで");
        }
        for (std::size_t i = 0; i < row.waits.size(); ++i) {
            if (i != 0 || row.discard)
                out.Put(' ');
            out.Tile(row.waits[i]);
        }
        out.Put("待ち (残り");
        int total = 0;
        for (TileIndex wait : row.waits) {
            const int remaining = answer.remaining[static_cast<std::size_t>(wait)];
            out.Put(' ');
            out.Number(remaining);
            total += remaining;
        }
        out.Put(" 計");
        out.Number(total);
        out.Put(")\n");
        if (explanation)
            WriteRowExplanation(out, explanation->rows[r]);
    }
}

// ---------------------------------------------------------------- efficiency

// 和了 (complete), 聴牌 (waiting) or N向聴.
void WriteShantenWords(Writer& out, int shanten)
{
    if (shanten < 0) {
        out.Put("和了");
    } else if (shanten == 0) {
        out.Put("聴牌");
    } else {
        out.Number(shanten);
        out.Put("向聴");
    }
}

void WriteShanten(const Shanten& s, Writer& out)
{
    out.Put("  ");
    WriteShantenWords(out, s.least);
    out.Put(" (一般形 ");
    WriteShantenWords(out, s.regular);
    if (s.pairs != kNoShanten) {
        out.Put(", 七対子 ");
        WriteShantenWords(out, s.pairs);
        out.Put(", 国士無双 ");
        WriteShantenWords(out, s.orphans);
    }
    out.Put(")\n");
}

void WriteEfficiency(const EfficiencyTable& table, const TileCounts& remaining, Writer& out)
{
    for (int r = 0; r < table.count; ++r) {
        const EfficiencyRow& row = table.rows[static_cast<std::size_t>(r)];
        out.Put("  ");
        if (row.discard) {
            out.Put("打");
            out.Tile(*row.discard);
            out.Put(' ');
            WriteShantenWords(out, row.shanten);
            out.Put(' ');
        }
        out.Put("受け入れ");
        if (row.tiles.Empty())
            out.Put(" なし");
        for (TileIndex k : row.tiles) {
            out.Put(' ');
            out.Tile(k);
        }
        out.Put(" (残り");
        for (TileIndex k : row.tiles) {
            out.Put(' ');
            out.Number(remaining[static_cast<std::size_t>(k)]);
        }
        out.Put(" 計");
        out.Number(row.total);
        out.Put("枚)");
        if (row.furiten)
            out.Put(" フリテン");
        out.Put('\n');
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
        WriteEfficiency(*answer.efficiency.value, answer.remaining, out);
    }
}
