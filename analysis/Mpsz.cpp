#include "analysis/Mpsz.h"

namespace {

constexpr char kSuitLetters[4] = { 'm', 'p', 's', 'z' };

} // namespace

std::string TileName(TileIndex k)
{
    if (k < 0 || k >= kTileKinds)
        return "?";
    return std::string { static_cast<char>('1' + k % 9), kSuitLetters[k / 9] };
}

std::string ToMpsz(const TileCounts& counts)
{
    std::string text;
    for (int suit = 0; suit < 4; ++suit) {
        const int first = 9 * suit;
        const int last = suit == 3 ? kTileKinds : first + 9;
        bool any = false;
        for (int k = first; k < last; ++k) {
            for (int c = 0; c < counts[k]; ++c) {
                text += static_cast<char>('1' + k - first);
                any = true;
            }
        }
        if (any)
            text += kSuitLetters[suit];
    }
    return text;
}
