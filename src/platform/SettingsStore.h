// The application's settings store, over QSettings.
#pragma once

#include <memory>
#include <string>

#include <QtGlobal>

#include "res/Types.h"

class QSettings;

// Per-user settings: QSettings rooted at organisation "registry key", application name. The
// store's file is read and written only when it is a regular file (or a link to one); a file
// with lines that cannot be read keeps the values it has, and is copied to NAME.bak before it
// is first rewritten. What the store does not do is said once on stderr.
class CSettingsStore {
 public:
  CSettingsStore();
  ~CSettingsStore();
  // Roots the store at (organisation, application) in the user's native settings location.
  void SetRegistryKey(const CString& organisation, const CString& application);
  // Uses an INI file at path instead (tests, export with a given store).
  void SetFile(const CString& path);
  // When read-only, writes are dropped (export never writes the store).
  void SetReadOnly(bool b) { m_bReadOnly = b; }
  bool IsReadOnly() const { return m_bReadOnly; }
  int GetProfileInt(const char* section, const char* entry, int nDefault) const;
  bool WriteProfileInt(const char* section, const char* entry, int nValue);
  CString GetProfileString(const char* section, const char* entry, const CString& def = {}) const;
  bool WriteProfileString(const char* section, const char* entry, const CString& value);
  // Removes every setting and the file or key that holds them.
  void RemoveAll();
  void Sync();
  QSettings* Settings() const { return m_pSettings.get(); }

 private:
  static constexpr qint64 kMaxStoreBytes = 1 << 20;  // far beyond any store this program writes
  void Root(const std::string& file);
  bool KeepBackup();
  bool PartlyReadable(const struct stat& st, bool formatError);
  void Say(const std::string& text);
  bool Readable() const;
  bool Writable() const;
  bool PrepareWrite();

  std::unique_ptr<QSettings> m_pSettings;
  std::string m_strPath;
  bool m_bReadOnly = false;
  bool m_bNoWrite = false;    // the file is read but must not be written
  bool m_bPartial = false;    // some lines of the file could not be read
  bool m_bBackedUp = false;   // NAME.bak holds the file as it was
  bool m_bSaid = false;       // the one line on stderr was written
  bool m_bOwnFolder = false;  // rooted by SetRegistryKey: RemoveAll may remove the folder
};

// The store read-only while this lives; then as it was before.
class CReadOnlySettingsScope {
 public:
  explicit CReadOnlySettingsScope(CSettingsStore& store)
      : m_store(store), m_bWasReadOnly(store.IsReadOnly()) {
    store.SetReadOnly(true);
  }
  ~CReadOnlySettingsScope() { m_store.SetReadOnly(m_bWasReadOnly); }
  CReadOnlySettingsScope(const CReadOnlySettingsScope&) = delete;
  CReadOnlySettingsScope& operator=(const CReadOnlySettingsScope&) = delete;

 private:
  CSettingsStore& m_store;
  bool m_bWasReadOnly;
};

// The process-wide store (set up by the application at start).
CSettingsStore& AfxGetSettings();
