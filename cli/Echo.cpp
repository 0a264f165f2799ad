#include "cli/Echo.h"

#include "analysis/Utf8.h"

Echo EchoOf(std::string_view text, bool more, std::size_t characters)
{
    std::size_t bytes = text.size();
    if (bytes > characters) {
        bytes = 0;
        for (std::size_t n = 0; n < characters && bytes < text.size(); ++n) {
            const Utf8Char c = DecodeUtf8(text.substr(bytes));
            bytes += c.length != 0 ? c.length : 1;
        }
    }
    return { text.substr(0, bytes), more || bytes < text.size() };
}

void WriteEscapedEcho(Writer& out, const Echo& echo)
{
    static constexpr char kHex[] = "0123456789abcdef";
    const auto escape = [&](unsigned char byte) {
        const char escaped[] = { '\\', 'x', kHex[byte >> 4], kHex[byte & 0xF] };
        out.Put(std::string_view(escaped, sizeof escaped));
    };
    const std::string_view text = echo.text;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            if (byte < 0x20 || byte == 0x7F)
                escape(byte);
            else
                out.Put(static_cast<char>(byte));
            ++i;
            continue;
        }
        const Utf8Char c = DecodeUtf8(text.substr(i));
        if (c.length == 0) {
            escape(byte);
            ++i;
            continue;
        }
        if (IsC1Control(c.code)) {
            for (std::size_t k = 0; k < c.length; ++k)
                escape(static_cast<unsigned char>(text[i + k]));
        } else {
            out.Put(text.substr(i, c.length));
        }
        i += c.length;
    }
    if (echo.cut)
        out.Put(kCutMark);
}
