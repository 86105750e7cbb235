// vorl-raster: the raster reader process. It registers GDAL's drivers, says it is ready, and
// then answers the program's requests on the socket it was given as its standard input
// (RasterProtocol.h): which files GDAL claims, and the band of one open raster at a time. It
// identifies, opens and reads; what the cells mean (missing cells, scale and offset, the
// reduced size) is decided by the program. It ends when the program closes the socket.
#include <cpl_conv.h>
#include <cpl_error.h>
#include <cpl_string.h>
#include <gdal.h>
#include <ogr_srs_api.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "doc/RasterProtocol.h"

namespace {

// GDAL's messages come here instead of the terminal. The reason of a failed read is taken from
// GDAL's last error afterwards; nothing is printed.
void CPL_STDCALL QuietErrorHandler(CPLErr, CPLErrorNum, const char*) {}

// Raster drivers that claim any plain matrix of numbers: such files stay with the text loader.
bool IsGenericTextDriver(const char* name) {
  static const char* const kGeneric[] = {"XYZ", "CSV"};
  for (const char* g : kGeneric)
    if (std::strcmp(name, g) == 0) return true;
  return false;
}

// The raster drivers other than the generic text ones, as GDAL's allowed-driver list.
char** g_allowedDrivers = nullptr;

void InitGdal() {
  CPLSetErrorHandler(QuietErrorHandler);
  // No side files: GDAL's auxiliary metadata would be written beside a grid file.
  CPLSetConfigOption("GDAL_PAM_ENABLED", "NO");
  GDALAllRegister();
  const int n = GDALGetDriverCount();
  for (int i = 0; i < n; ++i) {
    GDALDriverH d = GDALGetDriver(i);
    const char* name = GDALGetDriverShortName(d);
    if (!name || IsGenericTextDriver(name)) continue;
    // One item, not the whole metadata list: building that costs a driver tens of
    // microseconds, all of them together over 10 ms.
    const char* raster = GDALGetMetadataItem(d, GDAL_DCAP_RASTER, nullptr);
    if (!raster || !CPLTestBool(raster)) continue;
    g_allowedDrivers = CSLAddString(g_allowedDrivers, name);
  }
}

// GDAL's last error as one line, or `fallback` when it gave none.
std::string LastError(const std::string& fallback) {
  std::string msg = CPLGetLastErrorType() >= CE_Failure ? CPLGetLastErrorMsg() : "";
  for (char& ch : msg)
    if (ch == '\n' || ch == '\r') ch = ' ';
  return msg.empty() ? fallback : msg;
}

struct DatasetCloser {
  void operator()(void* h) const { GDALClose(h); }
};
using Dataset = std::unique_ptr<void, DatasetCloser>;

Dataset OpenRaster(const char* name) {
  // The decimal text of an ASCII grid is read as doubles, as the text loader reads it (the
  // drivers' default would be single precision for values with a fraction).
  const char* options[] = {nullptr, nullptr};
  GDALDriverH d = GDALIdentifyDriverEx(name, GDAL_OF_RASTER, g_allowedDrivers, nullptr);
  const char* driver = d ? GDALGetDriverShortName(d) : "";
  if (std::strcmp(driver, "AAIGrid") == 0 || std::strcmp(driver, "GRASSASCIIGrid") == 0)
    options[0] = "DATATYPE=Float64";
  return Dataset(GDALOpenEx(name, GDAL_OF_RASTER | GDAL_OF_READONLY | GDAL_OF_VERBOSE_ERROR,
                            g_allowedDrivers, options, nullptr));
}

// Dimensions named by a subdataset description such as "[180x360] z (32-bit floating-point)";
// 0 when it names none.
int DescribedDimensions(const char* desc) {
  if (!desc || desc[0] != '[') return 0;
  int dims = 1;
  for (const char* p = desc + 1; *p && *p != ']'; ++p) {
    if (*p == 'x') ++dims;
    else if (*p < '0' || *p > '9') return 0;
  }
  return dims;
}

// A container of several variables (NetCDF and the like) opens without bands; its first 2-D
// subdataset is the grid. Null with the reason when there is none.
Dataset OpenFirst2DSubdataset(GDALDatasetH hContainer, const std::string& name,
                              std::string* pReason) {
  char** sub = GDALGetMetadata(hContainer, "SUBDATASETS");
  std::string chosen;
  for (int i = 1; chosen.empty(); ++i) {
    const std::string key = "SUBDATASET_" + std::to_string(i);
    const char* subName = CSLFetchNameValue(sub, (key + "_NAME").c_str());
    if (!subName) break;
    if (DescribedDimensions(CSLFetchNameValue(sub, (key + "_DESC").c_str())) == 2) chosen = subName;
  }
  if (chosen.empty()) {
    *pReason = name + ": no 2-D variable";
    return nullptr;
  }
  CPLErrorReset();
  Dataset ds = OpenRaster(chosen.c_str());
  if (!ds || GDALGetRasterCount(ds.get()) < 1) {
    *pReason = LastError(chosen + ": cannot be read");
    return nullptr;
  }
  return ds;
}

namespace rp = raster_protocol;

// The open raster: the dataset and its band 1.
struct Raster {
  std::string name;
  Dataset ds;
  GDALRasterBandH band = nullptr;
};

bool Fail(int fd, const std::string& reason) {
  return rp::Send(fd, rp::kFail) && rp::SendString(fd, reason);
}

bool Claims(int fd, const std::string& name) {
  GDALDriverH d = GDALIdentifyDriverEx(name.c_str(), GDAL_OF_RASTER, g_allowedDrivers, nullptr);
  CPLErrorReset();
  return rp::Send(fd, std::uint8_t(d != nullptr));
}

bool Open(int fd, const std::string& name, std::unique_ptr<Raster>* pOpen) {
  pOpen->reset();
  auto r = std::make_unique<Raster>();
  r->name = name;
  CPLErrorReset();
  r->ds = OpenRaster(name.c_str());
  if (!r->ds) return Fail(fd, LastError(name + ": cannot be opened as a raster"));
  if (GDALGetRasterCount(r->ds.get()) < 1) {
    std::string why;
    r->ds = OpenFirst2DSubdataset(r->ds.get(), name, &why);
    if (!r->ds) return Fail(fd, why);
  }
  r->band = GDALGetRasterBand(r->ds.get(), 1);
  const int cols = GDALGetRasterXSize(r->ds.get());
  const int rows = GDALGetRasterYSize(r->ds.get());
  if (!r->band || cols < 1 || rows < 1) return Fail(fd, name + ": no raster band");
  rp::Info info{};
  info.nCols = cols;
  info.nRows = rows;
  GDALDriverH drv = GDALGetDatasetDriver(r->ds.get());
  const std::string driver = drv ? GDALGetDriverShortName(drv) : "";
  double gt[6];
  if (GDALGetGeoTransform(r->ds.get(), gt) == CE_None) {
    info.bHasPixelSize = 1;
    info.dPixelX = gt[1];
    info.dPixelY = gt[5];
  }
  std::string crs;
  if (OGRSpatialReferenceH srs = GDALGetSpatialRef(r->ds.get())) {
    if (const char* name = OSRGetName(srs)) crs = name;
  }
  int flag = 0;
  info.dNoData = GDALGetRasterNoDataValue(r->band, &flag);
  info.bHasNoData = flag;
  info.bFloat32 = GDALGetRasterDataType(r->band) == GDT_Float32;
  info.dScale = GDALGetRasterScale(r->band, &flag);
  info.bHasScale = flag;
  info.dOffset = GDALGetRasterOffset(r->band, &flag);
  info.bHasOffset = flag;
  CPLErrorReset();
  *pOpen = std::move(r);
  return rp::Send(fd, rp::kOk) && rp::Send(fd, info) && rp::SendString(fd, driver) &&
         rp::SendString(fd, crs);
}

bool SendCells(int fd, const double* cells, std::size_t count) {
  const std::uint64_t bytes = std::uint64_t(count) * sizeof(double);
  return rp::Send(fd, rp::kData) && rp::Send(fd, bytes) && rp::SendAll(fd, cells, bytes);
}

// The band as cols x rows doubles, row 0 at the top. A read at the raster's own size goes in
// strips of rows (the same cells as one read, with a strip's memory only); a reduced read is
// averaged over the whole raster at once (GDAL's overviews when the file has them).
bool Read(int fd, Raster* r, std::int64_t cols, std::int64_t rows) {
  if (!r) return Fail(fd, "no raster open");
  const int fullCols = GDALGetRasterXSize(r->ds.get());
  const int fullRows = GDALGetRasterYSize(r->ds.get());
  if (cols < 1 || rows < 1 || cols > fullCols || rows > fullRows)
    return Fail(fd, r->name + ": cannot be read at that size");
  const bool reduced = cols != fullCols || rows != fullRows;
  constexpr std::size_t kStripBytes = std::size_t(8) << 20;
  const std::int64_t strip =
      reduced ? rows : std::max<std::int64_t>(1, std::int64_t(kStripBytes / (sizeof(double) * cols)));
  std::vector<double> buf;
  try {
    buf.resize(std::size_t(std::min(strip, rows) * cols));
  } catch (const std::bad_alloc&) {
    return Fail(fd, r->name + ": out of memory");
  }
  for (std::int64_t y = 0; y < rows; y += strip) {
    const std::int64_t n = std::min(strip, rows - y);
    GDALRasterIOExtraArg extra;
    INIT_RASTERIO_EXTRA_ARG(extra);
    extra.eResampleAlg = reduced ? GRIORA_Average : GRIORA_NearestNeighbour;
    CPLErrorReset();
    const int srcY = reduced ? 0 : int(y), srcRows = reduced ? fullRows : int(n);
    if (GDALRasterIOEx(r->band, GF_Read, 0, srcY, fullCols, srcRows, buf.data(), int(cols), int(n),
                       GDT_Float64, 0, 0, &extra) != CE_None)
      return Fail(fd, LastError(r->name + ": cannot be read"));
    if (!SendCells(fd, buf.data(), std::size_t(n * cols))) return false;
  }
  CPLErrorReset();
  return rp::Send(fd, rp::kOk);
}

// Answers requests until the program closes the socket (or the conversation breaks).
int Serve(int fd) {
  std::unique_ptr<Raster> open;
  for (;;) {
    std::uint8_t code = 0;
    if (!rp::Recv(fd, &code)) return 0;
    bool ok = false;
    std::string name;
    switch (code) {
      case rp::kClaims: ok = rp::RecvString(fd, &name) && Claims(fd, name); break;
      case rp::kOpen: ok = rp::RecvString(fd, &name) && Open(fd, name, &open); break;
      case rp::kRead: {
        std::int64_t cols = 0, rows = 0;
        ok = rp::Recv(fd, &cols) && rp::Recv(fd, &rows) && Read(fd, open.get(), cols, rows);
        break;
      }
      case rp::kClose: open.reset(); ok = true; break;
      default: break;
    }
    if (!ok) return 1;
  }
}

}  // namespace

int main() {
  constexpr int kSocket = 0;  // the program hands its end of the socket in as standard input
  try {
    InitGdal();
    if (!raster_protocol::Send(kSocket, raster_protocol::kReady)) return 1;
    return Serve(kSocket);
  } catch (...) {
    return 1;  // memory ran out: the program sees the conversation end and says so
  }
}
