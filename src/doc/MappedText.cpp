#include "doc/MappedText.h"

#include <csetjmp>
#include <csignal>
#include <sys/mman.h>

MappedText::~MappedText() {
  if (m_pData) ::munmap(const_cast<char*>(m_pData), m_nLength);
}

bool MappedText::Map(int fd, std::uint64_t length) {
  if (fd < 0 || length == 0 || length > std::uint64_t(SIZE_MAX)) return false;
  void* p = ::mmap(nullptr, std::size_t(length), PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
  if (p == MAP_FAILED) return false;
  ::madvise(p, std::size_t(length), MADV_SEQUENTIAL);
  m_pData = static_cast<const char*>(p);
  m_nLength = std::size_t(length);
  return true;
}

namespace {

// The jump target of the guarded section that is running, if any. The parser's frames between
// the jump and its target hold only plain values, so leaving them by a jump is sound.
thread_local sigjmp_buf* t_pBusJump = nullptr;

extern "C" void OnBusError(int sig) {
  if (t_pBusJump) siglongjmp(*t_pBusJump, 1);
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

// Runs fn with SIGBUS turned into a false result; the previous handler is restored after.
template <class Fn>
bool RunGuarded(Fn fn) noexcept {
  struct sigaction act {}, old {};
  act.sa_handler = OnBusError;
  sigemptyset(&act.sa_mask);
  act.sa_flags = SA_NODEFER;
  if (::sigaction(SIGBUS, &act, &old) != 0) return false;
  sigjmp_buf jump;
  volatile bool ok = false;
  if (sigsetjmp(jump, 1) == 0) {
    t_pBusJump = &jump;
    fn();
    ok = true;
  }
  t_pBusJump = nullptr;
  ::sigaction(SIGBUS, &old, nullptr);
  return ok;
}

}  // namespace

bool GuardedScanExtent(const char* text, std::size_t len, std::size_t* pTextLen,
                       GridExtent* pExt) noexcept {
  return RunGuarded([&] {
    *pTextLen = GridTextLength(text, len);
    *pExt = GridScanExtent(text, *pTextLen);
  });
}

bool GuardedFillCells(const char* text, std::size_t len, double* cells, std::uint64_t rows,
                      std::uint64_t cols) noexcept {
  return RunGuarded([&] { GridFillCells(text, len, cells, rows, cols); });
}
