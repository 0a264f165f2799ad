// bench-genhands COUNT [TILES [SEED]]: writes COUNT hands drawn from a freshly
// shuffled 136-tile wall, one mpsz line each (TILES tiles, 14 by default),
// for the CLI throughput benchmark.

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
    const int tiles = argc > 2 ? std::atoi(argv[2]) : 14;
    const std::uint64_t seed = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 20261218;
    if (tiles < 0 || tiles > kMaxTilesInHand) {
        std::fputs("bench-genhands: TILES must be 0..14\n", stderr);
        return 2;
    }
    // In batches, so that a million hands need no million-entry vector.
    std::string out;
    std::size_t done = 0;
    for (std::uint64_t batch = 0; done < count; ++batch) {
        const std::size_t n = std::min<std::size_t>(count - done, 65536);
        for (const TileCounts& hand : RandomHands(tiles, n, seed + batch)) {
            out += ToMpsz(hand);
            out += '\n';
        }
        std::fwrite(out.data(), 1, out.size(), stdout);
        out.clear();
        done += n;
    }
    return 0;
}
