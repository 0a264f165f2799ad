#pragma once

#include "analysis/Tiles.h"

#include <array>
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

// A parsed hand: its tiles in the order they are written (a group's digits
// left to right, groups in their order), at most 14 of them.
struct MpszHand {
    std::array<TileIndex, kMaxTilesInHand> tiles {};
    int count = 0;

    TileCounts Counts() const;
};

// The outcome of parsing: ok, or a refusal whose reason names the offending
// character and its position or the tile.
struct MpszParse {
    bool ok = false;
    MpszHand hand;
    std::string error; // empty when ok
};

// Reads mpsz text that may arrive in pieces (a line read block by block) in
// little memory whatever its length: it keeps one hand's tiles and a few
// counts, and knows a refusal as soon as its cause has been read.
//
// Groups come in any order and may repeat; `0` in m, p or s is that suit's
// red five and counts as its 5; spaces are ignored. Full-width digits (０-９),
// suit letters (ｍｐｓｚ) and the full-width space are read as their ASCII
// forms. White space around the hand (space, tab, CR, LF, VT, FF, full-width
// space) is not part of it; positions in the reasons count characters from
// 1 at the first character after it. Refused: any other character (capitals
// too), digits with no suit letter after them, a suit letter with no digits,
// an honour digit outside 1-7, a fifth copy of a kind, more than 14 tiles.
// Allocates nothing unless it refuses.
class MpszReader {
public:
    void Feed(std::string_view piece);
    // The outcome, once all the text has been fed.
    MpszParse Finish();

    // More text changes neither the outcome nor where the refused hand begins.
    bool Refused() const { return m_refused; }
    // [ContentBegin(), ContentEnd()) are the bytes fed, counted from 0, of
    // the hand without the white space around it; both are 0 while only white
    // space has come. They are also kept up to date after a refusal.
    std::uint64_t ContentBegin() const { return m_content_begin; }
    std::uint64_t ContentEnd() const { return m_content_end; }
    std::uint64_t ContentBytes() const { return m_content_end - m_content_begin; }

private:
    std::size_t FeedPlain(std::string_view piece);
    void FeedByte(unsigned char byte, std::uint64_t offset);
    void TakeBrokenSequence();
    void Take(char32_t code, std::string_view bytes, std::uint64_t begin, std::uint64_t end);
    void TakeSymbol(char symbol, char32_t code, std::string_view bytes);
    bool CloseGroup(int suit, int count);
    [[gnu::noinline]] void RefuseFifteenth(char digit, std::uint64_t position);
    [[gnu::noinline]] void RefuseCharacter(char32_t code, std::string_view bytes, std::uint64_t position);
    [[gnu::noinline]] void RefuseLetter(char letter, std::uint64_t position);
    [[gnu::noinline]] void RefuseHonour(int digit, std::uint64_t position);
    [[gnu::noinline]] void RefuseFifthCopy(TileIndex kind);
    [[gnu::noinline]] void Refuse(std::string reason);

    std::uint64_t m_fed = 0; // bytes before the current piece
    std::uint64_t m_content_begin = 0;
    std::uint64_t m_content_end = 0;
    std::uint64_t m_position = 0; // of the next character of the hand, from 0
    bool m_started = false; // the hand's first character has come
    bool m_refused = false;
    // Tab, CR, LF, VT or FF after the hand has begun: refused if anything but
    // white space comes after it, dropped at the end.
    char m_white = 0;
    std::uint64_t m_white_position = 0;
    // The bytes of a character that is not ASCII, as far as they have come.
    std::array<unsigned char, 4> m_sequence {};
    std::size_t m_sequence_length = 0;
    std::uint64_t m_sequence_begin = 0;
    // The tiles: the digits of the open group wait in m_tiles (as ranks 0..9)
    // from m_group_start on until their suit letter turns them into kinds.
    // Counting each digit as a tile at once keeps the arrays bounded by 14.
    // Only the first m_count entries of the arrays hold anything.
    TileCounts m_counts {};
    std::array<TileIndex, kMaxTilesInHand> m_tiles;
    std::array<std::uint64_t, kMaxTilesInHand> m_positions; // of each digit, for the reasons
    int m_count = 0;
    int m_group_start = 0;
    std::string m_error;
};

// Parses a whole mpsz text with MpszReader.
MpszParse ParseMpsz(std::string_view text);
