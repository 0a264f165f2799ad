#pragma once

// The tile sheet's geometry: the window cuts its tiles out of the sheet with
// it, and tools/tilesheet draws the default sheet to it.

// A sheet cell: one tile at the size the sheet and the hand strip show it.
inline constexpr int kCellWidth = 29;
inline constexpr int kCellHeight = 39;

// The sheet: 9 cells a row, 4 rows (34 kinds, the blank cell, one unused).
inline constexpr int kSheetColumns = 9;
inline constexpr int kSheetRows = 4;
inline constexpr int kSheetWidth = kCellWidth * kSheetColumns; // 261
inline constexpr int kSheetHeight = kCellHeight * kSheetRows; // 156

// A tile reduced for the result rows.
inline constexpr int kSmallWidth = 21;
inline constexpr int kSmallHeight = 28;
