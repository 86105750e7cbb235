#include "doc/MappedText.h"

#include <atomic>
#include <csetjmp>
#include <csignal>
#include <sys/mman.h>

#include "platform/Parallel.h"

MappedText::~MappedText() {
  if (m_pData) ::munmap(const_cast<char*>(m_pData), m_nLength);
}

bool MappedText::Map(int fd, std::uint64_t length, bool populate) {
  if (fd < 0 || length == 0 || length > std::uint64_t(SIZE_MAX)) return false;
  void* p = ::mmap(nullptr, std::size_t(length), PROT_READ,
                   MAP_PRIVATE | (populate ? MAP_POPULATE : 0), fd, 0);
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

// The SIGBUS handler installed for as long as this lives; the previous one restored after. A
// fault is delivered to the thread that touched the lost page, which jumps back to its own
// guarded section.
class BusGuard {
 public:
  BusGuard() {
    struct sigaction act {};
    act.sa_handler = OnBusError;
    sigemptyset(&act.sa_mask);
    act.sa_flags = SA_NODEFER;
    m_bOk = ::sigaction(SIGBUS, &act, &m_old) == 0;
  }
  ~BusGuard() {
    if (m_bOk) ::sigaction(SIGBUS, &m_old, nullptr);
  }
  BusGuard(const BusGuard&) = delete;
  BusGuard& operator=(const BusGuard&) = delete;
  bool Ok() const { return m_bOk; }

 private:
  struct sigaction m_old {};
  bool m_bOk = false;
};

// Runs fn on this thread with a SIGBUS in it turned into a false result; a BusGuard must live.
template <class Fn>
bool RunJumpGuarded(Fn& fn) noexcept {
  sigjmp_buf jump;
  volatile bool ok = false;
  sigjmp_buf* volatile outer = t_pBusJump;
  if (sigsetjmp(jump, 1) == 0) {
    t_pBusJump = &jump;
    fn();
    ok = true;
  }
  t_pBusJump = outer;
  return ok;
}

}  // namespace

bool GuardedParallelRun(std::size_t parts, const std::function<void(std::size_t)>& fn) {
  BusGuard guard;
  if (!guard.Ok()) return false;
  std::atomic<bool> ok{true};
  ParallelRun(parts, [&](std::size_t part) {
    auto one = [&] { fn(part); };
    if (!RunJumpGuarded(one)) ok.store(false, std::memory_order_relaxed);
  });
  return ok.load(std::memory_order_relaxed);
}
