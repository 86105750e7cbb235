#include "doc/DocLoader.h"

#include <filesystem>
#include <new>
#include <system_error>

#include "platform/File.h"

std::unique_ptr<CVorlDoc> LoadVorlDocument(const std::string& path) {
  return LoadVorlDocument(path, nullptr);
}

std::unique_ptr<CVorlDoc> LoadVorlDocument(const std::string& path, LoadStatus* pStatus) {
  LoadStatus status = LoadStatus::ok;
  std::unique_ptr<CVorlDoc> doc;
  try {
    CFile file;
    if (!file.OpenForRead(path)) {
      status = LoadStatus::cannotOpen;
    } else {
      doc = std::make_unique<CVorlDoc>();
      if (file.GetLength() != 0) {
        CArchive ar(&file, CArchive::load);
        doc->Serialize(ar);
      }
      std::error_code ec;
      std::filesystem::path abs = std::filesystem::absolute(path, ec);
      doc->SetPathName(ec ? path : abs.lexically_normal().string());
      doc->SetTitle(std::filesystem::path(path).filename().string());
      doc->SetModifiedFlag(FALSE);
    }
  } catch (const CMemoryException&) {
    doc.reset();
    status = LoadStatus::outOfMemory;
  } catch (const std::bad_alloc&) {
    doc.reset();
    status = LoadStatus::outOfMemory;
  }
  if (pStatus) *pStatus = status;
  return doc;
}
