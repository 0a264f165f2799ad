#include "analysis/Shanten.h"

#include "analysis/ShantenTable.h"
#include "analysis/SuitTable.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

namespace {

// Sixteen bytes, or two 64-bit words, in one register: SSE2 on x86-64 (its
// baseline), whatever the target has elsewhere.
using Bytes = std::uint8_t __attribute__((vector_size(16)));
using Words = std::uint64_t __attribute__((vector_size(16)));

constexpr std::uint64_t kEveryByte = 0x0101010101010101u;

Bytes Max(Bytes a, Bytes b) { return a > b ? a : b; }

Bytes SwapHalves(Bytes v)
{
    const Words w = reinterpret_cast<Words>(v);
    return reinterpret_cast<Bytes>(Words { w[1], w[0] });
}

// The first n bytes of a word set (n <= 8).
constexpr std::uint64_t FirstBytes(int n) { return n >= 8 ? ~std::uint64_t { 0 } : (std::uint64_t { 1 } << (8 * n)) - 1; }

// One bit a byte: the top bit of byte i as bit i.
constexpr unsigned TopBits(std::uint64_t bytes)
{
    return static_cast<unsigned>(((bytes & 0x8080808080808080u) * 0x0002040810204081u) >> 56);
}

// A part's shares by the number of sets m, byte m: without the pair in the low
// word, with it in the high word. Figures are at most 14, and a sum of two at
// most the hand's tiles, so bytes never carry into each other. Bytes past the
// sets a hand needs hold figures of more sets, or nothing: none is read.
struct Shares {
    Bytes v;

    std::uint64_t None() const { return reinterpret_cast<Words>(v)[0]; }
    std::uint64_t Pair() const { return reinterpret_cast<Words>(v)[1]; }
    bool operator==(const Shares& other) const { return None() == other.None() && Pair() == other.Pair(); }
};

Shares SharesOf(std::uint64_t none, std::uint64_t pair) { return Shares { reinterpret_cast<Bytes>(Words { none, pair }) }; }

// A part's figures from its entry (ShantenFigures).
Shares SharesOf(const ShantenPartEntry& entry)
{
    const ShantenFigureBytes figures = ShantenFigures(entry);
    return SharesOf(figures.none, figures.pair);
}

// A tight split's bit (below) as the combo whose gain mask it takes: bit m is
// combo 2m, bit 8 + m combo 2m + 1; where that mask lies in an entry.
constexpr auto kGainPlace = [] {
    std::array<std::array<std::uint8_t, 2>, 16> place {}; // word, shift
    for (int bit = 0; bit < 16; ++bit) {
        const int combo = bit < 8 ? 2 * bit : 2 * (bit - 8) + 1;
        if (combo == 0 || combo >= kShantenCombos)
            continue;
        place[static_cast<std::size_t>(bit)] = { static_cast<std::uint8_t>(combo <= kShantenLowGainCombos ? 0 : 1),
            static_cast<std::uint8_t>(ShantenGainShift(combo)) };
    }
    return place;
}();

std::uint32_t GainAtBit(const ShantenPartEntry& entry, int bit)
{
    const auto& place = kGainPlace[static_cast<std::size_t>(bit)];
    return static_cast<std::uint32_t>((entry.word[place[0]] >> place[1]) & kShantenGainMask);
}

// A part's gain masks by tight bit, read once for a part asked many times.
using GainsByBit = std::array<std::uint32_t, 16>;

GainsByBit GainsByBitOf(const ShantenPartEntry& entry)
{
    GainsByBit masks {};
    for (int bit = 0; bit < 16; ++bit)
        if ((bit & 7) < kShantenCombos / 2 && bit != 0)
            masks[static_cast<std::size_t>(bit)] = GainAtBit(entry, bit);
    return masks;
}

const ShantenPartEntry& SuitEntry(const TileCounts& hand, int suit)
{
    return kShantenSuitTable[SuitShapeRank(&hand[static_cast<std::size_t>(KindOf(suit, 1))])];
}

const ShantenPartEntry& HonourEntry(const TileCounts& hand)
{
    return kShantenHonourTable[HonourShapeCode(&hand[static_cast<std::size_t>(kFirstHonour)])];
}

// The four parts' entries.
using Entries = std::array<const ShantenPartEntry*, kParts>;

Entries EntriesOf(const TileCounts& hand)
{
    Entries entries;
    for (int suit = 0; suit < kSuits; ++suit)
        entries[static_cast<std::size_t>(suit)] = &SuitEntry(hand, suit);
    entries[kHonourPart] = &HonourEntry(hand);
    return entries;
}

// The four parts' entries and shares.
struct Parts {
    Entries entry;
    std::array<Shares, kParts> shares;
};

Parts PartsOf(const Entries& entries)
{
    Parts parts;
    parts.entry = entries;
    for (std::size_t p = 0; p < kParts; ++p)
        parts.shares[p] = SharesOf(*parts.entry[p]);
    return parts;
}

Parts PartsOf(const TileCounts& hand) { return PartsOf(EntriesOf(hand)); }

// Four 32-bit lanes.
using Lanes = std::uint32_t __attribute__((vector_size(16)));

template <int a, int b, int c, int d>
Lanes Shuffle(Lanes v)
{
    return __builtin_shufflevector(v, v, a, b, c, d);
}

// The parts' figures (ShantenTable.h) side by side: lane q is part q's.
Lanes FigureBitsOf(const Entries& entries)
{
    return Lanes { static_cast<std::uint32_t>(entries[0]->word[0]), static_cast<std::uint32_t>(entries[1]->word[0]),
        static_cast<std::uint32_t>(entries[2]->word[0]), static_cast<std::uint32_t>(entries[3]->word[0]) };
}

bool AllRegular(Lanes bits) { return ((bits[0] | bits[1] | bits[2] | bits[3]) & kShantenIrregular) == 0; }

// Bytes 0..2 of a lane: a part's thresholds t1..t3 without the pair (None)
// or with it (Pair); byte 3 the pair's own figure (Pair only).
inline constexpr std::uint32_t kThresholdBytes = 0x000F0F0Fu;
Lanes NoneThresholds(Lanes bits) { return bits & kThresholdBytes; }
Lanes PairThresholds(Lanes bits) { return (bits >> 4) & (kThresholdBytes | 3u << 24); }

// When every part is regular, the best split of `sets` sets over them takes
// the `sets` largest rises of all parts (the pair's part taking its rises
// with the pair): for each v = 1..3, as many rises reaching v as there are,
// up to `sets`. Lane q works out the hand with the pair in part q: bytes
// 0..2 the rises reaching 1..3 (all parts' without the pair, less q's, plus
// q's with it), byte 3 q's figure of the pair alone.
Lanes ReachingByPairPart(Lanes bits)
{
    const Lanes none = NoneThresholds(bits);
    Lanes all = none + Shuffle<1, 0, 3, 2>(none);
    all += Shuffle<2, 3, 0, 1>(all);
    return all - none + PairThresholds(bits);
}

// Lane q's share: byte 3 plus bytes 0..2 each capped at `sets`, in byte 0.
Lanes SharesByPairPart(Lanes reaching, int sets)
{
    const Bytes cap = reinterpret_cast<Bytes>(Lanes {} + (0xFF000000u | static_cast<std::uint32_t>(sets) * 0x010101u));
    const Bytes bytes = reinterpret_cast<Bytes>(reaching);
    Lanes taken = reinterpret_cast<Lanes>(bytes < cap ? bytes : cap);
    taken += taken >> 16;
    taken += taken >> 8;
    return taken & 0xFFu;
}

// The best lane's share, in every lane.
Lanes BestLane(Lanes shares)
{
    Bytes best = reinterpret_cast<Bytes>(shares);
    best = Max(best, reinterpret_cast<Bytes>(Shuffle<2, 3, 0, 1>(reinterpret_cast<Lanes>(best))));
    best = Max(best, reinterpret_cast<Bytes>(Shuffle<1, 0, 3, 2>(reinterpret_cast<Lanes>(best))));
    return reinterpret_cast<Lanes>(best);
}

// The regular form's share when every part is regular, else -1.
int RegularShareOfThresholds(const Entries& entries, int sets)
{
    const Lanes bits = FigureBitsOf(entries);
    if (!AllRegular(bits))
        return -1;
    return static_cast<int>(BestLane(SharesByPairPart(ReachingByPairPart(bits), sets))[0] & 0xFFu);
}

// Byte v (0..4) of a part's rises, or of all parts' with the pair in one:
// how many reach v, `all` at v = 0 and none at v = 4.
std::uint64_t ReachingBytes(std::uint32_t reaching, std::uint32_t all)
{
    return all | static_cast<std::uint64_t>(reaching & kThresholdBytes) << 8;
}

int ByteAt(std::uint64_t bytes, int v) { return static_cast<int>((bytes >> (8 * v)) & 0xFFu); }

// The six pairs of parts: kPairParts[i] holds the two parts of pair i and then
// the other two; kPairOf[x][y] is the pair of parts x and y.
inline constexpr std::size_t kPairs = 6;
inline constexpr std::array<std::array<std::size_t, 4>, kPairs> kPairParts = { { { 0, 1, 2, 3 }, { 0, 2, 1, 3 }, { 0, 3, 1, 2 },
    { 1, 2, 0, 3 }, { 1, 3, 0, 2 }, { 2, 3, 0, 1 } } };
constexpr auto kPairOf = [] {
    std::array<std::array<std::size_t, kParts>, kParts> of {};
    for (std::size_t i = 0; i < kPairs; ++i)
        of[kPairParts[i][0]][kPairParts[i][1]] = of[kPairParts[i][1]][kPairParts[i][0]] = i;
    return of;
}();

// The regular form for hands that need kSets sets: sets and the pair split
// over the parts in every way (max-plus convolution), eight or sixteen sums
// at a time.
template <int kSets>
struct Regular {
    static constexpr int kSetsNeeded = kSets;
    static constexpr std::uint64_t kUsed = FirstBytes(kSets + 1);

    // A part's figures for a sets, each in every byte of its word (without
    // the pair low, with it high), for a <= kSets: what Combine adds to the
    // other part. Made once for a part combined many times.
    struct Spread {
        std::array<Bytes, kSets + 1> at;
    };

    static Spread SpreadOf(const Shares& x)
    {
        Spread spread;
        const std::uint64_t none = x.None();
        const std::uint64_t pair = x.Pair();
        for (int a = 0; a <= kSets; ++a)
            spread.at[static_cast<std::size_t>(a)] = reinterpret_cast<Bytes>(
                Words { ((none >> (8 * a)) & 0xFFu) * kEveryByte, ((pair >> (8 * a)) & 0xFFu) * kEveryByte });
        return spread;
    }

    // The best of two parts together for each m <= kSets and p. For each a,
    // x's figures of a sets are added to all of y's and moved up a bytes
    // (byte m then holds x[a] + y[m - a], and nothing below a).
    static Shares Combine(const Spread& x, const Shares& y)
    {
        const Bytes crossed = SwapHalves(y.v);
        Bytes none {};
        Bytes pair {};
        for (int a = 0; a <= kSets; ++a) {
            const Bytes spread = x.at[static_cast<std::size_t>(a)];
            // Low word: x without the pair and y without it. (High word: both
            // with a pair, which no hand has; left out.)
            const Bytes same = y.v + spread;
            // Low word: x without the pair, y with it; high word the reverse.
            const Bytes cross = crossed + spread;
            none = Max(none, reinterpret_cast<Bytes>(reinterpret_cast<Words>(same) << (8 * a)));
            pair = Max(pair, reinterpret_cast<Bytes>(reinterpret_cast<Words>(cross) << (8 * a)));
        }
        pair = Max(pair, SwapHalves(pair));
        return SharesOf(reinterpret_cast<Words>(none)[0], reinterpret_cast<Words>(pair)[1]);
    }

    static Shares Combine(const Shares& x, const Shares& y) { return Combine(SpreadOf(x), y); }

    // Byte m of the figures in reverse: byte m is bytes[kSets - m], zero past kSets.
    static std::uint64_t Reversed(std::uint64_t bytes) { return __builtin_bswap64(bytes) >> (8 * (7 - kSets)); }

    // For each m <= kSets, a part with m sets beside the rest with the others,
    // the pair in one of them: byte m of the low word without the pair in the
    // part, of the high word with it; zero past kSets.
    static Bytes Totals(const Shares& part, const Shares& rest)
    {
        return reinterpret_cast<Bytes>(Words { (part.None() & kUsed) + Reversed(rest.Pair()), (part.Pair() & kUsed) + Reversed(rest.None()) });
    }

    // The best of a part and the rest of the hand: kSets sets and the pair in all.
    static int Best(const Shares& part, const Shares& rest)
    {
        Bytes totals = Totals(part, rest);
        totals = Max(totals, SwapHalves(totals));
        for (int shift = 32; shift >= 8; shift /= 2)
            totals = Max(totals, reinterpret_cast<Bytes>(reinterpret_cast<Words>(totals) >> shift));
        return totals[0];
    }

    static int Share(const Parts& parts)
    {
        const auto& s = parts.shares;
        return Best(Combine(s[0], s[1]), Combine(s[2], s[3]));
    }

    // The splits of a part and the rest whose total is the best (tight
    // splits), one bit each: bit m with m sets and no pair in the part, bit
    // 8 + m with the pair. A byte of totals less the best is zero exactly there.
    static unsigned Tight(const Shares& own, const Shares& rest, int best)
    {
        const Words totals = reinterpret_cast<Words>(Totals(own, rest));
        const std::uint64_t target = static_cast<std::uint64_t>(best) * kEveryByte;
        constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Fu;
        const auto zero_bytes = [](std::uint64_t x) { return ~(((x & kLow7) + kLow7) | x | kLow7); };
        // Combo 0 (no set, no pair) never gains.
        constexpr unsigned kUsedBits = (1u << (kSets + 1)) - 1;
        constexpr unsigned kGaining = (kUsedBits & ~1u) | kUsedBits << 8;
        return (TopBits(zero_bytes(totals[0] ^ target)) | TopBits(zero_bytes(totals[1] ^ target)) << 8) & kGaining;
    }

    // The positions of a part whose draw raises the best: a draw changes one
    // part only and raises its share by one at most, so it helps exactly when
    // it raises that part's share under some tight split.
    static std::uint64_t Gains(const GainsByBit& masks, const Shares& own, int part, const Shares& rest, int best)
    {
        std::uint32_t mask = 0;
        for (unsigned tight = Tight(own, rest, best); tight != 0; tight &= tight - 1)
            mask |= masks[static_cast<std::size_t>(std::countr_zero(tight))];
        return static_cast<std::uint64_t>(mask) << (kSuitKinds * part);
    }

    // The same straight from an entry read once.
    static std::uint64_t Gains(const ShantenPartEntry& entry, const Shares& own, int part, const Shares& rest, int best)
    {
        std::uint32_t mask = 0;
        for (unsigned tight = Tight(own, rest, best); tight != 0; tight &= tight - 1)
            mask |= GainAtBit(entry, std::countr_zero(tight));
        return static_cast<std::uint64_t>(mask) << (kSuitKinds * part);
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
        for (std::size_t p = 0; p < kParts; ++p)
            gains |= Gains(*parts.entry[p], s[p], static_cast<int>(p), others[p], best);
        return best;
    }

    // What every discard shares: a discard changes its own part only, so the
    // combinations of the other parts are made once for all discards. pair[i]
    // combines the two parts of kPairParts[i] (spread for Combine as well);
    // trio[q] the three parts other than q.
    struct Fixed {
        std::array<Shares, kPairs> pair;
        std::array<Spread, kPairs> pair_spread;
        std::array<Shares, kParts> trio;
    };

    static Fixed FixedOf(const Parts& parts)
    {
        Fixed fixed;
        const auto& s = parts.shares;
        for (std::size_t i = 0; i < kPairs; ++i) {
            fixed.pair[i] = Combine(s[kPairParts[i][0]], s[kPairParts[i][1]]);
            fixed.pair_spread[i] = SpreadOf(fixed.pair[i]);
        }
        fixed.trio[0] = Combine(s[1], fixed.pair[kPairOf[2][3]]);
        fixed.trio[1] = Combine(s[0], fixed.pair[kPairOf[2][3]]);
        fixed.trio[2] = Combine(s[3], fixed.pair[kPairOf[0][1]]);
        fixed.trio[3] = Combine(s[2], fixed.pair[kPairOf[0][1]]);
        return fixed;
    }

    // trio[q] alone: the three parts other than q.
    static std::array<Shares, kParts> TriosOf(const Parts& parts)
    {
        const auto& s = parts.shares;
        const Shares ab = Combine(s[0], s[1]);
        const Shares cd = Combine(s[2], s[3]);
        return { Combine(s[1], cd), Combine(s[0], cd), Combine(s[3], ab), Combine(s[2], ab) };
    }

    // The other parts' gains once part q holds `own` and the best is `best`.
    static std::uint64_t OthersGains(const Parts& parts, const std::array<GainsByBit, kParts>& masks, int q, const Shares& own,
        const Fixed& fixed, int best)
    {
        std::uint64_t gains = 0;
        const auto uq = static_cast<std::size_t>(q);
        for (std::size_t r = 0; r < kParts; ++r) {
            if (r == uq)
                continue;
            // With the two parts other than q and r.
            const Shares rest = Combine(fixed.pair_spread[kPairOf[kPairParts[kPairOf[uq][r]][2]][kPairParts[kPairOf[uq][r]][3]]], own);
            gains |= Gains(masks[r], parts.shares[r], static_cast<int>(r), rest, best);
        }
        return gains;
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

// The regular shanten of a hand of `tiles` tiles sharing `share` of them.
int RegularFigure(int tiles, int share) { return 3 * SetsFor(tiles) + 1 - share; }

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

// The parts' entries count the kinds, and the orphan kinds among them (every
// honour, a suit's ranks 1 and 9), in fields that sum in place.
Kinds KindsOf(const Entries& entries)
{
    std::uint64_t sum = 0;
    for (const ShantenPartEntry* entry : entries)
        sum += entry->word[0] & kShantenCountFields;
    const ShantenPartEntry counts { { sum, 0 } };
    Kinds kinds;
    kinds.kinds = ShantenPartKinds(counts);
    kinds.pairs = ShantenPartPairs(counts);
    kinds.orphan_kinds = ShantenPartOrphanKinds(counts);
    kinds.orphan_pairs = ShantenPartOrphanPairs(counts);
    return kinds;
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

// Counts are 0..4 here (ShantenTiles checked them).
Held HeldOf(const TileCounts& hand)
{
    Held held;
#if defined(__SSE2__) && defined(__x86_64__)
    // The first 32 counts narrowed to bytes, sixteen at a time, then compared
    // (the compiler's SSE2 built-ins, as HeldTiles uses them).
    using Ints = int __attribute__((vector_size(16)));
    using Chars = char __attribute__((vector_size(16)));
    for (int half = 0; half < 2; ++half) {
        Ints v[4];
        std::memcpy(v, hand.data() + 16 * half, sizeof v);
        const Chars bytes = __builtin_ia32_packsswb128(__builtin_ia32_packssdw128(v[0], v[1]), __builtin_ia32_packssdw128(v[2], v[3]));
        const auto once = static_cast<std::uint32_t>(__builtin_ia32_pmovmskb128(bytes == 1));
        const auto more = static_cast<std::uint32_t>(__builtin_ia32_pmovmskb128(bytes > 1));
        held.once |= static_cast<std::uint64_t>(once) << (16 * half);
        held.more |= static_cast<std::uint64_t>(more) << (16 * half);
    }
    for (TileIndex k = 32; k < kTileKinds; ++k) {
#else
    for (TileIndex k = 0; k < kTileKinds; ++k) {
#endif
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
Acceptance Accept(int regular, std::uint64_t gains, int tiles, const Kinds& kinds, const Held& held)
{
    Acceptance acceptance;
    acceptance.shanten = regular;
    if (tiles == kMaxTilesInHand - 1) {
        const int pairs = kinds.SevenPairs();
        const int orphans = kinds.Orphans();
        acceptance.shanten = std::min({ regular, pairs, orphans });
        if (regular != acceptance.shanten)
            gains = 0;
        const std::uint64_t none = kAllKinds & ~(held.once | held.more);
        if (pairs == acceptance.shanten)
            gains |= held.once | (kinds.kinds < 7 ? none : 0);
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

// Each discard of a 3n+2 hand in turn, kinds ascending: work(k, count, part,
// entry) with the entry of k's part once one tile of k is out. A suit's entry
// less one tile is found from the terms of its rank (SuitLessOne), an
// honour's from its code less that kind's weight.
template <typename Work>
void EachDiscard(const TileCounts& hand, Work work)
{
    for (int suit = 0; suit < kSuits; ++suit) {
        const std::int32_t* counts = &hand[static_cast<std::size_t>(KindOf(suit, 1))];
        const SuitLessOne less(counts);
        for (int j = 0; j < kSuitKinds; ++j)
            if (counts[j] > 0)
                work(KindOf(suit, j + 1), counts[j], suit, kShantenSuitTable[RankLessOne(less, j)]);
    }
    const std::int32_t* honours = &hand[static_cast<std::size_t>(kFirstHonour)];
    const std::uint32_t code = HonourShapeCode(honours);
    std::uint32_t weight = 1;
    for (int i = 0; i < kHonourKinds; ++i, weight *= kMaxCopies + 1)
        if (honours[i] > 0)
            work(kFirstHonour + i, honours[i], kHonourPart, kShantenHonourTable[code - weight]);
}

// The regular form's share of a hand of `tiles` tiles.
int RegularShare(const Entries& entries, int tiles)
{
    const int share = RegularShareOfThresholds(entries, SetsFor(tiles));
    if (share >= 0)
        return share;
    const Parts parts = PartsOf(entries);
    return WithSets(tiles, [&](auto regular) { return regular.Share(parts); });
}

Shanten ShantenOfChecked(const TileCounts& hand, int tiles)
{
    const Entries entries = EntriesOf(hand);
    Shanten shanten;
    shanten.regular = RegularFigure(tiles, RegularShare(entries, tiles));
    shanten.least = shanten.regular;
    if (tiles >= kMaxTilesInHand - 1) {
        const Kinds kinds = KindsOf(entries);
        shanten.pairs = kinds.SevenPairs();
        shanten.orphans = kinds.Orphans();
        shanten.least = std::min({ shanten.regular, *shanten.pairs, *shanten.orphans });
    }
    return shanten;
}

// The rows of the discards in `wanted` (kinds held; 0 for every kind held),
// each with its hand less that tile as EffectiveTiles answers it. Returns the
// kinds whose rows are made.
template <typename R>
std::uint64_t DiscardRowsOf(const TileCounts& hand, int tiles, const Parts& parts, const typename R::Fixed& fixed,
    std::uint64_t wanted, DiscardAcceptance& rows)
{
    const bool fourteen = tiles == kMaxTilesInHand;
    const Kinds kinds = fourteen ? KindsOf(parts.entry) : Kinds {};
    const Held held = HeldOf(hand); // which kinds are held, whatever the size
    if (wanted == 0)
        wanted = held.once | held.more;
    std::array<GainsByBit, kParts> masks;
    for (std::size_t p = 0; p < kParts; ++p)
        masks[p] = GainsByBitOf(*parts.entry[p]);
    // Discards of one part that leave it the same shares have the same best
    // and the same gains in the other parts: those are found once.
    int last_part = -1;
    Shares last_own {};
    int best = 0;
    std::uint64_t others = 0;
    EachDiscard(hand, [&](TileIndex k, int count, int part, const ShantenPartEntry& entry) {
        if (((wanted >> k) & 1u) == 0)
            return;
        const Shares own = SharesOf(entry);
        if (part != last_part || !(own == last_own)) {
            best = R::Best(own, fixed.trio[static_cast<std::size_t>(part)]);
            others = R::OthersGains(parts, masks, part, own, fixed, best);
            last_part = part;
            last_own = own;
        }
        const std::uint64_t gains = others | R::Gains(entry, own, part, fixed.trio[static_cast<std::size_t>(part)], best);
        Kinds after = kinds;
        after.Discard(count, IsOrphan(k));
        rows[static_cast<std::size_t>(k)] = Accept(RegularFigure(tiles - 1, best), gains, tiles - 1, after, held.Less(k, count));
    });
    return wanted;
}

// The least shanten each discard leaves, and the kinds that leave the least.
// A discard changes its own part only: while that part and the others are
// regular, the share is the thresholds' (RegularShareOfThresholds) with the
// part's lane replaced; else the other three parts' combination (`trio`,
// made at the first such discard when not given) meets the part's figures.
template <typename R>
KeepingDiscards KeptOf(const TileCounts& hand, int tiles, const Entries& entries, const std::array<Shares, kParts>* given)
{
    const bool fourteen = tiles == kMaxTilesInHand;
    const Kinds kinds = fourteen ? KindsOf(entries) : Kinds {};
    const Lanes bits = FigureBitsOf(entries);
    std::array<Shares, kParts> made;
    const std::array<Shares, kParts>* trio = given;
    KeepingDiscards kept;
    kept.shanten = kMaxTilesInHand;
    std::uint64_t kinds_kept = 0;
    EachDiscard(hand, [&](TileIndex k, int count, int part, const ShantenPartEntry& entry) {
        Lanes with = bits;
        with[part] = static_cast<std::uint32_t>(entry.word[0]);
        int share = 0;
        if (AllRegular(with)) {
            share = static_cast<int>(BestLane(SharesByPairPart(ReachingByPairPart(with), R::kSetsNeeded))[0] & 0xFFu);
        } else {
            if (trio == nullptr) {
                made = R::TriosOf(PartsOf(entries));
                trio = &made;
            }
            share = R::Best(SharesOf(entry), (*trio)[static_cast<std::size_t>(part)]);
        }
        int least = RegularFigure(tiles - 1, share);
        if (fourteen) {
            Kinds after = kinds;
            after.Discard(count, IsOrphan(k));
            least = std::min({ least, after.SevenPairs(), after.Orphans() });
        }
        if (least < kept.shanten) {
            kept.shanten = least;
            kinds_kept = 0;
        }
        kinds_kept |= static_cast<std::uint64_t>(least == kept.shanten) << k;
    });
    kept.kinds = TileSet(kinds_kept);
    return kept;
}

// EffectiveTiles' regular share and gains when every part is regular, else
// -1. A split is the best exactly when it takes every rise above the
// `sets`-th largest (tau) and the rest of its rises at tau: part i then has m
// sets for m from its rises above tau (a) to those reaching tau (b), as far
// as the other parts can take the rest: m >= sets - B + b, m <= sets - A + a,
// A and B the same counts over all parts. Each such split is tight; a draw
// helps where it raises its part's figure under one (Regular::Gains).
int RegularShareAndGainsOfThresholds(const Entries& entries, int sets, std::uint64_t& gains)
{
    const Lanes bits = FigureBitsOf(entries);
    if (!AllRegular(bits))
        return -1;
    const Lanes reaching = ReachingByPairPart(bits);
    const Lanes shares = SharesByPairPart(reaching, sets);
    const Lanes best = BestLane(shares);
    const Lanes none = NoneThresholds(bits);
    const Lanes pair = PairThresholds(bits);
    std::array<unsigned, kParts> tight {};
    for (std::size_t q = 0; q < kParts; ++q) {
        if (shares[q] != best[0])
            continue;
        const std::uint64_t all = ReachingBytes(reaching[q], 4 * kParts);
        const int tau = (ByteAt(all, 1) >= sets) + (ByteAt(all, 2) >= sets) + (ByteAt(all, 3) >= sets);
        const int above = ByteAt(all, tau + 1);
        const int at = ByteAt(all, tau);
        for (std::size_t i = 0; i < kParts; ++i) {
            const std::uint64_t own = ReachingBytes(i == q ? pair[i] : none[i], kShantenRises);
            const int a = ByteAt(own, tau + 1);
            const int b = ByteAt(own, tau);
            const int lo = std::max(a, sets - at + b);
            const int hi = std::min(b, sets - above + a);
            if (lo <= hi)
                tight[i] |= ((2u << hi) - (1u << lo)) << (i == q ? 8 : 0);
        }
    }
    gains = 0;
    for (std::size_t i = 0; i < kParts; ++i) {
        std::uint32_t mask = 0;
        for (unsigned t = tight[i] & ~1u; t != 0; t &= t - 1)
            mask |= GainAtBit(*entries[i], std::countr_zero(t));
        gains |= static_cast<std::uint64_t>(mask) << (kSuitKinds * i);
    }
    return static_cast<int>(best[0] & 0xFFu);
}

} // namespace

std::optional<Shanten> ShantenOf(const TileCounts& hand)
{
    const std::optional<int> tiles = ShantenTiles(hand);
    if (!tiles)
        return std::nullopt;
    return ShantenOfChecked(hand, *tiles);
}

std::optional<int> LeastShanten(const TileCounts& hand)
{
    const std::optional<int> tiles = ShantenTiles(hand);
    if (!tiles)
        return std::nullopt;
    return ShantenOfChecked(hand, *tiles).least;
}

std::optional<int> RegularShanten(const TileCounts& hand)
{
    const std::optional<int> tiles = ShantenTiles(hand);
    if (!tiles)
        return std::nullopt;
    return RegularFigure(*tiles, RegularShare(EntriesOf(hand), *tiles));
}

std::optional<Acceptance> EffectiveTiles(const TileCounts& hand)
{
    const std::optional<int> size = ShantenTiles(hand);
    if (!size || *size % 3 != 1)
        return std::nullopt;
    const int tiles = *size;
    const Entries entries = EntriesOf(hand);
    std::uint64_t gains = 0;
    int share = RegularShareAndGainsOfThresholds(entries, SetsFor(tiles), gains);
    if (share < 0) {
        const Parts parts = PartsOf(entries);
        share = WithSets(tiles, [&](auto regular) { return regular.ShareAndGains(parts, gains); });
    }
    const bool thirteen = tiles == kMaxTilesInHand - 1;
    const Kinds kinds = thirteen ? KindsOf(entries) : Kinds {};
    const Held held = thirteen ? HeldOf(hand) : Held {};
    return Accept(RegularFigure(tiles, share), gains, tiles, kinds, held);
}

std::optional<KeepingDiscards> DiscardsKeepingShanten(const TileCounts& hand)
{
    const std::optional<int> size = ShantenTiles(hand);
    if (!size || *size % 3 != 2)
        return std::nullopt;
    const int tiles = *size;
    const Entries entries = EntriesOf(hand);
    return WithSets(tiles, [&](auto regular) { return KeptOf<decltype(regular)>(hand, tiles, entries, nullptr); });
}

std::optional<TileSet> DiscardEffectiveTiles(const TileCounts& hand, DiscardAcceptance& rows, DiscardRows which)
{
    const std::optional<int> size = ShantenTiles(hand);
    if (!size || *size % 3 != 2)
        return std::nullopt;
    const int tiles = *size;
    const Parts parts = PartsOf(hand);
    return WithSets(tiles, [&](auto regular) {
        using R = decltype(regular);
        const typename R::Fixed fixed = R::FixedOf(parts);
        std::uint64_t wanted = 0; // every kind held
        if (which == DiscardRows::Keeping)
            wanted = KeptOf<R>(hand, tiles, parts.entry, &fixed.trio).kinds.Bits();
        return TileSet(DiscardRowsOf<R>(hand, tiles, parts, fixed, wanted, rows));
    });
}
