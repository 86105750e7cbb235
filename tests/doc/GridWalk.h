// The step-by-step walk of a grid text, the slow reference the loader's block scan is checked
// against (by the tests and the fuzzer).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "doc/GridText.h"

// The cells as the step-by-step walk finds them, each value text converted on its own.
inline std::vector<double> ReferenceCells(const char* text, std::size_t len, std::uint64_t rows,
                                          std::uint64_t cols) {
  std::vector<double> cells(rows * cols, 0.0);
  const char* p = text;
  const char* end = text + len;
  std::uint64_t r = 0, c = 0;
  while (true) {
    while (p < end && *p == ' ') ++p;
    const char* q = p;
    while (q < end && *q != ',' && *q != ' ' && *q != '\n') ++q;
    if (q == end) break;
    if (r < rows && c < cols) cells[r * cols + c] = GridParseValue(p, std::size_t(q - p));
    ++c;
    if (*q == '\n') {
      ++r;
      c = 0;
    }
    p = q + 1;
    if (p == end) break;
  }
  return cells;
}
