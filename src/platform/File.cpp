#include "platform/File.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

CFile::~CFile() { Close(); }

bool CFile::OpenForRead(const std::string& path) {
  Close();
  // Opened without waiting, so that a named pipe with no writer does not hold the open; such
  // pipes, sockets and directories are not files to read a grid from.
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
  struct stat st;
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode) || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)) {
    ::close(fd);
    return false;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags != -1) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  m_fd = fd;
  m_strPath = path;
  return true;
}

void CFile::Close() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
}

std::uint64_t CFile::GetLength() const {
  struct stat st;
  if (m_fd < 0 || ::fstat(m_fd, &st) != 0 || st.st_size < 0) return 0;
  return std::uint64_t(st.st_size);
}

std::size_t CFile::Read(void* buffer, std::size_t count) {
  std::size_t done = 0;
  char* p = static_cast<char*>(buffer);
  while (m_fd >= 0 && done < count) {
    ssize_t n = ::read(m_fd, p + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += std::size_t(n);
  }
  return done;
}
