// The analysis as the window and the CLI run it, through HandState (whatever
// engine it uses), on fixed seeded sets from a 136-tile wall: CheckAgari on
// R14, CheckTenpai on R13 and on waiting T13 hands, Calculate on R14 with and
// without furiten, and the mpsz parser on the R14 texts. Each iteration takes
// the next hand of its set, so the figures are per hand.

#include "analysis/GreedyAgari.h"
#include "analysis/HandState.h"
#include "analysis/Mpsz.h"
#include "bench/BenchSets.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

void BM_CheckAgari_R14(benchmark::State& state)
{
    const auto& hands = R14();
    HandState hand_state;
    std::size_t i = 0;
    for (auto _ : state) {
        hand_state.TestHand = hands[i++ % hands.size()];
        benchmark::DoNotOptimize(hand_state.CheckAgari());
    }
}
BENCHMARK(BM_CheckAgari_R14);

void CheckTenpaiOn(benchmark::State& state, const std::vector<TileCounts>& hands)
{
    HandState hand_state;
    std::size_t i = 0;
    for (auto _ : state) {
        hand_state.BaseHand = hands[i++ % hands.size()];
        benchmark::DoNotOptimize(hand_state.CheckTenpai(NoTile));
    }
}

void BM_CheckTenpai_R13(benchmark::State& state) { CheckTenpaiOn(state, R13()); }
BENCHMARK(BM_CheckTenpai_R13);

void BM_CheckTenpai_T13(benchmark::State& state) { CheckTenpaiOn(state, T13()); }
BENCHMARK(BM_CheckTenpai_T13);

void BM_Calculate_R14(benchmark::State& state)
{
    const auto& hands = R14();
    const bool furiten = state.range(0) != 0;
    HandState hand_state;
    std::size_t i = 0;
    for (auto _ : state) {
        // A hand the user built: Hand and TileCount agree.
        hand_state.Hand = hands[i++ % hands.size()];
        hand_state.TileCount = kMaxTilesInHand;
        benchmark::DoNotOptimize(hand_state.Calculate(furiten));
    }
}
BENCHMARK(BM_Calculate_R14)->ArgName("furiten")->Arg(0)->Arg(1);

void BM_ParseMpsz_R14(benchmark::State& state)
{
    std::vector<std::string> texts;
    for (const TileCounts& hand : R14())
        texts.push_back(ToMpsz(hand));
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseMpsz(texts[i++ % texts.size()]));
}
BENCHMARK(BM_ParseMpsz_R14);

} // namespace

BENCHMARK_MAIN();
