#pragma once

#include <string>

// ParamStr(0) is the full path of the running program file (not the current
// folder); ParamStr(n) the n-th argument, "" past the last.
std::string ParamStr(int index);

// The path up to and including its last separator ("/" here, "\" and ":"
// where the platform uses them); "" when there is none.
std::string ExtractFilePath(const std::string& path);
