#pragma once

#include "cli/HandLine.h"
#include "cli/Output.h"

// Answers standard input, one hand a line, until its end, after what output
// holds. A line written into a pipe is answered before the program waits for
// the next, while a file is read at full speed; a line of any length takes
// the same few kilobytes. With jobs > 1 the lines are answered on that many
// threads, the answers written in input order, the same bytes as with one.
// False when a line was refused or standard input could not be read.
bool ReportStdin(const ReportOptions& options, int jobs, Output& output);
