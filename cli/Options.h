#pragma once

#include "cli/HandLine.h"

#include <string>

// What torvanel-cli is asked to do, from its command line.
struct Options {
    // What the run does: answer hands, or print the help or the version.
    enum class Action { Answer,
        Help,
        Version };

    Action action = Action::Answer;
    ReportOptions report {};
    int jobs = 1; // threads answering standard input
};

// The most threads --jobs takes.
inline constexpr int kMaxJobs = 256;

// Reads the options of argv into options (getopt_long, which moves the HANDs
// behind the options). Stops at --help or --version, as those print their
// text at once. Returns the index of the first HAND in argv, or -1 with the
// message of a usage error in error.
int ParseOptions(int argc, char** argv, Options& options, std::string& error);

// The help text, in Japanese or in English.
std::string HelpText(bool japanese);

// The first line of the help in English, and where to look further: what
// follows the message of a usage error.
std::string UsageTail();
