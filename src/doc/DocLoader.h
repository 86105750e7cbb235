// Opening a grid file as a document: what the framework's open command does.
#pragma once

#include <memory>
#include <string>

#include "doc/CVorlDoc.h"

enum class LoadStatus {
  ok,           // a document was made (possibly without a grid)
  cannotOpen,   // the file could not be opened for reading
  outOfMemory,  // the memory for the text or the cells could not be obtained
  unreadable,   // GDAL claims the file but cannot read it (the reason says why)
};

struct LoadOptions {
  bool bFullRaster = false;  // read a large raster whole instead of reduced
  // When given: a file that looks like a text matrix while the raster reader is still
  // starting is returned as the text loader reads it, with *pProvisional set, without
  // waiting for the reader's verdict; the caller asks TextReadingStands before it shows or
  // writes anything of it. Without it, the load always waits for the verdict.
  bool* pProvisional = nullptr;
};

// Opens the file for reading, loads it (an empty file is not loaded: a document without a
// grid) and returns the document with its absolute path, its title (the file name) and the
// modified flag cleared. nullptr when the file cannot be opened or memory runs out.
//
// A file that GDAL identifies as a raster of its own (GeoTIFF, ESRI ASCII, NetCDF, ...) is
// read through GDAL; every other file through the text loader. GDAL's dataset names
// (NETCDF:"file.nc":var) are accepted as file names; their title is the file's name and the
// part after it.
std::unique_ptr<CVorlDoc> LoadVorlDocument(const std::string& path);

// The same, telling why no document was made; *pReason (when given) gets a one-line reason
// for an unreadable raster.
std::unique_ptr<CVorlDoc> LoadVorlDocument(const std::string& path, LoadStatus* pStatus);
std::unique_ptr<CVorlDoc> LoadVorlDocument(const std::string& path, const LoadOptions& opts,
                                           LoadStatus* pStatus, std::string* pReason = nullptr);

// True when a file read provisionally as text is not a raster of GDAL's after all, so that
// the text reading stands; false when it must be loaded again (without pProvisional).
bool TextReadingStands(const std::string& path);
