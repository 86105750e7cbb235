// Settings store over QSettings.
#include "platform/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QString>

#include "res/SettingsKeys.h"

namespace {

QString Key(const char* section, const char* entry) {
  return QString::fromUtf8(section) + QLatin1Char('/') + QString::fromUtf8(entry);
}

}  // namespace

CSettingsStore::CSettingsStore() = default;
CSettingsStore::~CSettingsStore() = default;

void CSettingsStore::SetRegistryKey(const CString& organisation, const CString& application) {
  m_pSettings = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                            QString::fromStdString(organisation),
                                            QString::fromStdString(application));
  m_bOwnFolder = true;
}

void CSettingsStore::SetFile(const CString& path) {
  m_pSettings = std::make_unique<QSettings>(QString::fromStdString(path), QSettings::IniFormat);
  m_bOwnFolder = false;
}

// A store that cannot be read (unreadable or malformed file) answers every entry with its
// default; an unrooted store has no entries.
bool CSettingsStore::Readable() const {
  return m_pSettings && m_pSettings->status() == QSettings::NoError;
}

int CSettingsStore::GetProfileInt(const char* section, const char* entry, int nDefault) const {
  if (!Readable()) return nDefault;
  QVariant v = m_pSettings->value(Key(section, entry));
  if (!v.isValid()) return nDefault;
  bool ok = false;
  int n = v.toString().trimmed().toInt(&ok);
  return ok ? n : nDefault;
}

bool CSettingsStore::WriteProfileInt(const char* section, const char* entry, int nValue) {
  if (m_bReadOnly || !m_pSettings) return false;
  m_pSettings->setValue(Key(section, entry), nValue);
  return true;
}

CString CSettingsStore::GetProfileString(const char* section, const char* entry,
                                         const CString& def) const {
  if (!Readable()) return def;
  QVariant v = m_pSettings->value(Key(section, entry));
  if (!v.isValid()) return def;
  return v.toString().toStdString();
}

bool CSettingsStore::WriteProfileString(const char* section, const char* entry,
                                        const CString& value) {
  if (m_bReadOnly || !m_pSettings) return false;
  m_pSettings->setValue(Key(section, entry), QString::fromStdString(value));
  return true;
}

// Clears the store, deletes its file and, for a store rooted by SetRegistryKey, the
// organisation folder once nothing else is left in it.
void CSettingsStore::RemoveAll() {
  if (!m_pSettings) return;
  QString file = m_pSettings->fileName();
  m_pSettings->clear();
  m_pSettings->sync();
  QFile::remove(file);
  if (m_bOwnFolder) {
    QDir dir = QFileInfo(file).dir();
    QString name = dir.dirName();
    if (dir.cdUp()) dir.rmdir(name);  // only succeeds when the folder is empty
  }
}

void CSettingsStore::Sync() {
  if (m_pSettings && !m_bReadOnly) m_pSettings->sync();
}

CSettingsStore& AfxGetSettings() {
  static CSettingsStore store;
  if (!store.Settings()) store.SetRegistryKey(SettingsKeys::kRegistryKey, SettingsKeys::kAppName);
  return store;
}
