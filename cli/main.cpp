// torvanel-cli: the window's analysis for hands written as mpsz text, from
// the arguments or one hand a line from standard input.

#include "cli/HandLine.h"
#include "cli/Options.h"
#include "cli/Output.h"
#include "cli/StdinReport.h"
#include "cli/StopSignal.h"

#include "analysis/SituationWords.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#ifndef TORVANEL_VERSION
// Used when the build defines no version. A definition must be a string literal, since --version
// joins it to its neighbours at compile time.
#define TORVANEL_VERSION "unknown"
#endif

namespace {

// The help is Japanese when the language of messages is (POSIX: the first of
// LC_ALL, LC_MESSAGES and LANG that is set and not empty).
bool JapaneseMessages()
{
    for (const char* variable : { "LC_ALL", "LC_MESSAGES", "LANG" }) {
        const char* value = std::getenv(variable);
        // The first variable with a value decides alone, even against a later one: LC_ALL=C with
        // LANG=ja_JP.UTF-8 gives English.
        if (value != nullptr && *value != '\0')
            return std::strncmp(value, "ja", 2) == 0;
    }
    return false;
}

// With --score, an argument of situation words alone goes with the hand
// before it: torvanel-cli -S 234m406p2234s2s [777=z] tsumo riichi.
std::vector<std::string> ScoredLines(std::vector<std::string> hands)
{
    std::vector<std::string> joined;
    for (std::string& hand : hands) {
        const HandAndWords split = SplitSituationWords(hand);
        const bool words_only = split.hand.find_first_not_of(" \t") == std::string_view::npos && !split.words.empty();
        if (!joined.empty() && joined.back() != "-" && (words_only || (!hand.empty() && (hand.front() == '[' || hand.front() == '('))))
            joined.back() += " " + hand;
        else
            joined.push_back(std::move(hand));
    }
    return joined;
}

} // namespace

int main(int argc, char** argv)
{
    CatchStopSignals();
    Options options;
    std::string error;
    const int first_hand = ParseOptions(argc, argv, options, error);
    if (first_hand < 0) {
        WriteAll(STDERR_FILENO, "torvanel-cli: " + error + "\n" + UsageTail());
        return kUsageError;
    }
    switch (options.action) {
    case Options::Action::Help:
        WriteAll(STDOUT_FILENO, HelpText(JapaneseMessages()));
        return kEveryHandAnalysed;
    case Options::Action::Version:
        WriteAll(STDOUT_FILENO, "torvanel-cli " TORVANEL_VERSION "\n");
        return kEveryHandAnalysed;
    case Options::Action::Answer:
        break;
    }

    std::vector<std::string> hands(argv + first_hand, argv + argc);
    if (options.report.answer.score)
        hands = ScoredLines(std::move(hands));

    Output output;
    bool all_ok = true;
    if (hands.empty()) {
        all_ok = ReportStdin(options.report, options.jobs, output);
    } else {
        for (const std::string& hand : hands) {
            if (StopSignal() != 0)
                break;
            if (hand == "-") {
                all_ok &= ReportStdin(options.report, options.jobs, output);
            } else {
                all_ok &= ReportHand(hand, options.report, output.Out(), output.Err());
                output.FlushIfLarge();
            }
        }
        output.Flush();
    }
    if (const int signal = StopSignal(); signal != 0)
        return kStoppedBySignal + signal;
    return all_ok ? kEveryHandAnalysed : kSomeHandRefused;
}
