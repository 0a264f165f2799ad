// bench-genscore COUNT complete|waiting [SEED]: writes COUNT hands as users
// enter them for --score, one line each: complete 14-tile hands (their
// winning tile, a random one of theirs, written last) or those less one tile,
// a third of them with one or two of their sets written as calls, each with
// random situation words (tsumo or ron from anyone, the seat and round winds,
// riichi for a closed hand, a dora indicator, honba), for bench/cli_score.

#include "analysis/GreedyAgari.h"
#include "analysis/Mpsz.h"
#include "bench/BenchSets.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace {

TileIndex RandomTileOf(const TileCounts& hand, std::mt19937_64& rng)
{
    int place = std::uniform_int_distribution<int>(0, TotalTiles(hand) - 1)(rng);
    for (TileIndex k = 0; k < kTileKinds; ++k) {
        if (place < hand[k])
            return k;
        place -= hand[k];
    }
    return 0;
}

// Whether 11, 8 or 5 concealed tiles still form a complete hand with the
// calls taken out: with triplets of honours the hand has none of added, the
// greedy test (exact for 14 tiles) answers for them.
bool CompleteWithCalls(TileCounts concealed, int calls)
{
    for (TileIndex k = kFirstHonour; k < kTileKinds && calls > 0; ++k) {
        if (concealed[k] == 0) {
            concealed[k] = 3;
            --calls;
        }
    }
    return calls == 0 && IsCompleteGreedy(concealed);
}

// Takes one set of `hand` other than the winning tile's kind out as a call
// and writes it ("[555=z]", "[3-45p]"); false when no set can go.
bool TakeCall(TileCounts& hand, TileIndex last, int calls, std::string& text, std::mt19937_64& rng)
{
    static constexpr const char* kMarks = "-=+";
    const int start = std::uniform_int_distribution<int>(0, kTileKinds - 1)(rng);
    for (int i = 0; i < kTileKinds; ++i) {
        const TileIndex k = (start + i) % kTileKinds;
        const bool run_fits = k < kFirstHonour && k % 9 <= 6;
        const bool run = run_fits && hand[k] > 0 && hand[k + 1] > 0 && hand[k + 2] > 0 && last != k && last != k + 1 && last != k + 2;
        const bool triplet = hand[k] >= 3 && last != k;
        for (const bool as_run : { run, false }) {
            if (!(as_run ? run : triplet))
                continue;
            TileCounts rest = hand;
            for (int t = 0; t < 3; ++t)
                --rest[as_run ? k + t : k];
            if (!CompleteWithCalls(rest, calls + 1))
                continue;
            hand = rest;
            const char digit = static_cast<char>('1' + k % 9);
            const char suit = kSuitLetters[static_cast<std::size_t>(k / 9)];
            if (as_run)
                text += std::string(" [") + digit + '-' + static_cast<char>(digit + 1) + static_cast<char>(digit + 2) + suit + ']';
            else
                text += std::string(" [") + digit + digit + digit + kMarks[std::uniform_int_distribution<int>(0, 2)(rng)] + suit + ']';
            return true;
        }
    }
    return false;
}

void AppendWords(std::string& out, const TileCounts& hand, bool open, std::mt19937_64& rng)
{
    static constexpr const char* kWinds[] = { "E", "S", "W", "N" };
    static constexpr const char* kFrom[] = { "left", "across", "right" };
    const auto roll = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    if (roll(2) == 0)
        out += " tsumo";
    else
        out += std::string(" ron=") + kFrom[roll(3)];
    out += std::string(" seat=") + kWinds[roll(4)];
    out += std::string(" round=") + kWinds[roll(2)];
    if (!open && roll(5) < 2)
        out += " riichi";
    // An indicator of a kind the hand leaves a copy of.
    for (;;) {
        const TileIndex k = roll(kTileKinds);
        if (hand[k] < kMaxCopies) {
            out += " dora=" + TileName(k);
            break;
        }
    }
    if (roll(4) == 0)
        out += " honba=" + std::to_string(1 + roll(3));
}

} // namespace

int main(int argc, char** argv)
{
    const bool complete = argc > 2 && std::strcmp(argv[2], "complete") == 0;
    if (argc < 3 || argc > 4 || (!complete && std::strcmp(argv[2], "waiting") != 0)) {
        std::fputs("usage: bench-genscore COUNT complete|waiting [SEED]\n", stderr);
        return 2;
    }
    const std::size_t count = std::strtoull(argv[1], nullptr, 10);
    const std::uint64_t seed = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 20261219;
    std::mt19937_64 rng(seed);
    std::string out;
    std::size_t done = 0;
    for (std::uint64_t batch = 0; done < count; ++batch) {
        const std::size_t n = std::min<std::size_t>(count - done, 65536);
        for (TileCounts hand : CompleteHands14(n, seed + batch)) {
            const TileIndex last = RandomTileOf(hand, rng);
            // The tiles of the hand, the calls among them, count for the indicator.
            const TileCounts all = hand;
            const int roll = std::uniform_int_distribution<int>(0, 8)(rng);
            const int wanted = roll < 2 ? 1 : roll < 3 ? 2
                                                       : 0;
            std::string calls;
            int made = 0;
            while (made < wanted && TakeCall(hand, last, made, calls, rng))
                ++made;
            --hand[last];
            out += ToMpsz(hand);
            if (complete)
                out += TileName(last);
            out += calls;
            AppendWords(out, all, made > 0, rng);
            out += '\n';
        }
        std::fwrite(out.data(), 1, out.size(), stdout);
        out.clear();
        done += n;
    }
    return 0;
}
