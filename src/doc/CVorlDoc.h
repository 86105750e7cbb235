// The grid document: a grid file read once into a row-major array of doubles.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/CDocument.h"

// Throws CMemoryException unless count objects of size bytes (besides `held` bytes already in
// use) fit in the memory available now: the refusal the loader applies before it obtains the
// cells.
void CheckGridAllocation(std::uint64_t count, std::uint64_t size, std::uint64_t held);
// The memory available now (MemAvailable of /proc/meminfo), else the physical memory; 0 when
// neither is known.
std::uint64_t AvailableMemory();
// MemAvailable of a /proc/meminfo text, in bytes; 0 when it has none.
std::uint64_t ParseMemAvailable(const char* meminfo);
// True when bytes more, besides held bytes already in use, fit into available (0: unknown).
bool FitsAvailableMemory(std::uint64_t bytes, std::uint64_t held, std::uint64_t available);

class CVorlDoc : public CDocument {
 public:
  CVorlDoc() = default;
  ~CVorlDoc() override;
  CVorlDoc(const CVorlDoc&) = delete;
  CVorlDoc& operator=(const CVorlDoc&) = delete;

  // Loading: parses the grid (throws CMemoryException when memory cannot be obtained).
  // Storing: does nothing; a grid file is never written.
  void Serialize(CArchive& ar) override;
  BOOL OnNewDocument() override;

  // Parses a text of len bytes (NUL ends it early) into this document; used by Serialize.
  void LoadText(const char* text, std::size_t len);
  // The same; a mapped text may lose pages while it is read (see MappedText.h).
  void LoadText(const char* text, std::size_t len, bool mapped);

  double m_dMin = 0.0;
  double m_dMax = 0.0;
  std::int32_t m_nCols = 0;
  std::int32_t m_nRows = 0;
  double* m_pData = nullptr;

  // Cells without a value (a raster's NODATA and NaN cells) hold NaN. Only rasters have them:
  // a grid from the text loader has m_bHasMissing false and is drawn as it always was.
  bool m_bHasMissing = false;
  std::uint64_t m_nMissing = 0;

  // Where a grid read through GDAL came from; strDriver is empty for a text grid.
  struct RasterSource {
    std::string strDriver;  // GDAL's short driver name
    std::int64_t nFullCols = 0;  // the raster's own size; larger than the grid when reduced
    std::int64_t nFullRows = 0;
    bool bReduced = false;
    bool bHasPixelSize = false;
    double dPixelX = 0.0;  // size of a cell in the raster's coordinates
    double dPixelY = 0.0;
    std::string strCrs;  // name of the coordinate reference system; empty when none
  };
  RasterSource m_raster;

  // Takes rows x cols cells (NaN for missing ones) as the grid: the value range over the
  // present cells and the count of missing ones. Fewer than 4 cells, or none present, leaves
  // the document without a grid.
  void SetGrid(std::unique_ptr<double[]> cells, std::int32_t rows, std::int32_t cols);

  // The title, with "(reduced from WxH)" when the grid was read reduced.
  CString GetFrameTitle() const override;

 private:
  // Frees the cells: the document has no grid (0 x 0, nothing missing).
  void ClearGrid();
};
