// The recent-file list: full paths, newest first, kept in the settings store.
#pragma once

#include <vector>

#include "res/Types.h"

class CSettingsStore;

class CRecentFileList {
 public:
  // nSize entries at most, stored in section as entries named by entryFormat ("File%d", from 1).
  CRecentFileList(int nSize, const char* section, const char* entryFormat);

  // Puts the path first, removing an equal entry further down and the oldest beyond the size.
  void Add(const CString& path);
  void Remove(int index);
  int GetSize() const { return m_nSize; }
  int GetCount() const { return int(m_entries.size()); }
  const CString& operator[](int index) const { return m_entries[std::size_t(index)]; }
  const std::vector<CString>& Entries() const { return m_entries; }

  // Menu caption of an entry: its number (from 1) as mnemonic and the shortened path.
  CString GetMenuText(int index) const;

  void ReadList(const CSettingsStore& store);
  void WriteList(CSettingsStore& store) const;

  // Shortens a path to at most maxLen characters: root and first folder, "...", then as many
  // trailing components as fit; the file name alone is cut at the end when even it is too long.
  static CString AbbreviatePath(const CString& path, int maxLen);

 private:
  int m_nSize;
  const char* m_pszSection;
  const char* m_pszEntryFormat;
  std::vector<CString> m_entries;
};
