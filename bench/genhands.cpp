// bench-genhands COUNT [TILES [SEED]]: writes COUNT hands drawn from a freshly
// shuffled 136-tile wall, one mpsz line each (TILES tiles, 14 by default),
// for the CLI throughput benchmark. TILES C14 writes complete 14-tile hands
// instead, N14 those one exchange away (bench/BenchSets.h).

#include "analysis/Mpsz.h"
#include "bench/BenchSets.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 4) {
        std::fputs("usage: bench-genhands COUNT [TILES [SEED]]\n", stderr);
        return 2;
    }
    const std::size_t count = std::strtoull(argv[1], nullptr, 10);
    const std::string set = argc > 2 ? argv[2] : "14";
    const bool complete = set == "C14", exchanged = set == "N14";
    const int tiles = complete || exchanged ? 14 : std::atoi(set.c_str());
    const std::uint64_t seed = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 20261218;
    if (tiles < 0 || tiles > kMaxTilesInHand) {
        std::fputs("bench-genhands: TILES must be 0..14, C14 or N14\n", stderr);
        return 2;
    }
    const auto batch_of = [&](std::size_t n, std::uint64_t batch_seed) {
        if (complete)
            return CompleteHands14(n, batch_seed);
        if (exchanged)
            return ExchangeOneTile(CompleteHands14(n, batch_seed), batch_seed + 1);
        return RandomHands(tiles, n, batch_seed);
    };
    // In batches, so that a million hands need no million-entry vector.
    std::string out;
    std::size_t done = 0;
    for (std::uint64_t batch = 0; done < count; ++batch) {
        const std::size_t n = std::min<std::size_t>(count - done, 65536);
        for (const TileCounts& hand : batch_of(n, seed + batch)) {
            out += ToMpsz(hand);
            out += '\n';
        }
        std::fwrite(out.data(), 1, out.size(), stdout);
        out.clear();
        done += n;
    }
    return 0;
}
