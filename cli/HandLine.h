#pragma once

#include "analysis/Mpsz.h"
#include "cli/Answer.h"
#include "cli/Writer.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// How torvanel-cli writes its answers.
enum class Format {
    Text, // a block of lines a hand (cli/TextReport.h)
    Json, // one JSON object a line (cli/JsonReport.h)
};

// How each hand is answered and written.
struct ReportOptions {
    Format format = Format::Text;
    AnswerOptions answer {};

    // Writes in format, with the parts of the answer it always shows (every
    // JSON line has the shanten).
    void Use(Format to)
    {
        format = to;
        answer.shanten = answer.shanten || to == Format::Json;
    }
};

// Analyses one hand written in mpsz (white space around it is not part of it)
// as one press of the calculate button on a fresh hand entered tile by tile,
// and writes its answer to out: a block of text lines, or exactly one JSON
// line. A refused hand writes "torvanel-cli: <hand>: <reason>" to err, with
// control characters and broken UTF-8 in the hand written as \xNN, (and in
// JSON an error object to out) and returns false.
bool ReportHand(std::string_view hand, const ReportOptions& options, Writer& out, Writer& err);

// The same for a line of standard input, except that a blank line gets no
// answer in text; in JSON it is a hand of 0 tiles like an empty HAND, so that
// line i of the output answers line i of the input.
bool ReportLine(std::string_view line, const ReportOptions& options, Writer& out, Writer& err);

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
    bool Report(const ReportOptions& options, Writer& out, Writer& err);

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
