// Read access to an opened file, and the archive the document's Serialize works on.
// Files are opened for reading only: nothing in the program writes a grid file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

class CFile {
 public:
  CFile() = default;
  ~CFile();
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;

  // Opens the file for reading; false when it cannot be opened.
  bool OpenForRead(const std::string& path);
  void Close();
  // Length in bytes of the whole file.
  std::uint64_t GetLength() const;
  // Reads up to count bytes; returns the number delivered.
  std::size_t Read(void* buffer, std::size_t count);
  const std::string& GetFilePath() const { return m_strPath; }
  // The open descriptor, or -1.
  int GetHandle() const { return m_fd; }

 private:
  int m_fd = -1;
  std::string m_strPath;
};

class CArchive {
 public:
  enum Mode { load = 1, store = 0 };
  CArchive(CFile* pFile, Mode mode) : m_pFile(pFile), m_nMode(mode) {}
  bool IsLoading() const { return m_nMode == load; }
  bool IsStoring() const { return m_nMode == store; }
  CFile* GetFile() const { return m_pFile; }
  std::size_t Read(void* buffer, std::size_t count) { return m_pFile->Read(buffer, count); }

 private:
  CFile* m_pFile;
  Mode m_nMode;
};

// The framework's memory exception: thrown when the memory for a load cannot be obtained.
struct CMemoryException {};
