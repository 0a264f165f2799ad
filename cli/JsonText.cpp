/*
 * Builds the JSON literal from left to right: each run of plain ASCII is copied whole, then one
 * character or broken byte is escaped, copied or replaced. DecodeUtf8 judges what lies beyond
 * ASCII, a length of 0 marking a broken sequence. Every branch moves the index forward, which is
 * what ends the loop.
 */
#include "cli/JsonText.h"

#include "analysis/Utf8.h"

#include <cstddef>

namespace {

// Takes unsigned char because bytes from 0x80 up would be negative in a signed char.
bool IsPlain(unsigned char c)
{
    return c >= 0x20 && c < 0x7F && c != '"' && c != '\\';
}

} // namespace

void AppendJsonString(std::string& out, std::string_view text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    std::size_t i = 0;
    while (i < text.size()) {
        // Plain printable ASCII, the whole of any well-formed hand, goes in one piece.
        std::size_t plain = i;
        while (plain < text.size() && IsPlain(static_cast<unsigned char>(text[plain])))
            ++plain;
        if (plain != i) {
            out.append(text.substr(i, plain - i));
            i = plain;
            continue;
        }
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
            ++i;
        } else if (c < 0x80) {
            switch (c) {
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out += "\\u00";
                out += kHex[c >> 4];
                out += kHex[c & 0xF];
            }
            ++i;
        } else if (const Utf8Char character = DecodeUtf8(text.substr(i)); character.length != 0) {
            if (IsC1Control(character.code)) {
                out += "\\u00";
                out += kHex[character.code >> 4];
                out += kHex[character.code & 0xF];
            } else {
                out.append(text.substr(i, character.length));
            }
            i += character.length;
        } else {
            // Skipping a single byte lets a good character right after the broken one still be
            // decoded.
            out += "\\ufffd";
            ++i;
        }
    }
    out += '"';
}
