// Settings store over QSettings.
#include "platform/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QString>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>

#include "res/SettingsKeys.h"

namespace {

QString Key(const char* section, const char* entry) {
  return QString::fromUtf8(section) + QLatin1Char('/') + QString::fromUtf8(entry);
}

}  // namespace

CSettingsStore::CSettingsStore() = default;
CSettingsStore::~CSettingsStore() = default;

namespace {

// The file the native format keeps (organisation, application) in for this user. QSettings
// opens its files as soon as it is made, so the place is learnt from a store of names that
// exist nowhere, and the real file is looked at before anything opens it.
QString UserStorePath(const QString& organisation, const QString& application) {
  const QString probeOrg = QStringLiteral("vorl-no-such-organisation-%1").arg(::getpid());
  const QString probeApp = QStringLiteral("vorl-no-such-application");
  const QString probe = QSettings(QSettings::NativeFormat, QSettings::UserScope, probeOrg, probeApp)
                            .fileName();
  const QString tail = probeOrg + QLatin1Char('/') + probeApp;
  const qsizetype at = probe.lastIndexOf(tail);
  if (at < 0) return QSettings(QSettings::NativeFormat, QSettings::UserScope, organisation, application).fileName();
  return probe.left(at) + organisation + QLatin1Char('/') + application + probe.mid(at + tail.size());
}

}  // namespace

void CSettingsStore::SetRegistryKey(const CString& organisation, const CString& application) {
  Root(UserStorePath(QString::fromStdString(organisation), QString::fromStdString(application))
           .toStdString());
  m_bOwnFolder = true;
}

void CSettingsStore::SetFile(const CString& path) {
  Root(path);
  m_bOwnFolder = false;
}

// One line per store and process, however often the store is rooted again.
void CSettingsStore::Say(const std::string& text) {
  static std::mutex mutex;
  static std::set<std::string> said;
  if (m_bSaid) return;
  m_bSaid = true;
  {
    std::lock_guard<std::mutex> lock(mutex);
    if (!said.insert(text).second) return;
  }
  std::fprintf(stderr, "%s: %s\n", SettingsKeys::kAppName, text.c_str());
}

// Takes the store's file as it is found. Absent: a new store. A regular file (or a link to
// one) of a sensible size that can be opened: read; when some lines cannot be read, the values
// that can are kept, and the file is rewritten only after a copy of it is kept (never through a
// link). Anything else (a FIFO, a folder, a device, a dangling link, a huge or unreadable file)
// is neither read nor written: the defaults are used.
void CSettingsStore::Root(const std::string& file) {
  m_pSettings.reset();
  m_bNoWrite = false;
  m_bPartial = false;
  m_bBackedUp = false;
  m_bSaid = false;
  m_strPath = file;
  const char* path = m_strPath.c_str();
  auto open = [&] {
    m_pSettings = std::make_unique<QSettings>(QString::fromStdString(m_strPath), QSettings::IniFormat);
  };
  struct stat lst {};
  if (::lstat(path, &lst) != 0) {
    if (errno == ENOENT) open();
    return;  // a folder on the way that cannot be searched: nothing to read or write
  }
  const bool link = S_ISLNK(lst.st_mode);
  struct stat st {};
  if (::stat(path, &st) != 0 || !S_ISREG(st.st_mode)) {
    Say("the settings store " + m_strPath +
        " is not a regular file; the defaults are used and nothing is written");
    return;
  }
  if (st.st_size > kMaxStoreBytes) {
    Say("the settings store " + m_strPath +
        " is too large to be one; the defaults are used and nothing is written");
    return;
  }
  const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    Say("the settings store " + m_strPath +
        " cannot be read; the defaults are used and nothing is written");
    return;
  }
  ::close(fd);
  open();
  m_pSettings->allKeys();  // the file is read by now, so its status is known
  // QSettings parses a file once per process while it is unchanged and reports a format error
  // only to the store that parsed it, so the finding is kept for the file as it is.
  if (PartlyReadable(st, m_pSettings->status() != QSettings::NoError)) {
    m_bPartial = true;
    if (link) {
      m_bNoWrite = true;
      Say("some lines of the settings store " + m_strPath +
          " cannot be read; its other values are used, and it is not written through its link");
    }
  }
}

bool CSettingsStore::PartlyReadable(const struct stat& st, bool formatError) {
  struct Stamp {
    dev_t dev;
    ino_t ino;
    off_t size;
    std::int64_t mtimeNs;
    bool operator==(const Stamp&) const = default;
  };
  static std::mutex mutex;
  static std::map<std::string, Stamp> partly;
  const Stamp now{st.st_dev, st.st_ino, st.st_size,
                  std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
  std::lock_guard<std::mutex> lock(mutex);
  if (formatError) {
    partly[m_strPath] = now;
    return true;
  }
  const auto it = partly.find(m_strPath);
  return it != partly.end() && it->second == now;
}

// Before a store with unreadable lines is rewritten (which drops those lines), the file as it
// was is kept beside it as NAME.bak; without that copy nothing is written.
bool CSettingsStore::KeepBackup() {
  if (!m_bPartial || m_bBackedUp) return true;
  const std::string bak = m_strPath + ".bak";
  QFile in(QString::fromStdString(m_strPath));
  if (!in.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = in.read(kMaxStoreBytes + 1);
  in.close();
  // A link or file under the backup's name is replaced, never written through.
  struct stat st {};
  if (::lstat(bak.c_str(), &st) == 0 && (S_ISLNK(st.st_mode) || S_ISREG(st.st_mode)))
    ::unlink(bak.c_str());
  const int fd = ::open(bak.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  bool ok = ::write(fd, bytes.constData(), std::size_t(bytes.size())) == bytes.size();
  ok = ::fsync(fd) == 0 && ok;
  ok = ::close(fd) == 0 && ok;
  if (!ok) {
    ::unlink(bak.c_str());
    return false;
  }
  m_bBackedUp = true;
  Say("some lines of the settings store " + m_strPath +
      " could not be read; the file as it was is kept as " + bak);
  return true;
}

// A store that cannot be read answers every entry with its default; an unrooted store has no
// entries. A store with unreadable lines answers with the values it could read.
bool CSettingsStore::Readable() const { return m_pSettings != nullptr; }

bool CSettingsStore::Writable() const { return m_pSettings && !m_bReadOnly && !m_bNoWrite; }

// Every write goes through here first: QSettings may write the file at any later moment (from
// the event loop, at its end), so the copy of a store with unreadable lines is made before the
// first value changes.
bool CSettingsStore::PrepareWrite() {
  if (!Writable()) return false;
  if (KeepBackup()) return true;
  m_bNoWrite = true;
  Say("some lines of the settings store " + m_strPath +
      " could not be read and no copy of it could be kept; it is not written");
  return false;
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
  if (!PrepareWrite()) return false;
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
  if (!PrepareWrite()) return false;
  m_pSettings->setValue(Key(section, entry), QString::fromStdString(value));
  return true;
}

// Clears the store, deletes its file and, for a store rooted by SetRegistryKey, the
// organisation folder once nothing else is left in it.
void CSettingsStore::RemoveAll() {
  if (!m_pSettings || m_bNoWrite) return;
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
  if (Writable() && (!m_bPartial || m_bBackedUp)) m_pSettings->sync();
}

CSettingsStore& AfxGetSettings() {
  static CSettingsStore store;
  if (!store.Settings()) store.SetRegistryKey(SettingsKeys::kRegistryKey, SettingsKeys::kAppName);
  return store;
}
