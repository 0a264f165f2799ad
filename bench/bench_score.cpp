// The scorer on one core: a complete 14-tile hand read every way and the best
// reading scored, over random complete hands with random calls and
// situations (the hands people score) and over the hands with the most
// readings; and a waiting hand with every wait valued by ron and by tsumo.
// Beside the mean of each loop, the median, 99th percentile and slowest hand
// of a pass that times each hand on its own.

#include "analysis/Explain.h"
#include "analysis/Mpsz.h"
#include "analysis/Score.h"
#include "analysis/Tiles.h"
#include "bench/BenchMain.h"
#include "tests/analysis/ScoreHands.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <vector>

namespace {

struct Case {
    WinningHand hand;
    Situation situation;
};

std::vector<Case> RandomComplete(std::size_t count)
{
    score_hands::Dealer dealer(2026);
    std::vector<Case> cases;
    while (cases.size() < count) {
        Case c;
        c.hand = dealer.Hand();
        c.situation = dealer.SituationFor(c.hand);
        cases.push_back(c);
    }
    return cases;
}

// The same hands less their winning tile: every one still waits on it.
std::vector<Case> RandomWaiting(std::size_t count)
{
    std::vector<Case> cases = RandomComplete(count);
    for (Case& c : cases) {
        const TileIndex w = c.hand.winning;
        --c.hand.concealed[static_cast<std::size_t>(w)];
        if (w < kFirstHonour && w % 9 == 4 && c.hand.concealed[static_cast<std::size_t>(w)] == 0 && (c.hand.concealed_red_suits >> (w / 9) & 1)) {
            --c.hand.concealed_reds;
            c.hand.concealed_red_suits = static_cast<std::uint8_t>(c.hand.concealed_red_suits & ~(1 << (w / 9)));
        }
        c.hand.winning = NoTile;
    }
    return cases;
}

// The readings of a complete hand won on `w`: each split, each distinct
// block holding w.
int Readings(const TileCounts& tiles, TileIndex w)
{
    int readings = 0;
    for (const HandSplit& split : FindSplits(tiles))
        readings += ReadWait(split, w).count;
    return readings;
}

// The one-suit complete hands (and winning tiles) with the most readings,
// such as 11122233344455s: closed, scored by ron and by tsumo.
std::vector<Case> WorstComplete(std::size_t count)
{
    struct Ranked {
        int readings;
        TileCounts tiles;
        TileIndex winning;
    };
    std::vector<Ranked> ranked;
    for (int code = 0; code < 1953125; ++code) {
        TileCounts tiles {};
        int total = 0;
        for (int j = 0, rest = code; j < 9; ++j, rest /= 5) {
            tiles[static_cast<std::size_t>(18 + j)] = rest % 5;
            total += rest % 5;
        }
        if (total != kMaxTilesInHand || FindSplits(tiles).empty())
            continue;
        for (TileIndex w = 18; w < 27; ++w)
            if (tiles[static_cast<std::size_t>(w)] > 0)
                ranked.push_back({ Readings(tiles, w), tiles, w });
    }
    std::sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) { return a.readings > b.readings; });
    std::vector<Case> cases;
    for (const bool tsumo : { false, true }) {
        // The shape players name first: four triplets or four runs and more.
        Case c;
        c.hand.concealed = ParseMpsz("11122233344455s").hand.Counts();
        c.hand.winning = KindOf(2, 5);
        c.situation.tsumo = tsumo;
        cases.push_back(c);
    }
    for (std::size_t i = 0; i < count && i < ranked.size(); ++i) {
        Case c;
        c.hand.concealed = ranked[i].tiles;
        c.hand.winning = ranked[i].winning;
        c.situation.tsumo = i % 2 == 1;
        c.situation.riichi = true;
        cases.push_back(c);
        if (i < 4)
            std::fprintf(stderr, "worst complete: %s won on %s, %d readings\n", ToMpsz(c.hand.concealed).c_str(), TileName(c.hand.winning).c_str(), ranked[i].readings);
    }
    return cases;
}

// The waiting one-suit hands with the most waits and readings, such as the
// nine-sided 1112345678999m, and the thirteen-sided thirteen orphans.
std::vector<Case> WorstWaiting(std::size_t count)
{
    struct Ranked {
        int readings;
        TileCounts tiles;
    };
    std::vector<Ranked> ranked;
    for (int code = 0; code < 1953125; ++code) {
        TileCounts tiles {};
        int total = 0;
        for (int j = 0, rest = code; j < 9; ++j, rest /= 5) {
            tiles[static_cast<std::size_t>(j)] = rest % 5;
            total += rest % 5;
        }
        if (total != kMaxTilesInHand - 1)
            continue;
        int readings = 0;
        for (TileIndex w = 0; w < 9; ++w) {
            if (tiles[static_cast<std::size_t>(w)] == kMaxCopies)
                continue;
            ++tiles[static_cast<std::size_t>(w)];
            readings += Readings(tiles, w);
            --tiles[static_cast<std::size_t>(w)];
        }
        if (readings > 0)
            ranked.push_back({ readings, tiles });
    }
    std::sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) { return a.readings > b.readings; });
    std::vector<Case> cases;
    for (std::size_t i = 0; i + 1 < count && i < ranked.size(); ++i) {
        Case c;
        c.hand.concealed = ranked[i].tiles;
        c.situation.riichi = true;
        cases.push_back(c);
        if (i < 4)
            std::fprintf(stderr, "worst waiting: %s, %d readings over its waits\n", ToMpsz(c.hand.concealed).c_str(), ranked[i].readings);
    }
    Case orphans;
    for (TileIndex k : kOrphanKinds)
        orphans.hand.concealed[static_cast<std::size_t>(k)] = 1;
    cases.push_back(orphans);
    return cases;
}

// Times each case on its own (the best of several rounds of a few calls
// each, so that a stray interruption does not count) and reports the median,
// the 99th percentile and the slowest, in nanoseconds.
template <typename Call>
void PerCase(benchmark::State& state, const std::vector<Case>& cases, Call call)
{
    using Clock = std::chrono::steady_clock;
    std::vector<double> times;
    times.reserve(cases.size());
    constexpr int kCalls = 8, kRounds = 5;
    for (const Case& c : cases) {
        double best = 1e18;
        for (int r = 0; r < kRounds; ++r) {
            const auto start = Clock::now();
            for (int i = 0; i < kCalls; ++i)
                call(c);
            best = std::min(best, std::chrono::duration<double, std::nano>(Clock::now() - start).count() / kCalls);
        }
        times.push_back(best);
    }
    std::sort(times.begin(), times.end());
    state.counters["median_ns"] = times[times.size() / 2];
    state.counters["p99_ns"] = times[times.size() * 99 / 100];
    state.counters["max_ns"] = times.back();
}

void ScoreOn(benchmark::State& state, const std::vector<Case>& cases)
{
    HandScore score;
    const auto call = [&](const Case& c) {
        ScoreHand(c.hand, c.situation, score);
        benchmark::DoNotOptimize(score);
    };
    std::size_t i = 0;
    for (auto _ : state)
        call(cases[i++ % cases.size()]);
    PerCase(state, cases, call);
}

void WaitsOn(benchmark::State& state, const std::vector<Case>& cases)
{
    WaitValues values;
    std::size_t waits = 0, calls = 0;
    const auto call = [&](const Case& c) {
        ScoreWaits(c.hand, c.situation, values);
        waits += static_cast<std::size_t>(values.count);
        ++calls;
        benchmark::DoNotOptimize(values);
    };
    std::size_t i = 0;
    for (auto _ : state)
        call(cases[i++ % cases.size()]);
    state.counters["waits/hand"] = static_cast<double>(waits) / static_cast<double>(calls);
    PerCase(state, cases, call);
}

const std::vector<Case>& Random14()
{
    static const std::vector<Case> cases = RandomComplete(1 << 14);
    return cases;
}

const std::vector<Case>& Worst14()
{
    static const std::vector<Case> cases = WorstComplete(16);
    return cases;
}

const std::vector<Case>& Random13()
{
    static const std::vector<Case> cases = RandomWaiting(1 << 14);
    return cases;
}

const std::vector<Case>& Worst13()
{
    static const std::vector<Case> cases = WorstWaiting(16);
    return cases;
}

// For the ratio in the same run: listing the splits of the same concealed
// tiles, which every reading starts from.
void BM_FindSplits_Random14(benchmark::State& state)
{
    const std::vector<Case>& cases = Random14();
    std::vector<HandSplit> splits;
    std::size_t i = 0;
    for (auto _ : state) {
        FindSplits(cases[i++ % cases.size()].hand.concealed, splits);
        benchmark::DoNotOptimize(splits);
    }
}

void BM_Score_Random14(benchmark::State& state) { ScoreOn(state, Random14()); }
void BM_Score_Worst14(benchmark::State& state) { ScoreOn(state, Worst14()); }
void BM_ScoreWaits_Random13(benchmark::State& state) { WaitsOn(state, Random13()); }
void BM_ScoreWaits_Worst13(benchmark::State& state) { WaitsOn(state, Worst13()); }

BENCHMARK(BM_FindSplits_Random14);
BENCHMARK(BM_Score_Random14);
BENCHMARK(BM_Score_Worst14);
BENCHMARK(BM_ScoreWaits_Random13);
BENCHMARK(BM_ScoreWaits_Worst13);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv, "score", "ScoreHand and ScoreWaits, one core");
}
