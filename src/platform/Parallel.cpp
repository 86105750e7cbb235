#include "platform/Parallel.h"

#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <memory>
#include <mutex>
#include <vector>

namespace {

std::atomic<int> g_nThreads{0};  // 0: not set, the default applies

// Set while a thread runs parts: a loop started from inside a part runs inline.
thread_local bool t_bInPart = false;

// Release/acquire pairs around the hand-over to the pool, in this file's own code: the pool's
// own locking already orders the hand-over, but the thread sanitizer cannot see it, as the
// distribution's Qt is not instrumented.
std::atomic<unsigned> g_nHandOver{0};

int DefaultThreads() {
  static const int n = [] {
    int v = 0;
    const char* env = std::getenv("VORL_THREADS");
    if (env && ParseThreadCount(env, &v) && v > 0) return v;
    return HardwareThreads();
  }();
  return n;
}

QThreadPool& Pool() {
  static QThreadPool pool;
  return pool;
}

// One ParallelRun: parts are claimed one at a time from `next`; the caller waits until `done`
// reaches the part count. Shared with the pool's tasks, which may start after the caller has
// claimed everything; they then find nothing to do.
struct Run {
  const std::function<void(std::size_t)>* fn = nullptr;
  std::size_t parts = 0;
  std::atomic<std::size_t> next{0};
  std::mutex mutex;
  std::condition_variable finished;
  std::size_t done = 0;
  std::size_t failedPart = 0;
  std::exception_ptr error;
};

void WorkOn(Run& run) {
  const bool wasInPart = t_bInPart;
  t_bInPart = true;
  for (;;) {
    const std::size_t part = run.next.fetch_add(1, std::memory_order_relaxed);
    if (part >= run.parts) break;
    std::exception_ptr error;
    try {
      (*run.fn)(part);
    } catch (...) {
      error = std::current_exception();
    }
    std::lock_guard<std::mutex> lock(run.mutex);
    if (error && (!run.error || part < run.failedPart)) {
      run.error = error;
      run.failedPart = part;
    }
    if (++run.done == run.parts) run.finished.notify_all();
  }
  t_bInPart = wasInPart;
}

// A helper's task: works on the run's parts like the caller. The acquire at the start of run()
// pairs with the release before the pool is handed the task.
class Helper : public QRunnable {
 public:
  explicit Helper(std::shared_ptr<Run> run) : m_run(std::move(run)) {}
  void run() override {
    g_nHandOver.load(std::memory_order_acquire);
    WorkOn(*m_run);
    m_run.reset();
  }

 private:
  std::shared_ptr<Run> m_run;
};

}  // namespace

int HardwareThreads() { return std::clamp(QThread::idealThreadCount(), 1, kMaxParallelThreads); }

int ParallelThreads() {
  const int n = g_nThreads.load(std::memory_order_relaxed);
  return n > 0 ? n : DefaultThreads();
}

void SetParallelThreads(int n) {
  g_nThreads.store(std::clamp(n, 0, kMaxParallelThreads), std::memory_order_relaxed);
}

bool ParseThreadCount(const std::string& s, int* n) {
  if (s.empty() || s.size() > 4) return false;
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v > kMaxParallelThreads) return false;
  *n = v;
  return true;
}

std::vector<IndexRange> SplitRange(std::size_t count, std::size_t minGrain, std::size_t maxParts) {
  std::vector<IndexRange> ranges;
  if (count == 0) return ranges;
  std::size_t parts = std::max<std::size_t>(count / std::max<std::size_t>(minGrain, 1), 1);
  parts = std::clamp<std::size_t>(parts, 1, std::max<std::size_t>(maxParts, 1));
  ranges.reserve(parts);
  // Part k covers [count * k / parts, count * (k + 1) / parts), without overflow.
  const std::size_t q = count / parts, r = count % parts;
  std::size_t begin = 0;
  for (std::size_t k = 0; k < parts; ++k) {
    const std::size_t len = q + (k < r ? 1 : 0);
    ranges.push_back(IndexRange{begin, begin + len});
    begin += len;
  }
  return ranges;
}

void ParallelRun(std::size_t parts, const std::function<void(std::size_t)>& fn) {
  if (parts == 0) return;
  const std::size_t threads = std::size_t(ParallelThreads());
  if (parts == 1 || threads <= 1 || t_bInPart) {
    for (std::size_t k = 0; k < parts; ++k) fn(k);
    return;
  }
  auto run = std::make_shared<Run>();
  run->fn = &fn;
  run->parts = parts;
  const std::size_t helpers = std::min(parts, threads) - 1;
  QThreadPool& pool = Pool();
  if (pool.maxThreadCount() < int(threads) - 1) pool.setMaxThreadCount(int(threads) - 1);
  std::vector<Helper*> tasks(helpers);
  for (Helper*& task : tasks) task = new Helper(run);  // the pool deletes each after its run()
  g_nHandOver.fetch_add(1, std::memory_order_acq_rel);
  for (Helper* task : tasks) pool.start(task);
  WorkOn(*run);
  std::unique_lock<std::mutex> lock(run->mutex);
  run->finished.wait(lock, [&] { return run->done == run->parts; });
  if (run->error) std::rethrow_exception(run->error);
}

void ParallelFor(std::size_t count, std::size_t minGrain,
                 const std::function<void(std::size_t, std::size_t)>& fn) {
  const std::vector<IndexRange> ranges =
      SplitRange(count, minGrain, std::size_t(ParallelThreads()));
  ParallelRun(ranges.size(), [&](std::size_t k) { fn(ranges[k].begin, ranges[k].end); });
}
