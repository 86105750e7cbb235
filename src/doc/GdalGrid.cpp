#include "doc/GdalGrid.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "doc/CVorlDoc.h"
#include "platform/File.h"

void ReducedRasterSize(std::uint64_t fullCols, std::uint64_t fullRows, std::uint64_t budget,
                       std::uint64_t* pCols, std::uint64_t* pRows) {
  *pCols = fullCols;
  *pRows = fullRows;
  if (fullCols == 0 || fullRows == 0 || budget == 0) return;
  if (fullCols <= budget / fullRows) return;  // fits
  // The longer side decides; the shorter follows it rounded to the nearest cell, at least 1.
  const bool wide = fullCols >= fullRows;
  const std::uint64_t longSide = wide ? fullCols : fullRows;
  const std::uint64_t shortSide = wide ? fullRows : fullCols;
  const auto shortFor = [&](std::uint64_t l) {
    std::uint64_t s = (l * shortSide + longSide / 2) / longSide;
    return s < 1 ? std::uint64_t(1) : s;
  };
  // Start from the estimate and step to the largest long side whose size fits.
  std::uint64_t l = std::uint64_t(std::sqrt(double(budget) * double(longSide) / double(shortSide)));
  if (l > longSide) l = longSide;
  if (l < 1) l = 1;
  while (l > 1 && l * shortFor(l) > budget) --l;
  while (l < longSide && (l + 1) * shortFor(l + 1) <= budget) ++l;
  *pCols = wide ? l : shortFor(l);
  *pRows = wide ? shortFor(l) : l;
}

#if VORL_HAVE_GDAL

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>

#include <filesystem>
#include <mutex>

#include "doc/RasterProtocol.h"
#include "doc/RasterSpawn.h"

namespace {

namespace rp = raster_protocol;

// The raster reader process, started once (ahead of time by GdalPreload, else by the first
// request) and asked one request at a time. When it ends (a file made GDAL fail) the request
// fails with a reason and the next one starts a new reader.
class RasterReader {
 public:
  ~RasterReader() { Stop(); }

  std::mutex& Mutex() { return m_mutex; }

  // Takes over the reader the launcher started, when it handed one over; the hand-over is
  // taken only for a socket of ours whose reader is our child and still runs.
  void Adopt() {
    const char* v = std::getenv(raster_spawn::kHandOverVariable);
    if (!v || m_fd >= 0) return;
    int fd = -1;
    long pid = -1;
    char rest = 0;
    const bool parsed = std::sscanf(v, "%d %ld %c", &fd, &pid, &rest) == 2;
    ::unsetenv(raster_spawn::kHandOverVariable);  // not for the programs this one starts
    struct stat st;
    int status = 0;
    if (!parsed || fd < 3 || pid <= 0 || ::fstat(fd, &st) != 0 || !S_ISSOCK(st.st_mode) ||
        ::waitpid(pid_t(pid), &status, WNOHANG) != 0)
      return;
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    m_fd = fd;
    m_pid = pid_t(pid);
    m_bReady = false;
  }

  // Starts the reader unless it runs. False when it cannot be started.
  bool Start() {
    if (m_fd >= 0) return true;
    if (m_bMissing) return false;
    const std::string path = ReaderPath();
    const int rc = raster_spawn::Spawn(path, &m_fd, &m_pid);
    if (rc != 0) {
      m_fd = -1;
      m_bMissing = true;
      std::fprintf(stderr, "vorl: raster files cannot be read: %s: %s\n", path.c_str(),
                   std::strerror(rc));
      return false;
    }
    m_bReady = false;
    return true;
  }

  // True once the reader has said it is ready, without waiting for it.
  bool Ready() {
    if (m_fd < 0) return m_bMissing;
    if (m_bReady) return true;
    pollfd p{m_fd, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0 && AwaitReady();
  }

  // Waits for the reader to be ready (started if need be). False when it is not there or ended.
  bool AwaitReady() {
    if (!Start()) return false;
    if (m_bReady) return true;
    std::uint8_t code = 0;
    if (!rp::Recv(m_fd, &code) || code != rp::kReady) return Lost();
    m_bReady = true;
    return true;
  }

  // The reader has gone (or spoke out of turn): it is let go; false for the caller to return.
  bool Lost() {
    Stop();
    return false;
  }

  int Fd() const { return m_fd; }

  // True when the reader answers; a reader gone is let go.
  bool Ping() {
    std::uint8_t claims = 0;
    if (rp::Send(m_fd, rp::kClaims) && rp::SendString(m_fd, std::string()) &&
        rp::Recv(m_fd, &claims))
      return true;
    return Lost();
  }

  // Ends the reader; the next request starts a new one.
  void Stop() {
    if (m_fd < 0) return;
    ::close(m_fd);  // the reader sees the end of its input and ends
    m_fd = -1;
    m_bReady = false;
    int status = 0;
    while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
    m_pid = -1;
  }

 private:
  // By its full path, never through a search: beside the program's own file (installed or
  // built), else in the build tree (for the tests and benchmarks, which live elsewhere).
  static std::string ReaderPath() {
    std::error_code ec;
    const std::filesystem::path beside =
        std::filesystem::path(raster_spawn::OwnFolder()) / raster_spawn::kReaderName;
    if (std::filesystem::is_regular_file(beside, ec)) return beside.string();
    return std::string(VORL_RASTER_READER_BUILD_DIR "/") + raster_spawn::kReaderName;
  }

  std::mutex m_mutex;
  int m_fd = -1;
  pid_t m_pid = -1;
  bool m_bReady = false;
  bool m_bMissing = false;  // the reader could not be started: text grids only
};

RasterReader& Reader() {
  static RasterReader reader;
  return reader;
}

const char kReaderEnded[] = ": the raster reader ended while reading it";

}  // namespace

bool GdalAvailable() {
  const std::lock_guard<std::mutex> lock(Reader().Mutex());
  return Reader().AwaitReady();
}

void GdalPreload() {
  const std::lock_guard<std::mutex> lock(Reader().Mutex());
  Reader().Adopt();
  Reader().Start();
}

bool GdalReady() {
  const std::lock_guard<std::mutex> lock(Reader().Mutex());
  return Reader().Ready();
}

void GdalStopReader() {
  const std::lock_guard<std::mutex> lock(Reader().Mutex());
  Reader().Stop();
}

bool GdalClaims(const std::string& name) {
  // A name that exists but is no regular file (a pipe, a device) is not probed: what the
  // identification reads would be lost to the text loader.
  struct stat st;
  if (::stat(name.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return false;
  RasterReader& r = Reader();
  const std::lock_guard<std::mutex> lock(r.Mutex());
  // A reader that ended since the last request (killed from outside) is replaced once.
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::uint8_t claims = 0;
    if (!r.AwaitReady()) continue;
    if (rp::Send(r.Fd(), rp::kClaims) && rp::SendString(r.Fd(), name) &&
        rp::Recv(r.Fd(), &claims))
      return claims != 0;
    r.Lost();
  }
  return false;
}

bool GdalLoadGrid(const std::string& name, bool full, CVorlDoc* pDoc, std::string* pReason) {
  RasterReader& r = Reader();
  const std::lock_guard<std::mutex> lock(r.Mutex());
  // A reader that ended since the last request (killed from outside) is replaced: the open
  // goes to a reader that answers.
  bool answers = false;
  for (int attempt = 0; attempt < 2 && !answers; ++attempt) {
    if (!r.AwaitReady()) continue;
    answers = r.Ping();
  }
  if (!answers) {
    *pReason = name + ": the raster reader is not available";
    return false;
  }
  const int fd = r.Fd();
  // The reader broke off the conversation: it is let go, and the open fails with why.
  const auto ended = [&] {
    *pReason = name + kReaderEnded;
    return r.Lost();
  };
  // The answer to a request: kOk, or kFail with its reason in *pReason.
  const auto answer = [&](std::uint8_t code) {
    if (code == rp::kOk) return true;
    if (code != rp::kFail || !rp::RecvString(fd, pReason)) ended();
    return false;
  };
  std::uint8_t code = 0;
  rp::Info info{};
  std::string driver, crs;
  if (!rp::Send(fd, rp::kOpen) || !rp::SendString(fd, name) || !rp::Recv(fd, &code)) {
    return ended();
  }
  if (!answer(code)) return false;
  if (!rp::Recv(fd, &info) || !rp::RecvString(fd, &driver) || !rp::RecvString(fd, &crs)) {
    return ended();
  }
  // Closed on every way out: the reader keeps one raster open at a time.
  struct Closer {
    RasterReader& r;
    ~Closer() {
      if (r.Fd() >= 0 && !rp::Send(r.Fd(), rp::kClose)) r.Lost();
    }
  } closer{r};

  std::uint64_t cols = std::uint64_t(info.nCols), rows = std::uint64_t(info.nRows);
  if (!full) ReducedRasterSize(cols, rows, kRasterCellBudget, &cols, &rows);
  const bool reduced = cols != std::uint64_t(info.nCols) || rows != std::uint64_t(info.nRows);
  const std::uint64_t n = cols * rows;
  CheckGridAllocation(n, sizeof(double), 0);
  std::unique_ptr<double[]> cells(new (std::nothrow) double[std::size_t(n)]);
  if (!cells) throw CMemoryException();
  // The cells come in strips, each a whole number of cells, filling the array in order.
  if (!rp::Send(fd, rp::kRead) || !rp::Send(fd, std::int64_t(cols)) ||
      !rp::Send(fd, std::int64_t(rows))) {
    return ended();
  }
  std::uint64_t got = 0;  // bytes received
  for (;;) {
    if (!rp::Recv(fd, &code)) {
      return ended();
    }
    if (code != rp::kData) break;
    std::uint64_t bytes = 0;
    if (!rp::Recv(fd, &bytes) || bytes > n * sizeof(double) - got ||
        !rp::RecvAll(fd, reinterpret_cast<char*>(cells.get()) + got, std::size_t(bytes))) {
      return ended();
    }
    got += bytes;
  }
  if (!answer(code)) return false;
  if (got != n * sizeof(double)) {
    return ended();
  }

  // NODATA cells become NaN; a float band compares in its own precision, where the stored
  // value and the declared one agree.
  const bool hasNoData = info.bHasNoData && !std::isnan(info.dNoData);
  const double noData = info.dNoData;
  const bool unpack = (info.bHasScale && info.dScale != 1.0) ||
                      (info.bHasOffset && info.dOffset != 0.0);
  const double scale = info.dScale, offset = info.dOffset;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (std::uint64_t i = 0; i < n; ++i) {
    double v = cells[i];
    if (hasNoData && (info.bFloat32 ? float(v) == float(noData) : v == noData)) {
      cells[i] = nan;
    } else if (unpack) {
      cells[i] = v * scale + offset;  // packed values (NetCDF scale_factor, add_offset)
    }
  }

  pDoc->SetGrid(std::move(cells), std::int32_t(rows), std::int32_t(cols));
  CVorlDoc::RasterSource& src = pDoc->m_raster;
  src.strDriver = driver;
  src.nFullCols = info.nCols;
  src.nFullRows = info.nRows;
  src.bReduced = reduced;
  if (info.bHasPixelSize) {
    src.bHasPixelSize = true;
    src.dPixelX = std::fabs(info.dPixelX);
    src.dPixelY = std::fabs(info.dPixelY);
  }
  src.strCrs = crs;
  return true;
}

#else  // without GDAL: every file goes to the text loader

bool GdalAvailable() { return false; }
void GdalPreload() {}
bool GdalReady() { return true; }
void GdalStopReader() {}
bool GdalClaims(const std::string&) { return false; }
bool GdalLoadGrid(const std::string& name, bool, CVorlDoc*, std::string* pReason) {
  *pReason = name + ": built without GDAL";
  return false;
}

#endif
