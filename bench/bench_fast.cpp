// The analysis as the window runs it (HandState, on the fast path) side by side
// with the greedy reference of every step, on the fixed seeded sets: R14 and
// R13 are wall draws, T13 13-tile hands that wait. Each iteration analyses the
// next hand of its set, so the figures are per hand.

#include "analysis/FastAgari.h"
#include "analysis/GreedyAgari.h"
#include "analysis/HandState.h"
#include "analysis/SuitTable.h"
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

int main(int argc, char** argv)
{
    // Medians of five runs unless the command line says otherwise (a later
    // flag wins).
    std::vector<char*> args { argv[0] };
    std::string repetitions = "--benchmark_repetitions=5";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    args.push_back(repetitions.data());
    args.push_back(aggregates.data());
    args.insert(args.end(), argv + 1, argv + argc);
    int count = static_cast<int>(args.size());
    benchmark::AddCustomContext("suit_table_bytes", std::to_string(sizeof(kSuitFacts)));
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
