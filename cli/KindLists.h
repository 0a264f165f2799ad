#pragma once

#include "analysis/Tiles.h"

#include <array>
#include <cstddef>
#include <cstdint>

// The lists of kinds in the rows of a press and of a discard table, their
// names and the remaining copies of each, are written a kind at a time
// (Plain), or where the processor has AVX2 and every count is of one digit a
// suit at a time (Wide): the names of a suit's kinds in a list depend only
// on which of its nine are there, so each of the 512 masks has its text made
// once, and its counts are the hand's count digits of the suit picked out by
// one shuffle. The lines take Wide where it works; the tests hold the two to
// each other (PutKindLists in cli/JsonReport.h, PutTextKindLists in
// cli/TextReport.h).
enum class ListsWay { Plain,
    Wide };

// Whether this processor runs `way`: Plain always, Wide with AVX2, which is
// looked up once when the program starts, unless UseWideLists turned it off.
bool ListsWayWorks(ListsWay way);

// Whether the lines take Wide where it works (they do unless told): off, a
// processor with AVX2 writes every line the plain way, as one without it
// does, so that the two ways' whole lines can be held to each other.
void UseWideLists(bool use);

// The wide way's own pieces, for the writers of the lists.
#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define TORVANEL_WIDE_LISTS 1
#include <immintrin.h>

[[gnu::target("avx2"), gnu::always_inline]] inline __m256i WideLoad(const void* from)
{
    return _mm256_load_si256(static_cast<const __m256i*>(from));
}
[[gnu::target("avx2"), gnu::always_inline]] inline void WideStore(char* to, __m256i value)
{
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), value);
}

// The count digits ('0' + count) of each suit of a hand whose remaining
// counts are of one digit each, in both halves of a register.
struct WideDigits {
    __m256i suits[kParts];
};
[[gnu::target("avx2"), gnu::always_inline]] inline WideDigits WideDigitsOf(const TileCounts& remaining)
{
    // Room past the last suit for a register.
    std::array<char, 48> digits {};
    for (std::size_t k = 0; k < remaining.size(); ++k)
        digits[k] = static_cast<char>('0' + remaining[k]);
    WideDigits wide;
    for (std::size_t suit = 0; suit < static_cast<std::size_t>(kParts); ++suit) {
        const __m128i half = _mm_loadu_si128(reinterpret_cast<const __m128i*>(digits.data() + 9 * suit));
        wide.suits[suit] = _mm256_broadcastsi128_si256(half);
    }
    return wide;
}
#else
#define TORVANEL_WIDE_LISTS 0
#endif

// A suit's nine kinds (seven for the honours) as the bits of a mask, rank 1
// the lowest, from the 34 bits of a set of kinds.
constexpr std::uint64_t kSuitMaskBits = 0x1FF;
constexpr std::uint64_t SuitMaskOf(std::uint64_t kinds, unsigned suit) { return (kinds >> (9 * suit)) & kSuitMaskBits; }
