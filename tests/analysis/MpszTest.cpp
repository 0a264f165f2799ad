// mpsz text in and out: what the parser accepts, the order of its tiles, and
// the reason it gives for each refusal.

#include "analysis/Mpsz.h"
#include "tests/analysis/Oracle.h"
#include "tests/analysis/TestHands.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

// Runs two tables through the mpsz parser, one of texts it must accept and one of texts it must
// refuse with an exact message. Both tables then feed the incremental reader, cut at each byte, so
// a new row in either is also tested against splitting. The remaining tests check the byte extent
// of the hand, a round trip of dealt hands through ToMpsz and ParseMpsz, and the names of the
// kinds. Hands are mostly compared as text in the order written, because tile counts would hide a
// wrong order.
std::string TilesInOrder(const MpszHand& hand)
{
    std::string text;
    // Only the first count entries belong to the hand, so the loop stops there and not at the end
    // of the array.
    for (int i = 0; i < hand.count; ++i)
        text += TileName(hand.tiles[static_cast<std::size_t>(i)]);
    return text;
}

struct ParseCase {
    const char* name;
    const char* text;
    const char* tiles; // in the order written, canonical names
};

// Some rows pair with refusals below: tabs and line ends are accepted around the hand, but a tab
// between its tiles is refused. "5505m" holds exactly four fives, the red one counted, and a fifth
// would be refused.
constexpr ParseCase kAccepted[] = {
    { "Empty", "", "" },
    { "OnlySpaces", "   ", "" },
    { "OneTile", "1m", "1m" },
    { "EachSuit", "1m2p3s4z", "1m2p3s4z" },
    { "LowestAndHighestKinds", "1m7z", "1m7z" },
    { "LastOfEachSuit", "9m9p9s", "9m9p9s" },
    { "GroupKeepsWrittenOrder", "321m", "3m2m1m" },
    { "GroupsInAnyOrder", "1z9s5p1m", "1z9s5p1m" },
    { "RepeatedSuit", "12m34m", "1m2m3m4m" },
    { "RedFiveIsFive", "0m0p0s", "5m5p5s" },
    { "RedFiveBesideFives", "550m", "5m5m5m" },
    { "FourCopiesWithRedFive", "5505m", "5m5m5m5m" },
    { "FourCopiesAcrossGroups", "11m1p11m", "1m1m1p1m1m" },
    { "SpacesInsideAndAround", " 1 2 3m 4 p ", "1m2m3m4p" },
    { "SpaceBetweenDigitsAndLetter", "123 m", "1m2m3m" },
    { "FourteenTiles", "123456789m12345p", "1m2m3m4m5m6m7m8m9m1p2p3p4p5p" },
    { "AllHonours", "1234567z", "1z2z3z4z5z6z7z" },
    { "WhiteSpaceAround", "\t\r\n 1m \v\f\r\n", "1m" },
    { "FullWidth", "１２３ｍ４ｐ５ｓ６ｚ", "1m2m3m4p5s6z" },
    { "FullWidthRedFive", "０ｐ", "5p" },
    { "FullWidthSpaceInside", "１ｍ　２ｍ", "1m2m" },
    { "FullWidthSpaceAround", "　1m　", "1m" },
    { "OnlyFullWidthSpace", "　", "" },
    { "MixedWidths", "1２ｍ3m", "1m2m3m" },
};

TEST(ParseMpsz, Accepted)
{
    for (const ParseCase& c : kAccepted) {
        SCOPED_TRACE(c.name);
        const MpszParse parsed = ParseMpsz(c.text);
        // Stops the whole test at the first text refused, so the rows after it do not run; the
        // hand is compared only once the parse succeeded.
        ASSERT_TRUE(parsed.ok) << c.text << ": " << parsed.error;
        EXPECT_TRUE(parsed.error.empty());
        EXPECT_EQ(TilesInOrder(parsed.hand), c.tiles) << c.text;
    }
}

// The text is a std::string, not a const char* as in ParseCase, because the NulByte row needs its
// explicit length of 3: a C string would end at the zero byte.
struct RefusalCase {
    const char* name;
    std::string text;
    const char* reason;
};

// Positions start at 1, count characters and not bytes, and skip white space before the first
// character: in " \t 1mx" the x is at 3, and in "１ｍ東x" the kanji is at 3 although six bytes
// precede it. Quoted digits drop the spaces between them, so "4 5" is reported as '45'.
const RefusalCase kRefused[] = {
    { "Letter", "12x3m", "unexpected character 'x' at position 3: only digits, the suit letters m p s z and spaces may appear" },
    { "CapitalSuit", "123M", "unexpected character 'M' at position 4: only digits, the suit letters m p s z and spaces may appear" },
    { "Tab", "12\t3m", "unexpected character U+0009 at position 3: only digits, the suit letters m p s z and spaces may appear" },
    { "NulByte", std::string("1\0m", 3), "unexpected character U+0000 at position 2: only digits, the suit letters m p s z and spaces may appear" },
    { "Kanji", "1m東", "unexpected character '東' (U+6771) at position 3: only digits, the suit letters m p s z and spaces may appear" },
    { "BrokenUtf8", "1m\xe6\x9d", "unexpected byte 0xE6 at position 3: only digits, the suit letters m p s z and spaces may appear" },
    { "StrayContinuationByte", "\x80", "unexpected byte 0x80 at position 1: only digits, the suit letters m p s z and spaces may appear" },
    { "DigitsWithoutLetter", "123m45", "digits '45' from position 5 have no suit letter after them" },
    { "DigitsWithoutLetterAfterSpaces", "1m 4 5 ", "digits '45' from position 4 have no suit letter after them" },
    { "OnlyDigits", "5", "digits '5' from position 1 have no suit letter after them" },
    { "LetterWithoutDigits", "m", "suit letter 'm' at position 1 has no digits before it" },
    { "SecondLetterWithoutDigits", "123mp", "suit letter 'p' at position 5 has no digits before it" },
    { "LetterAfterSpaceOnly", "1m z", "suit letter 'z' at position 4 has no digits before it" },
    { "HonourZero", "0z", "'0z' at position 1 is no tile: the honours are 1z to 7z" },
    { "HonourEight", "128z", "'8z' at position 3 is no tile: the honours are 1z to 7z" },
    { "HonourNine", "1m 9z", "'9z' at position 4 is no tile: the honours are 1z to 7z" },
    { "FifthCopy", "11111m", "5 copies of 1m" },
    { "FifthCopyAcrossGroups", "11m2p111m", "5 copies of 1m" },
    { "FifthFiveWithRedFive", "55550m", "5 copies of 5m" },
    { "FifthHonour", "77777z", "5 copies of 7z" },
    { "FifteenTiles", "123456789m123456p", "more than 14 tiles (the 15th is '6' at position 16)" },
    { "FifteenDigitsWithoutLetter", "111222333444555", "more than 14 tiles (the 15th is '5' at position 15)" },
    { "FullWidthCapital", "1Ｍ", "unexpected character 'Ｍ' (U+FF2D) at position 2: only digits, the suit letters m p s z and spaces may appear" },
    { "PositionsCountCharacters", "１ｍ東x", "unexpected character '東' (U+6771) at position 3: only digits, the suit letters m p s z and spaces may appear" },
    { "PositionsFromTheFirstCharacter", " \t 1mx", "unexpected character 'x' at position 3: only digits, the suit letters m p s z and spaces may appear" },
    { "TabBetweenTiles", "1m \t2m", "unexpected character U+0009 at position 4: only digits, the suit letters m p s z and spaces may appear" },
    { "C1Control", "1m\xC2\x85", "unexpected character U+0085 at position 3: only digits, the suit letters m p s z and spaces may appear" },
    { "ByteOrderMark", "\xEF\xBB\xBF"
                       "1m",
        "unexpected character '\xEF\xBB\xBF' (U+FEFF) at position 1: only digits, the suit letters m p s z and spaces may appear" },
    { "BrokenThenFullWidth", "\xE6１ｍ", "unexpected byte 0xE6 at position 1: only digits, the suit letters m p s z and spaces may appear" },
    { "FullWidthHonourOutOfRange", "１ｍ８ｚ", "'8z' at position 3 is no tile: the honours are 1z to 7z" },
    { "FullWidthDigitsWithoutLetter", "１ｍ２３", "digits '23' from position 3 have no suit letter after them" },
    { "FirstFaultWins", "12x8z", "unexpected character 'x' at position 3: only digits, the suit letters m p s z and spaces may appear" },
};

TEST(ParseMpsz, Refused)
{
    for (const RefusalCase& c : kRefused) {
        SCOPED_TRACE(c.name);
        const MpszParse parsed = ParseMpsz(c.text);
        EXPECT_FALSE(parsed.ok) << c.text;
        // The message is compared whole, so any change to the parser's wording must be made in the
        // table too.
        EXPECT_EQ(parsed.error, c.reason) << c.text;
    }
}

// The caller owns the reader and passes it in so that it can still ask for the content's extent
// after Finish.
MpszParse InPieces(const std::vector<std::string_view>& pieces, MpszReader& reader)
{
    for (const std::string_view piece : pieces)
        reader.Feed(piece);
    return reader.Finish();
}

// The reader's outcome and the extent of the hand do not depend on how the
// text is cut into pieces: every cut in two, and byte by byte.
TEST(MpszReader, EverySplitReadsAsTheWholeText)
{
    std::vector<std::string> texts;
    for (const ParseCase& c : kAccepted)
        texts.push_back(c.text);
    for (const RefusalCase& c : kRefused)
        texts.push_back(c.text);
    texts.push_back("  \xE6\x9D\xB1 ");
    // The first three bytes of a four-byte UTF-8 sequence: the text ends inside a character,
    // wherever it is cut.
    texts.push_back("1m\xF0\x9F\x80");
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        MpszReader whole;
        whole.Feed(text);
        const MpszParse expected = whole.Finish();
        const auto same = [&](MpszReader& reader, const MpszParse& parsed) {
            EXPECT_EQ(parsed.ok, expected.ok);
            EXPECT_EQ(parsed.error, expected.error);
            EXPECT_EQ(TilesInOrder(parsed.hand), TilesInOrder(expected.hand));
            EXPECT_EQ(reader.ContentBegin(), whole.ContentBegin());
            EXPECT_EQ(reader.ContentEnd(), whole.ContentEnd());
        };
        const std::string_view view = text;
        // The cut runs up to and including the size, so the first and last rounds feed an empty
        // piece: "1m" is read as ""+"1m", "1"+"m" and "1m"+"".
        for (std::size_t cut = 0; cut <= text.size(); ++cut) {
            SCOPED_TRACE(cut);
            MpszReader reader;
            // The reader is bound by reference, so its extent is read inside the lambda, after
            // InPieces has fed and finished it.
            same(reader, InPieces({ view.substr(0, cut), view.substr(cut) }, reader));
        }
        // For the empty text this list stays empty, and Finish is then called without any Feed.
        std::vector<std::string_view> bytes;
        for (std::size_t i = 0; i < text.size(); ++i)
            bytes.push_back(view.substr(i, 1));
        MpszReader reader;
        same(reader, InPieces(bytes, reader));
    }
}

TEST(MpszReader, ExtentOfTheHand)
{
    MpszReader reader;
    reader.Feed("  \t");
    // White space alone opens no content, so the end is still 0 after three bytes.
    EXPECT_EQ(reader.ContentEnd(), 0u);
    reader.Feed("１ｍ x \t ");
    EXPECT_TRUE(reader.Refused());
    // The extent goes on growing after a refusal: y draws in the white space before it, while the
    // line end after it stays outside.
    reader.Feed("y\r\n");
    EXPECT_EQ(reader.ContentBegin(), 3u);
    // Offsets are bytes of everything fed: 3 leading, 6 for two full-width characters, 2 for " x",
    // 3 for " \t " and 1 for y, making 15.
    EXPECT_EQ(reader.ContentEnd(), 3u + 6 + 2 + 3 + 1); // "１ｍ x \t y"
    EXPECT_EQ(reader.Finish().error, "unexpected character 'x' at position 4: only digits, the suit letters m p s z and spaces may appear");
}

TEST(ParseMpsz, RoundTripOfDealtHands)
{
    oracle::Wall wall(99);
    for (int i = 0; i < 20000; ++i) {
        // Sizes cycle through 1 to 14.
        const TileCounts hand = wall.Deal(1 + i % 14);
        const std::string text = ToMpsz(hand);
        const MpszParse parsed = ParseMpsz(text);
        ASSERT_TRUE(parsed.ok) << text << ": " << parsed.error;
        // Counts are compared, not order, since a dealt hand is a count vector and has no written
        // order.
        ASSERT_EQ(parsed.hand.Counts(), hand) << text;
    }
}

TEST(TileName, EveryKind)
{
    std::string all;
    for (TileIndex k = 0; k < kTileKinds; ++k)
        all += TileName(k);
    // Fixes the numbering of the kinds: m from 0, p from 9, s from 18, and the seven honours from
    // 27.
    EXPECT_EQ(all, "1m2m3m4m5m6m7m8m9m1p2p3p4p5p6p7p8p9p1s2s3s4s5s6s7s8s9s1z2z3z4z5z6z7z");
    EXPECT_EQ(TileName(NoTile), "?");
    EXPECT_EQ(TileName(-1), "?");
}

TEST(ToMpsz, GroupsBySuitInKindOrder)
{
    // The red five comes back as a plain 5p, so writing a hand out does not preserve it.
    EXPECT_EQ(ToMpsz(Counts("7z5s0p1m")), "1m5p5s7z");
    EXPECT_EQ(ToMpsz(TileCounts {}), "");
}

} // namespace
