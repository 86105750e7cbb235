/*
 * Keeps a bounded list of paths in memory, newest first, and maps position i to the store entry
 * numbered i + 1. Changes stay in memory until WriteList is called. Menu captions are worked out
 * from the full paths on request, so shortening never alters the list.
 */
#include "platform/RecentFileList.h"

#include <QSettings>
#include <QString>
#include <algorithm>

#include "platform/SettingsStore.h"
#include "platform/Text.h"

// Only the two pointers are kept, so both strings must outlive the list.
CRecentFileList::CRecentFileList(int nSize, const char* section, const char* entryFormat)
    : m_nSize(nSize), m_pszSection(section), m_pszEntryFormat(entryFormat) {}

void CRecentFileList::Add(const CString& path) {
  if (path.empty()) return;
  auto it = std::find(m_entries.begin(), m_entries.end(), path);
  if (it != m_entries.end()) m_entries.erase(it);
  m_entries.insert(m_entries.begin(), path);
  if (int(m_entries.size()) > m_nSize) m_entries.resize(std::size_t(m_nSize));
}

void CRecentFileList::Remove(int index) {
  if (index < 0 || index >= GetCount()) return;
  m_entries.erase(m_entries.begin() + index);
}

// The index is not checked here, unlike in Remove. The limit of 30 applies before "&" is doubled,
// so a caption can come out longer.
CString CRecentFileList::GetMenuText(int index) const {
  // An "&" of the path is doubled, so that the menu shows it instead of taking a mnemonic.
  const QString path = QString::fromStdString(AbbreviatePath(m_entries[std::size_t(index)], 30))
                           .replace('&', QStringLiteral("&&"));
  return FormatC("&%d %s", index + 1, path.toStdString().c_str());
}

void CRecentFileList::ReadList(const CSettingsStore& store) {
  m_entries.clear();
  for (int i = 0; i < m_nSize; ++i) {
    CString path = store.GetProfileString(m_pszSection, FormatC(m_pszEntryFormat, i + 1).c_str());
    // Gaps close up: if only entries 1 and 3 hold paths, they become positions 0 and 1.
    if (!path.empty()) m_entries.push_back(path);
  }
}

void CRecentFileList::WriteList(CSettingsStore& store) const {
  for (int i = 0; i < m_nSize; ++i) {
    const CString entry = FormatC(m_pszEntryFormat, i + 1);
    if (i < GetCount()) {
      store.WriteProfileString(m_pszSection, entry.c_str(), m_entries[std::size_t(i)]);
    } else if (QSettings* s = store.Settings()) {
      // Entries beyond the list are removed, so a shorter list keeps no old names; a read-only
      // store refuses the write and keeps them.
      const QString key = QString::fromUtf8(m_pszSection) + '/' + QString::fromStdString(entry);
      // remove() goes straight to QSettings, so the empty write comes first to pass the store's
      // own checks and its backup step.
      if (s->contains(key) && store.WriteProfileString(m_pszSection, entry.c_str(), {})) s->remove(key);
    }
  }
}

CString CRecentFileList::AbbreviatePath(const CString& path, int maxLen) {
  const QString full = QString::fromStdString(path);
  if (full.size() <= maxLen) return path;
  const QStringList parts = full.split('/');
  const QString name = parts.isEmpty() ? full : parts.last();
  if (name.size() >= maxLen || parts.size() < 2) return name.left(maxLen).toStdString();
  // The head: the root ("" before a leading "/") and the first folder.
  QString head = parts[0];
  int first = 1;
  if (head.isEmpty() && parts.size() > 2) {
    head += '/' + parts[1];
    first = 2;
  }
  const QString dots = QStringLiteral("...");
  QString tail = name;
  // Adds folders from the name backwards while the whole fits. With maxLen 20,
  // "/home/user/docs/work/a.txt" takes "work" (5+1+3+1+10 = 20), stops at "docs" and gives
  // "/home/.../work/a.txt".
  for (int i = int(parts.size()) - 2; i >= first; --i) {
    QString longer = parts[i] + '/' + tail;
    if (head.size() + 1 + dots.size() + 1 + longer.size() > maxLen) break;
    tail = longer;
  }
  QString shortened = head + '/' + dots + '/' + tail;
  // The loop measures only added folders, so a long name may still not fit: the head goes first,
  // then the dots.
  if (shortened.size() > maxLen) shortened = dots + '/' + tail;
  if (shortened.size() > maxLen) shortened = tail;
  return shortened.toStdString();
}
