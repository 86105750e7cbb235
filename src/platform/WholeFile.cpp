// Output files written beside their place and renamed into it when complete.
#include "platform/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

// The file being written, removed by the signal handler when the process is ended meanwhile.
char g_tempPath[PATH_MAX + 1];
volatile std::sig_atomic_t g_tempArmed = 0;

extern "C" void RemoveTempAndDie(int sig) {
  if (g_tempArmed) ::unlink(g_tempPath);
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

// Removes the new file when the process is ended by one of these signals while it is written;
// the earlier dispositions come back when the guard ends. A signal that was ignored stays so.
class TempGuard {
 public:
  explicit TempGuard(const std::string& path) {
    if (path.size() > PATH_MAX) return;
    std::memcpy(g_tempPath, path.c_str(), path.size() + 1);
    g_tempArmed = 1;
    struct sigaction sa {};
    sa.sa_handler = RemoveTempAndDie;
    sigemptyset(&sa.sa_mask);
    for (int i = 0; i < kCount; ++i) {
      m_installed[i] = false;
      struct sigaction old {};
      if (::sigaction(kSignals[i], nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
      if (::sigaction(kSignals[i], &sa, &m_old[i]) == 0) m_installed[i] = true;
    }
  }
  ~TempGuard() {
    for (int i = 0; i < kCount; ++i)
      if (m_installed[i]) ::sigaction(kSignals[i], &m_old[i], nullptr);
    g_tempArmed = 0;
  }
  TempGuard(const TempGuard&) = delete;
  TempGuard& operator=(const TempGuard&) = delete;

 private:
  static constexpr int kCount = 3;
  static constexpr int kSignals[kCount] = {SIGINT, SIGTERM, SIGHUP};
  struct sigaction m_old[kCount] {};
  bool m_installed[kCount] {};
};

std::string DirName(const std::string& p) {
  const std::size_t slash = p.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return p.substr(0, slash);
}

std::string BaseName(const std::string& p) {
  const std::size_t slash = p.rfind('/');
  return slash == std::string::npos ? p : p.substr(slash + 1);
}

// The file a chain of symbolic links leads to (the name itself when it is no link); false
// with errno set for a loop or an unreadable link.
bool FollowLinks(std::string* p) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(p->c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
    std::vector<char> buf(std::size_t(PATH_MAX) + 1);
    const ssize_t n = ::readlink(p->c_str(), buf.data(), buf.size() - 1);
    if (n < 0) return false;
    std::string target(buf.data(), std::size_t(n));
    if (target.empty()) {
      errno = ENOENT;
      return false;
    }
    if (target[0] != '/') target = DirName(*p) + "/" + target;
    *p = target;
  }
  errno = ELOOP;
  return false;
}

mode_t NewFileMode() {
  static std::once_flag once;
  static mode_t mask = 022;
  std::call_once(once, [] {
    mask = ::umask(022);
    ::umask(mask);
  });
  return 0666 & ~mask;
}

bool Fail(std::string* error, const std::string& path, int err) {
  if (error) {
    *error = "cannot write " + path;
    if (err != 0) *error += std::string(": ") + std::strerror(err);
  }
  return false;
}

std::mutex g_writeMutex;  // one new file at a time under the signal guard

}  // namespace

bool WriteFileWhole(const std::string& path, const std::function<bool(const std::string&)>& write,
                    std::string* error) {
  std::string target = path;
  if (!FollowLinks(&target)) return Fail(error, path, errno);

  struct stat st {};
  const bool exists = ::stat(target.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) return Fail(error, path, EISDIR);
  if (exists && !S_ISREG(st.st_mode)) {
    if (error) *error = "cannot write " + path + ": not a regular file";
    return false;
  }

  std::lock_guard<std::mutex> lock(g_writeMutex);
  // A hidden name beside the target; the base is cut so the name stays within NAME_MAX.
  std::string base = BaseName(target);
  if (base.size() > 200) base.resize(200);
  std::string temp = DirName(target) + "/." + base + ".XXXXXX";
  std::vector<char> name(temp.begin(), temp.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) return Fail(error, path, errno);
  temp = name.data();
  TempGuard guard(temp);
  auto discard = [&](int err) {
    ::unlink(temp.c_str());
    return Fail(error, path, err);
  };
  // The old file's permission bits, or the usual ones of a new file.
  if (::fchmod(fd, exists ? (st.st_mode & 07777) : NewFileMode()) != 0) {
    const int err = errno;
    ::close(fd);
    return discard(err);
  }
  ::close(fd);

  bool written = false;
  try {
    written = write(temp);
  } catch (...) {
    ::unlink(temp.c_str());
    throw;
  }
  if (!written) return discard(0);

  // The data reaches the disk before the name does.
  const int sync = ::open(temp.c_str(), O_WRONLY | O_CLOEXEC);
  if (sync < 0) return discard(errno);
  if (::fsync(sync) != 0) {
    const int err = errno;
    ::close(sync);
    return discard(err);
  }
  if (::close(sync) != 0) return discard(errno);
  if (::rename(temp.c_str(), target.c_str()) != 0) return discard(errno);
  return true;
}

bool IsSameFile(const std::string& a, const std::string& b) {
  struct stat sa {}, sb {};
  if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}
