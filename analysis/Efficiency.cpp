#include "analysis/Efficiency.h"

#include <climits>
#include <cstring>

namespace {

// The kinds' remaining copies as three bit planes, bit b of kind k's count at
// bit k of plane b, so that a row's total is three masked population counts.
// Exact when every count is 0..7; otherwise the rows add the counts one by one.
struct RemainingPlanes {
    std::uint64_t plane[3] {};
    bool exact = false;
};

RemainingPlanes PlanesOf(const TileCounts& remaining)
{
    RemainingPlanes planes;
#if defined(__SSE2__) && defined(__x86_64__)
    // The 32 first counts narrowed to bytes with signed saturation, as
    // HeldTiles does: a count outside 0..7 keeps a bit above the lowest three.
    // A 16-bit lane shifted left by 7 - b puts bit b of both its bytes at the
    // top of each byte, where the byte mask reads it.
    using Ints = int __attribute__((vector_size(16)));
    using Shorts = unsigned short __attribute__((vector_size(16)));
    using Chars = char __attribute__((vector_size(16)));
    std::uint32_t outside = 0;
    for (int half = 0; half < 2; ++half) {
        Ints v[4];
        std::memcpy(v, remaining.data() + 16 * half, sizeof v);
        const Chars bytes = reinterpret_cast<Chars>(
            __builtin_ia32_packsswb128(__builtin_ia32_packssdw128(v[0], v[1]), __builtin_ia32_packssdw128(v[2], v[3])));
        const Shorts lanes = reinterpret_cast<Shorts>(bytes);
        const int shift = 16 * half;
        planes.plane[0] |= std::uint64_t(__builtin_ia32_pmovmskb128(reinterpret_cast<Chars>(lanes << 7))) << shift;
        planes.plane[1] |= std::uint64_t(__builtin_ia32_pmovmskb128(reinterpret_cast<Chars>(lanes << 6))) << shift;
        planes.plane[2] |= std::uint64_t(__builtin_ia32_pmovmskb128(reinterpret_cast<Chars>(lanes << 5))) << shift;
        for (int b = 3; b < 8; ++b)
            outside |= static_cast<std::uint32_t>(__builtin_ia32_pmovmskb128(reinterpret_cast<Chars>(lanes << (7 - b))));
    }
    for (std::size_t k = 32; k < remaining.size(); ++k) {
        const auto count = static_cast<std::uint32_t>(remaining[k]);
        outside |= count & ~7u;
        planes.plane[0] |= std::uint64_t { count & 1u } << k;
        planes.plane[1] |= std::uint64_t { (count >> 1) & 1u } << k;
        planes.plane[2] |= std::uint64_t { (count >> 2) & 1u } << k;
    }
    planes.exact = outside == 0;
#else
    std::uint32_t outside = 0;
    for (std::size_t k = 0; k < remaining.size(); ++k) {
        const auto count = static_cast<std::uint32_t>(remaining[k]);
        outside |= count;
        planes.plane[0] |= std::uint64_t { count & 1u } << k;
        planes.plane[1] |= std::uint64_t { (count >> 1) & 1u } << k;
        planes.plane[2] |= std::uint64_t { (count >> 2) & 1u } << k;
    }
    planes.exact = outside < 8u;
#endif
    return planes;
}

// The bits of x counted per byte (each byte 0..8), in the register.
constexpr std::uint64_t ByteCounts(std::uint64_t x)
{
    x = x - ((x >> 1) & 0x5555555555555555u);
    x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
    return (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
}

inline int TotalOf(TileSet tiles, const TileCounts& remaining, const RemainingPlanes& planes)
{
    const std::uint64_t mask = tiles.Bits();
    if (planes.exact) [[likely]] {
        // Each byte at most 8 + 16 + 32, and all of them together at most
        // 34 kinds of 7: the bytes' sum fits the top byte.
        const std::uint64_t bytes = ByteCounts(mask & planes.plane[0]) + 2 * ByteCounts(mask & planes.plane[1])
            + 4 * ByteCounts(mask & planes.plane[2]);
        return static_cast<int>((bytes * 0x0101010101010101u) >> 56);
    }
    int total = 0;
    for (TileIndex k : tiles)
        total += remaining[static_cast<std::size_t>(k)];
    return total;
}

void FillRow(EfficiencyRow& row, std::optional<TileIndex> discard, const Acceptance& acceptance, int total, TileSet river)
{
    row.discard = discard;
    row.shanten = acceptance.shanten;
    row.tiles = acceptance.tiles;
    row.total = total;
    std::uint64_t own = river.Bits();
    if (discard)
        own |= std::uint64_t { 1 } << *discard;
    row.furiten = acceptance.shanten == 0 && (acceptance.tiles.Bits() & own) != 0;
}

} // namespace

std::optional<EfficiencyTable> Efficiency(const TileCounts& hand, const TileCounts& remaining, TileSet river)
{
    // One object throughout, so that the table is built where the caller
    // receives it.
    std::optional<EfficiencyTable> answer;
    if (const std::optional<Acceptance> acceptance = EffectiveTiles(hand)) {
        EfficiencyTable& table = answer.emplace();
        const RemainingPlanes planes = PlanesOf(remaining);
        FillRow(table.rows[0], std::nullopt, *acceptance, TotalOf(acceptance->tiles, remaining, planes), river);
        table.count = 1;
        return answer;
    }
    DiscardAcceptance after;
    const std::optional<TileSet> held = DiscardEffectiveTiles(hand, after);
    if (!held)
        return answer;
    const RemainingPlanes planes = PlanesOf(remaining);
    TileIndex kinds[kMaxTilesInHand];
    int totals[kMaxTilesInHand];
    int count = 0;
    for (TileIndex k : *held) {
        kinds[count] = k;
        totals[count++] = TotalOf(after[static_cast<std::size_t>(k)].tiles, remaining, planes);
    }
    // Row i goes to place[i]: the rows ordered by shanten ascending, total
    // descending, then kind ascending (i ascending).
    int place[kMaxTilesInHand];
    if (planes.exact) [[likely]] {
        // A total is then 0..238, so one 32-bit key a row orders them, and
        // a row's place is the number of keys below its own: no branch on the
        // rows' values. The keys past the rows are above them all.
        std::int32_t keys[16];
        for (std::int32_t& key : keys)
            key = INT32_MAX;
        for (int i = 0; i < count; ++i)
            keys[i] = (after[static_cast<std::size_t>(kinds[i])].shanten + 2) << 16 | (255 - totals[i]) << 8 | i;
        for (int i = 0; i < count; ++i) {
            int below = 0;
            for (const std::int32_t key : keys)
                below += key < keys[i];
            place[i] = below;
        }
    } else {
        // Any totals: each row put in among those before it.
        int order[kMaxTilesInHand];
        for (int i = 0; i < count; ++i) {
            const auto before = [&](int r) {
                const int earlier = after[static_cast<std::size_t>(kinds[r])].shanten;
                const int shanten = after[static_cast<std::size_t>(kinds[i])].shanten;
                return earlier < shanten || (earlier == shanten && totals[r] >= totals[i]);
            };
            int at = i;
            for (; at > 0 && !before(order[at - 1]); --at)
                order[at] = order[at - 1];
            order[at] = i;
        }
        for (int r = 0; r < count; ++r)
            place[order[r]] = r;
    }
    EfficiencyTable& table = answer.emplace();
    table.count = count;
    for (int i = 0; i < count; ++i)
        FillRow(table.rows[static_cast<std::size_t>(place[i])], kinds[i], after[static_cast<std::size_t>(kinds[i])], totals[i], river);
    return answer;
}

TileSet KeepingKinds(const EfficiencyTable& table)
{
    TileSet kinds;
    for (int r = 0; r < table.count; ++r) {
        const EfficiencyRow& row = table.rows[static_cast<std::size_t>(r)];
        if (!row.discard || row.shanten != table.rows[0].shanten)
            break;
        kinds.Insert(*row.discard);
    }
    return kinds;
}

TileCounts RemainingCopies(const TileCounts& hand, const TileCounts& river, const TileCounts& seen)
{
    TileCounts remaining;
    for (std::size_t k = 0; k < remaining.size(); ++k)
        remaining[k] = kMaxCopies - hand[k] - river[k] - seen[k];
    return remaining;
}
