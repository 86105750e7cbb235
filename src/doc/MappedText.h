// A large grid file's text mapped read-only from the system's file cache, instead of copied into
// a fresh buffer: on big files the copy and the zeroing of new pages cost as much as parsing.
// A file cut short by another program while it is mapped raises SIGBUS on access; the guarded
// passes below turn that into a failed pass instead of a crash.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "doc/GridText.h"

class MappedText {
 public:
  MappedText() = default;
  ~MappedText();
  MappedText(const MappedText&) = delete;
  MappedText& operator=(const MappedText&) = delete;

  // Maps length bytes of the open descriptor fd; false when the file cannot be mapped. With
  // `populate` the pages are entered at once (cheaper for one reader); without, each thread
  // that reads a part of the text enters its pages itself.
  bool Map(int fd, std::uint64_t length, bool populate = false);
  const char* Data() const { return m_pData; }
  std::size_t Length() const { return m_nLength; }

 private:
  const char* m_pData = nullptr;
  std::size_t m_nLength = 0;
};

// Files at least this long are mapped; shorter ones are read into a buffer.
inline constexpr std::uint64_t kMapThreshold = std::uint64_t(1) << 20;

// ParallelRun (see Parallel.h) over a text that may lose pages under the reader, each part
// guarded: false when any part lost pages (the other parts still run to their end). fn must
// hold only plain values in the frames it leaves by the jump.
bool GuardedParallelRun(std::size_t parts, const std::function<void(std::size_t)>& fn);
