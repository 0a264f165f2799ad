// torvanel-cli: the window's analysis for hands written as mpsz text, from
// the arguments or one hand a line from standard input.

#include "cli/HandLine.h"
#include "cli/Options.h"
#include "cli/Output.h"
#include "cli/StdinReport.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#ifndef TORVANEL_VERSION
#define TORVANEL_VERSION "unknown"
#endif

namespace {

// The help is Japanese when the language of messages is (POSIX: the first of
// LC_ALL, LC_MESSAGES and LANG that is set and not empty).
bool JapaneseMessages()
{
    for (const char* variable : { "LC_ALL", "LC_MESSAGES", "LANG" }) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0')
            return std::strncmp(value, "ja", 2) == 0;
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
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

    Output output;
    bool all_ok = true;
    if (first_hand == argc) {
        all_ok = ReportStdin(options.report, options.jobs, output);
    } else {
        for (int i = first_hand; i < argc; ++i) {
            const std::string_view hand = argv[i];
            if (hand == "-") {
                all_ok &= ReportStdin(options.report, options.jobs, output);
            } else {
                all_ok &= ReportHand(hand, options.report, output.Out(), output.Err());
                output.FlushIfLarge();
            }
        }
        output.Flush();
    }
    return all_ok ? kEveryHandAnalysed : kSomeHandRefused;
}
