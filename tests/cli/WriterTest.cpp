// The writer of every answer: JSON string literals from arbitrary bytes, and
// the separators it places itself.

#include "cli/Writer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct JsonCase {
    const char* name;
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

TEST(WriterString, Table)
{
    for (const JsonCase& c : kCases) {
        SCOPED_TRACE(c.name);
        Writer out;
        out.Put('x');
        out.String(c.text);
        EXPECT_EQ(out.View(), "x" + c.json);
        if (Writer::IsPlainJson(c.text)) {
            EXPECT_EQ("\"" + c.text + "\"", c.json) << "the plain path takes only what needs no escape";
        }
    }
}

// Texts of every length to past two wide words, plain, and with one byte JSON
// does not take as it is at each place: the words of 16 and 8 bytes, the
// last one over the one before, and the bytes one at a time all see it.
TEST(WriterString, PlainTextOfEveryLengthWithABadByteAnywhere)
{
    const char kBad[] = { '\0', '\x1f', '\x7f', '"', '\\', '\x80', '\xff' };
    for (std::size_t size = 0; size <= 40; ++size) {
        std::string text;
        for (std::size_t i = 0; i < size; ++i)
            text += static_cast<char>(' ' + (i * 7) % 95); // every printable byte but '"' and '\\' below
        for (char& c : text)
            c = c == '"' || c == '\\' ? 'm' : c;
        EXPECT_TRUE(Writer::IsPlainJson(text)) << text;
        for (std::size_t at = 0; at < size; ++at) {
            for (const char bad : kBad) {
                std::string spoilt = text;
                spoilt[at] = bad;
                EXPECT_FALSE(Writer::IsPlainJson(spoilt)) << size << " bytes, byte " << at << " is " << static_cast<int>(bad);
            }
        }
    }
}

TEST(WriterString, TailGoesInsideTheQuotes)
{
    for (const std::string& text : { std::string("123m"), std::string("a\"b"), std::string("\xe6\x9d") }) {
        Writer out;
        out.String(text, "...");
        Writer plain;
        plain.String(text + "...");
        EXPECT_EQ(out.View(), plain.View()) << text;
    }
}

TEST(Writer, PlacesItsOwnSeparators)
{
    Writer out(8); // grows as it goes: every write checks its room
    out.BeginObject();
    out.Key("a");
    out.BeginArray();
    out.EndArray();
    out.Key("b");
    out.BeginArray();
    out.NumberValue(-12);
    out.TileValue(33);
    out.Null();
    out.BeginObject();
    out.EndObject();
    out.BeginArray();
    out.Bool(true);
    out.Bool(false);
    out.EndArray();
    out.PlainString("x");
    out.EndArray();
    out.Key("c");
    out.BeginObject();
    out.Key("d");
    out.Number(0);
    out.EndObject();
    out.Key("e");
    out.String("\n");
    out.EndObject();
    out.EndLine();
    out.BeginObject();
    out.Key("next");
    out.Null();
    out.EndObject();
    out.EndLine();
    EXPECT_EQ(out.View(), "{\"a\": [], \"b\": [-12, \"7z\", null, {}, [true, false], \"x\"], \"c\": {\"d\": 0}, \"e\": \"\\n\"}\n"
                          "{\"next\": null}\n");
}

TEST(Writer, Numbers)
{
    for (const int n : { 0, 9, 10, 99, 100, 101, 999, 1000, 1005, 9999, 10000, 64000, -1, -10, -100, -999, -1000, 2147483647, -2147483647 - 1 }) {
        Writer out;
        out.Number(n);
        EXPECT_EQ(out.View(), std::to_string(n));
    }
}

TEST(Writer, GrowsPastItsRoomKeepingWhatItHolds)
{
    Writer out(4);
    std::string expected;
    for (int i = 0; i < 5000; ++i) {
        out.Tile(i % 34);
        out.Put(" ");
        expected += std::string(1, static_cast<char>('1' + i % 34 % 9)) + "mpsz"[i % 34 / 9] + " ";
    }
    EXPECT_EQ(out.View(), expected);
    EXPECT_GE(out.Capacity(), out.Size());
    out.Clear();
    EXPECT_TRUE(out.Empty());
}

} // namespace
