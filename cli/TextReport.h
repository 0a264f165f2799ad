#pragma once

#include "cli/Answer.h"
#include "cli/KindLists.h"
#include "cli/Writer.h"

// The text form of an answer: a block of lines, the hand first as written,
// then each part under it indented; every Japanese string of torvanel-cli is
// here. A refused hand writes nothing here (its reason goes to standard
// error, cli/HandLine.h).
//
//     123456789m123p57s
//       5s切りで 7s待ち (残り 3 計3)
//       7s切りで 5s待ち (残り 3 計3)
//
// --explain adds under "上がっています" one line a split of the hand,
// "    77s 123m 123m 123m 456p", and under a result row one line a split of
// each wait, the wait first and the shapes last,
// "    4m: 11z 123m 456m 789p 234s 両面"; seven pairs read "七対子 11m 22m ..",
// thirteen orphans "国士無双 11z". --efficiency adds the shanten line and one
// line a discard (or the effective tiles of a 3n+1 hand). --score adds the
// score under "上がっています" (the yaku, 翻 and 符, the payments) and under
// each row the value of each wait by ron and by tsumo.
//
// A new part of the answer adds its lines in WriteText, after the parts
// before it.
void WriteText(const Answer& answer, Writer& out);

// The parts of a scored answer on their own: the score block under
// "上がっています" (the yaku with their han, 翻 and 符 with the fu parts, the
// limit, the payments, honba, sticks and the total; or 役なし), and the value
// lines under a row (each wait's ron and tsumo value, 役なし and フリテン).
void WriteScoreText(Writer& out, const HandScore& score, const Situation& situation);
void WriteRowValuesText(Writer& out, const RowValues& row, const Situation& situation);

// The lists of a line of the discard table, the names of `kinds` ascending
// and their remaining copies, " 1m 5p (残り 3 4" (" なし (残り" for none),
// written at `at` the way asked for (Wide as Plain where it does not work, or
// for counts of two digits); returns the place after them. Up to
// TextKindListsRoom() bytes from `at` may be written, and what is past the
// place returned is the caller's to write over.
std::size_t TextKindListsRoom();
char* PutTextKindLists(ListsWay way, char* at, TileSet kinds, const TileCounts& remaining);
