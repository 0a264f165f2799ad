// Shanten, effective tiles and the discard table on the fixed seeded sets,
// beside the fast and greedy wait analyses of the same hands: R14 and R13 are
// wall draws, C14 complete hands, N14 complete hands with one tile exchanged,
// T13 waiting hands. Each iteration analyses the next hand of its set.
//
// The floor beside them: the same check of the counts, table indexes and
// look-ups as the analyses make, with nothing combined (Floor for a hand's
// four parts, FloorDiscards with each discard's part as well), so that each
// figure reads as a multiple of what the tables alone cost here.

#include "analysis/Efficiency.h"
#include "analysis/FastAgari.h"
#include "analysis/GreedyAgari.h"
#include "analysis/Shanten.h"
#include "analysis/ShantenTable.h"
#include "analysis/SuitTable.h"
#include "bench/BenchMain.h"
#include "bench/BenchSets.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>
#include <vector>

namespace {

template <typename Work>
void EachHand(benchmark::State& bench, const std::vector<TileCounts>& hands, Work work)
{
    std::size_t i = 0;
    for (auto _ : bench) {
        work(hands[i]);
        i = i + 1 == hands.size() ? 0 : i + 1;
    }
}

void Shanten14(benchmark::State& s, const std::vector<TileCounts>& hands)
{
    EachHand(s, hands, [](const TileCounts& h) { benchmark::DoNotOptimize(LeastShanten(h)); });
}

void AllForms(benchmark::State& s, const std::vector<TileCounts>& hands)
{
    EachHand(s, hands, [](const TileCounts& h) { benchmark::DoNotOptimize(ShantenOf(h)); });
}

void Effective(benchmark::State& s, const std::vector<TileCounts>& hands)
{
    EachHand(s, hands, [](const TileCounts& h) { benchmark::DoNotOptimize(EffectiveTiles(h)); });
}

void Discards(benchmark::State& s, const std::vector<TileCounts>& hands)
{
    DiscardAcceptance rows;
    EachHand(s, hands, [&](const TileCounts& h) {
        benchmark::DoNotOptimize(DiscardEffectiveTiles(h, rows));
        benchmark::DoNotOptimize(rows);
    });
}

// The table with remaining copies, totals, furiten marks and the order,
// made anew each hand.
void Table(benchmark::State& s, const std::vector<TileCounts>& hands)
{
    const TileCounts none {};
    EachHand(s, hands, [&](const TileCounts& h) {
        benchmark::DoNotOptimize(Efficiency(h, RemainingCopies(h, none, none), TileSet()));
    });
}

// The same written into one table kept from hand to hand, as
// torvanel-cli's answer keeps it.
void KeptTable(benchmark::State& s, const std::vector<TileCounts>& hands)
{
    const TileCounts none {};
    EfficiencyTable table;
    EachHand(s, hands, [&](const TileCounts& h) {
        benchmark::DoNotOptimize(FillEfficiency(h, RemainingCopies(h, none, none), TileSet(), table));
        benchmark::DoNotOptimize(table);
    });
}

// The four parts' entries, as every analysis reads them first.
std::uint64_t FloorOf(const TileCounts& h)
{
    if (!ShantenApplies(HeldTiles(h)))
        return 0;
    std::uint64_t seen = 0;
    for (int suit = 0; suit < kSuits; ++suit) {
        const ShantenPartEntry& e = kShantenSuitTable[SuitShapeRank(&h[static_cast<std::size_t>(KindOf(suit, 1))])];
        seen ^= e.word[0] ^ e.word[1];
    }
    const ShantenPartEntry& e = kShantenHonourTable[HonourShapeCode(&h[static_cast<std::size_t>(kFirstHonour)])];
    return seen ^ e.word[0] ^ e.word[1];
}

// Those and each discard's part entry.
std::uint64_t FloorDiscardsOf(const TileCounts& h)
{
    std::uint64_t seen = FloorOf(h);
    for (int suit = 0; suit < kSuits; ++suit) {
        const std::int32_t* counts = &h[static_cast<std::size_t>(KindOf(suit, 1))];
        const SuitLessOne less(counts);
        for (int j = 0; j < kSuitKinds; ++j)
            if (counts[j] > 0)
                seen ^= kShantenSuitTable[RankLessOne(less, j)].word[0] ^ kShantenSuitTable[RankLessOne(less, j)].word[1];
    }
    const std::int32_t* honours = &h[static_cast<std::size_t>(kFirstHonour)];
    const std::uint32_t code = HonourShapeCode(honours);
    std::uint32_t weight = 1;
    for (int i = 0; i < kHonourKinds; ++i, weight *= kMaxCopies + 1)
        if (honours[i] > 0)
            seen ^= kShantenHonourTable[code - weight].word[0] ^ kShantenHonourTable[code - weight].word[1];
    return seen;
}

void Floor(benchmark::State& s, const std::vector<TileCounts>& hands)
{
    EachHand(s, hands, [](const TileCounts& h) { benchmark::DoNotOptimize(FloorOf(h)); });
}

void FloorDiscards(benchmark::State& s, const std::vector<TileCounts>& hands)
{
    EachHand(s, hands, [](const TileCounts& h) { benchmark::DoNotOptimize(FloorDiscardsOf(h)); });
}

void RegularOnly(benchmark::State& s, const std::vector<TileCounts>& hands)
{
    EachHand(s, hands, [](const TileCounts& h) { benchmark::DoNotOptimize(RegularShanten(h)); });
}

void Keeping(benchmark::State& s, const std::vector<TileCounts>& hands)
{
    EachHand(s, hands, [](const TileCounts& h) { benchmark::DoNotOptimize(DiscardsKeepingShanten(h)); });
}

// The table's rows for the keeping discards alone.
void KeepingRows(benchmark::State& s, const std::vector<TileCounts>& hands)
{
    DiscardAcceptance rows;
    EachHand(s, hands, [&](const TileCounts& h) {
        benchmark::DoNotOptimize(DiscardEffectiveTiles(h, rows, DiscardRows::Keeping));
        benchmark::DoNotOptimize(rows);
    });
}

void BM_Floor_R14(benchmark::State& s) { Floor(s, R14()); }
void BM_Floor_C14(benchmark::State& s) { Floor(s, C14()); }
void BM_Floor_N14(benchmark::State& s) { Floor(s, N14()); }
void BM_Floor_R13(benchmark::State& s) { Floor(s, R13()); }
void BM_FloorDiscards_R14(benchmark::State& s) { FloorDiscards(s, R14()); }
void BM_FloorDiscards_C14(benchmark::State& s) { FloorDiscards(s, C14()); }
void BM_FloorDiscards_N14(benchmark::State& s) { FloorDiscards(s, N14()); }
void BM_RegularShanten_R14(benchmark::State& s) { RegularOnly(s, R14()); }
void BM_RegularShanten_C14(benchmark::State& s) { RegularOnly(s, C14()); }
void BM_RegularShanten_N14(benchmark::State& s) { RegularOnly(s, N14()); }
void BM_DiscardsKeepingShanten_R14(benchmark::State& s) { Keeping(s, R14()); }
void BM_DiscardsKeepingShanten_C14(benchmark::State& s) { Keeping(s, C14()); }
void BM_DiscardsKeepingShanten_N14(benchmark::State& s) { Keeping(s, N14()); }
void BM_KeepingRows_R14(benchmark::State& s) { KeepingRows(s, R14()); }
void BM_KeepingRows_N14(benchmark::State& s) { KeepingRows(s, N14()); }
void BM_LeastShanten_R14(benchmark::State& s) { Shanten14(s, R14()); }
void BM_LeastShanten_C14(benchmark::State& s) { Shanten14(s, C14()); }
void BM_LeastShanten_N14(benchmark::State& s) { Shanten14(s, N14()); }
void BM_ShantenOf_R13(benchmark::State& s) { AllForms(s, R13()); }
void BM_EffectiveTiles_R13(benchmark::State& s) { Effective(s, R13()); }
void BM_EffectiveTiles_T13(benchmark::State& s) { Effective(s, T13()); }
void BM_DiscardEffectiveTiles_R14(benchmark::State& s) { Discards(s, R14()); }
void BM_DiscardEffectiveTiles_C14(benchmark::State& s) { Discards(s, C14()); }
void BM_DiscardEffectiveTiles_N14(benchmark::State& s) { Discards(s, N14()); }
void BM_Efficiency_R14(benchmark::State& s) { Table(s, R14()); }
void BM_Efficiency_N14(benchmark::State& s) { Table(s, N14()); }
void BM_FillEfficiency_R14(benchmark::State& s) { KeptTable(s, R14()); }
void BM_FillEfficiency_N14(benchmark::State& s) { KeptTable(s, N14()); }

// The wait analyses beside them, on the same sets.
void BM_IsCompleteFast_R14(benchmark::State& s)
{
    EachHand(s, R14(), [](const TileCounts& h) { benchmark::DoNotOptimize(IsCompleteFast(h)); });
}
void BM_IsCompleteGreedy_R14(benchmark::State& s)
{
    EachHand(s, R14(), [](const TileCounts& h) { benchmark::DoNotOptimize(IsCompleteGreedy(h)); });
}
void BM_WaitsFast_R13(benchmark::State& s)
{
    EachHand(s, R13(), [](const TileCounts& h) { benchmark::DoNotOptimize(WaitsFast(h)); });
}
void BM_WaitsGreedy_R13(benchmark::State& s)
{
    EachHand(s, R13(), [](const TileCounts& h) { benchmark::DoNotOptimize(WaitsGreedy(h)); });
}
void BM_DiscardWaitsFast_R14(benchmark::State& s)
{
    DiscardWaits waits;
    EachHand(s, R14(), [&](const TileCounts& h) {
        benchmark::DoNotOptimize(DiscardWaitsFast(h, waits));
        benchmark::DoNotOptimize(waits);
    });
}
// The greedy discard analysis: the wait search of each discard in turn.
void BM_DiscardWaitsGreedy_R14(benchmark::State& s)
{
    EachHand(s, R14(), [](const TileCounts& h) {
        TileCounts less = h;
        for (TileIndex k = 0; k < kTileKinds; ++k) {
            if (h[static_cast<std::size_t>(k)] == 0)
                continue;
            --less[static_cast<std::size_t>(k)];
            benchmark::DoNotOptimize(WaitsGreedy(less));
            ++less[static_cast<std::size_t>(k)];
        }
    });
}

BENCHMARK(BM_Floor_R14);
BENCHMARK(BM_Floor_C14);
BENCHMARK(BM_Floor_N14);
BENCHMARK(BM_Floor_R13);
BENCHMARK(BM_FloorDiscards_R14);
BENCHMARK(BM_FloorDiscards_C14);
BENCHMARK(BM_FloorDiscards_N14);
BENCHMARK(BM_LeastShanten_R14);
BENCHMARK(BM_LeastShanten_C14);
BENCHMARK(BM_LeastShanten_N14);
BENCHMARK(BM_RegularShanten_R14);
BENCHMARK(BM_RegularShanten_C14);
BENCHMARK(BM_RegularShanten_N14);
BENCHMARK(BM_ShantenOf_R13);
BENCHMARK(BM_EffectiveTiles_R13);
BENCHMARK(BM_EffectiveTiles_T13);
BENCHMARK(BM_DiscardEffectiveTiles_R14);
BENCHMARK(BM_DiscardEffectiveTiles_C14);
BENCHMARK(BM_DiscardEffectiveTiles_N14);
BENCHMARK(BM_DiscardsKeepingShanten_R14);
BENCHMARK(BM_DiscardsKeepingShanten_C14);
BENCHMARK(BM_DiscardsKeepingShanten_N14);
BENCHMARK(BM_KeepingRows_R14);
BENCHMARK(BM_KeepingRows_N14);
BENCHMARK(BM_Efficiency_R14);
BENCHMARK(BM_Efficiency_N14);
BENCHMARK(BM_FillEfficiency_R14);
BENCHMARK(BM_FillEfficiency_N14);
BENCHMARK(BM_IsCompleteFast_R14);
BENCHMARK(BM_IsCompleteGreedy_R14);
BENCHMARK(BM_WaitsFast_R13);
BENCHMARK(BM_WaitsGreedy_R13);
BENCHMARK(BM_DiscardWaitsFast_R14);
BENCHMARK(BM_DiscardWaitsGreedy_R14);

} // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv, "shanten_table_bytes", std::to_string(sizeof(kShantenSuitTable) + sizeof(kShantenHonourTable))); }
