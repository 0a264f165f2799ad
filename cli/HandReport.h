#pragma once

#include <string>
#include <string_view>

// How torvanel-cli answers: the check box "フリテンあり", the output form, and
// whether each row is explained (cli/ExplainReport.h).
struct ReportOptions {
    bool furiten = false;
    bool json = false;
    bool explain = false;
};

// Analyses one hand written in mpsz as one press of the calculate button on a
// fresh hand entered tile by tile, and appends its answer to out: a block of
// text lines, or exactly one JSON line. A refused hand appends
// "torvanel-cli: <hand>: <reason>" to err (and with json an error object to
// out) and returns false.
bool ReportHand(std::string_view hand, const ReportOptions& options, std::string& out, std::string& err);

// The hand with surrounding white space (space, tab, CR, LF, VT, FF) cut off.
std::string_view TrimHand(std::string_view text);
