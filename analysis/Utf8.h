#pragma once

#include <cstddef>
#include <string_view>

// UTF-8 as everything that reads outside text takes it (the mpsz parser, the
// CLI's JSON strings and its echo of a hand): only well-formed sequences are
// characters. Overlong forms, surrogates and code points past U+10FFFF are
// not, and a byte that starts no well-formed sequence stands for itself.

// What the bytes at the start of a text hold.
struct Utf8Char {
    std::size_t length = 0; // of the well-formed sequence, 1..4; 0 when there is none
    char32_t code = 0; // its code point
    bool cut_short = false; // the text ends inside what is so far a well-formed sequence
};

// Decodes the character at the start of text (which is not empty).
constexpr Utf8Char DecodeUtf8(std::string_view text)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return { 1, lead, false };
    std::size_t length = 0;
    char32_t code = 0;
    // The second byte's range shuts out the overlong forms, the surrogates
    // and what lies past U+10FFFF.
    unsigned char second_min = 0x80, second_max = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0Fu;
        if (lead == 0xE0)
            second_min = 0xA0;
        else if (lead == 0xED)
            second_max = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07u;
        if (lead == 0xF0)
            second_min = 0x90;
        else if (lead == 0xF4)
            second_max = 0x8F;
    } else {
        return {};
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (i == text.size())
            return { 0, 0, true };
        const unsigned char next = byte(i);
        if (i == 1 ? next < second_min || next > second_max : (next & 0xC0u) != 0x80u)
            return {};
        code = (code << 6) | (next & 0x3Fu);
    }
    return { length, code, false };
}

// The C1 control characters U+0080..U+009F: well-formed, yet some terminals
// take U+009B as the start of an escape sequence.
constexpr bool IsC1Control(char32_t code)
{
    return code >= 0x80 && code <= 0x9F;
}
