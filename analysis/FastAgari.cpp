#include "analysis/FastAgari.h"

#include "analysis/GreedyAgari.h"
#include "analysis/SuitTable.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdint>

namespace {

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

[[gnu::always_inline]] inline Honours ReadHonours(const TileCounts& tiles)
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
    honours.held[0] = kSeven & ~(packed | packed >> kHonourKinds | packed >> (2 * kHonourKinds) | packed >> (3 * kHonourKinds));
    return honours;
}

// All ones when `condition` holds, else zero: a case taken as a mask.
constexpr std::uint32_t AllIf(bool condition) { return 0u - static_cast<std::uint32_t>(condition); }

// The honours' facts in the suit table's layout. They form no runs, so a kind
// with one tile can only become the pair, one with two the pair or (with
// another tile) a triplet, and four of a kind fit nothing. The cases are
// masks, not branches: which one the honours fall in varies from hand to hand
// and from one discard to the next.
[[gnu::always_inline]] inline std::uint32_t HonourFacts(const Honours& honours)
{
    const std::uint32_t ones = honours.held[1];
    const std::uint32_t twos = honours.held[2];
    const std::uint32_t threes = honours.held[3];
    const std::uint32_t fours = honours.held[4];
    const std::uint32_t no_ones = AllIf(ones == 0);
    const std::uint32_t one_one = AllIf(OneBit(ones));
    const std::uint32_t no_twos = AllIf(twos == 0);
    const std::uint32_t orphans
        = AllIf(threes == 0) & (kFactOrphansOnly | (kFactPairsOnly & no_ones) | (kFactPairsAndSingle & one_one));
    // Two pairs: either can become a triplet, the other stays the pair.
    const std::uint32_t sets = no_ones
        & ((kFactSets & no_twos) | ((kFactSetsAndPair | twos << kFactAddMakesSetsShift) & AllIf(OneBit(twos)))
            | (twos << kFactAddMakesSetsAndPairShift & AllIf(OneBit(twos & (twos - 1)))));
    const std::uint32_t single = one_one & no_twos & ones << kFactAddMakesSetsAndPairShift;
    return AllIf(fours == 0) & (orphans | sets | single);
}

// The honours less one tile of honour i, which holds `count` of them (1..4),
// made in registers: the masks are chosen by comparison, not indexed by count.
[[gnu::always_inline]] inline Honours LessOneHonour(const Honours& honours, int i, std::int32_t count)
{
    const std::uint32_t bit = 1u << i;
    Honours less;
    for (int c = 0; c <= kMaxCopies; ++c)
        less.held[static_cast<std::size_t>(c)] = (honours.held[static_cast<std::size_t>(c)] & ~(bit & AllIf(c == count)))
            | (bit & AllIf(c + 1 == count));
    return less;
}

// Inlined into each analysis, like the readings of the parts below, so that
// the parts' facts stay in registers rather than pass through memory.
[[gnu::always_inline]] inline Parts ReadParts(const TileCounts& tiles, const Honours& honours)
{
    Parts parts;
    parts.flags = 0;
    for (int suit = 0; suit < kSuits; ++suit) {
        const std::uint32_t facts = kSuitFacts[SuitShapeRank(&tiles[static_cast<std::size_t>(kSuitKinds * suit)])];
        parts.facts[static_cast<std::size_t>(suit)] = facts;
        parts.flags |= (facts & kFactFlags) << PartShift(suit);
    }
    const std::uint32_t facts = HonourFacts(honours);
    parts.facts[kHonourPart] = facts;
    parts.flags |= (facts & kFactFlags) << PartShift(kHonourPart);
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
// one part holds the single and every other part only pairs. The single is
// the one kind holding one tile once `less` has given up one (a kind it
// leaves with one held two, and one it empties held one).
std::uint64_t SevenPairsWaits(const Parts& parts, const TileCounts& tiles, TileIndex less)
{
    const std::uint32_t single = parts.With(kFactPairsAndSingle);
    if ((parts.With(kFactPairsOnly) | single) != kEachPart || !OneBit(single))
        return 0;
    std::uint64_t ones = KindsHolding(tiles, 1);
    if (less != NoTile) {
        const std::uint64_t taken = std::uint64_t { 1 } << less;
        ones = (ones & ~taken) | (taken & (0u - static_cast<std::uint64_t>(tiles[static_cast<std::size_t>(less)] == 2)));
    }
    return ones & (0u - ones);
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

// The four parts' bits at kEachPart's places as four bits, part q at bit q.
constexpr std::uint32_t FourBits(std::uint32_t x) { return (x & 1u) | (x >> 4 & 2u) | (x >> 8 & 4u) | (x >> 12 & 8u); }

// For four bits naming parts, the parts q whose fellows (the other three)
// include at most one of them, and those whose fellows include none.
constexpr auto PartsWhoseFellowsHold(int at_most)
{
    std::array<std::uint8_t, 16> parts {};
    for (int named = 0; named < 16; ++named)
        for (int q = 0; q < kParts; ++q) {
            int among_fellows = 0;
            for (int p = 0; p < kParts; ++p)
                among_fellows += p != q && (named >> p & 1) != 0;
            if (among_fellows <= at_most)
                parts[static_cast<std::size_t>(named)] |= static_cast<std::uint8_t>(1u << q);
        }
    return parts;
}
constexpr auto kFellowsHoldAtMostOne = PartsWhoseFellowsHold(1);
constexpr auto kFellowsHoldNone = PartsWhoseFellowsHold(0);

// The parts of 14 tiles where a discard can leave a waiting hand, part q at
// bit q. A discard leaves the other three parts as they are, and each form
// needs something of those three: at most one of them fitting neither sets
// nor sets and a pair; all of them pairs, with at most one single; or all of
// them terminals and honours.
[[gnu::always_inline]] inline std::uint32_t PartsWorthADiscard(const Parts& parts)
{
    const std::uint32_t misfits = FourBits(kEachPart & ~(parts.With(kFactSets) | parts.With(kFactSetsAndPair)));
    const std::uint32_t not_pairs = FourBits(kEachPart & ~(parts.With(kFactPairsOnly) | parts.With(kFactPairsAndSingle)));
    const std::uint32_t not_orphans = FourBits(kEachPart & ~parts.With(kFactOrphansOnly));
    return kFellowsHoldAtMostOne[misfits] | kFellowsHoldNone[not_pairs] | kFellowsHoldNone[not_orphans];
}

std::uint64_t Waits(const Parts& parts, const TileCounts& tiles, TileIndex less)
{
    return StandardFormWaits(parts) | SevenPairsWaits(parts, tiles, less) | ThirteenOrphansWaits(parts, tiles, less);
}

// Which of the four parts fit as all sets and which as sets and the pair,
// four bits each: an index of kDiscardRules.
[[gnu::always_inline]] inline std::uint32_t Standing(const Parts& parts)
{
    return FourBits(parts.With(kFactSets)) | FourBits(parts.With(kFactSetsAndPair)) << 4;
}

// For a discard from part s, what the other parts' standing allows, computed
// at compile time for every standing: bit 0, a tile added to s can make the
// pair (the others are all sets); bit 1, one added to s can make sets (the
// others fit and exactly one holds the pair); bits 2 + q, the fellows of part
// q but s are all sets, so q takes the pair-making tiles when s is then all
// sets, and the set-making ones when s then holds the pair; bits 6 + q, those
// fellows fit with exactly one pair, so q takes the set-making tiles when s is
// then all sets.
constexpr auto kDiscardRules = [] {
    std::array<std::array<std::uint16_t, 256>, kParts> rules {};
    for (int s = 0; s < kParts; ++s) {
        for (int standing = 0; standing < 256; ++standing) {
            const auto sets = [&](int q) { return (standing >> q & 1) != 0; };
            const auto pair = [&](int q) { return (standing >> (4 + q) & 1) != 0; };
            // Whether the parts but s and `but` are all sets, and whether they fit with one pair.
            const auto all_sets = [&](int but) {
                for (int q = 0; q < kParts; ++q)
                    if (q != s && q != but && !sets(q))
                        return false;
                return true;
            };
            const auto one_pair = [&](int but) {
                int pairs = 0;
                for (int q = 0; q < kParts; ++q) {
                    if (q == s || q == but)
                        continue;
                    if (!sets(q) && !pair(q))
                        return false;
                    pairs += pair(q);
                }
                return pairs == 1;
            };
            std::uint16_t rule = static_cast<std::uint16_t>(all_sets(s) | one_pair(s) << 1);
            for (int q = 0; q < kParts; ++q)
                if (q != s)
                    rule |= static_cast<std::uint16_t>(all_sets(q) << (2 + q) | one_pair(q) << (6 + q));
            rules[static_cast<std::size_t>(s)][static_cast<std::size_t>(standing)] = rule;
        }
    }
    return rules;
}();

// Four bits as the positions of the parts they name: bit q as the nine tile
// kinds of part q.
constexpr auto kPartBlocks = [] {
    std::array<std::uint64_t, 16> blocks {};
    for (int b = 0; b < 16; ++b)
        for (int q = 0; q < kParts; ++q)
            if (b >> q & 1)
                blocks[static_cast<std::size_t>(b)] |= std::uint64_t { kFactPositionMask } << (kSuitKinds * q);
    return blocks;
}();

// What a tile added to each part makes, at the tile's own kind: the
// pair-making and the set-making tiles of all four parts.
struct AddedTiles {
    std::uint64_t make_pair;
    std::uint64_t make_sets;
};

AddedTiles ReadAddedTiles(const Parts& parts)
{
    AddedTiles added {};
    for (int q = 0; q < kParts; ++q) {
        const std::uint32_t facts = parts.facts[static_cast<std::size_t>(q)];
        added.make_pair |= std::uint64_t { (facts >> kFactAddMakesSetsAndPairShift) & kFactPositionMask } << (kSuitKinds * q);
        added.make_sets |= std::uint64_t { (facts >> kFactAddMakesSetsShift) & kFactPositionMask } << (kSuitKinds * q);
    }
    return added;
}

// The standard-form waits of every discard from one part s, set up once: a
// discard changes only s's facts, so what the other three parts give is
// combined here, and each discard adds only what its new facts of s allow.
struct DiscardContext {
    std::uint32_t into_sets_and_pair; // all ones when the others are all sets
    std::uint32_t into_sets; // all ones when the others fit and exactly one holds the pair
    std::uint64_t when_sets; // the others' waits when s is then all sets
    std::uint64_t when_pair; // the others' waits when s then holds sets and the pair
    // The flags of s's new facts with which seven pairs or thirteen orphans
    // can still be made: none unless the others allow it (rare).
    std::uint32_t rare_flags;
    int shift; // s's first tile kind
};

[[gnu::always_inline]] inline DiscardContext ReadDiscardContext(const Parts& parts, std::uint32_t standing, const AddedTiles& added, int s)
{
    const std::uint32_t rule = kDiscardRules[static_cast<std::size_t>(s)][standing];
    const std::uint64_t fellows_sets = kPartBlocks[rule >> 2 & 15u];
    const std::uint64_t fellows_one_pair = kPartBlocks[rule >> 6 & 15u];
    DiscardContext context;
    context.into_sets_and_pair = 0u - (rule & 1u);
    context.into_sets = 0u - (rule >> 1 & 1u);
    context.when_sets = (added.make_pair & fellows_sets) | (added.make_sets & fellows_one_pair);
    context.when_pair = added.make_sets & fellows_sets;
    // Seven pairs wants every part in pairs with one single among them all,
    // so s's pairs only when the others hold the single, and s's single when
    // they hold none; thirteen orphans wants every part of orphans.
    const std::uint32_t others = kEachPart & ~(1u << PartShift(s));
    const std::uint32_t singles = parts.With(kFactPairsAndSingle) & others;
    const bool others_pairs = ((parts.With(kFactPairsOnly) | singles) & others) == others;
    const bool others_orphans = (parts.With(kFactOrphansOnly) & others) == others;
    context.rare_flags = (others_pairs && OneBit(singles) ? kFactPairsOnly : 0u)
        | (others_pairs && singles == 0 ? kFactPairsAndSingle : 0u) | (others_orphans ? kFactOrphansOnly : 0u);
    context.shift = kSuitKinds * s;
    return context;
}

// The standard-form waits once the discard has left part s with `facts`.
[[gnu::always_inline]] inline std::uint64_t StandardFormWaitsAfter(const DiscardContext& context, std::uint32_t facts)
{
    const std::uint32_t into = ((facts >> kFactAddMakesSetsAndPairShift) & context.into_sets_and_pair)
        | ((facts >> kFactAddMakesSetsShift) & context.into_sets);
    const std::uint64_t when_sets = context.when_sets & (0u - static_cast<std::uint64_t>(facts & kFactSets));
    const std::uint64_t when_pair = context.when_pair & (0u - static_cast<std::uint64_t>((facts & kFactSetsAndPair) >> 1));
    return static_cast<std::uint64_t>(into & kFactPositionMask) << context.shift | when_sets | when_pair;
}

// The seven-pairs and thirteen-orphans waits left by discarding one tile of
// kind k from part s, whose facts then are `facts`. Out of line: few hands
// get here, and the discard loop keeps its registers without this path.
[[gnu::noinline, gnu::cold]] std::uint64_t RareFormWaitsAfterDiscard(const Parts& parts, int s, std::uint32_t facts,
    const TileCounts& fourteen, TileIndex k)
{
    Parts left = parts;
    left.Set(s, facts);
    return SevenPairsWaits(left, fourteen, k) | ThirteenOrphansWaits(left, fourteen, k);
}

// The waits left by discarding one tile of kind k from part s, whose facts
// then are `facts`.
[[gnu::always_inline]] inline std::uint64_t WaitsAfterDiscard(const DiscardContext& context, const Parts& parts, int s, std::uint32_t facts,
    const TileCounts& fourteen, TileIndex k)
{
    std::uint64_t found = StandardFormWaitsAfter(context, facts);
    if ((facts & context.rare_flags) != 0) [[unlikely]]
        found |= RareFormWaitsAfterDiscard(parts, s, facts, fourteen, k);
    return found;
}

bool IsComplete(const Parts& parts, const TileCounts& fourteen)
{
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

} // namespace

int FastPathTotal(const TileCounts& counts) { return HeldTiles(counts); }

bool FastPathTakes(const TileCounts& counts, int total) { return FastPathTotal(counts) == total; }

bool IsCompleteFast(const TileCounts& fourteen)
{
    if (!FastPathTakes(fourteen, kMaxTilesInHand))
        return IsCompleteGreedy(fourteen);
    return IsComplete(ReadParts(fourteen, ReadHonours(fourteen)), fourteen);
}

TileSet WaitsFast(const TileCounts& thirteen)
{
    if (!FastPathTakes(thirteen, kMaxTilesInHand - 1))
        return WaitsGreedy(thirteen);
    return TileSet(Waits(ReadParts(thirteen, ReadHonours(thirteen)), thirteen, NoTile));
}

namespace {

// Both analyses of 14 tiles, or the discard analysis alone (`complete` is
// then false).
enum class Asked { DiscardsOnly,
    CompleteToo };

// Where the discard analysis puts what it finds, one discard at a time in
// ascending kind: the waits of every kind held, or the rows of the waiting ones.
struct WaitsOfEachDiscard {
    DiscardWaits& waits;
    std::uint64_t waiting = 0;

    void Add(TileIndex k, std::uint64_t found)
    {
        waits[static_cast<std::size_t>(k)] = TileSet(found);
        waiting |= static_cast<std::uint64_t>(found != 0) << k;
    }
    TileSet Waiting() const { return TileSet(waiting); }
};

struct RowOfEachDiscard {
    WaitRows& rows;
    std::uint64_t own_kind_hides; // all ones when a wait on the discard's own kind hides its row
    std::size_t count = 0; // the rows kept so far, counted here and not in `rows` to keep it in a register

    // Each discard's row is written at the next place and kept when it
    // waits and is not hidden. Fourteen tiles hold at most fourteen kinds,
    // so the place is always within the rows' room.
    void Add(TileIndex k, std::uint64_t found)
    {
        const bool hidden = ((found & own_kind_hides) >> k & 1u) != 0;
        rows.place(count, WaitRow { k, WaitKinds(TileSet(found)) });
        count += static_cast<std::size_t>(found != 0 && !hidden);
    }
    TileSet Waiting() const { return TileSet(); }
};

template <Asked kAsked, typename Found>
FourteenAnalysis AnalyseFourteen(const TileCounts& fourteen, Found& out)
{
    const Honours honours = ReadHonours(fourteen);
    const Parts parts = ReadParts(fourteen, honours);
    const bool complete = kAsked == Asked::CompleteToo && IsComplete(parts, fourteen);
    const std::uint32_t worth = PartsWorthADiscard(parts);
    if (worth == 0)
        return FourteenAnalysis { complete, TileSet() };
    const std::uint32_t standing = Standing(parts);
    const AddedTiles added = ReadAddedTiles(parts);
    const std::uint64_t held_kinds = HeldKindBits(fourteen);
    for (int suit = 0; suit < kSuits; ++suit) {
        if ((worth >> suit & 1u) == 0)
            continue;
        const DiscardContext context = ReadDiscardContext(parts, standing, added, suit);
        const SuitLessOne less(&fourteen[static_cast<std::size_t>(kSuitKinds * suit)]);
        // The positions held come from the counts, not from the facts just
        // looked up, so the loop's course waits on no table.
        for (auto held = static_cast<std::uint32_t>(held_kinds >> (kSuitKinds * suit)) & kFactPositionMask; held != 0;
             held &= held - 1) {
            const int j = std::countr_zero(held);
            const TileIndex k = kSuitKinds * suit + j;
            const std::uint64_t found
                = WaitsAfterDiscard(context, parts, suit, kSuitFacts[RankLessOne(less, j)], fourteen, k);
            out.Add(k, found);
        }
    }
    if ((worth >> kHonourPart & 1u) != 0) {
        const DiscardContext context = ReadDiscardContext(parts, standing, added, kHonourPart);
        for (std::uint32_t held = ~honours.held[0] & ((1u << kHonourKinds) - 1); held != 0; held &= held - 1) {
            const int i = std::countr_zero(held);
            const TileIndex k = kFirstHonour + i;
            const Honours less = LessOneHonour(honours, i, fourteen[static_cast<std::size_t>(k)]);
            const std::uint64_t found
                = WaitsAfterDiscard(context, parts, kHonourPart, HonourFacts(less), fourteen, k);
            out.Add(k, found);
        }
    }
    return FourteenAnalysis { complete, out.Waiting() };
}

// The reference's answer for counts outside the fast path's domain, which
// index no table: the wait search of each discard in turn.
TileSet DiscardWaitsGreedy(const TileCounts& fourteen, DiscardWaits& waits)
{
    std::uint64_t waiting = 0;
    TileCounts less = fourteen;
    for (TileIndex k = 0; k < kTileKinds; ++k) {
        const auto uk = static_cast<std::size_t>(k);
        if (fourteen[uk] <= 0)
            continue;
        --less[uk];
        waits[uk] = WaitsGreedy(less);
        ++less[uk];
        waiting |= static_cast<std::uint64_t>(!waits[uk].Empty()) << k;
    }
    return TileSet(waiting);
}

} // namespace

FourteenAnalysis AnalyseFourteenUnchecked(const TileCounts& fourteen, DiscardWaits& waits)
{
    assert(FastPathTakes(fourteen, kMaxTilesInHand));
    WaitsOfEachDiscard out { waits };
    return AnalyseFourteen<Asked::CompleteToo>(fourteen, out);
}

TileSet DiscardWaitsUnchecked(const TileCounts& fourteen, DiscardWaits& waits)
{
    assert(FastPathTakes(fourteen, kMaxTilesInHand));
    WaitsOfEachDiscard out { waits };
    return AnalyseFourteen<Asked::DiscardsOnly>(fourteen, out).waiting;
}

namespace {

RowOfEachDiscard RowsOut(FuritenRows furiten, WaitRows& rows)
{
    return RowOfEachDiscard { rows, furiten == FuritenRows::Hidden ? ~std::uint64_t { 0 } : 0 };
}

} // namespace

bool CompleteAndDiscardRowsUnchecked(const TileCounts& fourteen, FuritenRows furiten, WaitRows& rows)
{
    assert(FastPathTakes(fourteen, kMaxTilesInHand));
    RowOfEachDiscard out = RowsOut(furiten, rows);
    const bool complete = AnalyseFourteen<Asked::CompleteToo>(fourteen, out).complete;
    rows.resize(out.count);
    return complete;
}

void DiscardRowsUnchecked(const TileCounts& fourteen, FuritenRows furiten, WaitRows& rows)
{
    assert(FastPathTakes(fourteen, kMaxTilesInHand));
    RowOfEachDiscard out = RowsOut(furiten, rows);
    AnalyseFourteen<Asked::DiscardsOnly>(fourteen, out);
    rows.resize(out.count);
}

FourteenAnalysis AnalyseFourteenFast(const TileCounts& fourteen, DiscardWaits& waits)
{
    if (!FastPathTakes(fourteen, kMaxTilesInHand))
        return FourteenAnalysis { IsCompleteGreedy(fourteen), DiscardWaitsGreedy(fourteen, waits) };
    return AnalyseFourteenUnchecked(fourteen, waits);
}

TileSet DiscardWaitsFast(const TileCounts& fourteen, DiscardWaits& waits)
{
    if (!FastPathTakes(fourteen, kMaxTilesInHand))
        return DiscardWaitsGreedy(fourteen, waits);
    return DiscardWaitsUnchecked(fourteen, waits);
}
