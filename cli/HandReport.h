#pragma once

#include "analysis/Mpsz.h"
#include "analysis/SituationWords.h"
#include "cli/EfficiencyReport.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// How torvanel-cli answers: the check box "フリテンあり", the output form, the
// shanten and efficiency answer, what the player has seen, and whether each
// row is explained (cli/ExplainReport.h), and whether hands are scored
// (cli/ScoreReport.h) in the situation the options give every line.
struct ReportOptions {
    bool furiten = false;
    bool json = false;
    bool efficiency = false;
    bool explain = false;
    bool score = false;
    SeenTiles seen {};
    SituationWords situation {};
};

// A kind's name ("5m") and a number, appended to an answer.
void AppendTile(std::string& out, TileIndex k);
void AppendNumber(std::string& out, int n);

// The most of a hand its answer shows again, in characters: a refused hand is
// cut to a readable length with "..."; an analysed one holds at most 28
// characters besides spaces, so only long runs of spaces reach its limit.
inline constexpr std::size_t kRefusedEchoCharacters = 40;
inline constexpr std::size_t kEchoCharacters = 200;

// Analyses one hand written in mpsz (white space around it is not part of it)
// as one press of the calculate button on a fresh hand entered tile by tile,
// and appends its answer to out: a block of text lines, or exactly one JSON
// line. A refused hand appends "torvanel-cli: <hand>: <reason>" to err, with
// control characters and broken UTF-8 in the hand written as \xNN, (and with
// json an error object to out) and returns false.
bool ReportHand(std::string_view hand, const ReportOptions& options, std::string& out, std::string& err);

// The same for a line of standard input, except that a blank line gets no
// answer in text; in JSON it is a hand of 0 tiles like an empty HAND, so that
// line i of the output answers line i of the input.
bool ReportLine(std::string_view line, const ReportOptions& options, std::string& out, std::string& err);

// A line of standard input that comes in pieces (a line longer than a block
// read, or cut by a block's end). It keeps the parser's state and the first
// bytes of the hand for its echo, never the line: once the line is known to
// be refused and its echo is full, the rest is not even looked at.
class HandLine {
public:
    HandLine();

    // No piece has come since the last answer.
    bool Empty() const { return !m_any; }
    void Feed(std::string_view piece);
    // Answers the line as ReportLine does and makes ready for the next one.
    bool Report(const ReportOptions& options, std::string& out, std::string& err);

private:
    void TakeEcho(std::string_view piece, std::uint64_t start);

    // More than the longest echo can take: kEchoCharacters of at most 4 bytes.
    static constexpr std::size_t kEchoBytes = 1024;
    static_assert(kEchoBytes > 4 * kEchoCharacters);

    MpszReader m_reader;
    std::string m_echo; // the hand's first bytes, at most kEchoBytes
    // A character's first bytes: the hand may begin with them.
    static constexpr std::size_t kTailBytes = 3;
    std::string m_tail; // the last kTailBytes fed while the hand has not begun
    std::uint64_t m_fed = 0;
    bool m_any = false;
};
