#include "cli/Writer.h"

#include "analysis/Utf8.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

void Writer::Grow(std::size_t bytes)
{
    const std::size_t size = Size();
    const std::size_t capacity = std::max({ size + bytes, 2 * Capacity(), std::size_t { 256 } });
    auto grown = std::make_unique_for_overwrite<char[]>(capacity);
    if (size != 0)
        std::memcpy(grown.get(), m_begin.get(), size);
    m_begin = std::move(grown);
    m_at = m_begin.get() + size;
    m_end = m_begin.get() + capacity;
}

void Writer::TooDeep()
{
    std::fputs("torvanel-cli: internal error: JSON nested too deep\n", stderr);
    std::abort();
}

void Writer::Overran()
{
    std::fputs("torvanel-cli: internal error: a run of JSON items wrote past its room\n", stderr);
    std::abort();
}

void Writer::EscapedString(std::string_view text, std::string_view tail)
{
    static constexpr char kHex[] = "0123456789abcdef";
    const auto plain = [](unsigned char c) { return c >= 0x20 && c < 0x7F && c != '"' && c != '\\'; };
    const auto unicode_escape = [&](unsigned code) {
        char* at = Room(6);
        std::memcpy(at, "\\u00", 4);
        at[4] = kHex[code >> 4];
        at[5] = kHex[code & 0xF];
        m_at = at + 6;
    };
    Put('"');
    std::size_t i = 0;
    while (i < text.size()) {
        // Plain printable ASCII goes in one piece.
        std::size_t end = i;
        while (end < text.size() && plain(static_cast<unsigned char>(text[end])))
            ++end;
        if (end != i) {
            Put(text.substr(i, end - i));
            i = end;
            continue;
        }
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            Put('\\');
            Put(static_cast<char>(c));
            ++i;
        } else if (c < 0x80) {
            switch (c) {
            case '\b':
                Put("\\b");
                break;
            case '\f':
                Put("\\f");
                break;
            case '\n':
                Put("\\n");
                break;
            case '\r':
                Put("\\r");
                break;
            case '\t':
                Put("\\t");
                break;
            default:
                unicode_escape(c);
            }
            ++i;
        } else if (const Utf8Char character = DecodeUtf8(text.substr(i)); character.length != 0) {
            if (IsC1Control(character.code))
                unicode_escape(static_cast<unsigned>(character.code));
            else
                Put(text.substr(i, character.length));
            i += character.length;
        } else {
            Put("\\ufffd");
            ++i;
        }
    }
    Put(tail);
    Put('"');
}
