// The application's settings store, over QSettings.
#pragma once

#include <memory>

#include "res/Types.h"

class QSettings;

// Per-user settings: QSettings rooted at organisation "registry key", application name.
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
  bool Readable() const;

  std::unique_ptr<QSettings> m_pSettings;
  bool m_bReadOnly = false;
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
