// The grid document: a grid file read once into a row-major array of doubles.
#pragma once

#include <cstdint>

#include "platform/CDocument.h"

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
};
