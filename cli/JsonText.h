#pragma once

#include <string>
#include <string_view>

// Appends text as a JSON string literal, quotes included. Any bytes are safe:
// quotes, backslashes and control characters (the C1 ones too) are escaped,
// other well-formed UTF-8 passes through, and each byte of a broken sequence becomes U+FFFD, so the
// result is always valid JSON in valid UTF-8.
void AppendJsonString(std::string& out, std::string_view text);
