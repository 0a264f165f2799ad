#include "cli/TileList.h"

#include "analysis/Utf8.h"

#include <cstdint>
#include <cstdio>

namespace {

// The ASCII form of a character of a tile list: itself, or for the full-width
// digits, suit letters and space (as a Japanese input method types them) their
// half-width ones; 0 for anything else.
char TileListForm(char32_t code)
{
    if (code == 0x3000)
        return ' ';
    const char32_t ascii = code >= 0xFF01 && code <= 0xFF5E ? code - 0xFEE0 : code;
    if (ascii == ' ' || (ascii >= '0' && ascii <= '9'))
        return static_cast<char>(ascii);
    for (const char letter : kSuitLetters)
        if (ascii == static_cast<char32_t>(letter))
            return letter;
    return 0;
}

// A character named so that the message stays printable whatever it is.
std::string DescribeCharacter(char32_t code, bool broken)
{
    char text[32];
    if (broken)
        std::snprintf(text, sizeof text, "byte 0x%02X", static_cast<unsigned>(code));
    else if (code >= 0x21 && code <= 0x7E)
        std::snprintf(text, sizeof text, "character '%c'", static_cast<char>(code));
    else
        std::snprintf(text, sizeof text, "character U+%04X", static_cast<unsigned>(code));
    return text;
}

} // namespace

bool ReadTileList(std::string_view text, TileCounts& counts, std::string& error)
{
    counts = {};
    TileCounts group {}; // the digits waiting for their suit letter, by rank
    bool pending = false;
    bool red = false; // a 0 among them
    std::size_t position = 0; // in characters, from 1
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Char decoded = DecodeUtf8(text.substr(i));
        const bool broken = decoded.length == 0;
        const char32_t code = broken ? static_cast<unsigned char>(text[i]) : decoded.code;
        i += broken ? 1 : decoded.length;
        ++position;
        const char c = broken ? 0 : TileListForm(code);
        if (c == ' ')
            continue;
        if (c >= '0' && c <= '9') {
            ++group[static_cast<std::size_t>(c == '0' ? 4 : c - '1')];
            pending = true;
            red = red || c == '0';
            continue;
        }
        if (c == 0) {
            error = "unexpected " + DescribeCharacter(code, broken) + " at position " + std::to_string(position);
            return false;
        }
        const std::size_t suit = std::string_view(kSuitLetters.data(), kSuitLetters.size()).find(c);
        if (!pending) {
            error = "suit letter '" + std::string(1, c) + "' with no digits at position " + std::to_string(position);
            return false;
        }
        if (suit == 3 && red) {
            error = "no honour 0z (0 is a red five of m, p or s)";
            return false;
        }
        for (int rank = 0; rank < 9; ++rank) {
            const std::int32_t n = group[static_cast<std::size_t>(rank)];
            if (n == 0)
                continue;
            if (suit == 3 && rank >= kTileKinds - kFirstHonour) {
                error = "no honour " + std::to_string(rank + 1) + "z";
                return false;
            }
            counts[static_cast<std::size_t>(9 * suit) + static_cast<std::size_t>(rank)] += n;
        }
        group = {};
        pending = false;
        red = false;
    }
    if (pending) {
        error = "digits with no suit letter after them";
        return false;
    }
    return true;
}
