#include "analysis/Efficiency.h"

#include <bit>
#include <cstring>
#include <limits>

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

// The bits of x counted per byte (each byte 0..8), in the register (for
// targets whose population count is a library call).
[[maybe_unused]] constexpr std::uint64_t ByteCounts(std::uint64_t x)
{
    x = x - ((x >> 1) & 0x5555555555555555u);
    x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
    return (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
}

// A row's total from the planes with the bits counted in the register. Each
// byte is at most 8 + 16 + 32, and all of them together at most 34 kinds of
// 7: the bytes' sum fits the top byte.
constexpr int TotalInRegister(std::uint64_t mask, const std::uint64_t (&plane)[3])
{
    const std::uint64_t bytes = ByteCounts(mask & plane[0]) + 2 * ByteCounts(mask & plane[1]) + 4 * ByteCounts(mask & plane[2]);
    return static_cast<int>((bytes * 0x0101010101010101u) >> 56);
}

// The register count agrees with the population count, up to every kind at
// seven copies (238, the most the top byte must hold).
constexpr bool TotalInRegisterAgrees(std::uint64_t mask, const std::uint64_t (&plane)[3])
{
    return TotalInRegister(mask, plane)
        == std::popcount(mask & plane[0]) + 2 * std::popcount(mask & plane[1]) + 4 * std::popcount(mask & plane[2]);
}
static_assert(TotalInRegister(kAllKindBits, { kAllKindBits, kAllKindBits, kAllKindBits }) == 238);
static_assert(TotalInRegisterAgrees(kAllKindBits, { kAllKindBits, 0, kAllKindBits }));
static_assert(TotalInRegisterAgrees(0x2AAAAAAAAu, { 0x155555555u, kAllKindBits, 0x0F0F0F0F0u }));
static_assert(TotalInRegisterAgrees(0x3FFFF0000u, { 0x123456789u, 0x2468ACE01u, 0x3C3C3C3C3u }));
static_assert(TotalInRegister(0, { kAllKindBits, kAllKindBits, kAllKindBits }) == 0);

// The rows' totals of remaining copies. Four kinds or fewer (a waiting row's
// few) are added one by one; more in three population counts of the planes,
// made at the first such row: with the processor's count instruction where
// kCountInstruction says, else in the register (ByteCounts).
template <bool kCountInstruction>
class RowTotals {
public:
    explicit RowTotals(const TileCounts& remaining)
        : m_remaining(remaining)
    {
    }

    [[gnu::always_inline]] int Of(TileSet tiles)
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
                if constexpr (kCountInstruction) {
                    return __builtin_popcountll(mask & m_planes.plane[0]) + 2 * __builtin_popcountll(mask & m_planes.plane[1])
                        + 4 * __builtin_popcountll(mask & m_planes.plane[2]);
                } else {
                    return TotalInRegister(mask, m_planes.plane);
                }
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

template <bool kCountInstruction>
[[gnu::always_inline]] inline void TotalsWith(const TileCounts& remaining, const TileSet* tiles, int count, int* totals)
{
    RowTotals<kCountInstruction> totals_of(remaining);
    for (int r = 0; r < count; ++r)
        totals[r] = totals_of.Of(tiles[r]);
}

// The builtin counts with an instruction where the target has one (x86 with
// POPCNT, WebAssembly, ARM with NEON); baseline x86 has none, and the
// builtin would call a library function: the processor is asked once
// whether it has one. Elsewhere the bits are counted in the register.
#if defined(__POPCNT__) || defined(__wasm__) || defined(__aarch64__) || defined(__ARM_NEON)
void TotalsOf(const TileCounts& remaining, const TileSet* tiles, int count, int* totals)
{
    TotalsWith<true>(remaining, tiles, count, totals);
}
#elif (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
[[gnu::target("popcnt")]] void TotalsWithCountInstruction(const TileCounts& remaining, const TileSet* tiles, int count, int* totals)
{
    TotalsWith<true>(remaining, tiles, count, totals);
}

void TotalsOf(const TileCounts& remaining, const TileSet* tiles, int count, int* totals)
{
    static const bool has_count_instruction = __builtin_cpu_supports("popcnt");
    if (has_count_instruction)
        TotalsWithCountInstruction(remaining, tiles, count, totals);
    else
        TotalsWith<false>(remaining, tiles, count, totals);
}
#else
void TotalsOf(const TileCounts& remaining, const TileSet* tiles, int count, int* totals)
{
    TotalsWith<false>(remaining, tiles, count, totals);
}
#endif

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

// Each row's place in the table: how many rows sort before it. A row's key
// orders it as the table does, shanten ascending, total descending, then its
// place among the kinds; the keys differ, so the places are 0..count-1. No
// comparison is a branch: the rows come in the order of their kinds, which
// says nothing of their order in the table.
void PlaceRows(const int* shanten, const int* totals, int count, std::uint8_t* places)
{
    // As 32 bits, four keys a comparison, when every shanten and total fits
    // its field (always with at most four copies of a kind left): the bits
    // of a shanten past 7 bits or a total past 12 bits, gathered.
    unsigned outside = 0;
    for (int r = 0; r < count; ++r)
        outside |= (static_cast<unsigned>(shanten[r] + 16) >> 7) | (static_cast<unsigned>(totals[r]) >> 12);
    if (outside == 0) [[likely]] {
        using Keys = std::int32_t __attribute__((vector_size(16)));
        constexpr int kLanes = 4;
        constexpr int kGroups = (kMaxTilesInHand + kLanes - 1) / kLanes;
        // Past the rows a key above every row's, which sorts before none.
        alignas(16) std::int32_t keys[kGroups * kLanes];
        for (int& key : keys)
            key = std::numeric_limits<std::int32_t>::max();
        for (int r = 0; r < count; ++r)
            keys[r] = ((shanten[r] + 16) << 20) | ((4095 - totals[r]) << 8) | r;
        Keys all[kGroups];
        std::memcpy(all, keys, sizeof all);
        // Every row's place at once: each row in turn adds one to the
        // places of the rows whose keys are above its own (a lane of a
        // comparison that holds is -1).
        Keys place[kGroups] {};
        for (int r = 0; r < count; ++r) {
            const Keys key = Keys {} + keys[r];
            for (int g = 0; g < kGroups; ++g)
                place[g] -= all[g] > key;
        }
        alignas(16) std::int32_t placed[kGroups * kLanes];
        std::memcpy(placed, place, sizeof placed);
        for (int r = 0; r < count; ++r)
            places[r] = static_cast<std::uint8_t>(placed[r]);
        return;
    }
    std::int64_t keys[kMaxTilesInHand];
    for (int r = 0; r < count; ++r)
        keys[r] = (std::int64_t { shanten[r] } << 48) - (std::int64_t { totals[r] } << 8) + r;
    for (int r = 0; r < count; ++r) {
        int place = 0;
        for (int other = 0; other < count; ++other)
            place += keys[other] < keys[r] ? 1 : 0;
        places[r] = static_cast<std::uint8_t>(place);
    }
}

} // namespace

bool FillEfficiency(const TileCounts& hand, const TileCounts& remaining, TileSet river, EfficiencyTable& table, Shanten* whole)
{
    if (const std::optional<Acceptance> acceptance = EffectiveTiles(hand, whole)) {
        int total = 0;
        TotalsOf(remaining, &acceptance->tiles, 1, &total);
        FillRow(table.rows[0], std::nullopt, *acceptance, total, river);
        table.count = 1;
        return true;
    }
    // Only the rows of the kinds held are written and read: a thread's own,
    // never cleared.
    thread_local DiscardAcceptance after;
    const std::optional<TileSet> held = DiscardEffectiveTiles(hand, after, DiscardRows::All, whole);
    if (!held)
        return false;
    TileIndex kinds[kMaxTilesInHand];
    int shanten[kMaxTilesInHand];
    TileSet tiles[kMaxTilesInHand];
    int count = 0;
    for (TileIndex k : *held) {
        const Acceptance& row = after[static_cast<std::size_t>(k)];
        kinds[count] = k;
        shanten[count] = row.shanten;
        tiles[count] = row.tiles;
        ++count;
    }
    int totals[kMaxTilesInHand];
    TotalsOf(remaining, tiles, count, totals);
    std::uint8_t places[kMaxTilesInHand];
    PlaceRows(shanten, totals, count, places);
    for (int r = 0; r < count; ++r)
        FillRow(table.rows[places[r]], kinds[r], after[static_cast<std::size_t>(kinds[r])], totals[r], river);
    table.count = count;
    return true;
}

std::optional<EfficiencyTable> Efficiency(const TileCounts& hand, const TileCounts& remaining, TileSet river)
{
    // One object throughout, so that the table is built where the caller
    // receives it.
    std::optional<EfficiencyTable> answer(std::in_place);
    if (!FillEfficiency(hand, remaining, river, *answer))
        answer.reset();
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
