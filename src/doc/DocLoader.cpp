#include "doc/DocLoader.h"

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

}  // namespace

std::unique_ptr<CVorlDoc> LoadVorlDocument(const std::string& path) {
  return LoadVorlDocument(path, LoadOptions(), nullptr);
}

std::unique_ptr<CVorlDoc> LoadVorlDocument(const std::string& path, LoadStatus* pStatus) {
  return LoadVorlDocument(path, LoadOptions(), pStatus);
}

std::unique_ptr<CVorlDoc> LoadVorlDocument(const std::string& path, const LoadOptions& opts,
                                           LoadStatus* pStatus, std::string* pReason) {
  LoadStatus status = LoadStatus::ok;
  std::string reason;
  std::unique_ptr<CVorlDoc> doc;
  try {
    std::error_code ec;
    const bool isFile = std::filesystem::exists(path, ec);
    if (GdalClaims(path)) {
      doc = std::make_unique<CVorlDoc>();
      if (!GdalLoadGrid(path, opts.bFullRaster, doc.get(), &reason)) {
        doc.reset();
        status = LoadStatus::unreadable;
      } else if (isFile) {
        doc->SetPathName(AbsolutePath(path));
        doc->SetTitle(std::filesystem::path(path).filename().string());
      } else {
        std::string name, title;
        DatasetNameParts(path, &name, &title);
        doc->SetPathName(name);
        doc->SetTitle(title);
      }
      if (doc) doc->SetModifiedFlag(FALSE);
    } else {
      CFile file;
      if (!file.OpenForRead(path)) {
        status = LoadStatus::cannotOpen;
      } else {
        doc = std::make_unique<CVorlDoc>();
        if (file.GetLength() != 0) {
          CArchive ar(&file, CArchive::load);
          doc->Serialize(ar);
        }
        doc->SetPathName(AbsolutePath(path));
        doc->SetTitle(std::filesystem::path(path).filename().string());
        doc->SetModifiedFlag(FALSE);
      }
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
