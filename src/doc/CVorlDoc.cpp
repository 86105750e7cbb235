#include "doc/CVorlDoc.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <sys/mman.h>
#include <unistd.h>

#include "doc/GridChunks.h"
#include "doc/GridText.h"
#include "doc/MappedText.h"
#include "platform/File.h"

namespace {

// Bytes of physical memory; 0 when unknown.
std::uint64_t PhysicalMemory() {
  long pages = ::sysconf(_SC_PHYS_PAGES);
  long pageSize = ::sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageSize <= 0) return 0;
  return std::uint64_t(pages) * std::uint64_t(pageSize);
}

// Throws CMemoryException unless count objects of size bytes (besides `held` bytes already in
// use) fit both the address space and the memory available now. Memory that is promised but
// cannot be backed would be reported only when the cells are written, by the system ending the
// process, so such a request is refused up front; and a small file that describes a huge grid
// must not take the memory the rest of the machine is using.
void CheckAllocation(std::uint64_t count, std::uint64_t size, std::uint64_t held) {
  const std::uint64_t maxBytes = std::numeric_limits<std::size_t>::max() / 2;
  if (count > maxBytes / size) throw CMemoryException();
  if (!FitsAvailableMemory(count * size, held, AvailableMemory())) throw CMemoryException();
}

// Asks for large pages under a big cell array: its pages are first touched by the fill, and one
// fault per 2 MB instead of per 4 KB keeps the threads that fill it from queueing in the
// kernel. Only the whole large pages within the array are named; the advice may be ignored.
void AdviseLargePages(void* p, std::size_t bytes) {
  constexpr std::uintptr_t kLarge = std::uintptr_t(2) << 20;
  const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(p);
  const std::uintptr_t begin = (at + kLarge - 1) & ~(kLarge - 1);
  const std::uintptr_t end = (at + bytes) & ~(kLarge - 1);
  if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

}  // namespace

std::uint64_t ParseMemAvailable(const char* meminfo) {
  // "MemAvailable:   12345678 kB" on a line of its own.
  for (const char* line = meminfo; line && *line;) {
    if (std::strncmp(line, "MemAvailable:", 13) == 0) {
      char* end = nullptr;
      errno = 0;
      const unsigned long long kb = std::strtoull(line + 13, &end, 10);
      if (end == line + 13 || errno != 0) return 0;
      while (*end == ' ' || *end == '\t') ++end;
      if (std::strncmp(end, "kB", 2) != 0) return 0;
      if (kb > std::numeric_limits<std::uint64_t>::max() / 1024) return 0;
      return std::uint64_t(kb) * 1024;
    }
    line = std::strchr(line, '\n');
    if (line) ++line;
  }
  return 0;
}

std::uint64_t AvailableMemory() {
  // A few kilobytes; read whole in one go.
  char text[16384];
  std::size_t got = 0;
  if (std::FILE* f = std::fopen("/proc/meminfo", "re")) {
    got = std::fread(text, 1, sizeof text - 1, f);
    std::fclose(f);
  }
  text[got] = '\0';
  const std::uint64_t available = ParseMemAvailable(text);
  return available != 0 ? available : PhysicalMemory();
}

bool FitsAvailableMemory(std::uint64_t bytes, std::uint64_t held, std::uint64_t available) {
  if (available == 0) return true;  // unknown: the allocation itself decides
  return bytes <= available && held <= available - bytes;
}

void CheckGridAllocation(std::uint64_t count, std::uint64_t size, std::uint64_t held) {
  CheckAllocation(count, size, held);
}

CVorlDoc::~CVorlDoc() { delete[] m_pData; }

void CVorlDoc::ClearGrid() {
  delete[] m_pData;
  m_pData = nullptr;
  m_nCols = 0;
  m_nRows = 0;
  m_bHasMissing = false;
  m_nMissing = 0;
}

BOOL CVorlDoc::OnNewDocument() {
  if (!CDocument::OnNewDocument()) return FALSE;
  return TRUE;
}

void CVorlDoc::Serialize(CArchive& ar) {
  // A grid is never stored: nothing is written, whatever the archive.
  if (!ar.IsLoading()) return;
  CFile* pFile = ar.GetFile();
  if (!pFile) return;
  std::uint64_t length = pFile->GetLength();
  if (length == 0) return;
  // A large file is mapped from the file cache rather than copied (same text, same result).
  if (length >= kMapThreshold) {
    MappedText map;
    if (map.Map(pFile->GetHandle(), length, GridChunkCount(std::size_t(length)) == 1)) {
      LoadText(map.Data(), map.Length(), true);
      return;
    }
  }
  // One buffer of length + 1 bytes, filled by a single read, NUL behind the bytes read.
  CheckAllocation(length + 1, 1, 0);
  std::unique_ptr<char[]> text(new (std::nothrow) char[std::size_t(length) + 1]);
  if (!text) throw CMemoryException();
  std::size_t got = ar.Read(text.get(), std::size_t(length));
  if (got < length) return;  // short read: no grid; the buffer goes with `text`
  text[std::size_t(length)] = '\0';
  LoadText(text.get(), std::size_t(length));
}

void CVorlDoc::LoadText(const char* text, std::size_t len) { LoadText(text, len, false); }

// Loads the grid from the text, in two passes: the extent, then the cells and their range, each
// spread over the threads by chunks of lines (the same result for any thread count). Either the
// grid is complete (rows x cols >= 4 cells, value range set) or the document has none (counts 0,
// m_pData null); a CMemoryException leaves it without a grid too. A mapped text that loses
// pages under the passes (the file was cut short meanwhile) loads as a short read does.
void CVorlDoc::LoadText(const char* text, std::size_t len, bool mapped) {
  ClearGrid();

  std::size_t held = len;  // the caller's text stays in memory while the cells are made
  GridLayout layout;
  if (!GridScanLayout(text, held, GridChunkCount(held), mapped, &layout)) return;
  const GridExtent ext = layout.ext;
  if (ext.rows == 0 || ext.cols == 0) return;
  // rows x cols exactly: a product beyond 64 bits is surely more than 3 cells.
  bool overflow = ext.cols > std::numeric_limits<std::uint64_t>::max() / ext.rows;
  if (!overflow && ext.rows * ext.cols < 4) return;
  // The counts are 32-bit: a grid beyond them cannot be held in one array either.
  const std::uint64_t maxCount = std::uint64_t(std::numeric_limits<std::int32_t>::max());
  if (overflow || ext.rows > maxCount || ext.cols > maxCount) throw CMemoryException();
  std::uint64_t n = ext.rows * ext.cols;
  CheckAllocation(n, sizeof(double), held);
  std::unique_ptr<double[]> cells(new (std::nothrow) double[std::size_t(n)]);
  if (!cells) throw CMemoryException();
  AdviseLargePages(cells.get(), std::size_t(n) * sizeof(double));

  double dMin = 0.0, dMax = 0.0;
  if (!GridFillLayout(text, layout, cells.get(), mapped, &dMin, &dMax)) return;

  m_pData = cells.release();
  m_nCols = std::int32_t(ext.cols);
  m_nRows = std::int32_t(ext.rows);
  m_dMin = dMin;
  m_dMax = dMax;
}

void CVorlDoc::SetGrid(std::unique_ptr<double[]> cells, std::int32_t rows, std::int32_t cols) {
  ClearGrid();
  if (!cells || rows <= 0 || cols <= 0) return;
  const std::uint64_t n = std::uint64_t(rows) * std::uint64_t(cols);
  if (n < 4) return;

  // The range rule of the text loader, over the present cells only.
  std::uint64_t missing = 0;
  std::uint64_t i = 0;
  while (i < n && std::isnan(cells[i])) ++i;
  if (i == n) {
    m_nMissing = n;  // counted for --info; there is no grid
    return;
  }
  missing = i;
  double dMin = cells[i];
  double dMax = cells[i];
  for (++i; i < n; ++i) {
    double v = cells[i];
    if (std::isnan(v)) {
      ++missing;
    } else if (v < dMin) {
      dMin = v;
    } else if (v > dMax) {
      dMax = v;
    }
  }
  m_pData = cells.release();
  m_nCols = cols;
  m_nRows = rows;
  m_dMin = dMin;
  m_dMax = dMax;
  m_nMissing = missing;
  m_bHasMissing = missing != 0;
}

CString CVorlDoc::GetFrameTitle() const {
  if (!m_raster.bReduced) return GetTitle();
  return GetTitle() + " (reduced from " + std::to_string(m_raster.nFullCols) + "x" +
         std::to_string(m_raster.nFullRows) + ")";
}
