// The grid text parser: the scan shared by both passes of the loader, the value conversion and
// the cell fill. Pure functions over a byte range; they allocate nothing and never throw.
//
// The scan: skip blanks (0x20 only); the value text runs up to the first comma, blank or line
// feed, its separator; a value whose text reaches the end without a separator belongs to no
// line and ends the walk; a line feed separator ends the line. So every comma and line feed
// ends a value, and a blank ends one unless it follows a separator or starts the text.
#pragma once

#include <cstddef>
#include <cstdint>

// Longest value text converted; longer texts are converted from their first 127 bytes.
inline constexpr std::size_t kGridValueTextMax = 127;

struct GridExtent {
  std::uint64_t rows = 0;  // line feeds reached by the scan
  std::uint64_t cols = 0;  // largest number of values on a line ended by a line feed
  friend bool operator==(const GridExtent&, const GridExtent&) = default;
};

// Length of the text: up to the first NUL byte, or len when there is none.
std::size_t GridTextLength(const char* text, std::size_t len) noexcept;

// Pass 1: rows and columns of the text (which must hold no NUL within len).
GridExtent GridScanExtent(const char* text, std::size_t len) noexcept;

// The same result walked value by value, exactly as the steps read; slow. Kept to cross-check
// the block scan above.
GridExtent GridScanExtentStepwise(const char* text, std::size_t len) noexcept;

// Pass 2: converts every value of the text into cells (rows x cols, row-major). Each cell is
// written exactly once: a row with fewer values than cols gets 0.0 in the rest of its cells.
// Values beyond cols or rows are dropped (pass 1 of the same text never lets that happen).
// Returns the extent it walked, which equals GridScanExtent of the same text.
GridExtent GridFillCells(const char* text, std::size_t len, double* cells, std::uint64_t rows,
                         std::uint64_t cols) noexcept;

// Converts one value text of len bytes (only the first 127 count) the way the C library's atof
// does in the "C" locale: leading white space, optional sign, digits with an optional '.',
// optional exponent (e, E, d or D, optional sign, at least one digit); the rest is ignored; no
// number gives 0.0; out of range gives an infinity or a (correctly rounded) tiny value or 0.
// Correctly rounded. *pUsed, when given, receives the bytes up to the end of the number (0
// when there is none).
double GridParseValue(const char* text, std::size_t len, std::size_t* pUsed = nullptr) noexcept;

// The same conversion without the short-decimal shortcut: every number goes through
// std::from_chars. Kept to cross-check the shortcut.
double GridParseValueFromChars(const char* text, std::size_t len) noexcept;
