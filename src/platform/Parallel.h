// Data-parallel loops over index ranges, for the inside of one load or one drawing pass: the
// work is split across the threads and joined before the call returns, so callers see a plain
// function call. The threads come from one QThreadPool; the calling thread works too.
//
// The split depends only on the sizes given, never on timing, so that results combined part by
// part in part order are the same for any thread count. With one thread, or work too small to
// split, everything runs on the calling thread in order, as a plain loop would.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// Threads allowed at most; larger requests are refused.
inline constexpr int kMaxParallelThreads = 1024;

// The threads the machine offers this process (at least 1).
int HardwareThreads();

// The thread count in use: the last SetParallelThreads, else VORL_THREADS when it holds a valid
// count, else HardwareThreads().
int ParallelThreads();

// Sets the thread count; 0 restores the default (VORL_THREADS or the hardware threads).
void SetParallelThreads(int n);

// A thread count as the option --threads and VORL_THREADS give it: decimal digits, 0 (the
// machine's threads) to kMaxParallelThreads.
bool ParseThreadCount(const std::string& s, int* n);

struct IndexRange {
  std::size_t begin = 0;
  std::size_t end = 0;
};

// Splits [0, count) into contiguous ranges of at least minGrain items (one range when count is
// smaller), at most maxParts of them, as equal as can be, in order. Empty for count 0.
std::vector<IndexRange> SplitRange(std::size_t count, std::size_t minGrain, std::size_t maxParts);

// Runs fn(part) for every part in [0, parts) and returns when all have finished. Parts run on up
// to ParallelThreads() threads in any order; with one thread (or one part, or when called from
// within a part) they run on the calling thread in order. An exception thrown by a part is
// rethrown here after the join (the one of the lowest part that threw).
void ParallelRun(std::size_t parts, const std::function<void(std::size_t part)>& fn);

// Runs fn(begin, end) over SplitRange(count, minGrain, ParallelThreads()); joined likewise.
void ParallelFor(std::size_t count, std::size_t minGrain,
                 const std::function<void(std::size_t begin, std::size_t end)>& fn);
