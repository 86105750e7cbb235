// Headless export: one drawing pass of a new view of a grid file, written as a picture or as
// the trace of its drawing calls.
#pragma once

#include <ostream>
#include <string>

#include "DocLoader.h"
#include "ExportOptions.h"

// Exit codes of the export.
enum { EXPORT_OK = 0, EXPORT_FAILED = 1, EXPORT_USAGE = 2 };

// Makes sure a QGuiApplication runs (fonts of raster, vector and PDF output), on the offscreen
// platform unless QT_QPA_PLATFORM says otherwise. Does nothing when an application exists.
void EnsureGuiApplication();

// The line a command line prints when a grid file did not open: GDAL's reason for a raster it
// could not read, else the failed-open message.
std::string OpenFailureText(LoadStatus status, const std::string& reason);

// Loads opts.file as the open command does, gives a new view its initial update (stored view
// settings read, never written), applies the options and writes opts.out by its format.
// Messages go to err. Returns EXPORT_OK, EXPORT_FAILED (file cannot be opened, output cannot
// be written) or EXPORT_USAGE (a --range outside the grid, a size the format cannot take).
int RunExport(const ExportOptions& opts, std::ostream& err);
