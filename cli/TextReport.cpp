#include "cli/TextReport.h"

#include "analysis/Mpsz.h"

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
        out.Put(static_cast<char>('0' + RankOf(block.first) + (block.kind == BlockKind::Run ? j : 0)));
    out.Put(kSuitLetters[static_cast<std::size_t>(SuitOf(block.first))]);
}

// The split of the concealed tiles, then the calls as written in mpsz.
void WriteSplit(Writer& out, const HandSplit& split, const Melds& calls)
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
    for (const Meld& call : calls) {
        out.Put(' ');
        out.Put(ToMpsz(call));
    }
}

void WriteCompleteSplits(Writer& out, const std::vector<HandSplit>& splits, const Melds& calls)
{
    for (const HandSplit& split : splits) {
        out.Put("    ");
        WriteSplit(out, split, calls);
        out.Put('\n');
    }
}

void WriteRowExplanation(Writer& out, const RowExplanation& row, const Melds& calls)
{
    for (const WaitExplanation& wait : row.waits) {
        for (const ExplainedSplit& split : wait.splits) {
            out.Put("    ");
            out.Tile(wait.wait);
            out.Put(": ");
            WriteSplit(out, split.split, calls);
            for (int i = 0; i < split.readings.count; ++i) {
                out.Put(' ');
                out.Put(ShapeText(split.readings.shapes[static_cast<std::size_t>(i)]));
            }
            out.Put('\n');
        }
    }
}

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

// ---------------------------------------------------------------- the press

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
            WriteRowExplanation(out, explanation->rows[r], answer.calls);
        if (score)
            WriteRowValuesText(out, score->rows[r], score->situation);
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
    if (s.pairs && s.orphans) {
        out.Put(", 七対子 ");
        WriteShantenWords(out, *s.pairs);
        out.Put(", 国士無双 ");
        WriteShantenWords(out, *s.orphans);
    }
    out.Put(")\n");
}

// score is null without --score.
void WriteEfficiency(const EfficiencyTable& table, const TileCounts& remaining, const ScoreAnswer* score, Writer& out)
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
        if (score && row.shanten == 0)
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
