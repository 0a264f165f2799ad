#include "analysis/FastAgari.h"

#include "analysis/SuitTable.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace {

constexpr int kParts = 4; // three suits, then the honours
constexpr int kHonourPart = 3;
constexpr int kHonourKinds = kTileKinds - kFirstHonour;

// The five flags of the four parts side by side in one word, part p's at bits
// 5p..5p+4, so that "every part has flag f" or "exactly one part has it" is a
// mask test. kEachPart has the lowest flag bit of every part.
constexpr std::uint32_t kEachPart = 1u | 1u << 5 | 1u << 10 | 1u << 15;
constexpr int PartShift(int part) { return kFactFlagCount * part; }

struct Parts {
    std::array<std::uint32_t, kParts> facts;
    std::uint32_t flags; // the parts' flags, side by side

    void Set(int part, std::uint32_t part_facts)
    {
        facts[static_cast<std::size_t>(part)] = part_facts;
        flags = (flags & ~(kFactFlags << PartShift(part))) | (part_facts & kFactFlags) << PartShift(part);
    }
    // The parts with a flag, one bit each at kEachPart's places.
    std::uint32_t With(std::uint32_t flag) const { return (flags >> std::countr_zero(flag)) & kEachPart; }
};

// At most one bit set, and exactly one. (std::popcount is a library call where
// the target has no population-count instruction, and these sit in the
// inner loop.)
constexpr bool AtMostOneBit(std::uint64_t bits) { return (bits & (bits - 1)) == 0; }
constexpr bool OneBit(std::uint64_t bits) { return bits != 0 && AtMostOneBit(bits); }

// The honours by how many of each kind are held: bit i of held[c] is set when
// honour i holds exactly c tiles.
struct Honours {
    std::array<std::uint32_t, kMaxCopies + 1> held;
};

Honours ReadHonours(const TileCounts& tiles)
{
    // Four masks of seven bits side by side, one bit a kind: honour i holding
    // c > 0 tiles sets bit 7(c-1) + i. A table per kind keeps the kinds'
    // contributions independent of each other.
    static constexpr auto kHeldBit = [] {
        std::array<std::array<std::uint32_t, kMaxCopies + 1>, kHonourKinds> bits {};
        for (int i = 0; i < kHonourKinds; ++i)
            for (int c = 1; c <= kMaxCopies; ++c)
                bits[static_cast<std::size_t>(i)][static_cast<std::size_t>(c)] = 1u << (kHonourKinds * (c - 1) + i);
        return bits;
    }();
    std::uint32_t packed = 0;
    for (int i = 0; i < kHonourKinds; ++i)
        packed |= kHeldBit[static_cast<std::size_t>(i)][static_cast<std::size_t>(tiles[static_cast<std::size_t>(kFirstHonour + i)])];
    constexpr std::uint32_t kSeven = (1u << kHonourKinds) - 1;
    Honours honours;
    for (int c = 1; c <= kMaxCopies; ++c)
        honours.held[static_cast<std::size_t>(c)] = (packed >> (kHonourKinds * (c - 1))) & kSeven;
    honours.held[0] = kSeven & ~(packed | packed >> 7 | packed >> 14 | packed >> 21);
    return honours;
}

// The honours' facts in the suit table's layout. They form no runs, so a kind
// with one tile can only become the pair, one with two the pair or (with
// another tile) a triplet, and four of a kind fit nothing.
std::uint32_t HonourFacts(const Honours& honours)
{
    const std::uint32_t ones = honours.held[1];
    const std::uint32_t twos = honours.held[2];
    const std::uint32_t threes = honours.held[3];
    const std::uint32_t fours = honours.held[4];
    if (fours != 0)
        return 0;
    std::uint32_t facts = 0;
    if (threes == 0) {
        facts |= kFactOrphansOnly;
        if (ones == 0)
            facts |= kFactPairsOnly;
        else if (OneBit(ones))
            facts |= kFactPairsAndSingle;
    }
    if (ones == 0) {
        if (twos == 0)
            facts |= kFactSets;
        else if (OneBit(twos))
            facts |= kFactSetsAndPair | (twos << kFactAddMakesSetsShift);
        // Two pairs: either can become a triplet, the other stays the pair.
        else if (OneBit(twos & (twos - 1)))
            facts |= twos << kFactAddMakesSetsAndPairShift;
    } else if (OneBit(ones) && twos == 0) {
        facts |= ones << kFactAddMakesSetsAndPairShift;
    }
    return facts;
}

Parts ReadParts(const TileCounts& tiles, const Honours& honours)
{
    Parts parts {};
    for (int suit = 0; suit < 3; ++suit)
        parts.Set(suit, kSuitFacts[SuitShapeRank(&tiles[static_cast<std::size_t>(kSuitKinds * suit)])]);
    parts.Set(kHonourPart, HonourFacts(honours));
    return parts;
}

bool StandardFormComplete(const Parts& parts)
{
    const std::uint32_t fit = parts.With(kFactSets) | parts.With(kFactSetsAndPair);
    return fit == kEachPart && OneBit(parts.With(kFactSetsAndPair));
}

// A tile added to part p completes the standard form when p then holds the
// pair and the others only sets, or p only sets and one other the pair. The
// four parts are tried without branches, since which of them can take the
// tile varies from hand to hand.
std::uint64_t StandardFormWaits(const Parts& parts)
{
    const std::uint32_t sets = parts.With(kFactSets);
    const std::uint32_t pair = parts.With(kFactSetsAndPair);
    const std::uint32_t fit = sets | pair;
    // One tile changes one part: two parts that fit nothing cannot both mend.
    if (!AtMostOneBit(kEachPart & ~fit))
        return 0;
    std::uint64_t waits = 0;
    for (int part = 0; part < kParts; ++part) {
        const std::uint32_t others = kEachPart & ~(1u << PartShift(part));
        const std::uint32_t others_pair = pair & others;
        const bool others_sets = (sets & others) == others;
        const bool one_other_pair = ((fit & others) == others) & (others_pair != 0) & AtMostOneBit(others_pair);
        const std::uint32_t facts = parts.facts[static_cast<std::size_t>(part)];
        const std::uint32_t adds = ((facts >> kFactAddMakesSetsAndPairShift) & (0u - static_cast<std::uint32_t>(others_sets)))
            | ((facts >> kFactAddMakesSetsShift) & (0u - static_cast<std::uint32_t>(one_other_pair)));
        waits |= static_cast<std::uint64_t>(adds & kFactPositionMask) << (kSuitKinds * part);
    }
    return waits;
}

// The count of kind k in `tiles` less one tile of kind `less` (NoTile: none).
std::int32_t CountLess(const TileCounts& tiles, TileIndex less, TileIndex k)
{
    return tiles[static_cast<std::size_t>(k)] - static_cast<std::int32_t>(k == less);
}

// Thirteen tiles wait on seven pairs when six kinds hold two and one kind one:
// one part holds the single and every other part only pairs. Rare, so the
// single is looked for in the counts.
std::uint64_t SevenPairsWaits(const Parts& parts, const TileCounts& tiles, TileIndex less)
{
    const std::uint32_t single = parts.With(kFactPairsAndSingle);
    if ((parts.With(kFactPairsOnly) | single) != kEachPart || !OneBit(single))
        return 0;
    for (TileIndex k = 0; k < kTileKinds; ++k)
        if (CountLess(tiles, less, k) == 1)
            return std::uint64_t { 1 } << k;
    return 0;
}

// Thirteen tiles of terminals and honours, none thrice, wait on the one orphan
// kind missing, or on all thirteen when none is missing. Rare, so the missing
// kinds are looked for in the counts.
std::uint64_t ThirteenOrphansWaits(const Parts& parts, const TileCounts& tiles, TileIndex less)
{
    if (parts.With(kFactOrphansOnly) != kEachPart)
        return 0;
    std::uint64_t all = 0;
    std::uint64_t missing = 0;
    for (TileIndex k : kOrphanKinds) {
        all |= std::uint64_t { 1 } << k;
        if (CountLess(tiles, less, k) == 0)
            missing |= std::uint64_t { 1 } << k;
    }
    if (missing == 0)
        return all;
    return OneBit(missing) ? missing : 0;
}

// The parts of 14 tiles where a discard can leave a waiting hand, one bit each
// at kEachPart's places. A discard leaves the other three parts as they are,
// and each form needs something of those three: at most one of them fitting
// neither sets nor sets and a pair; all of them pairs, with at most one
// single; or all of them terminals and honours.
std::uint32_t PartsWorthADiscard(const Parts& parts)
{
    const std::uint32_t misfits = kEachPart & ~(parts.With(kFactSets) | parts.With(kFactSetsAndPair));
    const std::uint32_t not_pairs = kEachPart & ~(parts.With(kFactPairsOnly) | parts.With(kFactPairsAndSingle));
    const std::uint32_t not_orphans = kEachPart & ~parts.With(kFactOrphansOnly);
    std::uint32_t worth = 0;
    for (int part = 0; part < kParts; ++part) {
        const std::uint32_t others = kEachPart & ~(1u << PartShift(part));
        if (AtMostOneBit(misfits & others) || (not_pairs & others) == 0 || (not_orphans & others) == 0)
            worth |= 1u << PartShift(part);
    }
    return worth;
}

std::uint64_t Waits(const Parts& parts, const TileCounts& tiles, TileIndex less)
{
    return StandardFormWaits(parts) | SevenPairsWaits(parts, tiles, less) | ThirteenOrphansWaits(parts, tiles, less);
}

// The ranks of one suit's shape less one tile at each position it holds, and
// the positions it holds as a mask: ranks[j] is meaningful where suit[j] > 0.
// Taking a tile in group g lowers by one the tiles counted from every group up
// to g, changes g's code, and leaves the later groups' terms as they are.
std::uint32_t SuitDiscardRanks(const std::int32_t* suit, std::array<std::uint32_t, kSuitKinds>& ranks)
{
    std::array<std::int32_t, kRankGroups> codes;
    std::array<std::int32_t, kRankGroups> from; // tiles at the group and after it
    std::int32_t after = 0;
    for (int g = kRankGroups - 1; g >= 0; --g) {
        const std::int32_t* group = suit + 3 * g;
        after += group[0] + group[1] + group[2];
        from[static_cast<std::size_t>(g)] = after;
        codes[static_cast<std::size_t>(g)] = RankGroupCode(group);
    }
    // The terms of the other groups for a tile taken in group g: those before
    // it with one tile fewer after them, those after it as they are. A group
    // with no tile from it on is used by no discard.
    std::array<std::uint32_t, kRankGroups> others {};
    for (int g = 0; g < kRankGroups; ++g) {
        const auto ug = static_cast<std::size_t>(g);
        const std::uint32_t as_is = kSuitRank.group[g][from[ug]][codes[ug]];
        const std::uint32_t one_fewer = kSuitRank.group[g][std::max(from[ug] - 1, 0)][codes[ug]];
        for (int h = 0; h < kRankGroups; ++h)
            others[static_cast<std::size_t>(h)] += h < g ? as_is : h > g ? one_fewer
                                                                         : 0;
    }
    std::uint32_t held = 0;
    for (int j = 0; j < kSuitKinds; ++j) {
        const int g = j / 3;
        const auto ug = static_cast<std::size_t>(g);
        held |= static_cast<std::uint32_t>(suit[j] > 0) << j;
        const std::int32_t code = std::max(codes[ug] - kRankGroupWeight[j % 3], 0);
        ranks[static_cast<std::size_t>(j)] = others[ug] + kSuitRank.group[g][std::max(from[ug] - 1, 0)][code];
    }
    return held;
}

} // namespace

bool FastPathTakes(const TileCounts& counts, int total)
{
    // Two counts a word: a lane outside 0..7 shows in the high bits, and one
    // of 5..7 carries into bit 3 when 3 is added.
    constexpr std::uint64_t kLaneHigh = 0xFFFFFFF8FFFFFFF8u;
    constexpr std::uint64_t kLaneThree = 0x0000000300000003u;
    constexpr std::uint64_t kLaneEight = 0x0000000800000008u;
    static_assert(kTileKinds % 2 == 0);
    std::uint64_t out_of_range = 0;
    std::uint64_t sum = 0;
    for (int i = 0; i < kTileKinds; i += 2) {
        std::uint64_t two;
        std::memcpy(&two, &counts[static_cast<std::size_t>(i)], sizeof two);
        out_of_range |= (two & kLaneHigh) | ((two + kLaneThree) & kLaneEight);
        sum += two;
    }
    return out_of_range == 0 && (sum & 0xFFFFFFFFu) + (sum >> 32) == static_cast<std::uint64_t>(total);
}

bool IsCompleteFast(const TileCounts& fourteen)
{
    const Parts parts = ReadParts(fourteen, ReadHonours(fourteen));
    if (StandardFormComplete(parts))
        return true;
    // Fourteen tiles with every kind held twice are seven pairs.
    if (parts.With(kFactPairsOnly) == kEachPart)
        return true;
    // Fourteen tiles of terminals and honours, none thrice, with no orphan
    // kind missing: one of them is doubled.
    if (parts.With(kFactOrphansOnly) != kEachPart)
        return false;
    return std::all_of(std::begin(kOrphanKinds), std::end(kOrphanKinds),
        [&](TileIndex k) { return fourteen[static_cast<std::size_t>(k)] > 0; });
}

TileSet WaitsFast(const TileCounts& thirteen)
{
    return TileSet(Waits(ReadParts(thirteen, ReadHonours(thirteen)), thirteen, NoTile));
}

TileSet DiscardWaitsFast(const TileCounts& fourteen, DiscardWaits& waits)
{
    std::uint64_t waiting = 0;
    const Honours honours = ReadHonours(fourteen);
    const Parts parts = ReadParts(fourteen, honours);
    const std::uint32_t worth = PartsWorthADiscard(parts);
    for (int suit = 0; suit < 3; ++suit) {
        if ((worth & 1u << PartShift(suit)) == 0)
            continue;
        const std::int32_t* shape = &fourteen[static_cast<std::size_t>(kSuitKinds * suit)];
        std::array<std::uint32_t, kSuitKinds> ranks;
        Parts left = parts;
        for (std::uint32_t held = SuitDiscardRanks(shape, ranks); held != 0; held &= held - 1) {
            const int j = std::countr_zero(held);
            left.Set(suit, kSuitFacts[ranks[static_cast<std::size_t>(j)]]);
            const TileIndex k = kSuitKinds * suit + j;
            const std::uint64_t found = Waits(left, fourteen, k);
            waits[static_cast<std::size_t>(k)] = TileSet(found);
            waiting |= static_cast<std::uint64_t>(found != 0) << k;
        }
    }
    if ((worth & 1u << PartShift(kHonourPart)) == 0)
        return TileSet(waiting);
    for (std::uint32_t held = ~honours.held[0] & ((1u << kHonourKinds) - 1); held != 0; held &= held - 1) {
        const int i = std::countr_zero(held);
        const TileIndex k = kFirstHonour + i;
        const auto count = static_cast<std::size_t>(fourteen[static_cast<std::size_t>(k)]);
        Honours less = honours;
        less.held[count] &= ~(1u << i);
        less.held[count - 1] |= 1u << i;
        Parts left = parts;
        left.Set(kHonourPart, HonourFacts(less));
        const std::uint64_t found = Waits(left, fourteen, k);
        waits[static_cast<std::size_t>(k)] = TileSet(found);
        waiting |= static_cast<std::uint64_t>(found != 0) << k;
    }
    return TileSet(waiting);
}
