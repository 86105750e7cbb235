// Raster files through GDAL: which files it takes, and band 1 (or a NetCDF file's first 2-D
// variable) read into a document as doubles, with NODATA and NaN cells missing.
#pragma once

#include <cstdint>
#include <string>

class CVorlDoc;

// Rasters beyond this many cells are read reduced unless the whole raster is asked for.
inline constexpr std::uint64_t kRasterCellBudget = 16777216;  // 4096 x 4096

// GDAL runs in a raster reader process of the program's own (vorl-raster), started by the
// first call that needs it, or ahead of time by GdalPreload, and asked one request at a time.

// True when the program was built with GDAL and its raster reader runs.
bool GdalAvailable();

// Starts the raster reader, so that the first file opened need not wait for GDAL to load.
// Does nothing when it runs.
void GdalPreload();

// True once the raster reader has started (or was found missing): the calls below then
// answer without waiting for it.
bool GdalReady();

// Ends the raster reader; the next call that needs it starts a new one.
void GdalStopReader();

// True when GDAL's identification names a raster driver for the name other than its generic
// text drivers (XYZ and the like), which would claim every plain matrix of numbers. The name is
// a file or one of GDAL's dataset names (NETCDF:"file.nc":var). False without GDAL.
bool GdalClaims(const std::string& name);

// The size of a raster read at most `budget` cells: the largest cols x rows within the budget
// with the aspect of the full size (each side at least 1). The full size when it fits.
void ReducedRasterSize(std::uint64_t fullCols, std::uint64_t fullRows, std::uint64_t budget,
                       std::uint64_t* pCols, std::uint64_t* pRows);

// Reads the raster into the document (which must have no grid): band 1, or the first 2-D
// variable when the file holds several (a NetCDF file). Row 0 is the raster's top row. A raster
// beyond kRasterCellBudget cells is read reduced by averaging (GDAL's overviews when the file
// has them) unless `full`. False with a one-line reason when GDAL cannot read it; the document
// is then left without a grid. Throws CMemoryException when the cells do not fit in memory.
bool GdalLoadGrid(const std::string& name, bool full, CVorlDoc* pDoc, std::string* pReason);
