// JSON string literals from arbitrary bytes.

#include "cli/JsonText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks that AppendJsonString turns any bytes into a quoted JSON literal added to the end of a
// string. The table covers plain text, escapes, valid UTF-8 and malformed sequences, and one loop
// runs them all.
struct JsonCase {
    const char* name;
    // A std::string, so that the row with a NUL byte can give its length of 3 and keep all its
    // bytes.
    std::string text;
    std::string json;
};

const JsonCase kCases[] = {
    { "Plain", "123m", "\"123m\"" },
    { "Empty", "", "\"\"" },
    { "QuoteAndBackslash", "a\"b\\c", "\"a\\\"b\\\\c\"" },
    { "ShortEscapes", "\b\f\n\r\t", "\"\\b\\f\\n\\r\\t\"" },
    { "OtherControlBytes", std::string("\0\x1f\x7f", 3), "\"\\u0000\\u001f\\u007f\"" },
    { "SlashUnchanged", "/", "\"/\"" },
    { "TwoByteUtf8", "\xc3\xa9", "\"\xc3\xa9\"" },
    { "ThreeByteUtf8", "東", "\"東\"" },
    { "FourByteUtf8", "\xf0\x9f\x80\x84", "\"\xf0\x9f\x80\x84\"" },
    { "StrayContinuation", "\x80", "\"\\ufffd\"" },
    { "InvalidLeadByte", "\xff\xfe", "\"\\ufffd\\ufffd\"" },
    { "TruncatedSequence", "\xe6\x9d", "\"\\ufffd\\ufffd\"" },
    { "TruncatedThenAscii", "\xe6\x9dm", "\"\\ufffd\\ufffdm\"" },
    { "OverlongSlash", "\xc0\xaf", "\"\\ufffd\\ufffd\"" },
    { "OverlongThreeByte", "\xe0\x80\xaf", "\"\\ufffd\\ufffd\\ufffd\"" },
    { "Surrogate", "\xed\xa0\x80", "\"\\ufffd\\ufffd\\ufffd\"" },
    { "PastU10FFFF", "\xf4\x90\x80\x80", "\"\\ufffd\\ufffd\\ufffd\\ufffd\"" },
    { "C1ControlsEscaped", "\xc2\x80\xc2\x9b\xc2\x9f\xc2\xa0", "\"\\u0080\\u009b\\u009f\xc2\xa0\"" },
    { "LastCodePoint", "\xf4\x8f\xbf\xbf", "\"\xf4\x8f\xbf\xbf\"" },
};

TEST(AppendJsonString, Table)
{
    for (const JsonCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // Starts non-empty to show that existing text is kept.
        std::string out = "x";
        AppendJsonString(out, c.text);
        EXPECT_EQ(out, "x" + c.json);
    }
}

} // namespace
