#pragma once

#include <string>

// The part of torvanel-cli's help that says what --score does: the words of
// a line, the refused situations, and both rule sets rule by rule (written
// from RulesOf, so the text and the rules cannot part).
std::string ScoreHelp(bool japanese);
