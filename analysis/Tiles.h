#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

// A tile kind: 0-8 the first suit (ranks 1 to 9), 9-17 the second, 18-26 the
// third, 27-33 the seven honours. SuitOf and RankOf below read it.
using TileIndex = std::int32_t;

// The ranks of a suit, the suits, and the honours (East, South, West, North,
// White, Green, Red).
inline constexpr int kSuitKinds = 9;
inline constexpr int kSuits = 3;
inline constexpr int kHonourKinds = 7;
inline constexpr int kTileKinds = kSuits * kSuitKinds + kHonourKinds;
static_assert(kTileKinds == 34);

// Stands for "no tile" where an excluded kind is expected; never indexes a hand.
inline constexpr TileIndex NoTile = kTileKinds;
// Every kind, kind k at bit k: the bits a set of kinds may hold.
inline constexpr std::uint64_t kAllKindBits = (std::uint64_t { 1 } << kTileKinds) - 1;

// Count of each kind. A hand the user builds holds 0..4 of a kind and at most
// 14 tiles; working copies inside the winning-hand test may go negative.
using TileCounts = std::array<std::int32_t, kTileKinds>;

// The first honour: 27..33 are East, South, West, North, White, Green, Red.
inline constexpr TileIndex kFirstHonour = kSuits * kSuitKinds;

// A hand is read as four parts, each looked at on its own: the three suits
// (part = suit), then the honours.
inline constexpr int kParts = kSuits + 1;
inline constexpr int kHonourPart = kSuits;

// The part of kind k: its suit 0..2, or kHonourPart for an honour.
constexpr int SuitOf(TileIndex k) { return k / kSuitKinds; }
// The rank of kind k within its part: 1..9 in a suit, 1..7 for the honours
// (East 1 .. Red 7), the digit mpsz text writes for it.
constexpr int RankOf(TileIndex k) { return k % kSuitKinds + 1; }
// The kind of rank 1..9 (1..7 for the honours) in part `suit`.
constexpr TileIndex KindOf(int suit, int rank) { return suit * kSuitKinds + rank - 1; }

// The thirteen kinds of the thirteen-orphans form: the terminals (ranks 1 and
// 9 of each suit) and the seven honours, ascending.
inline constexpr std::array<TileIndex, 13> kOrphanKinds = { KindOf(0, 1), KindOf(0, kSuitKinds), KindOf(1, 1),
    KindOf(1, kSuitKinds), KindOf(2, 1), KindOf(2, kSuitKinds), KindOf(kHonourPart, 1), KindOf(kHonourPart, 2),
    KindOf(kHonourPart, 3), KindOf(kHonourPart, 4), KindOf(kHonourPart, 5), KindOf(kHonourPart, 6),
    KindOf(kHonourPart, kHonourKinds) };

// The letter that closes a group of each part in mpsz text, by SuitOf.
inline constexpr std::array<char, kParts> kSuitLetters = { 'm', 'p', 's', 'z' };

// Writes the two letters of kind k's name ("1m".."9m", .., "1z".."7z") at
// `out` and returns the place after them. k is 0..33.
constexpr char* WriteTileName(char* out, TileIndex k)
{
    out[0] = static_cast<char>('0' + RankOf(k));
    out[1] = kSuitLetters[static_cast<std::size_t>(SuitOf(k))];
    return out + 2;
}

inline constexpr int kMaxTilesInHand = 14;
inline constexpr int kMaxCopies = 4;

constexpr std::int32_t TotalTiles(const TileCounts& counts)
{
    // The first 32 counts in a loop the compiler does several at a time (a
    // trip count it can split evenly), then the last two.
    std::int32_t total = 0;
    for (std::size_t k = 0; k < 32; ++k)
        total += counts[k];
    return total + counts[32] + counts[33];
}

#if defined(__SSE2__) && defined(__x86_64__)
// Sixteen counts from `first` narrowed to bytes with signed saturation (a
// negative count stays negative, a large one becomes 127), for the analyses
// that compare or sum counts 16 at a time. (The compiler's own SSE2
// built-ins, which need no header.)
using CountBytes = char __attribute__((vector_size(16)));
inline CountBytes SixteenCountsAsBytes(const TileCounts& counts, std::size_t first)
{
    using Ints = int __attribute__((vector_size(16)));
    Ints v[4];
    std::memcpy(v, counts.data() + first, sizeof v);
    return __builtin_ia32_packsswb128(__builtin_ia32_packssdw128(v[0], v[1]), __builtin_ia32_packssdw128(v[2], v[3]));
}
#endif

// The number of tiles in `counts` when every count is 0..4 (tiles that can be
// held), else -1. The analyses check their input with it before they index a
// table by the counts.
inline int HeldTiles(const TileCounts& counts)
{
#if defined(__SSE2__) && defined(__x86_64__)
    // The 32 first counts as bytes, so that a count is outside 0..4 exactly
    // when its byte is above 4 unsigned; the bytes are then compared and
    // summed 16 at a time.
    using Chars = CountBytes;
    using Bytes = unsigned char __attribute__((vector_size(16)));
    using Longs = long long __attribute__((vector_size(16)));
    const Bytes bytes[2] = { reinterpret_cast<Bytes>(SixteenCountsAsBytes(counts, 0)),
        reinterpret_cast<Bytes>(SixteenCountsAsBytes(counts, 16)) };
    const Bytes four = Bytes {} + static_cast<unsigned char>(kMaxCopies);
    const auto within = [&](Bytes b) { return (b > four ? four + 1 : four) == four; };
    const Chars fits = reinterpret_cast<Chars>(within(bytes[0]) & within(bytes[1]));
    const Longs sums = __builtin_ia32_psadbw128(reinterpret_cast<Chars>(bytes[0]), Chars {})
        + __builtin_ia32_psadbw128(reinterpret_cast<Chars>(bytes[1]), Chars {});
    const auto last = static_cast<std::uint32_t>(counts[32]);
    const auto after = static_cast<std::uint32_t>(counts[33]);
    if (__builtin_ia32_pmovmskb128(fits) != 0xFFFF || last > kMaxCopies || after > kMaxCopies)
        return -1;
    return static_cast<int>(sums[0] + sums[1]) + static_cast<int>(last + after);
#else
    // Four counts at a time. A count is outside 0..4 when it has a bit above
    // the lowest three (negative, or 8 and more) or when adding 3 carries into
    // bit 3 (5 to 7).
    using Lanes = std::uint32_t __attribute__((vector_size(16)));
    Lanes total {};
    Lanes outside {};
    for (std::size_t k = 0; k + 4 <= kTileKinds; k += 4) {
        Lanes c;
        std::memcpy(&c, &counts[k], sizeof c);
        total += c;
        outside |= (c & ~7u) | ((c + 3u) & 8u);
    }
    std::uint32_t sum = total[0] + total[1] + total[2] + total[3];
    std::uint32_t bad = outside[0] | outside[1] | outside[2] | outside[3];
    for (std::size_t k = kTileKinds / 4 * 4; k < kTileKinds; ++k) {
        const auto c = static_cast<std::uint32_t>(counts[k]);
        sum += c;
        bad |= (c & ~7u) | ((c + 3u) & 8u);
    }
    return bad == 0 ? static_cast<int>(sum) : -1;
#endif
}

// The kinds that hold exactly `copies` tiles (0..4), kind k at bit k, read
// from the counts alone, without a loop a search would leave at a varying
// place.
inline std::uint64_t KindsHolding(const TileCounts& counts, std::int32_t copies)
{
#if defined(__SSE2__) && defined(__x86_64__)
    // Narrowing saturates, so no count outside 0..4 becomes one inside it.
    const CountBytes wanted = CountBytes {} + static_cast<char>(copies);
    const auto low = static_cast<std::uint32_t>(
        __builtin_ia32_pmovmskb128(reinterpret_cast<CountBytes>(SixteenCountsAsBytes(counts, 0) == wanted)));
    const auto high = static_cast<std::uint32_t>(
        __builtin_ia32_pmovmskb128(reinterpret_cast<CountBytes>(SixteenCountsAsBytes(counts, 16) == wanted)));
    return (low | high << 16) | static_cast<std::uint64_t>(counts[32] == copies) << 32
        | static_cast<std::uint64_t>(counts[33] == copies) << 33;
#else
    std::uint64_t kinds = 0;
    for (std::size_t k = 0; k < kTileKinds; ++k)
        kinds |= static_cast<std::uint64_t>(counts[k] == copies) << k;
    return kinds;
#endif
}

// The kinds `counts` holds (a count other than 0), kind k at bit k.
inline std::uint64_t HeldKindBits(const TileCounts& counts)
{
    return ~KindsHolding(counts, 0) & kAllKindBits;
}
