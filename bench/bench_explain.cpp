// The explanation of a press (every split of every wait of every row, with
// the shapes) beside the press itself, per hand, on three sets: the worst
// 14-tile hands (those with the most splits over all rows, such as 13 rows
// of many-sided waits), T14 (a waiting 13-tile hand and one more
// tile from the wall: the hands people enter) and R14 (wall draws). The
// press runs with furiten on, so every row is there to explain.

#include "analysis/Explain.h"
#include "analysis/HandState.h"
#include "analysis/Mpsz.h"
#include "bench/BenchSets.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <random>
#include <vector>

namespace {

CalcOutcome Press(const TileCounts& hand)
{
    HandState state;
    state.Hand = hand;
    state.TileCount = kMaxTilesInHand;
    return state.Calculate(FuritenRows::Shown);
}

std::size_t SplitsIn(const HandExplanation& explanation)
{
    std::size_t splits = explanation.complete_splits.size();
    for (const RowExplanation& row : explanation.rows)
        for (const WaitExplanation& wait : row.waits)
            splits += wait.splits.size();
    return splits;
}

// The candidates for the worst hands: every one-suit shape of 14 tiles, of
// 11 tiles beside 123p, and of 9 tiles beside 123p and 55s (up to 13 kinds,
// so up to 13 rows), ranked by the splits their explanation lists and by the
// waits it searches.
std::vector<TileCounts> WorstHands(std::size_t count)
{
    struct Ranked {
        std::size_t splits;
        std::size_t waits; // wait searches: a row's waits summed over the rows
        TileCounts hand;
    };
    std::vector<Ranked> ranked;
    for (int code = 0; code < 1953125; ++code) {
        TileCounts hand {};
        int total = 0;
        for (int j = 0, rest = code; j < 9; ++j, rest /= 5) {
            hand[static_cast<std::size_t>(j)] = rest % 5;
            total += rest % 5;
        }
        if (total != 14 && total != 11 && total != 9)
            continue;
        if (total <= 11)
            hand[9] = hand[10] = hand[11] = 1; // 123p
        if (total == 9)
            hand[22] = 2; // 55s
        const CalcOutcome outcome = Press(hand);
        if (outcome.rows.empty())
            continue;
        std::size_t waits = 0;
        for (const WaitRow& row : outcome.rows)
            waits += row.waits.size();
        ranked.push_back({ SplitsIn(ExplainOutcome(hand, outcome)), waits, hand });
    }
    // Half the set has the most splits, half the most waits to search.
    std::vector<TileCounts> hands;
    const auto take = [&](auto before) {
        std::sort(ranked.begin(), ranked.end(), before);
        for (std::size_t i = 0, taken = 0; taken < count / 2 && i < ranked.size(); ++i) {
            if (std::find(hands.begin(), hands.end(), ranked[i].hand) != hands.end())
                continue;
            hands.push_back(ranked[i].hand);
            ++taken;
        }
    };
    take([](const Ranked& a, const Ranked& b) { return a.splits > b.splits; });
    take([](const Ranked& a, const Ranked& b) { return a.waits > b.waits; });
    return hands;
}

const std::vector<TileCounts>& Worst14()
{
    static const std::vector<TileCounts> hands = [] {
        std::vector<TileCounts> worst = WorstHands(16);
        for (const TileCounts& hand : worst) {
            const CalcOutcome outcome = Press(hand);
            std::fprintf(stderr, "worst: %s, %zu rows, %zu splits\n", ToMpsz(hand).c_str(), outcome.rows.size(), SplitsIn(ExplainOutcome(hand, outcome)));
        }
        return worst;
    }();
    return hands;
}

// Waiting 13-tile hands with one more tile drawn from what the wall has left.
const std::vector<TileCounts>& T14()
{
    static const std::vector<TileCounts> hands = [] {
        std::mt19937_64 rng(1414);
        std::uniform_int_distribution<int> kind(0, kTileKinds - 1);
        std::vector<TileCounts> drawn;
        for (TileCounts hand : T13()) {
            int k = kind(rng);
            while (hand[static_cast<std::size_t>(k)] == kMaxCopies)
                k = kind(rng);
            ++hand[static_cast<std::size_t>(k)];
            drawn.push_back(hand);
        }
        return drawn;
    }();
    return hands;
}

void CalculateOn(benchmark::State& state, const std::vector<TileCounts>& hands)
{
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(Press(hands[i++ % hands.size()]));
}

void ExplainOn(benchmark::State& state, const std::vector<TileCounts>& hands)
{
    std::vector<CalcOutcome> outcomes;
    for (const TileCounts& hand : hands)
        outcomes.push_back(Press(hand));
    std::size_t i = 0, splits = 0;
    for (auto _ : state) {
        const std::size_t h = i++ % hands.size();
        const HandExplanation explanation = ExplainOutcome(hands[h], outcomes[h]);
        splits += SplitsIn(explanation);
        benchmark::DoNotOptimize(explanation);
    }
    state.counters["splits/hand"] = benchmark::Counter(static_cast<double>(splits) / static_cast<double>(i));
}

void BM_Calculate_Worst14(benchmark::State& state) { CalculateOn(state, Worst14()); }
void BM_Explain_Worst14(benchmark::State& state) { ExplainOn(state, Worst14()); }
void BM_Calculate_T14(benchmark::State& state) { CalculateOn(state, T14()); }
void BM_Explain_T14(benchmark::State& state) { ExplainOn(state, T14()); }
void BM_Calculate_R14(benchmark::State& state) { CalculateOn(state, R14()); }
void BM_Explain_R14(benchmark::State& state) { ExplainOn(state, R14()); }

BENCHMARK(BM_Calculate_Worst14);
BENCHMARK(BM_Explain_Worst14);
BENCHMARK(BM_Calculate_T14);
BENCHMARK(BM_Explain_T14);
BENCHMARK(BM_Calculate_R14);
BENCHMARK(BM_Explain_R14);

} // namespace

BENCHMARK_MAIN();
