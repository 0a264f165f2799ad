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
        ASSERT_TRUE(parsed.ok) << c.text << ": " << parsed.error;
        EXPECT_TRUE(parsed.error.empty());
        EXPECT_EQ(TilesInOrder(parsed.hand), c.tiles) << c.text;
        EXPECT_EQ(parsed.counts, parsed.hand.Counts()) << c.text;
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

// The calls of a parsed hand in their canonical text, one after another.
std::string CallsOf(const MpszHand& hand)
{
    std::string text;
    for (const Meld& call : hand.calls)
        text += ToMpsz(call);
    return text;
}

TileIndex Kind(const char* name)
{
    TileIndex k = 0;
    while (k < kTileKinds && TileName(k) != name)
        ++k;
    return k;
}

struct CallCase {
    const char* name;
    const char* text;
    const char* concealed; // the concealed tiles in order
    std::vector<Meld> calls;
    RedsBySuit reds; // among the concealed tiles
};

const CallCase kAcceptedCalls[] = {
    { "PonFromAcross", "234m406p2234s2s [777=z]", "2m3m4m4p5p6p2s2s3s4s2s",
        { { MeldKind::Pon, Kind("7z"), Kind("7z"), CalledFrom::Across, 0 } }, { 0, 1, 0 } },
    { "EveryKindOfCall", "9m [34-0m] [111+z] [2222=s] [5555p]",
        "9m",
        { { MeldKind::Chi, Kind("3m"), Kind("4m"), CalledFrom::Left, 1 }, { MeldKind::Pon, Kind("1z"), Kind("1z"), CalledFrom::Right, 0 },
            { MeldKind::OpenQuad, Kind("2s"), Kind("2s"), CalledFrom::Across, 0 }, { MeldKind::ClosedQuad, Kind("5p"), NoTile, CalledFrom::None, 0 } },
        {} },
    { "ClosedQuadInParentheses", "1m (9999m)", "1m", { { MeldKind::ClosedQuad, Kind("9m"), NoTile, CalledFrom::None, 0 } }, {} },
    { "ClosedQuadWithRedFive", "1m (5505p)", "1m", { { MeldKind::ClosedQuad, Kind("5p"), NoTile, CalledFrom::None, 1 } }, {} },
    { "AddedQuadIsAnOpenQuad", "1m [555=5m]", "1m", { { MeldKind::OpenQuad, Kind("5m"), Kind("5m"), CalledFrom::Across, 0 } }, {} },
    { "QuadMarkAnywhere", "1m [2+222s]", "1m", { { MeldKind::OpenQuad, Kind("2s"), Kind("2s"), CalledFrom::Right, 0 } }, {} },
    { "UnmarkedPonIsFromTheLeft", "1m [777z]", "1m", { { MeldKind::Pon, Kind("7z"), Kind("7z"), CalledFrom::Left, 0 } }, {} },
    { "RedPon", "1m [50=5s]", "1m", { { MeldKind::Pon, Kind("5s"), Kind("5s"), CalledFrom::Across, 1 } }, {} },
    { "UnmarkedChiCallsItsFirstTile", "1m [645p]", "1m", { { MeldKind::Chi, Kind("4p"), Kind("6p"), CalledFrom::Left, 0 } }, {} },
    { "ChiAnyOrder", "1m [9-78s]", "1m", { { MeldKind::Chi, Kind("7s"), Kind("9s"), CalledFrom::Left, 0 } }, {} },
    { "NoSpaceBeforeTheCall", "11m[123m]", "1m1m", { { MeldKind::Chi, Kind("1m"), Kind("1m"), CalledFrom::Left, 0 } }, {} },
    { "SpacesInsideTheCall", "1m [ 1 2- 3 m ]", "1m", { { MeldKind::Chi, Kind("1m"), Kind("2m"), CalledFrom::Left, 0 } }, {} },
    { "FullWidthCall", "１ｍ　［７７７＝ｚ］（１１１１ｓ）", "1m",
        { { MeldKind::Pon, Kind("7z"), Kind("7z"), CalledFrom::Across, 0 }, { MeldKind::ClosedQuad, Kind("1s"), NoTile, CalledFrom::None, 0 } }, {} },
    { "FourCallsAndAPair", "55m [123p] [456p] [789p] [111z]", "5m5m",
        { { MeldKind::Chi, Kind("1p"), Kind("1p"), CalledFrom::Left, 0 }, { MeldKind::Chi, Kind("4p"), Kind("4p"), CalledFrom::Left, 0 },
            { MeldKind::Chi, Kind("7p"), Kind("7p"), CalledFrom::Left, 0 }, { MeldKind::Pon, Kind("1z"), Kind("1z"), CalledFrom::Left, 0 } },
        {} },
    { "OnlyCalls", "[123m]", "", { { MeldKind::Chi, Kind("1m"), Kind("1m"), CalledFrom::Left, 0 } }, {} },
    { "FourCopiesAcrossHandAndCall", "1m [111m]", "1m", { { MeldKind::Pon, Kind("1m"), Kind("1m"), CalledFrom::Left, 0 } }, {} },
    { "ConcealedRedFives", "0m0p0s 5m [123m]", "5m5p5s5m", { { MeldKind::Chi, Kind("1m"), Kind("1m"), CalledFrom::Left, 0 } }, { 1, 1, 1 } },
    { "ElevenTilesAndAQuad", "12345678m111p (1111z)", "1m2m3m4m5m6m7m8m1p1p1p", { { MeldKind::ClosedQuad, Kind("1z"), NoTile, CalledFrom::None, 0 } }, {} },
};

TEST(ParseMpsz, AcceptedCalls)
{
    for (const CallCase& c : kAcceptedCalls) {
        SCOPED_TRACE(c.name);
        const MpszParse parsed = ParseMpsz(c.text);
        ASSERT_TRUE(parsed.ok) << c.text << ": " << parsed.error;
        EXPECT_EQ(TilesInOrder(parsed.hand), c.concealed) << c.text;
        EXPECT_EQ(parsed.counts, parsed.hand.Counts()) << c.text << ": the concealed tiles alone";
        ASSERT_EQ(parsed.hand.calls.count, static_cast<int>(c.calls.size())) << c.text << " read as " << CallsOf(parsed.hand);
        for (std::size_t i = 0; i < c.calls.size(); ++i)
            EXPECT_EQ(parsed.hand.calls.items[i], c.calls[i]) << c.text << " call " << i << " read as " << ToMpsz(parsed.hand.calls.items[i]);
        EXPECT_EQ(parsed.hand.reds, c.reds) << c.text;
        EXPECT_EQ(parsed.hand.Size(), parsed.hand.count + 3 * static_cast<int>(c.calls.size()));
    }
}

// A call refused names the call as written and what is wrong with it; the
// grammar's other faults read as they do outside a call.
const RefusalCase kRefusedCalls[] = {
    { "ChiNotARun", "1m [135m]", "call '[135m]' at position 4: a chi must be three tiles in a run" },
    { "ChiOfHonours", "1m [123z]", "call '[123z]' at position 4: a chi must be three tiles in a run" },
    { "ChiFromAcross", "1m [34=5m]", "call '[34=5m]' at position 4: a chi may come only from the left (-)" },
    { "ChiFromTheRight", "1m [345+m]", "call '[345+m]' at position 4: a chi may come only from the left (-)" },
    { "QuadNotOfAKind", "1m [1123m]", "call '[1123m]' at position 4: a quad must be four of a kind" },
    { "ClosedQuadOfThree", "1m (111m)", "call '(111m)' at position 4: a closed quad must be four of a kind" },
    { "ClosedQuadRun", "1m (1234m)", "call '(1234m)' at position 4: a closed quad must be four of a kind" },
    { "ClosedQuadWithAMark", "1m (11=11m)", "call '(11=' at position 4: a closed quad takes no direction mark" },
    { "TwoTiles", "1m [12m]", "call '[12m]' at position 4: a call must be three or four tiles" },
    { "Empty", "1m []", "call '[]' at position 4: a call must be three or four tiles" },
    { "FiveTiles", "1m [11111m]", "call '[11111' at position 4: a call must be three or four tiles" },
    { "TwoSuits", "1m [12m3p]", "call '[12m3' at position 4: its tiles are of one suit, with one suit letter after them all" },
    { "TwoLetters", "1m [123mm]", "call '[123mm' at position 4: its tiles are of one suit, with one suit letter after them all" },
    { "TwoMarks", "1m [1-1=1m]", "call '[1-1=' at position 4: a call has at most one direction mark" },
    { "MarkFirst", "1m [-123m]", "call '[-' at position 4: a direction mark comes right after the called tile" },
    { "MarkAfterTheLetter", "1m [123m-]", "call '[123m-' at position 4: a direction mark comes right after the called tile" },
    { "OtherDirection", "1m [11>1m]", "call '[11>' at position 4: a call may come only from the left (-), across (=) or the right (+)" },
    { "CallInsideACall", "1m [1[", "call '[1[' at position 4: a call cannot hold another" },
    { "WrongCloser", "1m (2222m]", "call '(2222m]' at position 4: a call opened with '(' closes with ')'" },
    { "WrongCloserOfBracket", "1m [111m)", "call '[111m)' at position 4: a call opened with '[' closes with ']'" },
    { "NotClosed", "1m [789m", "call '[789m' from position 4 has no ']' after it" },
    { "ParenthesisNotClosed", "1m (7777z", "call '(7777z' from position 4 has no ')' after it" },
    { "ClosesNoCall", "1m ]", "']' at position 4 closes no call" },
    { "ParenthesisClosesNoCall", "1m)", "')' at position 3 closes no call" },
    { "NoSuitLetter", "1m [123]", "digits '123' from position 5 have no suit letter after them" },
    { "LetterWithoutDigits", "1m [m]", "suit letter 'm' at position 5 has no digits before it" },
    { "HonourOutOfRange", "1m [888z]", "'8z' at position 5 is no tile: the honours are 1z to 7z" },
    { "RedHonour", "1m [000z]", "'0z' at position 5 is no tile: the honours are 1z to 7z" },
    { "CapitalInside", "1m [12M]", "unexpected character 'M' at position 7: only digits, the suit letters m p s z and spaces may appear" },
    { "KanjiInside", "1m [東]", "unexpected character '東' (U+6771) at position 5: only digits, the suit letters m p s z and spaces may appear" },
    { "DigitsBeforeACall", "12 [123m]", "digits '12' from position 1 have no suit letter after them" },
    { "TilesAfterACall", "[123m] 45m", "'4' at position 8 comes after a call: the concealed tiles are written first, then the calls" },
    { "MarkOutsideACall", "1m-", "unexpected character '-' at position 3: only digits, the suit letters m p s z and spaces may appear" },
    { "TabBeforeACall", "1m\t[123m]", "unexpected character U+0009 at position 3: only digits, the suit letters m p s z and spaces may appear" },
    // The hand's size is its concealed tiles and three a call.
    { "FifteenWithACall", "123456789m123p5s [111z]", "more than 14 tiles (the call at position 18 makes 16)" },
    { "FifthCall", "11m [123p] [456p] [789p] [111z] [222z]", "more than 14 tiles (the call at position 33 makes 17)" },
    { "TwelveAndACall", "123456789m123p [111z]", "more than 14 tiles (the call at position 16 makes 15)" },
    // Every tile of a call counts toward the four copies of its kind.
    { "FifthCopyInACall", "11m [111m]", "5 copies of 1m" },
    { "FifthCopyAcrossCalls", "1m [123m] [111m] [111-m]", "5 copies of 1m" },
    { "FifthFiveInAQuad", "5m (5055m)", "5 copies of 5m" },
    { "FifthCopyBeforeTheShape", "1111m [1m]", "5 copies of 1m" },
};

TEST(ParseMpsz, RefusedCalls)
{
    for (const RefusalCase& c : kRefusedCalls) {
        SCOPED_TRACE(c.name);
        const MpszParse parsed = ParseMpsz(c.text);
        EXPECT_FALSE(parsed.ok) << c.text << " read as " << CallsOf(parsed.hand);
        EXPECT_EQ(parsed.error, c.reason) << c.text;
    }
}

TEST(ToMpsz, CallsReadBackAsThemselves)
{
    const char* const calls[] = { "[34-0m]", "[777=z]", "[111+z]", "[2222=s]", "(5555p)", "(0555p)", "[055=s]", "[340-m]", "[123-m]",
        "[789-p]", "[777-z]", "[0555+m]" };
    for (const char* text : calls) {
        const MpszParse parsed = ParseMpsz(text);
        ASSERT_TRUE(parsed.ok) << text << ": " << parsed.error;
        ASSERT_EQ(parsed.hand.calls.count, 1) << text;
        EXPECT_EQ(ToMpsz(parsed.hand.calls.items[0]), text);
    }
    // The written order and the place of the mark in a pon are not kept.
    EXPECT_EQ(CallsOf(ParseMpsz("[7=77z] [5555p] [867p] [555=5m]").hand), "[777=z](5555p)[678-p][5555=m]");
}

// A list reads as a hand does, with any number of tiles and no calls: the
// same text gives the same reason in both.
struct ListCase {
    const char* name;
    const char* text;
    const char* tiles; // canonical, kinds ascending
    RedsBySuit reds;
};

constexpr ListCase kAcceptedLists[] = {
    { "Empty", "", "", {} },
    { "Spaces", "  ", "", {} },
    { "OneTile", "1m", "1m", {} },
    { "AnyOrder", "9s1m 5z3p1m", "11m3p9s5z", {} },
    { "RedsBySuit", "0m05p 0s", "5m55p5s", { 1, 1, 1 } },
    { "MoreThanAHand", "111122223333444455556666m", "111122223333444455556666m", {} },
    { "EveryCopyOfASuit", "111122223333444455556666777788889999p", "111122223333444455556666777788889999p", {} },
    { "EveryTile", "111122223333444455556666777788889999m111122223333444455556666777788889999p"
                   "111122223333444455556666777788889999s1111222233334444555566667777z",
        "111122223333444455556666777788889999m111122223333444455556666777788889999p"
        "111122223333444455556666777788889999s1111222233334444555566667777z",
        {} },
    { "FullWidth", "　１２ｍ　０ｐ ", "12m5p", { 0, 1, 0 } },
};

TEST(ParseMpszList, Accepted)
{
    for (const ListCase& c : kAcceptedLists) {
        SCOPED_TRACE(c.name);
        const MpszListParse parsed = ParseMpszList(c.text);
        ASSERT_TRUE(parsed.ok) << c.text << ": " << parsed.error;
        EXPECT_EQ(ToMpsz(parsed.list.counts), c.tiles) << c.text;
        EXPECT_EQ(parsed.list.count, TotalTiles(parsed.list.counts)) << c.text;
        EXPECT_EQ(parsed.list.reds, c.reds) << c.text;
    }
}

const RefusalCase kRefusedLists[] = {
    { "LetterFirst", "m1", "suit letter 'm' at position 1 has no digits before it" },
    { "DigitsWithoutLetter", "12", "digits '12' from position 1 have no suit letter after them" },
    { "Honour", "8z", "'8z' at position 1 is no tile: the honours are 1z to 7z" },
    { "FifthCopy", "1111m 1m", "5 copies of 1m" },
    { "FifthFive", "55m 505m", "5 copies of 5m" },
    { "Control", "1m\x1b", "unexpected character U+001B at position 3: only digits, the suit letters m p s z and spaces may appear" },
    { "NoCalls", "1m [123m]", "unexpected character '[' at position 4: only digits, the suit letters m p s z and spaces may appear" },
    { "NoFullWidthCalls", "1m［123m］", "unexpected character '［' (U+FF3B) at position 3: only digits, the suit letters m p s z and spaces may appear" },
    { "NoMarks", "12-3m", "unexpected character '-' at position 3: only digits, the suit letters m p s z and spaces may appear" },
    { "LongerThanAnySuit", "1111222233334444555566667777888899991m",
        "more than 36 digits before a suit letter (the next is '1' at position 37)" },
};

TEST(ParseMpszList, Refused)
{
    for (const RefusalCase& c : kRefusedLists) {
        SCOPED_TRACE(c.name);
        const MpszListParse parsed = ParseMpszList(c.text);
        EXPECT_FALSE(parsed.ok) << c.text;
        EXPECT_EQ(parsed.error, c.reason) << c.text;
    }
}

// One grammar: whatever a hand of at most 14 tiles without calls refuses, a
// list refuses with the same reason, and what it accepts a list reads as the
// same tiles.
TEST(ParseMpszList, ReadsAsAHand)
{
    std::vector<std::string> texts;
    for (const ParseCase& c : kAccepted)
        texts.push_back(c.text);
    for (const RefusalCase& c : kRefused)
        if (std::string_view(c.name).find("Fifteen") == std::string_view::npos)
            texts.push_back(c.text);
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const MpszParse hand = ParseMpsz(text);
        const MpszListParse list = ParseMpszList(text);
        EXPECT_EQ(list.ok, hand.ok);
        EXPECT_EQ(list.error, hand.error);
        if (hand.ok) {
            EXPECT_EQ(list.list.counts, hand.hand.Counts());
            EXPECT_EQ(list.list.reds, hand.hand.reds);
        }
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

// Every text of the tables above, accepted or refused, with calls or without.
std::vector<std::string> TextsOfTheTables()
{
    std::vector<std::string> texts;
    for (const ParseCase& c : kAccepted)
        texts.push_back(c.text);
    for (const RefusalCase& c : kRefused)
        texts.push_back(c.text);
    for (const CallCase& c : kAcceptedCalls)
        texts.push_back(c.text);
    for (const RefusalCase& c : kRefusedCalls)
        texts.push_back(c.text);
    return texts;
}

// The reader's outcome and the extent of the hand do not depend on how the
// text is cut into pieces: every cut in two, and byte by byte.
TEST(MpszReader, EverySplitReadsAsTheWholeText)
{
    std::vector<std::string> texts = TextsOfTheTables();
    texts.push_back("  \xE6\x9D\xB1 ");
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
            EXPECT_EQ(parsed.counts, expected.counts);
            EXPECT_EQ(parsed.hand.calls, expected.hand.calls);
            EXPECT_EQ(parsed.hand.reds, expected.hand.reds);
            EXPECT_EQ(reader.ContentBegin(), whole.ContentBegin());
            EXPECT_EQ(reader.ContentEnd(), whole.ContentEnd());
        };
        const std::string_view view = text;
        for (std::size_t cut = 0; cut <= text.size(); ++cut) {
            SCOPED_TRACE(cut);
            MpszReader reader;
            same(reader, InPieces({ view.substr(0, cut), view.substr(cut) }, reader));
        }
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
        const TileCounts hand = wall.Deal(1 + i % 14);
        const std::string text = ToMpsz(hand);
        const MpszParse parsed = ParseMpsz(text);
        ASSERT_TRUE(parsed.ok) << text << ": " << parsed.error;
        ASSERT_EQ(parsed.hand.Counts(), hand) << text;
        ASSERT_EQ(parsed.counts, hand) << text;
    }
}

// The plain reading of a hand of plain groups gives what the reader gives;
// every other text, refused or not, is left to the reader.
TEST(ParsePlainHand, AnswersAsTheReader)
{
    std::vector<std::string> texts = { "1m", "321m", "5505m", "0m0p0s", "11m1p11m", "1234567z", "123456789m12345p", "19m19p19s1234567z5m",
        "1m2m", "m1", "1m1", "1mm", "8z", "0z", "11111m", "123456789m123456p", "1m ", " 1m", "1m\r", "1M" };
    for (const std::string& text : TextsOfTheTables())
        texts.push_back(text);
    oracle::Wall wall(7);
    for (int i = 0; i < 2000; ++i)
        texts.push_back(ToMpsz(wall.Deal(1 + i % 14)));
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const MpszParse read = ParseMpsz(text);
        MpszParse plain;
        const bool at_once = ParsePlainHand(text, plain);
        // Digits and suit letters only: a hand of plain groups, if any.
        const bool plain_groups = !text.empty() && text.find_first_not_of("0123456789mpsz") == std::string::npos;
        ASSERT_EQ(at_once, plain_groups && read.ok);
        if (!at_once)
            continue;
        EXPECT_TRUE(plain.ok);
        EXPECT_TRUE(plain.error.empty());
        EXPECT_EQ(plain.hand.tiles, read.hand.tiles);
        EXPECT_EQ(plain.hand.count, read.hand.count);
        EXPECT_EQ(plain.hand.reds, read.hand.reds);
        EXPECT_TRUE(plain.hand.calls.Empty());
        EXPECT_EQ(plain.counts, read.counts);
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
