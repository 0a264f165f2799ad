#include "analysis/Shanten.h"

#include "analysis/ShantenTable.h"
#include "analysis/SuitTable.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

namespace {

// A part's shares, by the number of sets m: without the pair and with it.
struct Shares {
    std::array<std::uint8_t, 8> none;
    std::array<std::uint8_t, 8> pair;

    int At(int combo) const { return (combo & 1 ? pair : none)[static_cast<std::size_t>(combo >> 1)]; }
};

// The table's nibbles spread into bytes: the even ones (no pair) and the odd
// ones (with the pair) each in order of m. Combo 0's nibble holds the part's
// tiles, not a share, and is cleared.
Shares SharesOf(const ShantenPartEntry& entry)
{
    std::uint64_t nibbles = ShantenShareNibbles(entry);
    std::uint64_t none = 0;
    std::uint64_t pair = 0;
    for (int m = 0; m < kShantenCombos / 2; ++m) {
        none |= (nibbles & kShantenShareMask) << (8 * m);
        pair |= ((nibbles >> kShantenShareBits) & kShantenShareMask) << (8 * m);
        nibbles >>= 2 * kShantenShareBits;
    }
    none &= ~std::uint64_t { 0xFF };
    Shares shares;
    std::memcpy(shares.none.data(), &none, sizeof none);
    std::memcpy(shares.pair.data(), &pair, sizeof pair);
    return shares;
}

const ShantenPartEntry& SuitEntry(const TileCounts& hand, int suit)
{
    return kShantenSuitTable[SuitShapeRank(&hand[static_cast<std::size_t>(kSuitKinds * suit)])];
}

const ShantenPartEntry& HonourEntry(const TileCounts& hand)
{
    return kShantenHonourTable[HonourShapeCode(&hand[static_cast<std::size_t>(kFirstHonour)])];
}

const ShantenPartEntry& PartEntry(const TileCounts& hand, int part)
{
    return part == kHonourPart ? HonourEntry(hand) : SuitEntry(hand, part);
}

// A part's gain masks, combo 2m + p.
using GainMasks = std::array<std::uint32_t, kShantenCombos>;

GainMasks GainMasksOf(const ShantenPartEntry& entry)
{
    GainMasks masks;
    for (int i = 0; i < kShantenCombos; ++i)
        masks[static_cast<std::size_t>(i)] = ShantenGainMask(entry, i);
    return masks;
}

// Whether the gain masks are read: effective tiles need them, the shanten
// alone does not.
enum class GainsRead { Skipped,
    Read };

// The four parts' entries and shares, and their gain masks when read.
struct Parts {
    std::array<const ShantenPartEntry*, kParts> entry;
    std::array<Shares, kParts> shares;
    std::array<GainMasks, kParts> gains;
};

Parts PartsOf(const TileCounts& hand, GainsRead gains)
{
    Parts parts;
    for (int p = 0; p < kParts; ++p) {
        const auto up = static_cast<std::size_t>(p);
        parts.entry[up] = &PartEntry(hand, p);
        parts.shares[up] = SharesOf(*parts.entry[up]);
        if (gains == GainsRead::Read)
            parts.gains[up] = GainMasksOf(*parts.entry[up]);
    }
    return parts;
}

// The regular form for hands that need kSets sets: sets and the pair split
// over the parts in every way, two parts at a time (max-plus convolution).
template <int kSets>
struct Regular {
    // The best of two parts together for each m <= kSets and p.
    static Shares Combine(const Shares& x, const Shares& y)
    {
        Shares z {};
        for (int m = 0; m <= kSets; ++m) {
            int none = 0;
            int pair = 0;
            for (int a = 0; a <= m; ++a) {
                const auto ua = static_cast<std::size_t>(a);
                const auto ub = static_cast<std::size_t>(m - a);
                none = std::max(none, x.none[ua] + y.none[ub]);
                pair = std::max(pair, std::max(x.pair[ua] + y.none[ub], x.none[ua] + y.pair[ub]));
            }
            z.none[static_cast<std::size_t>(m)] = static_cast<std::uint8_t>(none);
            z.pair[static_cast<std::size_t>(m)] = static_cast<std::uint8_t>(pair);
        }
        return z;
    }

    // The best of a part and the rest of the hand: kSets sets and the pair in all.
    static int Best(const Shares& part, const Shares& rest)
    {
        int best = 0;
        for (int m = 0; m <= kSets; ++m) {
            const auto a = static_cast<std::size_t>(m);
            const auto b = static_cast<std::size_t>(kSets - m);
            best = std::max(best, std::max(part.none[a] + rest.pair[b], part.pair[a] + rest.none[b]));
        }
        return best;
    }

    static int Share(const Parts& parts)
    {
        return Best(Combine(parts.shares[0], parts.shares[1]), Combine(parts.shares[2], parts.shares[3]));
    }

    // The positions of a part whose draw raises the best: a draw changes one
    // part only and raises its share by one at most, so it helps exactly when
    // it raises that part's share under some best split.
    static std::uint64_t Gains(const GainMasks& masks, const Shares& own, int part, const Shares& rest, int best)
    {
        std::uint32_t mask = 0;
        for (int combo = 0; combo <= 2 * kSets + 1; ++combo) {
            const int rest_combo = 2 * kSets + 1 - combo; // the other sets, and the pair if not here
            const bool tight = own.At(combo) + rest.At(rest_combo) == best;
            mask |= masks[static_cast<std::size_t>(combo)] & (0u - static_cast<std::uint32_t>(tight));
        }
        return static_cast<std::uint64_t>(mask) << (kSuitKinds * part);
    }

    static std::uint64_t Gains(const Parts& parts, int part, const Shares& rest, int best)
    {
        const auto up = static_cast<std::size_t>(part);
        return Gains(parts.gains[up], parts.shares[up], part, rest, best);
    }

    // The best share and the kinds whose draw raises it.
    static int ShareAndGains(const Parts& parts, std::uint64_t& gains)
    {
        const auto& s = parts.shares;
        const Shares ab = Combine(s[0], s[1]);
        const Shares cd = Combine(s[2], s[3]);
        const std::array<Shares, kParts> others = { Combine(s[1], cd), Combine(s[0], cd), Combine(ab, s[3]), Combine(ab, s[2]) };
        const int best = Best(s[0], others[0]);
        gains = 0;
        for (int p = 0; p < kParts; ++p)
            gains |= Gains(parts, p, others[static_cast<std::size_t>(p)], best);
        return best;
    }

    // The same for every discard: a discard changes its own part only, so the
    // combinations of the other parts are made once for all discards. pair[x][y]
    // combines parts x and y; trio[q] the three parts other than q.
    struct Fixed {
        std::array<std::array<Shares, kParts>, kParts> pair;
        std::array<Shares, kParts> trio;
    };

    static Fixed FixedOf(const Parts& parts)
    {
        Fixed fixed {};
        const auto& s = parts.shares;
        for (int x = 0; x < kParts; ++x)
            for (int y = x + 1; y < kParts; ++y)
                fixed.pair[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)]
                    = fixed.pair[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]
                    = Combine(s[static_cast<std::size_t>(x)], s[static_cast<std::size_t>(y)]);
        fixed.trio[0] = Combine(s[1], fixed.pair[2][3]);
        fixed.trio[1] = Combine(s[0], fixed.pair[2][3]);
        fixed.trio[2] = Combine(s[3], fixed.pair[0][1]);
        fixed.trio[3] = Combine(s[2], fixed.pair[0][1]);
        return fixed;
    }

    // The hand's parts with part q's entry and shares after the discard.
    static int DiscardShareAndGains(const Parts& parts, int q, const ShantenPartEntry& entry, const Shares& own,
        const Fixed& fixed, std::uint64_t& gains)
    {
        const auto uq = static_cast<std::size_t>(q);
        const int best = Best(own, fixed.trio[uq]);
        gains = Gains(GainMasksOf(entry), own, q, fixed.trio[uq], best);
        for (int r = 0; r < kParts; ++r) {
            if (r == q)
                continue;
            // The two parts other than q and r.
            int x = 0;
            while (x == q || x == r)
                ++x;
            int y = x + 1;
            while (y == q || y == r)
                ++y;
            const Shares rest = Combine(own, fixed.pair[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)]);
            gains |= Gains(parts, r, rest, best);
        }
        return best;
    }
};

// Calls work with Regular<sets> for the sets a hand of `tiles` tiles needs.
template <typename Work>
auto WithSets(int tiles, Work work)
{
    switch ((tiles - 1) / 3) {
    case 0:
        return work(Regular<0> {});
    case 1:
        return work(Regular<1> {});
    case 2:
        return work(Regular<2> {});
    case 3:
        return work(Regular<3> {});
    default:
        return work(Regular<4> {});
    }
}

int SetsFor(int tiles) { return (tiles - 1) / 3; }

// What seven pairs and thirteen orphans ask of the counts.
struct Kinds {
    int kinds = 0; // held at least once
    int pairs = 0; // held at least twice
    int orphan_kinds = 0;
    int orphan_pairs = 0;

    int SevenPairs() const { return 6 - pairs + std::max(0, 7 - kinds); }
    int Orphans() const { return 13 - orphan_kinds - (orphan_pairs > 0 ? 1 : 0); }

    // One tile of a kind held `count` times taken out.
    void Discard(int count, bool orphan)
    {
        kinds -= count == 1;
        pairs -= count == 2;
        orphan_kinds -= orphan && count == 1;
        orphan_pairs -= orphan && count == 2;
    }
};

bool IsOrphan(TileIndex k) { return k >= kFirstHonour || RankOf(k) == 1 || RankOf(k) == kSuitKinds; }

// The parts' entries count the kinds; every honour is an orphan kind, and a
// suit's are its ranks 1 and 9.
Kinds KindsOf(const TileCounts& hand, const Parts& parts)
{
    Kinds kinds;
    for (const ShantenPartEntry* entry : parts.entry) {
        kinds.kinds += ShantenPartKinds(*entry);
        kinds.pairs += ShantenPartPairs(*entry);
    }
    kinds.orphan_kinds = ShantenPartKinds(*parts.entry[kHonourPart]);
    kinds.orphan_pairs = ShantenPartPairs(*parts.entry[kHonourPart]);
    for (int suit = 0; suit < kSuits; ++suit) {
        for (const int rank : { 1, kSuitKinds }) {
            const std::int32_t c = hand[static_cast<std::size_t>(KindOf(suit, rank))];
            kinds.orphan_kinds += c > 0;
            kinds.orphan_pairs += c > 1;
        }
    }
    return kinds;
}

int TilesOf(const Parts& parts)
{
    int tiles = 0;
    for (const ShantenPartEntry* entry : parts.entry)
        tiles += ShantenPartTiles(*entry);
    return tiles;
}

// The kinds held once and twice or more, as bits: what the draws that lower
// seven pairs' and thirteen orphans' figures depend on.
struct Held {
    std::uint64_t once = 0; // held exactly once
    std::uint64_t more = 0; // held twice or more

    // One tile of kind k, held `count` times, taken out.
    Held Less(TileIndex k, int count) const
    {
        const std::uint64_t bit = std::uint64_t { 1 } << k;
        Held held = *this;
        if (count == 1)
            held.once &= ~bit;
        if (count == 2) {
            held.more &= ~bit;
            held.once |= bit;
        }
        return held;
    }
};

Held HeldOf(const TileCounts& hand)
{
    Held held;
    for (TileIndex k = 0; k < kTileKinds; ++k) {
        const std::int32_t c = hand[static_cast<std::size_t>(k)];
        held.once |= static_cast<std::uint64_t>(c == 1) << k;
        held.more |= static_cast<std::uint64_t>(c > 1) << k;
    }
    return held;
}

constexpr std::uint64_t kAllKinds = (std::uint64_t { 1 } << kTileKinds) - 1;
constexpr std::uint64_t kOrphanBits = [] {
    std::uint64_t bits = 0;
    for (TileIndex k : kOrphanKinds)
        bits |= std::uint64_t { 1 } << k;
    return bits;
}();

// A 3n+1 hand's shanten and effective tiles from its regular figures. Seven
// pairs' figure falls with a second tile of a kind held once, or a new kind
// while fewer than seven are held; thirteen orphans' with a missing orphan
// kind, or any orphan kind while none is held twice. No gain is ever a kind
// held four times: the tables leave those out, and the other two forms gain
// only on kinds held at most once, or on orphans while none is held twice.
Acceptance Accept(int regular, std::uint64_t gains, int tiles, const Kinds& kinds, const Held* held)
{
    Acceptance acceptance;
    acceptance.shanten = regular;
    if (tiles == kMaxTilesInHand - 1) {
        const int pairs = kinds.SevenPairs();
        const int orphans = kinds.Orphans();
        acceptance.shanten = std::min({ regular, pairs, orphans });
        if (regular != acceptance.shanten)
            gains = 0;
        const std::uint64_t none = kAllKinds & ~(held->once | held->more);
        if (pairs == acceptance.shanten)
            gains |= held->once | (kinds.kinds < 7 ? none : 0);
        if (orphans == acceptance.shanten)
            gains |= kinds.orphan_pairs > 0 ? kOrphanBits & none : kOrphanBits;
    }
    acceptance.tiles = TileSet(gains);
    return acceptance;
}

// The hand's tiles when the calls below answer it (counts 0..4, a size with
// a shanten), else std::nullopt: the one check before any table is indexed.
std::optional<int> ShantenTiles(const TileCounts& hand)
{
    const int tiles = HeldTiles(hand);
    if (!ShantenApplies(tiles))
        return std::nullopt;
    return tiles;
}

Shanten ShantenOfChecked(const TileCounts& hand)
{
    const Parts parts = PartsOf(hand, GainsRead::Skipped);
    const int tiles = TilesOf(parts);
    Shanten shanten;
    shanten.regular = 3 * SetsFor(tiles) + 1 - WithSets(tiles, [&](auto regular) { return regular.Share(parts); });
    shanten.least = shanten.regular;
    if (tiles >= kMaxTilesInHand - 1) {
        const Kinds kinds = KindsOf(hand, parts);
        shanten.pairs = kinds.SevenPairs();
        shanten.orphans = kinds.Orphans();
        shanten.least = std::min({ shanten.regular, *shanten.pairs, *shanten.orphans });
    }
    return shanten;
}

} // namespace

std::optional<Shanten> ShantenOf(const TileCounts& hand)
{
    if (!ShantenTiles(hand))
        return std::nullopt;
    return ShantenOfChecked(hand);
}

std::optional<int> LeastShanten(const TileCounts& hand)
{
    if (!ShantenTiles(hand))
        return std::nullopt;
    return ShantenOfChecked(hand).least;
}

std::optional<Acceptance> EffectiveTiles(const TileCounts& hand)
{
    const std::optional<int> size = ShantenTiles(hand);
    if (!size || *size % 3 != 1)
        return std::nullopt;
    const Parts parts = PartsOf(hand, GainsRead::Read);
    const int tiles = *size;
    std::uint64_t gains = 0;
    const int share = WithSets(tiles, [&](auto regular) { return regular.ShareAndGains(parts, gains); });
    const bool thirteen = tiles == kMaxTilesInHand - 1;
    const Kinds kinds = thirteen ? KindsOf(hand, parts) : Kinds {};
    const Held held = thirteen ? HeldOf(hand) : Held {};
    return Accept(3 * SetsFor(tiles) + 1 - share, gains, tiles, kinds, &held);
}

std::optional<TileSet> DiscardEffectiveTiles(const TileCounts& hand, DiscardAcceptance& rows)
{
    const std::optional<int> size = ShantenTiles(hand);
    if (!size || *size % 3 != 2)
        return std::nullopt;
    const Parts parts = PartsOf(hand, GainsRead::Read);
    const int tiles = *size;
    const bool fourteen = tiles == kMaxTilesInHand;
    const Kinds kinds = fourteen ? KindsOf(hand, parts) : Kinds {};
    const Held held = fourteen ? HeldOf(hand) : Held {};
    return WithSets(tiles, [&](auto regular) {
        using R = decltype(regular);
        const typename R::Fixed fixed = R::FixedOf(parts);
        std::uint64_t kinds_held = 0;
        TileCounts less = hand;
        for (TileIndex k = 0; k < kTileKinds; ++k) {
            const auto uk = static_cast<std::size_t>(k);
            const std::int32_t count = hand[uk];
            if (count == 0)
                continue;
            kinds_held |= std::uint64_t { 1 } << k;
            // A discard changes its own part only.
            const int part = SuitOf(k);
            --less[uk];
            const ShantenPartEntry& entry = PartEntry(less, part);
            ++less[uk];
            std::uint64_t gains = 0;
            const int share = R::DiscardShareAndGains(parts, part, entry, SharesOf(entry), fixed, gains);
            Kinds after = kinds;
            after.Discard(count, IsOrphan(k));
            const Held held_after = held.Less(k, count);
            rows[uk] = Accept(3 * SetsFor(tiles - 1) + 1 - share, gains, tiles - 1, after, &held_after);
        }
        return TileSet(kinds_held);
    });
}
