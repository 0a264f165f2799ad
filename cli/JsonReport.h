#pragma once

#include "cli/Answer.h"
#include "cli/KindLists.h"
#include "cli/Writer.h"

// The JSON form of an answer: exactly one line, one object; every key of
// torvanel-cli's JSON is here. In order:
//
//   "hand"      the hand as written (cut with "..." past its echo's length)
//   "error"     a refused hand: the reason, and no other key
//   "tiles"     the number of tiles
//   "shanten"   {"least", "regular", "pairs", "orphans"} (null for a form
//               that does not apply), or null for a size without shanten
//   "header"    "complete", "not_waiting" or null
//   "complete_splits"  with --explain: the hand's splits, or null when it is
//               not complete
//   "rows"      [{"discard", "waits", "remaining", with --explain "explain",
//               with --score "values": [{"tile", "ron", "tsumo"}]}], ron
//               null when the row is furiten
//   "score"     with --score: a score, or null when the hand is not complete
//   "efficiency"  with --efficiency: [{"discard", "shanten", "tiles",
//               "remaining", "total", "furiten"}], or null for a size without
//               shanten
//   "keep"      with --efficiency: the discards of a 3n+2 hand that keep its
//               shanten (the kinds of the rows sorted first), ascending; null
//               for a 3n+1 hand or a size without shanten
//
// A split is {"form": "regular", "pair": "1z", "sets": [..], "shapes": [..]},
// {"form": "seven_pairs", "pairs": [..], "shapes": [..]} or
// {"form": "thirteen_orphans", "pair": "1z", "shapes": [..]}; the splits of a
// complete hand have no wait and so no "shapes". A row's "explain" is
// [{"wait": "4m", "splits": [..]}]; the shapes are "tanki", "shanpon",
// "kanchan", "penchan", "ryanmen", "kokushi" and "kokushi13".
//
// A score is {"yaku": [{"name", "han" or "yakuman"}], "yakuman", "han", "fu",
// "fu_parts": [{"part", "fu", "tile"}], "limit", "base", "pay": {"E".."N"},
// "total", "reading": ["123m", "[777=z]", ..], "wait"} (han and fu null for a
// yakuman); one without a yaku is {"yaku": [], "no_yaku": true} and null for
// every other key.
//
// A new part of the answer adds its key in WriteJson, after the keys before
// it, so that a line's keys keep their order.
void WriteJson(const Answer& answer, Writer& out);

// The keys of a scored answer on their own, each inside its object after the
// keys before it: `"score": {...}` (null when the hand is not complete) in
// the line, `"values": [...]` in a row.
void WriteScoreKey(Writer& out, const ScoreAnswer& answer);
void WriteRowValuesKey(Writer& out, const RowValues& row);

// The two lists of a row of the press or of the efficiency table, the names
// of `kinds` ascending, the key between and their remaining copies:
// `"1m", "5p"], "remaining": [3, 4`, written at `at` the way asked for (Wide
// as Plain where it does not work, or for counts of two digits); returns the
// place after them. Up to KindListsRoom() bytes from `at` may be written,
// and what is past the place returned is the caller's to write over.
std::size_t KindListsRoom();
char* PutKindLists(ListsWay way, char* at, TileSet kinds, const TileCounts& remaining);
