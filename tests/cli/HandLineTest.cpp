// A line that comes in pieces is answered exactly as the same line read
// whole: wherever the blocks of standard input happen to cut it.

#include "cli/HandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Written {
    bool ok = false;
    std::string out;
    std::string err;
};

Written Whole(const std::string& line, const ReportOptions& options)
{
    Writer out, err;
    Written a;
    a.ok = ReportLine(line, options, out, err);
    a.out = out.View();
    a.err = err.View();
    return a;
}

Written InPieces(const std::vector<std::string>& pieces, const ReportOptions& options, HandLine& line)
{
    for (const std::string& piece : pieces)
        line.Feed(piece);
    Writer out, err;
    Written a;
    a.ok = line.Report(options, out, err);
    a.out = out.View();
    a.err = err.View();
    return a;
}

// The string constructor can repeat only a single char, and "東" takes three bytes in UTF-8.
std::string Repeat(const std::string& text, int times)
{
    std::string result;
    for (int i = 0; i < times; ++i)
        result += text;
    return result;
}

struct LineCase {
    const char* name;
    std::string line;
};

const LineCase kLines[] = {
    { "Complete", "123456789m123p55s" },
    { "WhiteSpaceAround", " \t 1112345678999m \r" },
    { "Blank", " \t\r" },
    { "Empty", "" },
    { "FullWidth", "　１２３ｍ　４５６ｐ７８９ｓ１１２２ｚ　" },
    { "ByteOrderMarkInside", "\xEF\xBB\xBF"
                             "1m" },
    { "BrokenFirstCharacter", "\xEF\xBB"
                              "1m" },
    { "BrokenLastCharacter", "1m\xE6\x9D" },
    { "BrokenAfterSpaces", "   \xE6\x9D\xE6" },
    // A line that ends inside its only character: the hand is those bytes.
    { "OnlyACharactersStart", "\xE3\x80" },
    { "SpacesThenACharactersStart", "  \xE3\x80" },
    { "FullWidthSpaceThenACharactersStart", "\xE3\x80\x80\xF0\x9F\x98" },
    { "TabInside", "1m\t2m" },
    { "ControlBytes", "\x1b]0;X\x07\x1b[2J1m" },
    { "FifteenTiles", "123456789m123456p" },
    { "DigitsWithoutLetter", "123m45  " },
    { "LongRefusedEcho", Repeat("東", 60) },
    { "RefusedThenLongTail", "1mx" + std::string(1500, ' ') + "tail" },
    { "RefusedThenLongWhiteSpace", "1mx" + std::string(1500, ' ') + "\t" },
    { "AnalysedWithLongSpaces", "1m" + std::string(1500, ' ') + "2m" + std::string(700, ' ') },
    { "LongLeadingSpaces", std::string(2000, ' ') + "5z" },
    { "ManyDigits", std::string(1200, '1') },
};

TEST(HandLine, EverySplitAnswersAsTheWholeLine)
{
    for (const bool json : { false, true }) {
        ReportOptions options;
        options.Use(json ? Format::Json : Format::Text);
        options.answer.furiten = true;
        HandLine line; // one object for all, as the input loop uses it
        for (const LineCase& c : kLines) {
            SCOPED_TRACE(std::string(c.name) + (json ? " json" : " text"));
            const Written whole = Whole(c.line, options);
            for (std::size_t cut = 0; cut <= c.line.size(); ++cut) {
                const Written split = InPieces({ c.line.substr(0, cut), c.line.substr(cut) }, options, line);
                ASSERT_EQ(split.out, whole.out) << "cut at " << cut;
                ASSERT_EQ(split.err, whole.err) << "cut at " << cut;
                ASSERT_EQ(split.ok, whole.ok) << "cut at " << cut;
            }
            std::vector<std::string> bytes;
            for (const char b : c.line)
                bytes.emplace_back(1, b);
            const Written byte_by_byte = InPieces(bytes, options, line);
            EXPECT_EQ(byte_by_byte.out, whole.out);
            EXPECT_EQ(byte_by_byte.err, whole.err);
        }
    }
}

TEST(HandLine, ShowsNoMoreThanTheEchoOfAHand)
{
    // The answers to long lines stay short: the echo is cut, the reason is
    // a sentence.
    ReportOptions json;
    json.Use(Format::Json);
    for (const LineCase& c : kLines) {
        SCOPED_TRACE(c.name);
        const Written a = Whole(c.line, json);
        EXPECT_LT(a.err.size(), 400u) << a.err;
        if (!a.ok) {
            EXPECT_LT(a.out.size(), 400u) << a.out;
        }
    }
}

} // namespace
