#include "analysis/FastAgari.h"

#include "analysis/SuitTable.h"

#include <bit>
#include <cstdint>

namespace {

constexpr std::uint64_t kAllKinds = (std::uint64_t { 1 } << kTileKinds) - 1;
constexpr std::uint64_t kHonourKinds = kAllKinds & ~((std::uint64_t { 1 } << 27) - 1);
constexpr std::uint64_t kOrphanKinds = kHonourKinds
    | (std::uint64_t { 1 } << 0) | (std::uint64_t { 1 } << 8)
    | (std::uint64_t { 1 } << 9) | (std::uint64_t { 1 } << 17)
    | (std::uint64_t { 1 } << 18) | (std::uint64_t { 1 } << 26);
constexpr std::uint64_t kMiddleKinds = kAllKinds & ~kOrphanKinds;
constexpr int kParts = 4; // three suits, then the honours
constexpr std::uint32_t kAllParts = (1u << kParts) - 1;

// What the combination needs of a hand: the facts of its four parts, and for
// each count 0..4 the kinds that hold exactly that many.
struct HandFacts {
    std::array<std::uint32_t, kParts> parts;
    std::array<std::uint64_t, kMaxCopies + 1> holding;
};

std::uint32_t SuitFacts(const std::int32_t* suit)
{
    return kSuitFacts[SuitShapeRank(suit)];
}

// The honours in the suit table's layout. They form no runs, so a kind with one
// tile can only become the pair, one with two the pair or (with another tile)
// a triplet, and four of a kind fit nothing.
std::uint32_t HonourFacts(const std::array<std::uint64_t, kMaxCopies + 1>& holding)
{
    const auto ones = static_cast<std::uint32_t>(holding[1] >> 27);
    const auto twos = static_cast<std::uint32_t>(holding[2] >> 27);
    const auto fours = static_cast<std::uint32_t>(holding[4] >> 27);
    if (fours != 0)
        return 0;
    const int pairs = std::popcount(twos);
    if (ones == 0) {
        if (pairs == 0)
            return kFactSets;
        if (pairs == 1)
            return kFactSetsAndPair | (twos << kFactAddMakesSetsShift);
        if (pairs == 2)
            return twos << kFactAddMakesSetsAndPairShift;
        return 0;
    }
    if (std::popcount(ones) == 1 && twos == 0)
        return ones << kFactAddMakesSetsAndPairShift;
    return 0;
}

HandFacts ReadHand(const TileCounts& tiles)
{
    HandFacts hand {};
    for (TileIndex k = 0; k < kTileKinds; ++k)
        hand.holding[static_cast<std::size_t>(tiles[k])] |= std::uint64_t { 1 } << k;
    for (int suit = 0; suit < 3; ++suit)
        hand.parts[suit] = SuitFacts(&tiles[static_cast<std::size_t>(kSuitKinds * suit)]);
    hand.parts[3] = HonourFacts(hand.holding);
    return hand;
}

bool StandardFormComplete(const std::array<std::uint32_t, kParts>& parts)
{
    std::uint32_t sets = 0;
    std::uint32_t with_pair = 0;
    for (int p = 0; p < kParts; ++p) {
        sets |= (parts[p] & kFactSets) << p;
        with_pair |= ((parts[p] & kFactSetsAndPair) >> 1) << p;
    }
    return std::popcount(with_pair) == 1 && (sets | with_pair) == kAllParts;
}

std::uint64_t StandardFormWaits(const std::array<std::uint32_t, kParts>& parts)
{
    std::uint32_t sets = 0;
    std::uint32_t with_pair = 0;
    for (int p = 0; p < kParts; ++p) {
        sets |= (parts[p] & kFactSets) << p;
        with_pair |= ((parts[p] & kFactSetsAndPair) >> 1) << p;
    }
    std::uint64_t waits = 0;
    for (int p = 0; p < kParts; ++p) {
        const std::uint32_t others = kAllParts & ~(1u << p);
        std::uint32_t adds = 0;
        if ((sets & others) == others)
            adds = parts[p] >> kFactAddMakesSetsAndPairShift;
        else if (((sets | with_pair) & others) == others && std::popcount(with_pair & others) == 1)
            adds = parts[p] >> kFactAddMakesSetsShift;
        waits |= static_cast<std::uint64_t>(adds & kFactPositionMask) << (kSuitKinds * p);
    }
    return waits;
}

// Thirteen tiles wait on seven pairs when six kinds hold two and one kind one.
std::uint64_t SevenPairsWaits(const HandFacts& hand)
{
    if ((hand.holding[3] | hand.holding[4]) != 0 || std::popcount(hand.holding[1]) != 1)
        return 0;
    return hand.holding[1];
}

// Thirteen tiles of terminals and honours, none thrice, wait on the one orphan
// kind missing, or on all thirteen when none is.
std::uint64_t ThirteenOrphansWaits(const HandFacts& hand)
{
    const std::uint64_t held = kAllKinds & ~hand.holding[0];
    if ((held & kMiddleKinds) != 0 || ((hand.holding[3] | hand.holding[4]) & kOrphanKinds) != 0)
        return 0;
    const std::uint64_t missing = kOrphanKinds & ~held;
    if (missing == 0)
        return kOrphanKinds;
    return std::popcount(missing) == 1 ? missing : 0;
}

std::uint64_t Waits(const HandFacts& hand)
{
    return StandardFormWaits(hand.parts) | SevenPairsWaits(hand) | ThirteenOrphansWaits(hand);
}

} // namespace

bool FastPathTakes(const TileCounts& counts, int total)
{
    int sum = 0;
    bool in_range = true;
    for (auto c : counts) {
        in_range &= c >= 0 && c <= kMaxCopies;
        sum += c;
    }
    return in_range && sum == total;
}

bool IsCompleteFast(const TileCounts& fourteen)
{
    const HandFacts hand = ReadHand(fourteen);
    if (StandardFormComplete(hand.parts))
        return true;
    // Fourteen tiles in seven kinds of two are seven pairs and nothing else.
    if (std::popcount(hand.holding[2]) == 7)
        return true;
    // Fourteen tiles over all thirteen orphan kinds and nothing else: one of
    // them is doubled.
    const std::uint64_t held = kAllKinds & ~hand.holding[0];
    return held == kOrphanKinds;
}

TileSet WaitsFast(const TileCounts& thirteen)
{
    return TileSet(Waits(ReadHand(thirteen)));
}

void DiscardWaitsFast(const TileCounts& fourteen, DiscardWaits& waits)
{
    waits.fill(TileSet {});
    const HandFacts hand = ReadHand(fourteen);
    for (std::uint64_t rest = kAllKinds & ~hand.holding[0]; rest != 0; rest &= rest - 1) {
        const TileIndex k = std::countr_zero(rest);
        const auto count = static_cast<std::size_t>(fourteen[k]);
        const std::uint64_t bit = std::uint64_t { 1 } << k;
        HandFacts left = hand;
        left.holding[count] &= ~bit;
        left.holding[count - 1] |= bit;
        if (k < 27) {
            const int suit = k / kSuitKinds;
            std::array<std::int32_t, kSuitKinds> shape;
            for (int j = 0; j < kSuitKinds; ++j)
                shape[j] = fourteen[static_cast<std::size_t>(kSuitKinds * suit + j)];
            shape[k - kSuitKinds * suit] -= 1;
            left.parts[suit] = SuitFacts(shape.data());
        } else {
            left.parts[3] = HonourFacts(left.holding);
        }
        waits[k] = TileSet(Waits(left));
    }
}
