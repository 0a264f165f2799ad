// The analysis as the window runs it (HandState, on the fast path) side by side
// with the greedy reference of every step, on the fixed seeded sets: R14 and
// R13 are wall draws, C14 complete hands, T13 those less one tile. Each iteration analyses the
// next hand of its set, so the figures are per hand.

#include "analysis/FastAgari.h"
#include "analysis/GreedyAgari.h"
#include "analysis/HandState.h"
#include "analysis/SuitTable.h"
#include "bench/BenchMain.h"
#include "bench/BenchSets.h"
#include "tests/support/Reference.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>
#include <vector>

namespace {

// The hand state's analyses with every step on the greedy reference: the
// calculation as it ran before the fast path (tests/support).
using GreedyState = ReferenceState;

template <typename State>
void Calculate(benchmark::State& bench, const std::vector<TileCounts>& hands)
{
    State state;
    std::size_t i = 0;
    for (auto _ : bench) {
        state.Hand = hands[i];
        benchmark::DoNotOptimize(state.Calculate(FuritenRows::Hidden));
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

using HandSet = const std::vector<TileCounts>& (*)();

void Calculate_Fast(benchmark::State& s, HandSet set) { Calculate<HandState>(s, set()); }
void Calculate_Greedy(benchmark::State& s, HandSet set) { Calculate<GreedyState>(s, set()); }
void CheckTenpai_Fast(benchmark::State& s, HandSet set) { CheckTenpai<HandState>(s, set()); }
void CheckTenpai_Greedy(benchmark::State& s, HandSet set) { CheckTenpai<GreedyState>(s, set()); }
void CheckAgari_Fast(benchmark::State& s, HandSet set) { CheckAgari<HandState>(s, set()); }
void CheckAgari_Greedy(benchmark::State& s, HandSet set) { CheckAgari<GreedyState>(s, set()); }

// The discard analysis alone, without the state's copies and the outcome's lists.
void DiscardWaitsFastOn(benchmark::State& bench, HandSet set)
{
    const auto& hands = set();
    DiscardWaits waits;
    std::size_t i = 0;
    for (auto _ : bench) {
        benchmark::DoNotOptimize(DiscardWaitsFast(hands[i], waits));
        benchmark::DoNotOptimize(waits);
        i = i + 1 == hands.size() ? 0 : i + 1;
    }
}

BENCHMARK_CAPTURE(Calculate_Fast, R14, R14);
BENCHMARK_CAPTURE(Calculate_Greedy, R14, R14);
BENCHMARK_CAPTURE(Calculate_Fast, C14, C14);
BENCHMARK_CAPTURE(Calculate_Greedy, C14, C14);
BENCHMARK_CAPTURE(CheckTenpai_Fast, R13, R13);
BENCHMARK_CAPTURE(CheckTenpai_Greedy, R13, R13);
BENCHMARK_CAPTURE(CheckTenpai_Fast, T13, T13);
BENCHMARK_CAPTURE(CheckTenpai_Greedy, T13, T13);
BENCHMARK_CAPTURE(CheckAgari_Fast, R14, R14);
BENCHMARK_CAPTURE(CheckAgari_Greedy, R14, R14);
BENCHMARK_CAPTURE(CheckAgari_Fast, C14, C14);
BENCHMARK_CAPTURE(CheckAgari_Greedy, C14, C14);
BENCHMARK_CAPTURE(DiscardWaitsFastOn, R14, R14);
BENCHMARK_CAPTURE(DiscardWaitsFastOn, C14, C14);

} // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv, "suit_table_bytes", std::to_string(sizeof(kSuitFacts))); }
