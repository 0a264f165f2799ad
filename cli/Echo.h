#pragma once

#include "cli/Writer.h"

#include <cstddef>
#include <string_view>

// What an answer shows again of its hand: its first characters, and whether
// the hand goes on past them ("..." then follows).
struct Echo {
    std::string_view text;
    bool cut = false;
};

// The most of a hand its answer shows again, in characters: a refused hand is
// cut to a readable length with "..."; an analysed one holds at most 28
// characters besides spaces, so only long runs of spaces reach its limit.
inline constexpr std::size_t kRefusedEchoCharacters = 40;
inline constexpr std::size_t kEchoCharacters = 200;

// What follows a cut echo.
inline constexpr std::string_view kCutMark = "...";

// The first `characters` characters of text (a broken byte counts as one);
// more says that the hand goes on past text.
Echo EchoOf(std::string_view text, bool more, std::size_t characters);

// The echo for the terminal: control characters (C0, DEL, C1) and bytes that
// are no UTF-8 are written as \xNN, so that no escape sequence reaches it.
void WriteEscapedEcho(Writer& out, const Echo& echo);
