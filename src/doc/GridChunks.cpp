#include "doc/GridChunks.h"

#include <algorithm>
#include <cstring>

#include "doc/MappedText.h"
#include "platform/Parallel.h"

namespace {

// Chunks per thread: a few, so that a thread slowed by other work on the machine holds up
// little of the whole.
constexpr std::size_t kChunksPerThread = 4;

// Runs fn over the parts, guarded when asked; false when a guarded part lost pages.
template <class Fn>
bool RunParts(std::size_t parts, bool guarded, Fn fn) {
  if (guarded) return GuardedParallelRun(parts, fn);
  ParallelRun(parts, fn);
  return true;
}

// Where the line holding byte `at` - 1 ends: the offset after the first line feed at or after
// `at` - 1, or len when there is none. Chunk k starts at LineStartFrom(target_k), so that chunk
// starts follow the targets' order and every start is 0 or follows a line feed.
std::size_t LineStartFrom(const char* text, std::size_t len, std::size_t at) {
  if (at == 0) return 0;
  const void* lf = std::memchr(text + at - 1, '\n', len - (at - 1));
  return lf ? std::size_t(static_cast<const char*>(lf) - text) + 1 : len;
}

struct ValueRange {
  bool any = false;  // a cell that is not NaN was seen
  double dMin = 0.0;
  double dMax = 0.0;
};

// The range of n cells the way the sequential sweep moves it, NaN left out: from the first cell
// that is not NaN, lowered by each smaller value, raised by each larger one.
ValueRange RangeOf(const double* v, std::size_t n) {
  ValueRange r;
  std::size_t i = 0;
  while (i < n && v[i] != v[i]) ++i;
  if (i == n) return r;
  r.any = true;
  r.dMin = r.dMax = v[i];
  for (++i; i < n; ++i) {
    const double x = v[i];
    if (x < r.dMin)
      r.dMin = x;
    else if (x > r.dMax)
      r.dMax = x;
  }
  return r;
}

}  // namespace

std::size_t GridChunkCount(std::size_t len) {
  const std::size_t threads = std::size_t(ParallelThreads());
  if (threads <= 1) return 1;
  return std::clamp<std::size_t>(len / kGridChunkBytes, 1, threads * kChunksPerThread);
}

bool GridScanLayout(const char* text, std::size_t len, std::size_t parts, bool guarded,
                    GridLayout* pLayout) {
  *pLayout = GridLayout();
  if (len == 0) return true;
  const std::vector<IndexRange> targets = SplitRange(len, 1, std::max<std::size_t>(parts, 1));
  std::vector<GridChunk> chunks(targets.size());
  const bool ok = RunParts(chunks.size(), guarded, [&](std::size_t k) {
    GridChunk& c = chunks[k];
    c.begin = LineStartFrom(text, len, targets[k].begin);
    c.end = k + 1 < targets.size() ? LineStartFrom(text, len, targets[k + 1].begin) : len;
    if (c.end > c.begin) {
      const void* nul = std::memchr(text + c.begin, '\0', c.end - c.begin);
      if (nul) {
        c.end = std::size_t(static_cast<const char*>(nul) - text);
        c.nul = true;
      }
    }
    c.ext = GridScanExtent(text + c.begin, c.end - c.begin);
  });
  if (!ok) return false;
  // The chunks in text order: rows add up, the widest line counts; a NUL ends the text.
  GridLayout& layout = *pLayout;
  std::uint64_t row = 0;
  for (GridChunk& c : chunks) {
    c.row0 = row;
    row += c.ext.rows;
    layout.ext.cols = std::max(layout.ext.cols, c.ext.cols);
    layout.len = c.end;
    layout.chunks.push_back(c);
    if (c.nul) break;
  }
  layout.ext.rows = row;
  return true;
}

bool GridFillLayout(const char* text, const GridLayout& layout, double* cells, bool guarded,
                    double* pMin, double* pMax) {
  const std::uint64_t cols = layout.ext.cols;
  std::vector<ValueRange> ranges(layout.chunks.size());
  const bool ok = RunParts(layout.chunks.size(), guarded, [&](std::size_t k) {
    const GridChunk& c = layout.chunks[k];
    if (c.ext.rows == 0) return;
    double* first = cells + c.row0 * cols;
    GridFillCells(text + c.begin, c.end - c.begin, first, c.ext.rows, cols);
    ranges[k] = RangeOf(first, std::size_t(c.ext.rows * cols));
  });
  if (!ok) return false;
  // Combined in cell order, the earlier of equal values kept, as the sweep keeps it. A NaN first
  // cell stops the sweep's range from ever moving.
  ValueRange all;
  for (const ValueRange& r : ranges) {
    if (!r.any) continue;
    if (!all.any) {
      all = r;
      continue;
    }
    if (r.dMin < all.dMin) all.dMin = r.dMin;
    if (r.dMax > all.dMax) all.dMax = r.dMax;
  }
  if (layout.ext.rows * cols != 0 && cells[0] != cells[0]) all.dMin = all.dMax = cells[0];
  *pMin = all.dMin;
  *pMax = all.dMax;
  return true;
}
