#pragma once

#include "cli/HandLine.h"
#include "cli/Output.h"

// Answers standard input, one hand a line, until its end, after what output
// holds. A line written into a pipe is answered before the program waits for
// the next, while a file is read at full speed; a line of any length takes
// the same few kilobytes. With jobs > 1 the lines are answered on that many
// threads, the answers written in input order, the same bytes as with one.
// A stop signal (cli/StopSignal.h) ends the reading: the answers already
// made are written, those of the first lines in input order, each whole, and
// the lines read but not answered yet get none. False when a line was
// refused, standard input could not be read, or a stop signal came.
bool ReportStdin(const ReportOptions& options, int jobs, Output& output);
