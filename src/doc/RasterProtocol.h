// The conversation between the program and its raster reader, `vorl-raster`: a separate
// process, the only part linked with GDAL. GDAL and the hundred libraries it needs load in
// that process, beside the program instead of before it, so a text grid opens without
// waiting for them, and a raster file that makes GDAL fail cannot take the viewer with it.
//
// One socket, one request at a time. Every message starts with a one-byte code; numbers are
// in the machine's own byte order (both ends are the same build on the same machine).
#pragma once

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string>

namespace raster_protocol {

enum Code : std::uint8_t {
  kReady = 'Y',   // reader -> program, once, when GDAL's drivers are registered
  kClaims = 'C',  // name -> u8 (1 when a raster driver other than XYZ/CSV identifies it)
  kOpen = 'O',    // name -> kOk Info driver crs | kFail reason
  kRead = 'R',    // i64 cols, i64 rows -> (kData u64 bytes ...)* then kOk | kFail reason
  kClose = 'X',   // closes the open raster; no answer
  kOk = 'K',
  kFail = 'F',
  kData = 'D',
};

// What an open raster holds besides its cells and its strings (driver, CRS name).
struct Info {
  std::int64_t nCols, nRows;  // the raster's full size
  std::int32_t bHasPixelSize;
  double dPixelX, dPixelY;  // the geotransform's pixel width and height (signed)
  std::int32_t bHasNoData;
  double dNoData;
  std::int32_t bFloat32;  // band 1 is single precision
  std::int32_t bHasScale, bHasOffset;
  double dScale, dOffset;
};

inline bool SendAll(int fd, const void* data, std::size_t n) {
  const char* p = static_cast<const char*>(data);
  while (n > 0) {
    const ssize_t k = ::send(fd, p, n, MSG_NOSIGNAL);  // a reader gone is an error, no signal
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) return false;
    p += k;
    n -= std::size_t(k);
  }
  return true;
}

inline bool RecvAll(int fd, void* data, std::size_t n) {
  char* p = static_cast<char*>(data);
  while (n > 0) {
    const ssize_t k = ::recv(fd, p, n, 0);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) return false;
    p += k;
    n -= std::size_t(k);
  }
  return true;
}

template <typename T>
bool Send(int fd, const T& v) {
  return SendAll(fd, &v, sizeof v);
}
template <typename T>
bool Recv(int fd, T* v) {
  return RecvAll(fd, v, sizeof *v);
}

inline bool SendString(int fd, const std::string& s) {
  const std::uint32_t n = std::uint32_t(s.size());
  return Send(fd, n) && SendAll(fd, s.data(), n);
}

// Strings longer than this are refused as a broken conversation.
inline constexpr std::uint32_t kMaxString = 1u << 20;

inline bool RecvString(int fd, std::string* s) {
  std::uint32_t n = 0;
  if (!Recv(fd, &n) || n > kMaxString) return false;
  s->resize(n);
  return RecvAll(fd, s->data(), n);
}

}  // namespace raster_protocol
