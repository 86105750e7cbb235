// The loader's two passes spread over threads. The text is cut at line feeds into chunks, each
// scanned on its own (a chunk starts where a line starts, so it scans as a text of its own
// would); the scan gives every chunk its first row, and the chunks then convert in parallel
// into their rows of the one cell array, each also finding the value range of its cells.
// Cells and range are those of GridScanExtent, GridFillCells and a sequential sweep of the
// whole text, for any number of chunks and threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "doc/GridText.h"

// Chunks are at least this long, so that a small text is one chunk and starts no thread.
inline constexpr std::size_t kGridChunkBytes = std::size_t(256) << 10;

struct GridChunk {
  std::size_t begin = 0;   // offset of the chunk's first byte; a line starts there
  std::size_t end = 0;     // one past its last byte (the NUL that ends the text, if it holds one)
  std::uint64_t row0 = 0;  // the row of its first line
  GridExtent ext;          // its lines (line feeds) and their most values
  bool nul = false;        // the text ends at a NUL within (at end)
};

struct GridLayout {
  std::size_t len = 0;            // the text's length: up to its first NUL (GridTextLength)
  GridExtent ext;                 // GridScanExtent of the text
  std::vector<GridChunk> chunks;  // in text order, covering [0, len)
};

// Pass 1: the text cut into `parts` chunks of about equal length (at most one per byte; a chunk
// may be empty when a line is longer than the spacing), scanned in parallel. With `guarded` the
// text is a mapped file that may lose pages (see MappedText.h); false when it did.
bool GridScanLayout(const char* text, std::size_t len, std::size_t parts, bool guarded,
                    GridLayout* pLayout);

// The chunk count for a text of len bytes with the current thread count: 1 with one thread,
// else a few per thread, each at least kGridChunkBytes long.
std::size_t GridChunkCount(std::size_t len);

// Pass 2: the cells (layout.ext.rows x layout.ext.cols) and their value range, set the way the
// sequential sweep sets them: both from the first cell, then lowered by each smaller value and
// raised by each larger one, in cell order. False when a guarded text lost pages.
bool GridFillLayout(const char* text, const GridLayout& layout, double* cells, bool guarded,
                    double* pMin, double* pMax);
