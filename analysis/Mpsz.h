#pragma once

#include "analysis/Meld.h"
#include "analysis/Tiles.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// mpsz text: digits each closed by a suit letter, m p s for the three suits
// and z for the honours (1z..7z = East, South, West, North, White, Green, Red).

// The canonical name of one kind: "1m".."9m", "1p".., "1s".., "1z".."7z".
std::string TileName(TileIndex k);

// The canonical text of a hand: kinds ascending, one suit letter per group
// ("123m456p11z"); an empty hand is "".
std::string ToMpsz(const TileCounts& counts);

// Red fives among some tiles, by suit: m, p, s.
using RedsBySuit = std::array<std::uint8_t, kSuits>;

// The canonical text of a call: its tiles ascending, a red five written as
// 0 in place of the first of its fives, the direction mark after the called
// tile (after the last of a pon or quad), a closed quad in parentheses:
// "[34-0m]", "[777=z]", "[2222+s]", "(5555p)".
std::string ToMpsz(const Meld& call);
// The same written at `at`, which has room for kMeldTextBytes; returns the
// place after it.
inline constexpr std::size_t kMeldTextBytes = 8; // "[5555+p]"
char* ToMpszAt(char* at, const Meld& call);

// A parsed hand: its concealed tiles in the order they are written (a group's
// digits left to right, groups in their order) and its calls in theirs. Its
// size, what the analyses take as its number of tiles, is the concealed tiles
// and three a call, at most 14.
struct MpszHand {
    std::array<TileIndex, kMaxTilesInHand> tiles {};
    int count = 0; // concealed tiles
    RedsBySuit reds {}; // among the concealed tiles
    Melds calls;

    int Size() const { return count + 3 * calls.count; }
    // The concealed tiles.
    TileCounts Counts() const;
    // The concealed tiles and every tile of the calls.
    TileCounts AllCounts() const;
};

// The outcome of parsing: ok, or a refusal whose reason names the offending
// character and its position, the call, or the tile.
struct MpszParse {
    bool ok = false;
    MpszHand hand;
    // hand.Counts(), counted as the tiles were read.
    TileCounts counts {};
    std::string error; // empty when ok
};

// A parsed list of tiles (a river, the tiles seen, dora indicators): how many
// of each kind, in any order.
struct MpszList {
    TileCounts counts {};
    RedsBySuit reds {};
    int count = 0;
};

struct MpszListParse {
    bool ok = false;
    MpszList list;
    std::string error; // empty when ok
};

// What the text is: a hand, with its calls, or a list of tiles.
enum class MpszMode : std::uint8_t {
    Hand,
    List,
};

// Reads mpsz text that may arrive in pieces (a line read block by block) in
// little memory whatever its length: it keeps one hand's tiles and a few
// counts, and knows a refusal as soon as its cause has been read.
//
// Groups come in any order and may repeat; `0` in m, p or s is that suit's
// red five and counts as its 5; spaces are ignored. Full-width digits (０-９),
// suit letters (ｍｐｓｚ), brackets and marks (［］（）－＝＋) and the
// full-width space are read as their ASCII forms. White space around the
// text (space, tab, CR, LF, VT, FF, full-width space) is not part of it;
// positions in the reasons count characters from 1 at the first character
// after it. Refused: any other character (capitals too), digits with no suit
// letter after them, a suit letter with no digits, an honour digit outside
// 1-7, a fifth copy of a kind.
//
// A hand (MpszMode::Hand) holds at most 14 tiles, and may end in calls, each
// one set: `[` three or four tiles of one suit `]`, with at most one
// direction mark right after the called tile, `-` from the left, `=` from
// across, `+` from the right. Three in a run are a chi (from the left only;
// unmarked, its called tile is the one written first), three of a kind a pon (from the left when unmarked), four of a kind with a
// mark an open quad (`[555=5m]`, a pon's three and the added tile, too),
// without one a closed quad, as is `(` four of a kind `)`. Anything else in a
// call, tiles after a call, and a hand of more than 14 (three a call) are
// refused, the reason naming the call as written.
//
// A list (MpszMode::List) holds no calls and any number of tiles, four of a
// kind at most, so that a group holds at most 36 digits.
// Allocates nothing unless it refuses.
class MpszReader {
public:
    // A reader of a hand.
    MpszReader() = default;
    explicit MpszReader(MpszMode mode)
        : m_list(mode == MpszMode::List)
    {
    }

    void Feed(std::string_view piece);
    // The outcome, once all the text has been fed: Finish for a hand,
    // FinishList for a list.
    MpszParse Finish();
    MpszListParse FinishList();

    // More text changes neither the outcome nor where the refused text begins.
    bool Refused() const { return m_refused; }
    // [ContentBegin(), ContentEnd()) are the bytes fed, counted from 0, of
    // the text without the white space around it; both are 0 while only white
    // space has come. They are also kept up to date after a refusal.
    std::uint64_t ContentBegin() const { return m_content_begin; }
    std::uint64_t ContentEnd() const { return m_content_end; }
    std::uint64_t ContentBytes() const { return m_content_end - m_content_begin; }

private:
    // The most digits one group of a list may hold before its suit letter:
    // four of each of nine kinds. A hand holds fewer.
    static constexpr int kGroupDigits = kMaxCopies * kSuitKinds;
    // The longest call as written: a bracket, four digits, a mark, a suit
    // letter, a bracket, and the character that refuses it.
    static constexpr std::size_t kCallText = 10;

    std::size_t FeedPlain(std::string_view piece);
    void FeedByte(unsigned char byte, std::uint64_t offset);
    void TakeBrokenSequence();
    void Take(char32_t code, std::string_view bytes, std::uint64_t begin, std::uint64_t end);
    void TakeSymbol(char symbol, char32_t code, std::string_view bytes);
    bool CloseGroup(int suit, int count, RedsBySuit& reds);
    void CloseListGroup(int suit);
    void TakeCallSymbol(char symbol, std::uint64_t position);
    void OpenCall(char bracket, std::uint64_t position);
    void CloseCall(char bracket);
    void MarkCall(char mark);
    [[gnu::noinline]] void RefuseFifteenth(char digit, std::uint64_t position);
    [[gnu::noinline]] void RefuseLongGroup(char digit, std::uint64_t position);
    [[gnu::noinline]] void RefuseCharacter(char32_t code, std::string_view bytes, std::uint64_t position);
    [[gnu::noinline]] void RefuseLetter(char letter, std::uint64_t position);
    [[gnu::noinline]] void RefuseHonour(int digit, std::uint64_t position);
    [[gnu::noinline]] void RefuseFifthCopy(TileIndex kind);
    [[gnu::noinline]] void RefuseDigitsWithoutLetter(int from, int to);
    [[gnu::noinline]] void RefuseCall(std::string_view what);
    [[gnu::noinline]] void Refuse(std::string reason);

    std::uint64_t m_fed = 0; // bytes before the current piece
    std::uint64_t m_content_begin = 0;
    std::uint64_t m_content_end = 0;
    std::uint64_t m_position = 0; // of the next character of the text, from 0
    bool m_list = false;
    bool m_started = false; // the text's first character has come
    bool m_refused = false;
    // Tab, CR, LF, VT or FF after the text has begun: refused if anything but
    // white space comes after it, dropped at the end.
    char m_white = 0;
    std::uint64_t m_white_position = 0;
    // The bytes of a character that is not ASCII, as far as they have come.
    std::array<unsigned char, 4> m_sequence {};
    std::size_t m_sequence_length = 0;
    std::uint64_t m_sequence_begin = 0;
    // The tiles: the digits of the open group wait in m_tiles (as ranks 0..9)
    // from m_group_start on until their suit letter turns them into kinds.
    // Counting each digit as a tile at once keeps a hand's arrays bounded by
    // 14; a list keeps only its open group. The digits of an open call wait
    // after a hand's tiles, up to m_call_end. Only the first m_count entries
    // (m_call_end in a call) of the arrays hold anything.
    TileCounts m_counts {};
    std::array<TileIndex, kGroupDigits> m_tiles;
    std::array<std::uint64_t, kGroupDigits> m_positions; // of each digit, for the reasons
    int m_count = 0;
    int m_group_start = 0;
    RedsBySuit m_reds {};
    int m_list_count = 0; // the tiles of a list's closed groups
    // The calls, and the one open: its bracket ('[' or '('), where it begins,
    // its suit once its letter has come, its mark and the digit it follows.
    Melds m_calls;
    char m_call = 0;
    std::uint64_t m_call_position = 0;
    int m_call_end = 0;
    int m_call_suit = -1;
    RedsBySuit m_call_reds {};
    char m_mark = 0;
    int m_mark_after = 0;
    std::array<char, kCallText> m_call_text; // as written, spaces left out
    std::size_t m_call_length = 0;
    std::string m_error;
};

// Parses a whole mpsz text with MpszReader: a hand, or a list.
MpszParse ParseMpsz(std::string_view text);

// A hand written as plain groups and nothing else, each group's digits then
// its suit letter ("123m456p789s11122z"), the form of most hands, read at
// once: true with `parsed` as ParseMpsz answers it. False for any other
// text, a refused one included (`parsed` then holds nothing of use): the
// reader reads those, with their reasons. `parsed` is as MpszParse makes
// it, ok false.
bool ParsePlainHand(std::string_view text, MpszParse& parsed);
MpszListParse ParseMpszList(std::string_view text);
