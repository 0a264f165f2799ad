#include "analysis/Mpsz.h"

#include <cstdint>
#include <cstdio>

namespace {

int SuitOfLetter(char c)
{
    switch (c) {
    case 'm':
        return 0;
    case 'p':
        return 1;
    case 's':
        return 2;
    case 'z':
        return 3;
    default:
        return -1;
    }
}

// Length of the well-formed UTF-8 sequence at the start of text, or 0.
std::size_t Utf8SequenceLength(std::string_view text, char32_t& code)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    char32_t min = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code = lead & 0x1Fu, min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0Fu, min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07u, min = 0x10000;
    } else {
        return 0;
    }
    if (text.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0u) != 0x80u)
            return 0;
        code = (code << 6) | (byte(i) & 0x3Fu);
    }
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

// Names a character so that the reason stays readable and valid UTF-8 whatever
// the input holds: control bytes and broken sequences are shown as numbers.
std::string DescribeCharacter(std::string_view rest)
{
    char buffer[32];
    const unsigned char lead = static_cast<unsigned char>(rest[0]);
    if (lead >= 0x21 && lead <= 0x7E) {
        std::snprintf(buffer, sizeof buffer, "character '%c'", lead);
        return buffer;
    }
    if (lead < 0x80) {
        std::snprintf(buffer, sizeof buffer, "character U+%04X", lead);
        return buffer;
    }
    char32_t code = 0;
    if (const std::size_t length = Utf8SequenceLength(rest, code)) {
        std::snprintf(buffer, sizeof buffer, " (U+%04X)", static_cast<unsigned>(code));
        return "character '" + std::string(rest.substr(0, length)) + "'" + buffer;
    }
    std::snprintf(buffer, sizeof buffer, "byte 0x%02X", lead);
    return buffer;
}

std::string AtPosition(std::size_t index)
{
    return " at position " + std::to_string(index + 1);
}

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

TileCounts MpszHand::Counts() const
{
    TileCounts counts {};
    for (int i = 0; i < count; ++i)
        ++counts[static_cast<std::size_t>(tiles[static_cast<std::size_t>(i)])];
    return counts;
}

namespace {

// The parser's work with the hand in locals; a refusal writes its reason and
// returns false, and only then is anything allocated.
bool ParseTiles(std::string_view text, MpszHand& hand, std::string& error)
{
    TileCounts counts {};
    std::array<TileIndex, kMaxTilesInHand> tiles;
    std::array<std::uint32_t, kMaxTilesInHand> positions; // of each digit, for the reasons
    int count = 0;
    // The digits of the open group wait in tiles (as ranks 0..9) from
    // group_start on until their suit letter turns them into kinds. Counting
    // each digit as a tile at once keeps the array bounded by 14.
    int group_start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ')
            continue;
        if (c >= '0' && c <= '9') {
            if (count == kMaxTilesInHand) {
                error = "more than 14 tiles (the 15th is '" + std::string(1, c) + "'" + AtPosition(i) + ")";
                return false;
            }
            positions[static_cast<std::size_t>(count)] = static_cast<std::uint32_t>(i);
            tiles[static_cast<std::size_t>(count++)] = c - '0';
            continue;
        }
        const int suit = SuitOfLetter(c);
        if (suit < 0) {
            error = "unexpected " + DescribeCharacter(text.substr(i)) + AtPosition(i) + ": only digits, the suit letters m p s z and spaces may appear";
            return false;
        }
        if (group_start == count) {
            error = std::string("suit letter '") + c + "'" + AtPosition(i) + " has no digits before it";
            return false;
        }
        for (int t = group_start; t < count; ++t) {
            const std::size_t slot = static_cast<std::size_t>(t);
            const int digit = tiles[slot];
            TileIndex kind;
            if (suit == 3) {
                if (digit < 1 || digit > 7) {
                    error = "'" + std::to_string(digit) + "z'" + AtPosition(positions[slot]) + " is no tile: the honours are 1z to 7z";
                    return false;
                }
                kind = 27 + digit - 1;
            } else {
                // 0 is the red five, the same kind as 5.
                kind = 9 * suit + (digit == 0 ? 4 : digit - 1);
            }
            if (++counts[static_cast<std::size_t>(kind)] > kMaxCopies) {
                error = "5 copies of " + TileName(kind);
                return false;
            }
            tiles[slot] = kind;
        }
        group_start = count;
    }
    if (group_start != count) {
        std::string digits;
        for (int t = group_start; t < count; ++t)
            digits += static_cast<char>('0' + tiles[static_cast<std::size_t>(t)]);
        error = "digits '" + digits + "' from position " + std::to_string(positions[static_cast<std::size_t>(group_start)] + 1) + " have no suit letter after them";
        return false;
    }
    for (int t = 0; t < count; ++t)
        hand.tiles[static_cast<std::size_t>(t)] = tiles[static_cast<std::size_t>(t)];
    hand.count = count;
    return true;
}

} // namespace

MpszParse ParseMpsz(std::string_view text)
{
    MpszParse result;
    result.ok = ParseTiles(text, result.hand, result.error);
    return result;
}
