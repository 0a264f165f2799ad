// The analysis as the window runs it (HandState, on the fast path) side by side
// with the greedy reference of every step, on the fixed seeded sets: R14 and
// R13 are wall draws, T13 13-tile hands that wait. Each iteration analyses the
// next hand of its set, so the figures are per hand.

#include "analysis/FastAgari.h"
#include "analysis/GreedyAgari.h"
#include "analysis/HandState.h"
#include "analysis/SuitTable.h"
#include "bench/BenchMain.h"
#include "bench/BenchSets.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>
#include <vector>

namespace {

// The hand state's analyses with every step on the greedy reference: the
// calculation as it ran before the fast path.
struct GreedyState {
    TileCounts Hand {};
    TileCounts TestHand {};
    TileCounts BaseHand {};
    std::int32_t ResultHeight = 0;

    bool CheckAgari() const { return IsCompleteGreedy(TestHand); }

    TenpaiResult CheckTenpai(TileIndex excluded)
    {
        TenpaiResult result;
        result.waits = WaitsGreedy(BaseHand);
        result.found = !result.waits.Empty() && !result.waits.Contains(excluded);
        TestHand = BaseHand;
        TestHand[kTileKinds - 1] += 1;
        return result;
    }

    std::vector<WaitRow> CheckDiscards(bool show_furiten)
    {
        std::vector<WaitRow> rows;
        ResultHeight = 0;
        for (TileIndex k = 0; k < kTileKinds; ++k) {
            if (Hand[k] == 0)
                continue;
            BaseHand = Hand;
            BaseHand[k] -= 1;
            const TenpaiResult tenpai = CheckTenpai(show_furiten ? NoTile : k);
            if (!tenpai.found)
                continue;
            rows.push_back(WaitRow { k, tenpai.waits.ToVector() });
            ResultHeight += kRowHeight;
        }
        return rows;
    }

    CalcOutcome Calculate(bool show_furiten)
    {
        CalcOutcome outcome;
        TestHand = Hand;
        if (CheckAgari()) {
            outcome.header = ResultHeader::Complete;
            outcome.header_height = kHeaderHeight;
        }
        outcome.rows = CheckDiscards(show_furiten);
        outcome.result_height = ResultHeight;
        outcome.image_height = outcome.header_height + ResultHeight;
        return outcome;
    }
};

template <typename State>
void Calculate(benchmark::State& bench, const std::vector<TileCounts>& hands)
{
    State state;
    std::size_t i = 0;
    for (auto _ : bench) {
        state.Hand = hands[i];
        benchmark::DoNotOptimize(state.Calculate(false));
        i = i + 1 == hands.size() ? 0 : i + 1;
    }
}

template <typename State>
void CheckTenpai(benchmark::State& bench, const std::vector<TileCounts>& hands)
{
    State state;
    std::size_t i = 0;
    for (auto _ : bench) {
        state.BaseHand = hands[i];
        benchmark::DoNotOptimize(state.CheckTenpai(NoTile));
        i = i + 1 == hands.size() ? 0 : i + 1;
    }
}

template <typename State>
void CheckAgari(benchmark::State& bench, const std::vector<TileCounts>& hands)
{
    State state;
    std::size_t i = 0;
    for (auto _ : bench) {
        state.TestHand = hands[i];
        benchmark::DoNotOptimize(state.CheckAgari());
        i = i + 1 == hands.size() ? 0 : i + 1;
    }
}

void BM_Calculate_R14_Fast(benchmark::State& s) { Calculate<HandState>(s, R14()); }
void BM_Calculate_R14_Greedy(benchmark::State& s) { Calculate<GreedyState>(s, R14()); }
void BM_CheckTenpai_R13_Fast(benchmark::State& s) { CheckTenpai<HandState>(s, R13()); }
void BM_CheckTenpai_R13_Greedy(benchmark::State& s) { CheckTenpai<GreedyState>(s, R13()); }
void BM_CheckTenpai_T13_Fast(benchmark::State& s) { CheckTenpai<HandState>(s, T13()); }
void BM_CheckTenpai_T13_Greedy(benchmark::State& s) { CheckTenpai<GreedyState>(s, T13()); }
void BM_CheckAgari_R14_Fast(benchmark::State& s) { CheckAgari<HandState>(s, R14()); }
void BM_CheckAgari_R14_Greedy(benchmark::State& s) { CheckAgari<GreedyState>(s, R14()); }

// The discard analysis alone, without the state's copies and the outcome's lists.
void BM_DiscardWaitsFast_R14(benchmark::State& bench)
{
    const auto& hands = R14();
    DiscardWaits waits;
    std::size_t i = 0;
    for (auto _ : bench) {
        benchmark::DoNotOptimize(DiscardWaitsFast(hands[i], waits));
        benchmark::DoNotOptimize(waits);
        i = i + 1 == hands.size() ? 0 : i + 1;
    }
}

BENCHMARK(BM_Calculate_R14_Fast);
BENCHMARK(BM_Calculate_R14_Greedy);
BENCHMARK(BM_CheckTenpai_R13_Fast);
BENCHMARK(BM_CheckTenpai_R13_Greedy);
BENCHMARK(BM_CheckTenpai_T13_Fast);
BENCHMARK(BM_CheckTenpai_T13_Greedy);
BENCHMARK(BM_CheckAgari_R14_Fast);
BENCHMARK(BM_CheckAgari_R14_Greedy);
BENCHMARK(BM_DiscardWaitsFast_R14);

} // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv, "suit_table_bytes", std::to_string(sizeof(kSuitFacts))); }
