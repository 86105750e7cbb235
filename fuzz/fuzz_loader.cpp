// Fuzzes the grid loader: the whole text through CVorlDoc::LoadText, with the document's
// invariants checked, the block scan compared with the step-by-step walk, the passes cut into
// chunks on several threads compared with the sequential ones, and the value conversion
// compared with the C library's strtod in the "C" locale.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <stdlib.h>
#include <vector>

#include "doc/CVorlDoc.h"
#include "doc/GridChunks.h"
#include "doc/GridText.h"
#include "platform/File.h"
#include "platform/Parallel.h"
#include "GridWalk.h"

namespace {

void Fail(const char* what) {
  std::fprintf(stderr, "fuzz_loader: %s\n", what);
  std::abort();
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void CheckConversion(const char* text, std::size_t len) {
  std::size_t used = 0;
  double v = GridParseValue(text, len, &used);
  if (!SameBits(v, GridParseValueFromChars(text, len))) Fail("shortcut differs from from_chars");
  if (used == 0) {
    if (!SameBits(v, 0.0)) Fail("no number but not 0.0");
    return;
  }
  // strtod reads the same prefix once the exponent letters d and D are written as e.
  char buf[kGridValueTextMax + 1];
  std::memcpy(buf, text, used);
  buf[used] = '\0';
  for (std::size_t i = 0; i < used; ++i)
    if (buf[i] == 'd' || buf[i] == 'D') buf[i] = 'e';
  static locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
  char* end = nullptr;
  double ref = strtod_l(buf, &end, c);
  if (std::size_t(end - buf) != used) Fail("number extent differs from strtod");
  if (!SameBits(v, ref)) Fail("value differs from strtod");
}

bool SameBitsOf(const double* a, const double* b, std::uint64_t n) {
  return n == 0 || std::memcmp(a, b, n * sizeof(double)) == 0;
}

// The chunked passes with several cuts and threads give the sequential document's result.
void CheckChunkedPasses(const char* text, std::size_t size, const CVorlDoc& doc,
                        const GridExtent& ext, std::size_t len) {
  const std::size_t cuts[] = {2, 3, 7, size / 2 + 1, size + 1};
  const int threads[] = {2, 7, 2, 3, 4};
  for (std::size_t i = 0; i < sizeof cuts / sizeof cuts[0]; ++i) {
    SetParallelThreads(threads[i]);
    GridLayout layout;
    if (!GridScanLayout(text, size, cuts[i], false, &layout)) Fail("chunked scan failed");
    if (layout.len != len || !(layout.ext == ext)) Fail("chunked scan differs");
    if (!doc.m_pData) continue;
    std::uint64_t n = ext.rows * ext.cols;
    std::vector<double> cells(n);
    double dMin = 0, dMax = 0;
    if (!GridFillLayout(text, layout, cells.data(), false, &dMin, &dMax))
      Fail("chunked fill failed");
    if (!SameBitsOf(cells.data(), doc.m_pData, n)) Fail("chunked cells differ");
    if (!SameBits(dMin, doc.m_dMin) || !SameBits(dMax, doc.m_dMax)) Fail("chunked range differs");
  }
  SetParallelThreads(1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const char* text = reinterpret_cast<const char*>(data);
  CheckConversion(text, size);

  std::size_t len = GridTextLength(text, size);
  GridExtent ext = GridScanExtent(text, len);
  if (!(ext == GridScanExtentStepwise(text, len))) Fail("block scan differs from the walk");

  SetParallelThreads(1);  // the sequential load is the reference
  CVorlDoc doc;
  try {
    doc.LoadText(text, size);
  } catch (const CMemoryException&) {
    if (doc.m_pData || doc.m_nRows || doc.m_nCols) Fail("half-made document after refusal");
    return 0;
  }
  std::uint64_t n = std::uint64_t(doc.m_nRows) * std::uint64_t(doc.m_nCols);
  CheckChunkedPasses(text, size, doc, ext, len);
  if (doc.m_pData == nullptr) {
    if (doc.m_nRows || doc.m_nCols) Fail("counts without cells");
    if (ext.rows * ext.cols >= 4) Fail("grid of 4 or more cells refused");
    return 0;
  }
  if (n < 4 || std::uint64_t(doc.m_nRows) != ext.rows || std::uint64_t(doc.m_nCols) != ext.cols)
    Fail("extent");
  for (std::uint64_t i = 0; i < n; ++i) {
    double v = doc.m_pData[i];
    if (std::isnan(v)) Fail("NaN cell");
    if (v < doc.m_dMin || v > doc.m_dMax) Fail("cell outside the value range");
  }
  // The fill walks the same values as the scan.
  double* cells = new double[n];
  GridExtent walked = GridFillCells(text, len, cells, ext.rows, ext.cols);
  if (!(walked == ext)) Fail("fill walked another extent");
  if (std::memcmp(cells, doc.m_pData, n * sizeof(double)) != 0) Fail("fill differs");
  delete[] cells;
  std::vector<double> ref = ReferenceCells(text, len, ext.rows, ext.cols);
  if (std::memcmp(ref.data(), doc.m_pData, n * sizeof(double)) != 0)
    Fail("cells differ from the values converted one by one");
  return 0;
}
