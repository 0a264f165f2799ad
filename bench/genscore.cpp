// bench-genscore COUNT complete|waiting [SEED]: writes COUNT hands as users
// enter them for --score, one line each: complete 14-tile hands (their
// winning tile, a random one of theirs, written last) or those less one tile,
// each with random situation words (tsumo or ron from anyone, the seat and
// round winds, riichi, a dora indicator, honba), for bench/cli_score.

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

void AppendWords(std::string& out, const TileCounts& hand, std::mt19937_64& rng)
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
    if (roll(5) < 2)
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
            --hand[last];
            if (complete) {
                out += ToMpsz(hand);
                out += TileName(last);
                ++hand[last];
            } else {
                out += ToMpsz(hand);
            }
            AppendWords(out, hand, rng);
            out += '\n';
        }
        std::fwrite(out.data(), 1, out.size(), stdout);
        out.clear();
        done += n;
    }
    return 0;
}
