// The analysis as the window and the CLI run it, through HandState (whatever
// engine it uses), on fixed seeded sets (bench/BenchSets.h): wall draws R14
// and R13, complete hands C14 and T13 those less one tile. CheckAgari,
// CheckTenpai, CheckDiscards and Calculate (with and without furiten) each on
// the sets of their tile count, and the mpsz parser on the R14 texts. Each
// iteration takes the next hand of its set, so the figures are per hand.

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

// Each measurement on the wall draws and on the hands users enter: R14 and
// C14 for the 14-tile steps, R13 and T13 for the 13-tile ones.
// Each iteration hands the next hand of the set to step, which measures one
// step of the analysis on it.
template <typename Step>
void OnEachHand(benchmark::State& state, const std::vector<TileCounts>& hands, Step step)
{
    HandState hand_state;
    std::size_t i = 0;
    for (auto _ : state) {
        step(hand_state, hands[i]);
        i = i + 1 == hands.size() ? 0 : i + 1;
    }
}

void CheckAgariOn(benchmark::State& state, const std::vector<TileCounts>& (*set)())
{
    OnEachHand(state, set(), [](HandState& hand_state, const TileCounts& hand) {
        hand_state.TestHand = hand;
        benchmark::DoNotOptimize(hand_state.CheckAgari());
    });
}
BENCHMARK_CAPTURE(CheckAgariOn, R14, R14);
BENCHMARK_CAPTURE(CheckAgariOn, C14, C14);

void CheckTenpaiOn(benchmark::State& state, const std::vector<TileCounts>& (*set)())
{
    OnEachHand(state, set(), [](HandState& hand_state, const TileCounts& hand) {
        hand_state.BaseHand = hand;
        benchmark::DoNotOptimize(hand_state.CheckTenpai(NoTile));
    });
}
BENCHMARK_CAPTURE(CheckTenpaiOn, R13, R13);
BENCHMARK_CAPTURE(CheckTenpaiOn, T13, T13);

// A hand the user built: Hand and TileCount agree.
void CheckDiscardsOn(benchmark::State& state, const std::vector<TileCounts>& (*set)())
{
    const FuritenRows furiten = state.range(0) != 0 ? FuritenRows::Shown : FuritenRows::Hidden;
    OnEachHand(state, set(), [furiten](HandState& hand_state, const TileCounts& hand) {
        hand_state.Hand = hand;
        hand_state.TileCount = kMaxTilesInHand;
        benchmark::DoNotOptimize(hand_state.CheckDiscards(furiten));
    });
}
BENCHMARK_CAPTURE(CheckDiscardsOn, R14, R14)->ArgName("furiten")->Arg(0)->Arg(1);
BENCHMARK_CAPTURE(CheckDiscardsOn, C14, C14)->ArgName("furiten")->Arg(0)->Arg(1);

void CalculateOn(benchmark::State& state, const std::vector<TileCounts>& (*set)())
{
    const FuritenRows furiten = state.range(0) != 0 ? FuritenRows::Shown : FuritenRows::Hidden;
    OnEachHand(state, set(), [furiten](HandState& hand_state, const TileCounts& hand) {
        hand_state.Hand = hand;
        hand_state.TileCount = TotalTiles(hand);
        benchmark::DoNotOptimize(hand_state.Calculate(furiten));
    });
}
BENCHMARK_CAPTURE(CalculateOn, R14, R14)->ArgName("furiten")->Arg(0)->Arg(1);
BENCHMARK_CAPTURE(CalculateOn, C14, C14)->ArgName("furiten")->Arg(0)->Arg(1);
BENCHMARK_CAPTURE(CalculateOn, R13, R13)->ArgName("furiten")->Arg(0);
BENCHMARK_CAPTURE(CalculateOn, T13, T13)->ArgName("furiten")->Arg(0);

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
