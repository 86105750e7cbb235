#include "doc/DocLoader.h"

#include <algorithm>
#include <filesystem>
#include <new>
#include <system_error>

#include "doc/GdalGrid.h"
#include "platform/File.h"

namespace {

std::string AbsolutePath(const std::string& path) {
  std::error_code ec;
  std::filesystem::path abs = std::filesystem::absolute(path, ec);
  return ec ? path : abs.lexically_normal().string();
}

// A dataset name that quotes its file (NETCDF:"dem.nc":z): the path with the quoted file made
// absolute, and the title made of the file's name and what follows it ("dem.nc:z"). Other
// names stand as they are.
void DatasetNameParts(const std::string& name, std::string* pPath, std::string* pTitle) {
  *pPath = name;
  *pTitle = name;
  const std::size_t open = name.find(":\"");
  if (open == std::string::npos) return;
  const std::size_t close = name.find('"', open + 2);
  if (close == std::string::npos) return;
  const std::string file = name.substr(open + 2, close - open - 2);
  *pPath = name.substr(0, open + 2) + AbsolutePath(file) + name.substr(close);
  *pTitle = std::filesystem::path(file).filename().string() + name.substr(close + 1);
}

// The first bytes of the file look like the start of a text matrix: no NUL among them, and
// the first byte after blanks and line ends starts a number. Only such files are read as text
// while the raster reader starts; the rest wait for its verdict.
bool LooksLikeNumberText(const std::string& path) {
  CFile file;
  if (!file.OpenForRead(path)) return false;
  char head[4096];
  const std::size_t n = file.Read(head, sizeof head);
  const char* end = head + n;
  if (std::find(static_cast<const char*>(head), end, '\0') != end) return false;
  const char* p = head;
  while (p < end && (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n')) ++p;
  return p < end && ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.');
}

// The text loader's document for the file; null with the status when it cannot be read.
std::unique_ptr<CVorlDoc> LoadText(const std::string& path, LoadStatus* pStatus) {
  CFile file;
  if (!file.OpenForRead(path)) {
    *pStatus = LoadStatus::cannotOpen;
    return nullptr;
  }
  auto doc = std::make_unique<CVorlDoc>();
  if (file.GetLength() != 0) {
    CArchive ar(&file, CArchive::load);
    doc->Serialize(ar);
  }
  doc->SetPathName(AbsolutePath(path));
  doc->SetTitle(std::filesystem::path(path).filename().string());
  doc->SetModifiedFlag(FALSE);
  *pStatus = LoadStatus::ok;
  return doc;
}

// The raster reader's document for the name; null with the status and reason when it cannot
// read it.
std::unique_ptr<CVorlDoc> LoadRaster(const std::string& path, const LoadOptions& opts,
                                     LoadStatus* pStatus, std::string* pReason) {
  std::error_code ec;
  const bool isFile = std::filesystem::exists(path, ec);
  auto doc = std::make_unique<CVorlDoc>();
  if (!GdalLoadGrid(path, opts.bFullRaster, doc.get(), pReason)) {
    *pStatus = LoadStatus::unreadable;
    return nullptr;
  }
  if (isFile) {
    doc->SetPathName(AbsolutePath(path));
    doc->SetTitle(std::filesystem::path(path).filename().string());
  } else {
    std::string name, title;
    DatasetNameParts(path, &name, &title);
    doc->SetPathName(name);
    doc->SetTitle(title);
  }
  doc->SetModifiedFlag(FALSE);
  *pStatus = LoadStatus::ok;
  return doc;
}

}  // namespace

std::unique_ptr<CVorlDoc> LoadVorlDocument(const std::string& path) {
  return LoadVorlDocument(path, LoadOptions(), nullptr);
}

std::unique_ptr<CVorlDoc> LoadVorlDocument(const std::string& path, LoadStatus* pStatus) {
  return LoadVorlDocument(path, LoadOptions(), pStatus);
}

bool TextReadingStands(const std::string& path) { return !GdalClaims(path); }

std::unique_ptr<CVorlDoc> LoadVorlDocument(const std::string& path, const LoadOptions& opts,
                                           LoadStatus* pStatus, std::string* pReason) {
  LoadStatus status = LoadStatus::ok;
  std::string reason;
  std::unique_ptr<CVorlDoc> doc;
  if (opts.pProvisional) *opts.pProvisional = false;
  try {
    // While the raster reader starts, a file that looks like a text matrix is read as text;
    // the reader's verdict decides as always, only later.
    bool decided = false;
    if (!GdalReady() && LooksLikeNumberText(path)) {
      try {
        doc = LoadText(path, &status);
      } catch (const CMemoryException&) {
        status = LoadStatus::outOfMemory;
      } catch (const std::bad_alloc&) {
        status = LoadStatus::outOfMemory;
      }
      if (doc && opts.pProvisional) {
        *opts.pProvisional = true;
        decided = true;
      } else if (TextReadingStands(path)) {
        decided = true;
      } else {
        doc.reset();
      }
    }
    if (!decided) {
      if (GdalClaims(path))
        doc = LoadRaster(path, opts, &status, &reason);
      else
        doc = LoadText(path, &status);
    }
  } catch (const CMemoryException&) {
    doc.reset();
    status = LoadStatus::outOfMemory;
  } catch (const std::bad_alloc&) {
    doc.reset();
    status = LoadStatus::outOfMemory;
  }
  if (pStatus) *pStatus = status;
  if (pReason) *pReason = reason;
  return doc;
}
