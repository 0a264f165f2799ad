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
// The element type SSE2's built-ins take.
using Chars = char __attribute__((vector_size(16)));

constexpr std::uint64_t kEveryByte = 0x0101010101010101u;

Bytes Max(Bytes a, Bytes b) { return a > b ? a : b; }

Bytes SwapHalves(Bytes v)
{
    const Words w = reinterpret_cast<Words>(v);
    return reinterpret_cast<Bytes>(Words { w[1], w[0] });
}

// The first n bytes of a word set (n <= 8).
constexpr std::uint64_t FirstBytes(int n) { return n >= 8 ? ~std::uint64_t { 0 } : (std::uint64_t { 1 } << (8 * n)) - 1; }

// The top bit of each byte that is zero, and no other bit.
constexpr std::uint64_t ZeroBytes(std::uint64_t x)
{
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Fu;
    return ~(((x & kLow7) + kLow7) | x | kLow7);
}

// One bit a byte: the top bit of byte i as bit i.
constexpr unsigned TopBits(std::uint64_t bytes)
{
    return static_cast<unsigned>(((bytes & 0x8080808080808080u) * 0x0002040810204081u) >> 56);
}

// Bit i where byte i of the low word equals `value`'s low byte, bit 8 + i where
// byte i of the high word does: with SSE2 one comparison and the bytes' signs.
unsigned EqualBytes(Words v, unsigned value)
{
#if defined(__SSE2__) && defined(__x86_64__)
    const char byte = static_cast<char>(value);
    const Chars target = Chars {} + byte;
    return static_cast<unsigned>(__builtin_ia32_pmovmskb128(reinterpret_cast<Chars>(reinterpret_cast<Chars>(v) == target)));
#else
    const std::uint64_t target = (value & 0xFFu) * kEveryByte;
    return TopBits(ZeroBytes(v[0] ^ target)) | TopBits(ZeroBytes(v[1] ^ target)) << 8;
#endif
}

// Bit i where byte i of a's low word equals that of b's, bit 8 + i where
// their high words' bytes do.
unsigned SameBytes(Bytes a, Bytes b)
{
#if defined(__SSE2__) && defined(__x86_64__)
    return static_cast<unsigned>(__builtin_ia32_pmovmskb128(reinterpret_cast<Chars>(a == b)));
#else
    const Words x = reinterpret_cast<Words>(a) ^ reinterpret_cast<Words>(b);
    return TopBits(ZeroBytes(x[0])) | TopBits(ZeroBytes(x[1])) << 8;
#endif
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

// The gain masks of a part's tight splits (bits as GainAtBit takes them,
// combo 0's left out) OR-ed together without a branch: the masks of the
// tight combos picked out of each word by a looked-up pattern, then folded.
// Word 0 holds combos 1 (tight bit 8) and 2 (bit 1); word 1 combos 3..9,
// the pair's (bits 9..12) at fields 0, 2, 4, 6 and the others' (bits 2..4)
// at fields 1, 3, 5.
constexpr auto kLowGainPattern = [] {
    std::array<std::uint64_t, 4> pattern {};
    for (std::size_t i = 0; i < pattern.size(); ++i)
        for (int combo = 1; combo <= kShantenLowGainCombos; ++combo)
            if ((i >> (combo - 1) & 1u) != 0)
                pattern[i] |= kShantenGainMask << ShantenGainShift(combo);
    return pattern;
}();
constexpr auto kHighGainPattern = [] {
    std::array<std::uint64_t, 128> pattern {};
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        for (int j = 0; j < 4; ++j)
            if ((i >> j & 1u) != 0)
                pattern[i] |= kShantenGainMask << ShantenGainShift(ShantenCombo(j + 1, 1));
        for (int j = 0; j < 3; ++j)
            if ((i >> (4 + j) & 1u) != 0)
                pattern[i] |= kShantenGainMask << ShantenGainShift(ShantenCombo(j + 2, 0));
    }
    return pattern;
}();

// The two words' patterns for the tight bits without the pair (bits 0..4 of
// a tight split's bits) and with it (bits 8..12), looked up by those five
// bits each and OR-ed, so that no bit is moved at run time.
struct GainPatterns {
    std::uint64_t low;
    std::uint64_t high;
};
constexpr auto GainPatternsOf(unsigned shift)
{
    std::array<GainPatterns, 32> patterns {};
    for (unsigned i = 0; i < patterns.size(); ++i) {
        const unsigned tight = i << shift;
        const unsigned low = (tight >> 8 & 1u) | (tight >> 1 & 1u) << 1;
        const unsigned high = (tight >> 9 & 0xFu) | (tight >> 2 & 7u) << 4;
        patterns[i] = { kLowGainPattern[low], kHighGainPattern[high] };
    }
    return patterns;
}
constexpr auto kUnpairedGainPatterns = GainPatternsOf(0);
constexpr auto kPairedGainPatterns = GainPatternsOf(8);

std::uint32_t GainsOfTight(const ShantenPartEntry& entry, unsigned tight)
{
    const GainPatterns& unpaired = kUnpairedGainPatterns[tight & 0x1Fu];
    const GainPatterns& paired = kPairedGainPatterns[(tight >> 8) & 0x1Fu];
    // Word 0's two masks shifted down lie on word 1's first two fields, so
    // one fold takes all nine.
    std::uint64_t word = (entry.word[1] & (unpaired.high | paired.high))
        | (entry.word[0] & (unpaired.low | paired.low)) >> kShantenLowGainShift;
    word |= word >> 36;
    word |= word >> 18;
    word |= word >> 9;
    return static_cast<std::uint32_t>(word & kShantenGainMask);
}
static_assert(kShantenLowGainCombos <= 7); // word 0's masks within the fold's seven fields

[[gnu::always_inline]] inline const ShantenPartEntry& SuitEntry(const TileCounts& hand, int suit)
{
    return kShantenSuitTable[SuitShapeRank(&hand[static_cast<std::size_t>(KindOf(suit, 1))])];
}

[[gnu::always_inline]] inline const ShantenPartEntry& HonourEntry(const TileCounts& hand)
{
    return kShantenHonourTable[HonourShapeCode(&hand[static_cast<std::size_t>(kFirstHonour)])];
}

// The four parts' entries.
using Entries = std::array<const ShantenPartEntry*, kParts>;

[[gnu::always_inline]] inline Entries EntriesOf(const TileCounts& hand)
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

// Whether no lane has its part's bit kShantenIrregular (its top bit): with
// SSE2 read from the vector's byte signs, so that the figures go from memory
// into the vector without passing through other registers.
bool AllRegular(Lanes bits)
{
    static_assert(kShantenIrregular == 1u << 31);
#if defined(__SSE2__) && defined(__x86_64__)
    return (__builtin_ia32_pmovmskb128(reinterpret_cast<Chars>(bits)) & 0x8888) == 0;
#else
    return ((bits[0] | bits[1] | bits[2] | bits[3]) & kShantenIrregular) == 0;
#endif
}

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
// The other three lanes' sums are added as a tree, not as the four lanes'
// sum less lane q's, so that fewer steps wait on each other.
Lanes ReachingByPairPart(Lanes bits)
{
    const Lanes none = NoneThresholds(bits);
    return (Shuffle<1, 0, 3, 2>(none) + Shuffle<2, 3, 0, 1>(none)) + (Shuffle<3, 2, 1, 0>(none) + PairThresholds(bits));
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

// The best lane's share (SharesByPairPart, BestLane) in fewer dependent
// steps: lanes 0 and 2 capped in one vector and lanes 1 and 3 in another
// (the other lanes capped at zero), so that with SSE2 one sum of absolute
// differences against zero adds each vector's bytes by halves, giving lanes
// 0 and 2 (1 and 3) in a step; then the best of the four.
int BestShare(Lanes reaching, int sets)
{
    const std::uint32_t cap = 0xFF000000u | static_cast<std::uint32_t>(sets) * 0x010101u;
    const Bytes bytes = reinterpret_cast<Bytes>(reaching);
    const Bytes even_cap = reinterpret_cast<Bytes>(Lanes { cap, 0, cap, 0 });
    const Bytes odd_cap = reinterpret_cast<Bytes>(Lanes { 0, cap, 0, cap });
    const Bytes even = bytes < even_cap ? bytes : even_cap;
    const Bytes odd = bytes < odd_cap ? bytes : odd_cap;
#if defined(__SSE2__) && defined(__x86_64__)
    const Bytes even_sums = reinterpret_cast<Bytes>(__builtin_ia32_psadbw128(reinterpret_cast<Chars>(even), Chars {}));
    const Bytes odd_sums = reinterpret_cast<Bytes>(__builtin_ia32_psadbw128(reinterpret_cast<Chars>(odd), Chars {}));
    // Each half's byte 0 holds its sum (at most 14), its other bytes zero.
    const Bytes best = Max(even_sums, odd_sums);
    return Max(best, SwapHalves(best))[0];
#else
    const auto sums = [](Bytes x) {
        Lanes lanes = reinterpret_cast<Lanes>(x);
        lanes += lanes >> 16;
        lanes += lanes >> 8;
        return reinterpret_cast<Bytes>(lanes);
    };
    // Byte 0 of a lane is its sum; the bytes above are not read.
    const Bytes best = Max(sums(even), sums(odd));
    return reinterpret_cast<Bytes>(BestLane(reinterpret_cast<Lanes>(best)))[0];
#endif
}

// The regular form's share when every part is regular, else -1.
int RegularShareOfThresholds(const Entries& entries, int sets)
{
    const Lanes bits = FigureBitsOf(entries);
    if (!AllRegular(bits))
        return -1;
    return BestShare(ReachingByPairPart(bits), sets);
}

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

static_assert([] {
    for (std::size_t i = 0; i < kPairs; ++i)
        if (i != kPairOf[2][3] && kPairParts[i][0] > 1)
            return false;
    return true;
}()); // every pair but parts 2 and 3 begins with part 0 or 1 (Regular::Discarding::first)

// For each part q, the other three parts r, each with the pair of the two
// parts other than q and r.
struct Beside {
    std::size_t r;
    std::size_t pair;
};
constexpr auto kBeside = [] {
    std::array<std::array<Beside, kParts - 1>, kParts> beside {};
    for (std::size_t q = 0; q < kParts; ++q) {
        std::size_t n = 0;
        for (std::size_t r = 0; r < kParts; ++r)
            if (r != q)
                beside[q][n++] = Beside { r, kPairOf[kPairParts[kPairOf[q][r]][2]][kPairParts[kPairOf[q][r]][3]] };
    }
    return beside;
}();

// The regular form for hands that need kSets sets: sets and the pair split
// over the parts in every way (max-plus convolution), eight or sixteen sums
// at a time.
template <int kSets>
struct Regular {
    static constexpr std::uint64_t kUsed = FirstBytes(kSets + 1);

    // A part's figures for a sets, each in every byte of its word (without
    // the pair low, with it high), for a <= kSets: what Combine adds to the
    // other part. Made once for a part combined many times.
    struct Spread {
        std::array<Bytes, kSets + 1> at;
    };

    // By shuffles alone: each byte doubled, then each two bytes, so that
    // lane a of four holds byte a of a word four times (bytes 0..3 of the
    // low word in one vector, of the high word in another, bytes 4..7 in
    // two more); then two lanes of each (with SSE2 one shufps a set).
    static Spread SpreadOf(const Shares& x)
    {
        using Halves = std::uint16_t __attribute__((vector_size(16)));
        const Halves none = reinterpret_cast<Halves>(__builtin_shufflevector(x.v, x.v, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7));
        const Halves pair = reinterpret_cast<Halves>(__builtin_shufflevector(x.v, x.v, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13, 14, 14, 15, 15));
        const Lanes none_first = reinterpret_cast<Lanes>(__builtin_shufflevector(none, none, 0, 0, 1, 1, 2, 2, 3, 3));
        const Lanes pair_first = reinterpret_cast<Lanes>(__builtin_shufflevector(pair, pair, 0, 0, 1, 1, 2, 2, 3, 3));
        Spread spread;
        spread.at[0] = reinterpret_cast<Bytes>(__builtin_shufflevector(none_first, pair_first, 0, 0, 4, 4));
        if constexpr (kSets >= 1)
            spread.at[1] = reinterpret_cast<Bytes>(__builtin_shufflevector(none_first, pair_first, 1, 1, 5, 5));
        if constexpr (kSets >= 2)
            spread.at[2] = reinterpret_cast<Bytes>(__builtin_shufflevector(none_first, pair_first, 2, 2, 6, 6));
        if constexpr (kSets >= 3)
            spread.at[3] = reinterpret_cast<Bytes>(__builtin_shufflevector(none_first, pair_first, 3, 3, 7, 7));
        if constexpr (kSets >= 4) {
            const Lanes none_last = reinterpret_cast<Lanes>(__builtin_shufflevector(none, none, 4, 4, 5, 5, 6, 6, 7, 7));
            const Lanes pair_last = reinterpret_cast<Lanes>(__builtin_shufflevector(pair, pair, 4, 4, 5, 5, 6, 6, 7, 7));
            spread.at[4] = reinterpret_cast<Bytes>(__builtin_shufflevector(none_last, pair_last, 0, 0, 4, 4));
        }
        static_assert(kSets <= 4);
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

    // Whether a part beside the rest reaches `share` under some split (none
    // exceeds it).
    static bool Reaches(const Shares& part, const Shares& rest, int share)
    {
        const Words totals = reinterpret_cast<Words>(Totals(part, rest));
        const std::uint64_t target = static_cast<std::uint64_t>(share) * kEveryByte;
        return ((ZeroBytes(totals[0] ^ target) | ZeroBytes(totals[1] ^ target)) & kUsed & 0x8080808080808080u) != 0;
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
        // Combo 0 (no set, no pair) never gains.
        constexpr unsigned kUsedBits = (1u << (kSets + 1)) - 1;
        constexpr unsigned kGaining = (kUsedBits & ~1u) | kUsedBits << 8;
        return EqualBytes(totals, static_cast<unsigned>(best)) & kGaining;
    }

    // The positions of a part whose draw raises the best: a draw changes one
    // part only and raises its share by one at most, so it helps exactly when
    // it raises that part's share under some tight split.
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

    // trio[q] alone: the three parts other than q.
    static std::array<Shares, kParts> TriosOf(const Parts& parts)
    {
        const auto& s = parts.shares;
        const Shares ab = Combine(s[0], s[1]);
        const Shares cd = Combine(s[2], s[3]);
        return { Combine(s[1], cd), Combine(s[0], cd), Combine(s[3], ab), Combine(s[2], ab) };
    }

    // What every discard of a 3n+2 hand shares. A discard changes its own
    // part q only, and lowers each of q's figures by one or not at all; the
    // best after it is q's new shares beside trio[q], the other three parts
    // together. So a split of q that is tight after the discard was tight
    // in the whole hand, or one below it: with the hand's share s, the
    // discard keeps s exactly when some split tight at s keeps q's figure,
    // and those splits are then the tight ones; else the best is s - 1, and
    // the tight splits are all those at s (every one lost a tile) and those
    // at s - 1 that lost none. Only which figures the discard lowers is
    // asked of each discard, not the best of every split.
    //
    // Another part r gains where one of its splits is tight, and r's split
    // is tight under a tight split of q exactly when r and the two parts
    // left beside it reach trio[q]'s figure for the sets and pair q leaves
    // them. That holds or not whatever q's new shares are, so the other
    // parts' tight splits under each tight bit of q are found once, the
    // first time a discard of q leaves that bit tight, and every later
    // discard of q reads them. The whole hand's tight splits are q's
    // splits at s, each with the other parts' splits tight under it; so
    // under all of q's splits at s together, the others gain just where
    // they gain in the whole hand. Only the splits of q a discard leaves
    // tight beside those (at s - 1) or in place of them (some of those at
    // s) are looked up.
    struct Discarding {
        const Parts& parts;
        std::array<Shares, kParts> trio;
        // pair[i]: the two parts of kPairParts[i] together, each word
        // byte-reversed (byte 7 - m the figure of m sets); made when asked for.
        std::array<Words, kPairs> pair;
        unsigned pairs_made = 0; // bit i: pair[i] is made
        std::array<Spread, 2> first; // parts 0 and 1 spread (SpreadOf)
        std::array<std::array<std::uint64_t, 16>, kParts> splits; // by part q and tight bit of q (SplitsAt)
        std::array<unsigned, kParts> splits_made {}; // bit b of [q]: splits[q][b] is made
        // Of each part, the last tight bits looked up (those at s - 1
        // beside all those at s, or some of those at s), and the other
        // parts' gains under them.
        std::array<unsigned, kParts> last_tight {};
        std::array<std::uint64_t, kParts> last_others {};
        // The whole hand's gains but those of part q.
        std::array<std::uint64_t, kParts> hand_others {};
        // The hand's share, and each part's splits (as tight bits) whose best
        // total is that share, or one less.
        int share = 0;
        std::array<unsigned, kParts> at_share {};
        std::array<unsigned, kParts> below_share {};

        explicit Discarding(const Parts& of)
            : parts(of)
        {
            const auto& s = parts.shares;
            // Combining is symmetric: each part spread once, parts 0 and 1
            // kept for the pairs SplitsAt makes.
            first = { SpreadOf(s[0]), SpreadOf(s[1]) };
            const Spread c = SpreadOf(s[2]);
            const Spread d = SpreadOf(s[3]);
            const Shares ab = Combine(first[0], s[1]);
            const Shares cd = Combine(c, s[3]);
            for (const auto& [i, two] : { std::pair { kPairOf[0][1], ab }, std::pair { kPairOf[2][3], cd } })
                pair[i] = Words { __builtin_bswap64(two.None()), __builtin_bswap64(two.Pair()) };
            pairs_made = 1u << kPairOf[0][1] | 1u << kPairOf[2][3];
            trio = { Combine(first[1], cd), Combine(first[0], cd), Combine(d, ab), Combine(c, ab) };
            // No tight bits yet: none gains.
            last_others.fill(0);
            share = Best(s[0], trio[0]);
        }

        // Each part's splits at the hand's share and one below, and the
        // hand's gains, before any discard.
        void Prepare()
        {
            // Combo 0 is among the splits: it never gains in the part itself,
            // but the other parts may gain while the part holds nothing.
            constexpr unsigned kUsedBits = (1u << (kSets + 1)) - 1;
            std::uint64_t hand_gains = 0;
            for (std::size_t q = 0; q < kParts; ++q) {
                const Words totals = reinterpret_cast<Words>(Totals(parts.shares[q], trio[q]));
                at_share[q] = EqualBytes(totals, static_cast<unsigned>(share)) & (kUsedBits | kUsedBits << 8);
                below_share[q] = EqualBytes(totals, static_cast<unsigned>(share - 1)) & (kUsedBits | kUsedBits << 8);
                hand_gains |= static_cast<std::uint64_t>(GainsOfTight(*parts.entry[q], at_share[q] & ~1u)) << (kSuitKinds * q);
            }
            for (std::size_t q = 0; q < kParts; ++q)
                hand_others[q] = hand_gains & ~(std::uint64_t { (1u << kSuitKinds) - 1 } << (kSuitKinds * q));
        }

        // The tight splits of the parts other than q while q's split is
        // tight bit `bit` (bit & 7 sets, the pair when bit >= 8): part r's
        // tight bits at bits 16r.., as Tight gives them. Each pair of parts
        // is read in reverse (Reversed), made the first time it is asked for.
        std::uint64_t SplitsAt(std::size_t q, int bit)
        {
            if (splits_made[q] == 0) {
                for (const auto& [r, i] : kBeside[q]) {
                    if ((pairs_made >> i & 1u) == 0) {
                        // Pairs 0-1 and 2-3 are made: the others hold part 0 or 1 first.
                        const Shares two = Combine(first[kPairParts[i][0]], parts.shares[kPairParts[i][1]]);
                        pair[i] = Words { __builtin_bswap64(two.None()), __builtin_bswap64(two.Pair()) };
                        pairs_made |= 1u << i;
                    }
                }
            }
            const int left = kSets - (bit & 7); // the sets the other three lay out
            const bool pair_in_q = bit >= 8;
            const Shares& three = trio[q];
            const auto target = static_cast<unsigned>((pair_in_q ? three.None() : three.Pair()) >> (8 * left) & 0xFFu);
            const unsigned used = (1u << (left + 1)) - 1;
            // r with the pair only while q has none; combo 0 never gains.
            const unsigned wanted = (used & ~1u) | (pair_in_q ? 0 : used << 8);
            const int shift = 8 * (7 - left);
            std::uint64_t tight = 0;
            for (const auto& [r, i] : kBeside[q]) {
                // Byte m: r's figure of m sets beside the other two's of the
                // sets left less m; r without the pair low, with it high.
                const Words reversed = pair[i];
                const Words two = Words { pair_in_q ? reversed[0] : reversed[1], reversed[0] } >> shift;
                const Bytes totals = parts.shares[r].v + reinterpret_cast<Bytes>(two);
                tight |= static_cast<std::uint64_t>(EqualBytes(reinterpret_cast<Words>(totals), target) & wanted) << (16 * r);
            }
            splits[q][static_cast<std::size_t>(bit)] = tight;
            splits_made[q] |= 1u << bit;
            return tight;
        }

        // The best once a discard leaves part q with `entry`'s shares, and
        // the kinds whose draw then raises it.
        int After(std::size_t q, const ShantenPartEntry& entry, std::uint64_t& gains)
        {
            // Bit b set where the split of tight bit b keeps q's figure.
            const unsigned keeping = SameBytes(SharesOf(entry).v, parts.shares[q].v);
            const unsigned kept = at_share[q] & keeping;
            const bool lost = kept == 0;
            const unsigned tight = lost ? at_share[q] | (below_share[q] & keeping) : kept;
            const int best = share - static_cast<int>(lost);
            constexpr unsigned kGaining = ~1u; // combo 0 never gains
            const std::uint32_t mask = GainsOfTight(entry, tight & kGaining);
            // Where all of q's splits at the share are tight, the others gain
            // as in the whole hand, and then under those below it that are.
            const bool all_at_share = lost || kept == at_share[q];
            const unsigned looked_up = lost ? below_share[q] & keeping : (all_at_share ? 0 : kept);
            if (looked_up != last_tight[q]) {
                last_tight[q] = looked_up;
                // The other parts' tight splits under any of q's, then each
                // part's gains under all of its own at once.
                std::uint64_t others_tight = 0;
                for (unsigned bits = looked_up; bits != 0; bits &= bits - 1) {
                    const int bit = std::countr_zero(bits);
                    others_tight |= (splits_made[q] >> bit & 1u) != 0 ? splits[q][static_cast<std::size_t>(bit)] : SplitsAt(q, bit);
                }
                std::uint64_t from_others = 0;
                if (others_tight != 0)
                    for (const auto& [r, i] : kBeside[q])
                        from_others |= static_cast<std::uint64_t>(GainsOfTight(*parts.entry[r], static_cast<unsigned>(others_tight >> (16 * r)) & 0xFFFFu)) << (kSuitKinds * r);
                last_others[q] = from_others;
            }
            gains = static_cast<std::uint64_t>(mask) << (kSuitKinds * q) | (all_at_share ? hand_others[q] : 0) | last_others[q];
            return best;
        }
    };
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

// The counts are 0..4 here (ShantenTiles has checked them).
Held HeldOf(const TileCounts& hand)
{
    Held held;
    std::size_t k = 0;
#if defined(__SSE2__) && defined(__x86_64__)
    // 32 counts as bytes, compared 16 at a time.
    for (; k < 32; k += 16) {
        const Chars bytes = SixteenCountsAsBytes(hand, k);
        const Chars one = Chars {} + 1;
        held.once |= static_cast<std::uint64_t>(static_cast<std::uint32_t>(__builtin_ia32_pmovmskb128(reinterpret_cast<Chars>(bytes == one)))) << k;
        held.more |= static_cast<std::uint64_t>(static_cast<std::uint32_t>(__builtin_ia32_pmovmskb128(reinterpret_cast<Chars>(bytes > one)))) << k;
    }
#endif
    for (; k < kTileKinds; ++k) {
        const std::int32_t c = hand[k];
        held.once |= static_cast<std::uint64_t>(c == 1) << k;
        held.more |= static_cast<std::uint64_t>(c > 1) << k;
    }
    return held;
}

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
[[gnu::always_inline]] inline Acceptance Accept(int regular, std::uint64_t gains, int tiles, const Kinds& kinds, const Held& held)
{
    Acceptance acceptance;
    acceptance.shanten = regular;
    if (tiles == kMaxTilesInHand - 1) {
        const int pairs = kinds.SevenPairs();
        const int orphans = kinds.Orphans();
        acceptance.shanten = std::min({ regular, pairs, orphans });
        if (regular != acceptance.shanten)
            gains = 0;
        const std::uint64_t none = kAllKindBits & ~(held.once | held.more);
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
[[gnu::always_inline]] inline std::optional<int> ShantenTiles(const TileCounts& hand)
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
void EachDiscard(const TileCounts& hand, std::uint64_t held, Work work)
{
    for (int suit = 0; suit < kSuits; ++suit) {
        std::uint32_t positions = static_cast<std::uint32_t>(held >> (kSuitKinds * suit)) & ((1u << kSuitKinds) - 1);
        if (positions == 0)
            continue;
        const std::int32_t* counts = &hand[static_cast<std::size_t>(KindOf(suit, 1))];
        const SuitLessOne less(counts);
        for (; positions != 0; positions &= positions - 1) {
            const int j = std::countr_zero(positions);
            work(KindOf(suit, j + 1), counts[j], suit, kShantenSuitTable[RankLessOne(less, j)]);
        }
    }
    static constexpr std::array<std::uint32_t, kHonourKinds> kWeight = { 1, 5, 25, 125, 625, 3125, 15625 };
    static_assert(kWeight[kHonourKinds - 1] * (kMaxCopies + 1) == kHonourShapeCodes);
    const std::int32_t* honours = &hand[static_cast<std::size_t>(kFirstHonour)];
    const std::uint32_t code = HonourShapeCode(honours);
    for (auto kinds = static_cast<std::uint32_t>(held >> kFirstHonour); kinds != 0; kinds &= kinds - 1) {
        const int i = std::countr_zero(kinds);
        work(kFirstHonour + i, honours[i], kHonourPart, kShantenHonourTable[code - kWeight[static_cast<std::size_t>(i)]]);
    }
}

// The regular form's share of a hand of `tiles` tiles: from the thresholds,
// or where a part is not regular by combining the parts' figures.
[[gnu::noinline]] int CombinedShare(const Entries& entries, int tiles)
{
    const Parts parts = PartsOf(entries);
    return WithSets(tiles, [&](auto regular) { return regular.Share(parts); });
}

[[gnu::always_inline]] inline int RegularShare(const Entries& entries, int tiles)
{
    const int share = RegularShareOfThresholds(entries, SetsFor(tiles));
    return share >= 0 ? share : CombinedShare(entries, tiles);
}

// A hand's shanten from its regular share and, for 13 and 14 tiles, its
// kinds (unread for fewer).
Shanten ShantenOfParts(int tiles, int share, const Kinds& kinds)
{
    Shanten shanten;
    shanten.regular = RegularFigure(tiles, share);
    shanten.least = shanten.regular;
    if (tiles >= kMaxTilesInHand - 1) {
        shanten.pairs = kinds.SevenPairs();
        shanten.orphans = kinds.Orphans();
        shanten.least = std::min({ shanten.regular, *shanten.pairs, *shanten.orphans });
    }
    return shanten;
}

Shanten ShantenOfChecked(const TileCounts& hand, int tiles)
{
    const Entries entries = EntriesOf(hand);
    const int share = RegularShare(entries, tiles);
    return ShantenOfParts(tiles, share, tiles >= kMaxTilesInHand - 1 ? KindsOf(entries) : Kinds {});
}

// The rows of the discards in `wanted` (kinds held), each with its hand less
// that tile as EffectiveTiles answers it.
template <typename R>
void DiscardRowsOf(const TileCounts& hand, int tiles, const Parts& parts, const Held& held, typename R::Discarding& discarding,
    std::uint64_t wanted, DiscardAcceptance& rows, Shanten* whole)
{
    const bool fourteen = tiles == kMaxTilesInHand;
    const Kinds kinds = fourteen ? KindsOf(parts.entry) : Kinds {};
    if (whole)
        *whole = ShantenOfParts(tiles, discarding.share, kinds);
    discarding.Prepare();
    // The least of seven pairs' and thirteen orphans' figures once a tile of
    // a kind held `count` times is out, by count and whether it is an
    // orphan; past every regular figure where the hand is not of 14 tiles.
    std::array<std::array<int, 2>, kMaxCopies + 1> other_forms {};
    for (int count = 1; count <= kMaxCopies; ++count) {
        for (int orphan = 0; orphan < 2; ++orphan) {
            Kinds after = kinds;
            after.Discard(count, orphan != 0);
            other_forms[static_cast<std::size_t>(count)][static_cast<std::size_t>(orphan)]
                = fourteen ? std::min(after.SevenPairs(), after.Orphans()) : kMaxTilesInHand;
        }
    }
    const int no_share = RegularFigure(tiles - 1, 0); // the figure less each discard's share
    // Inlined at both of EachDiscard's calls, not called there.
    const auto fill_row = [&](TileIndex k, int count, int part, const ShantenPartEntry& entry) __attribute__((always_inline))
    {
        std::uint64_t gains = 0;
        const int regular = no_share - discarding.After(static_cast<std::size_t>(part), entry, gains);
        Acceptance& row = rows[static_cast<std::size_t>(k)];
        const auto orphan = static_cast<std::size_t>(kOrphanBits >> k & 1u);
        if (other_forms[static_cast<std::size_t>(count)][orphan] <= regular) {
            Kinds after = kinds;
            after.Discard(count, orphan != 0);
            // Only a hand of 14 tiles comes here.
            row = Accept(regular, gains, kMaxTilesInHand - 1, after, held.Less(k, count));
            return;
        }
        row = Acceptance { regular, TileSet(gains) };
    };
    EachDiscard(hand, wanted, fill_row);
}

// The least shanten the discards leave, and the kinds that leave it. A
// discard takes one tile, so the regular share falls by one or not at all;
// a hand not complete holds a tile outside its best split, whose discard
// keeps the share, and a complete one leaves its tiles less one. Nor does a
// discard lower seven pairs' or thirteen orphans' figure. So the least is
// known before any discard is looked at, and while the other forms stay
// above the regular one, a discard keeps exactly when the hand less its tile
// still reaches the kept share. A discard changes its own part only: while
// that part and the others are regular, the share is the thresholds'
// (RegularShareOfThresholds) with the part's lane replaced; else the other
// three parts' combination (`trio`, made at the first such discard when not
// given) meets the part's figures.
template <typename R>
KeepingDiscards KeptOf(const TileCounts& hand, int tiles, const Entries& entries, const Held& held, const std::array<Shares, kParts>* given)
{
    const bool fourteen = tiles == kMaxTilesInHand;
    const Kinds kinds = fourteen ? KindsOf(entries) : Kinds {};
    const std::uint64_t every = held.once | held.more;
    const int share = RegularShare(entries, tiles);
    // A complete hand: every discard leaves it waiting.
    if (share == tiles || (fourteen && std::min(kinds.SevenPairs(), kinds.Orphans()) < 0))
        return KeepingDiscards { 0, TileSet(every) };
    const int kept_share = std::min(share, tiles - 1);
    const int regular = RegularFigure(tiles - 1, kept_share);
    const Lanes bits = FigureBitsOf(entries);
    std::array<Shares, kParts> made;
    const std::array<Shares, kParts>* trio = given;
    // The share once a discard leaves `part` with `entry`, or for `reaches`
    // only whether it is the kept share.
    const auto share_after = [&](int part, const ShantenPartEntry& entry, bool reaches) {
        Lanes with = bits;
        with[part] = static_cast<std::uint32_t>(entry.word[0]);
        if (AllRegular(with))
            return BestShare(ReachingByPairPart(with), SetsFor(tiles));
        if (trio == nullptr) {
            made = R::TriosOf(PartsOf(entries));
            trio = &made;
        }
        const Shares& rest = (*trio)[static_cast<std::size_t>(part)];
        if (reaches)
            return R::Reaches(SharesOf(entry), rest, kept_share) ? kept_share : kept_share - 1;
        return R::Best(SharesOf(entry), rest);
    };
    if (!fourteen || (kinds.SevenPairs() > regular && kinds.Orphans() > regular)) {
        std::uint64_t kept = 0;
        EachDiscard(hand, every, [&](TileIndex k, int, int part, const ShantenPartEntry& entry) {
            kept |= static_cast<std::uint64_t>(share_after(part, entry, true) == kept_share) << k;
        });
        return KeepingDiscards { regular, TileSet(kept) };
    }
    KeepingDiscards kept;
    kept.shanten = kMaxTilesInHand;
    std::uint64_t kinds_kept = 0;
    EachDiscard(hand, every, [&](TileIndex k, int count, int part, const ShantenPartEntry& entry) {
        int least = RegularFigure(tiles - 1, share_after(part, entry, false));
        Kinds after = kinds;
        after.Discard(count, IsOrphan(k));
        least = std::min({ least, after.SevenPairs(), after.Orphans() });
        if (least < kept.shanten) {
            kept.shanten = least;
            kinds_kept = 0;
        }
        kinds_kept |= static_cast<std::uint64_t>(least == kept.shanten) << k;
    });
    kept.kinds = TileSet(kinds_kept);
    return kept;
}

// Byte 4v + i of the result is byte 4i + v of `x`: lanes and bytes swapped.
Bytes Transposed(Bytes x)
{
    const Bytes y = __builtin_shufflevector(x, x, 0, 8, 1, 9, 2, 10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15);
    return __builtin_shufflevector(y, y, 0, 8, 1, 9, 2, 10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15);
}

// Lane v of x in every lane.
template <int v>
Bytes LaneEverywhere(Bytes x)
{
    return reinterpret_cast<Bytes>(Shuffle<v, v, v, v>(reinterpret_cast<Lanes>(x)));
}

// Byte v of each lane in all four bytes of that lane.
Bytes ByteThroughLane(Lanes x, int v)
{
    Lanes byte = (x >> (8 * v)) & 0xFFu;
    byte |= byte << 8;
    return reinterpret_cast<Bytes>(byte | byte << 16);
}

// Lanes whose byte v holds its top bit, as all ones.
Bytes LanesWithTopBit(Bytes x, int v)
{
    using Signed = std::int32_t __attribute__((vector_size(16)));
    return reinterpret_cast<Bytes>(reinterpret_cast<Signed>(reinterpret_cast<Lanes>(x) << (24 - 8 * v)) >> 31);
}

Bytes Min(Bytes a, Bytes b) { return a < b ? a : b; }

// EffectiveTiles' regular share and gains when every part is regular, else
// -1. With the pair in part q, a split is the best exactly when it takes
// every rise above the `sets`-th largest (tau) and the rest of its rises at
// tau: part i then has m sets for m from its rises above tau (a) to those
// reaching tau (b), as far as the other parts can take the rest: m >= sets -
// B + b, m <= sets - A + a, A and B the same counts over all parts. Each such
// split is tight; a draw helps where it raises its part's figure under one
// (Regular::Gains). All sixteen (q, i) at once, one a byte.
int RegularShareAndGainsOfThresholds(const Entries& entries, int sets, std::uint64_t& gains)
{
    const Lanes bits = FigureBitsOf(entries);
    if (!AllRegular(bits))
        return -1;
    const Lanes reaching = ReachingByPairPart(bits);
    const Lanes shares = SharesByPairPart(reaching, sets);
    const Lanes best = BestLane(shares);
    // Byte 4q + i works out part i while part q holds the pair, if that is a
    // best split (`valid`). From the rows of the parts' thresholds (lane
    // v - 1, byte i: part i's rises reaching v), without the pair and with
    // it, each byte takes part i's: with the pair where i = q.
    const Bytes none = Transposed(reinterpret_cast<Bytes>(NoneThresholds(bits)));
    const Bytes pair = Transposed(reinterpret_cast<Bytes>(PairThresholds(bits)));
    const Bytes diagonal = reinterpret_cast<Bytes>(Lanes { 0xFFu, 0xFF00u, 0xFF0000u, 0xFF000000u });
    const std::array<Bytes, kShantenThresholds> own = { (LaneEverywhere<0>(none) & ~diagonal) | (LaneEverywhere<0>(pair) & diagonal),
        (LaneEverywhere<1>(none) & ~diagonal) | (LaneEverywhere<1>(pair) & diagonal),
        (LaneEverywhere<2>(none) & ~diagonal) | (LaneEverywhere<2>(pair) & diagonal) };
    const Bytes valid = reinterpret_cast<Bytes>(shares == best[0]);
    // Whether lane q's rises reaching v (over all parts) are at least the
    // sets: then v <= tau. b and a, B and A (see above) are the counts at
    // tau and tau + 1: the least of those with v <= tau (4 and 16 for v = 0),
    // the most of those with v > tau (0 for v = 4).
    const Bytes enough = reinterpret_cast<Bytes>(reinterpret_cast<Bytes>(reaching) >= static_cast<std::uint8_t>(sets));
    Bytes b = Bytes {} + 4;
    Bytes a = Bytes {};
    Bytes at = Bytes {} + 4 * kParts;
    Bytes above = Bytes {};
    for (int v = 0; v < kShantenThresholds; ++v) {
        const Bytes up_to = LanesWithTopBit(enough, v);
        const Bytes count = ByteThroughLane(reaching, v);
        b = Min(b, own[static_cast<std::size_t>(v)] | ~up_to);
        a = Max(a, own[static_cast<std::size_t>(v)] & ~up_to);
        at = Min(at, count | ~up_to);
        above = Max(above, count & ~up_to);
    }
    // lo and hi, 16 added: m from max(a, b + sets - B) to min(b, a + sets - A).
    const auto bias = static_cast<std::uint8_t>(16 + sets);
    const Bytes lo = Max(a + 16, b + bias - at);
    const Bytes hi = Min(b + 16, a + bias - above);
    Bytes ranges {};
    for (int m = 0; m <= kShantenRises; ++m) {
        const auto place = static_cast<std::uint8_t>(16 + m);
        const auto bit = static_cast<std::uint8_t>(1u << m);
        ranges |= reinterpret_cast<Bytes>((lo <= place) & (hi >= place)) & bit;
    }
    ranges &= valid;
    // Each part's tight splits: without the pair under every lane but its
    // own, with it under its own.
    const auto gathered = [](Bytes x) {
        Lanes lanes = reinterpret_cast<Lanes>(x);
        lanes |= Shuffle<1, 0, 3, 2>(lanes);
        lanes |= Shuffle<2, 3, 0, 1>(lanes);
        return lanes[0];
    };
    const std::uint32_t without = gathered(ranges & ~diagonal);
    const std::uint32_t with = gathered(ranges & diagonal);
    gains = 0;
    for (std::size_t i = 0; i < kParts; ++i) {
        const unsigned tight = ((without >> (8 * i)) & 0x1Fu) | ((with >> (8 * i)) & 0x1Fu) << 8;
        gains |= static_cast<std::uint64_t>(GainsOfTight(*entries[i], tight)) << (kSuitKinds * i);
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
    const Entries entries = EntriesOf(hand);
    const int regular = RegularFigure(*tiles, RegularShare(entries, *tiles));
    if (*tiles < kMaxTilesInHand - 1)
        return regular;
    const Kinds kinds = KindsOf(entries);
    return std::min({ regular, kinds.SevenPairs(), kinds.Orphans() });
}

std::optional<int> RegularShanten(const TileCounts& hand)
{
    const std::optional<int> tiles = ShantenTiles(hand);
    if (!tiles)
        return std::nullopt;
    return RegularFigure(*tiles, RegularShare(EntriesOf(hand), *tiles));
}

std::optional<Acceptance> EffectiveTiles(const TileCounts& hand, Shanten* whole)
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
    const int regular = RegularFigure(tiles, share);
    if (whole)
        *whole = ShantenOfParts(tiles, share, kinds);
    // The held kinds matter only where seven pairs or orphans reach the least.
    const bool others = thirteen && std::min(kinds.SevenPairs(), kinds.Orphans()) <= regular;
    return Accept(regular, gains, tiles, kinds, others ? HeldOf(hand) : Held {});
}

std::optional<KeepingDiscards> DiscardsKeepingShanten(const TileCounts& hand)
{
    const std::optional<int> size = ShantenTiles(hand);
    if (!size || *size % 3 != 2)
        return std::nullopt;
    const int tiles = *size;
    const Entries entries = EntriesOf(hand);
    return WithSets(tiles, [&](auto regular) { return KeptOf<decltype(regular)>(hand, tiles, entries, HeldOf(hand), nullptr); });
}

std::optional<TileSet> DiscardEffectiveTiles(const TileCounts& hand, DiscardAcceptance& rows, DiscardRows which, Shanten* whole)
{
    const std::optional<int> size = ShantenTiles(hand);
    if (!size || *size % 3 != 2)
        return std::nullopt;
    const int tiles = *size;
    const Parts parts = PartsOf(hand);
    const Held held = HeldOf(hand);
    return WithSets(tiles, [&](auto regular) {
        using R = decltype(regular);
        typename R::Discarding discarding(parts);
        const std::uint64_t wanted = which == DiscardRows::Keeping ? KeptOf<R>(hand, tiles, parts.entry, held, &discarding.trio).kinds.Bits()
                                                                   : held.once | held.more;
        DiscardRowsOf<R>(hand, tiles, parts, held, discarding, wanted, rows, whole);
        return TileSet(wanted);
    });
}
