#include "doc/GdalGrid.h"

#include <cmath>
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

#include <cpl_conv.h>
#include <cpl_error.h>
#include <cpl_string.h>
#include <gdal.h>
#include <ogr_srs_api.h>

#include <cstring>
#include <mutex>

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
  static std::once_flag once;
  std::call_once(once, [] {
    CPLSetErrorHandler(QuietErrorHandler);
    // No side files: GDAL's auxiliary metadata would be written beside a grid file.
    CPLSetConfigOption("GDAL_PAM_ENABLED", "NO");
    GDALAllRegister();
    const int n = GDALGetDriverCount();
    for (int i = 0; i < n; ++i) {
      GDALDriverH d = GDALGetDriver(i);
      const char* name = GDALGetDriverShortName(d);
      if (!name || IsGenericTextDriver(name)) continue;
      if (!CPLFetchBool(GDALGetMetadata(d, nullptr), GDAL_DCAP_RASTER, false)) continue;
      g_allowedDrivers = CSLAddString(g_allowedDrivers, name);
    }
  });
}

struct DatasetCloser {
  void operator()(void* h) const { GDALClose(h); }
};
using Dataset = std::unique_ptr<void, DatasetCloser>;

// GDAL's last error as one line, or `fallback` when it gave none.
std::string LastError(const std::string& fallback) {
  std::string msg = CPLGetLastErrorType() >= CE_Failure ? CPLGetLastErrorMsg() : "";
  for (char& ch : msg)
    if (ch == '\n' || ch == '\r') ch = ' ';
  return msg.empty() ? fallback : msg;
}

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

}  // namespace

bool GdalAvailable() { return true; }

bool GdalClaims(const std::string& name) {
  // A name that exists but is no regular file (a pipe, a device) is not probed: what the
  // identification reads would be lost to the text loader.
  struct stat st;
  if (::stat(name.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return false;
  InitGdal();
  GDALDriverH d = GDALIdentifyDriverEx(name.c_str(), GDAL_OF_RASTER, g_allowedDrivers, nullptr);
  CPLErrorReset();
  return d != nullptr;
}

bool GdalLoadGrid(const std::string& name, bool full, CVorlDoc* pDoc, std::string* pReason) {
  InitGdal();
  std::string reason;
  CPLErrorReset();
  Dataset ds = OpenRaster(name.c_str());
  if (!ds) {
    *pReason = LastError(name + ": cannot be opened as a raster");
    return false;
  }
  if (GDALGetRasterCount(ds.get()) < 1) {
    ds = OpenFirst2DSubdataset(ds.get(), name, &reason);
    if (!ds) {
      *pReason = reason;
      return false;
    }
  }
  GDALRasterBandH band = GDALGetRasterBand(ds.get(), 1);
  const int fullCols = GDALGetRasterXSize(ds.get());
  const int fullRows = GDALGetRasterYSize(ds.get());
  if (!band || fullCols < 1 || fullRows < 1) {
    *pReason = name + ": no raster band";
    return false;
  }

  std::uint64_t cols = std::uint64_t(fullCols), rows = std::uint64_t(fullRows);
  if (!full) ReducedRasterSize(cols, rows, kRasterCellBudget, &cols, &rows);
  const bool reduced = cols != std::uint64_t(fullCols) || rows != std::uint64_t(fullRows);
  const std::uint64_t n = cols * rows;
  CheckGridAllocation(n, sizeof(double), 0);
  std::unique_ptr<double[]> cells(new (std::nothrow) double[std::size_t(n)]);
  if (!cells) throw CMemoryException();

  GDALRasterIOExtraArg extra;
  INIT_RASTERIO_EXTRA_ARG(extra);
  extra.eResampleAlg = reduced ? GRIORA_Average : GRIORA_NearestNeighbour;
  CPLErrorReset();
  // Row 0 of the buffer is the raster's top row; cells are doubles, one row after another.
  if (GDALRasterIOEx(band, GF_Read, 0, 0, fullCols, fullRows, cells.get(), int(cols), int(rows),
                     GDT_Float64, 0, 0, &extra) != CE_None) {
    *pReason = LastError(name + ": cannot be read");
    return false;
  }

  // NODATA cells become NaN; a float band compares in its own precision, where the stored
  // value and the declared one agree.
  int hasNoData = 0;
  const double noData = GDALGetRasterNoDataValue(band, &hasNoData);
  const bool floatBand = GDALGetRasterDataType(band) == GDT_Float32;
  int hasScale = 0, hasOffset = 0;
  const double scale = GDALGetRasterScale(band, &hasScale);
  const double offset = GDALGetRasterOffset(band, &hasOffset);
  const bool unpack = (hasScale && scale != 1.0) || (hasOffset && offset != 0.0);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (std::uint64_t i = 0; i < n; ++i) {
    double v = cells[i];
    if (hasNoData && !std::isnan(noData) &&
        (floatBand ? float(v) == float(noData) : v == noData)) {
      cells[i] = nan;
    } else if (unpack) {
      cells[i] = v * scale + offset;  // packed values (NetCDF scale_factor, add_offset)
    }
  }

  pDoc->SetGrid(std::move(cells), std::int32_t(rows), std::int32_t(cols));
  CVorlDoc::RasterSource& src = pDoc->m_raster;
  GDALDriverH drv = GDALGetDatasetDriver(ds.get());
  src.strDriver = drv ? GDALGetDriverShortName(drv) : "";
  src.nFullCols = fullCols;
  src.nFullRows = fullRows;
  src.bReduced = reduced;
  double gt[6];
  if (GDALGetGeoTransform(ds.get(), gt) == CE_None) {
    src.bHasPixelSize = true;
    src.dPixelX = std::fabs(gt[1]);
    src.dPixelY = std::fabs(gt[5]);
  }
  if (OGRSpatialReferenceH srs = GDALGetSpatialRef(ds.get())) {
    if (const char* crs = OSRGetName(srs)) src.strCrs = crs;
  }
  CPLErrorReset();
  return true;
}

#else  // without GDAL: every file goes to the text loader

bool GdalAvailable() { return false; }
bool GdalClaims(const std::string&) { return false; }
bool GdalLoadGrid(const std::string& name, bool, CVorlDoc*, std::string* pReason) {
  *pReason = name + ": built without GDAL";
  return false;
}

#endif
