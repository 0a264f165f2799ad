#include "analysis/Efficiency.h"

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
    // The 32 first counts as bytes (saturated: a count outside 0..7 keeps a
    // bit above the lowest three). A 16-bit lane shifted left by 7 - b puts
    // bit b of both its bytes at the top of each byte, where the byte mask
    // reads it.
    using Shorts = unsigned short __attribute__((vector_size(16)));
    using Chars = CountBytes;
    std::uint32_t outside = 0;
    for (int half = 0; half < 2; ++half) {
        const Chars bytes = SixteenCountsAsBytes(remaining, static_cast<std::size_t>(16 * half));
        const Shorts lanes = reinterpret_cast<Shorts>(bytes);
        const int shift = 16 * half;
        planes.plane[0] |= std::uint64_t(__builtin_ia32_pmovmskb128(reinterpret_cast<Chars>(lanes << 7))) << shift;
        planes.plane[1] |= std::uint64_t(__builtin_ia32_pmovmskb128(reinterpret_cast<Chars>(lanes << 6))) << shift;
        planes.plane[2] |= std::uint64_t(__builtin_ia32_pmovmskb128(reinterpret_cast<Chars>(lanes << 5))) << shift;
        // Negative (the sign bit) or above 7.
        const Chars seven = Chars {} + 7;
        outside |= static_cast<std::uint32_t>(__builtin_ia32_pmovmskb128(bytes) | __builtin_ia32_pmovmskb128(bytes > seven));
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

// The rows' totals of remaining copies. Four kinds or fewer (a waiting row's
// few) are added one by one; more in three population counts of the planes,
// made at the first such row.
class RowTotals {
public:
    explicit RowTotals(const TileCounts& remaining)
        : m_remaining(remaining)
    {
    }

    int Of(TileSet tiles)
    {
        const std::uint64_t mask = tiles.Bits();
        // The kinds past the fourth.
        std::uint64_t fifth = mask & (mask - 1);
        fifth &= fifth - 1;
        fifth &= fifth - 1;
        fifth &= fifth - 1;
        if (fifth != 0) {
            if (!m_made) {
                m_planes = PlanesOf(m_remaining);
                m_made = true;
            }
            if (m_planes.exact) [[likely]] {
                // Each byte at most 8 + 16 + 32, and all of them together at
                // most 34 kinds of 7: the bytes' sum fits the top byte.
                const std::uint64_t bytes = ByteCounts(mask & m_planes.plane[0])
                    + 2 * ByteCounts(mask & m_planes.plane[1]) + 4 * ByteCounts(mask & m_planes.plane[2]);
                return static_cast<int>((bytes * 0x0101010101010101u) >> 56);
            }
        }
        int total = 0;
        for (TileIndex k : tiles)
            total += m_remaining[static_cast<std::size_t>(k)];
        return total;
    }

private:
    const TileCounts& m_remaining;
    RemainingPlanes m_planes;
    bool m_made = false;
};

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
        FillRow(table.rows[0], std::nullopt, *acceptance, RowTotals(remaining).Of(acceptance->tiles), river);
        table.count = 1;
        return answer;
    }
    DiscardAcceptance after;
    const std::optional<TileSet> held = DiscardEffectiveTiles(hand, after);
    if (!held)
        return answer;
    RowTotals totals_of(remaining);
    // One key a row, ordered as the rows are: shanten ascending, total
    // descending, then the row's place among the kinds (ascending) in the low
    // byte. A total, at most 34 counts of 32 bits, stays clear of the
    // shanten's bits. Each key is put in among those before it.
    TileIndex kinds[kMaxTilesInHand];
    int totals[kMaxTilesInHand];
    std::int64_t keys[kMaxTilesInHand];
    int count = 0;
    for (TileIndex k : *held) {
        const Acceptance& row = after[static_cast<std::size_t>(k)];
        const int total = totals_of.Of(row.tiles);
        const std::int64_t key = (std::int64_t { row.shanten } << 48) - (std::int64_t { total } << 8) + count;
        kinds[count] = k;
        totals[count] = total;
        int at = count++;
        for (; at > 0 && keys[at - 1] > key; --at)
            keys[at] = keys[at - 1];
        keys[at] = key;
    }
    EfficiencyTable& table = answer.emplace();
    table.count = count;
    for (int r = 0; r < count; ++r) {
        const auto i = static_cast<std::size_t>(keys[r] & 0xFF);
        FillRow(table.rows[static_cast<std::size_t>(r)], kinds[i], after[static_cast<std::size_t>(kinds[i])], totals[i], river);
    }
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
