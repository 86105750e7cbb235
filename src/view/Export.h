// Headless export: one drawing pass of a new view of a grid file, written as a picture or as
// the trace of its drawing calls.
#pragma once

#include <QImage>
#include <cstdint>
#include <ostream>
#include <string>

#include "doc/DocLoader.h"
#include "view/ExportOptions.h"

class CVorlView;

// Exit codes of the export.
enum { EXPORT_OK = 0, EXPORT_FAILED = 1, EXPORT_USAGE = 2 };

// Makes sure a QGuiApplication runs (fonts of raster, vector and PDF output), on the offscreen
// platform unless QT_QPA_PLATFORM says otherwise. Does nothing when an application exists.
void EnsureGuiApplication();

// The line a command line prints when a grid file did not open: GDAL's reason for a raster it
// could not read, else the failed-open message.
std::string OpenFailureText(LoadStatus status, const std::string& reason);

// One pass of the view on a white image of width x height, as the window shows it.
QImage RenderViewImage(CVorlView* pView, int width, int height);

// The most figures (figures and texts) a PDF page is written with: the PDF writer holds a
// page's content in memory, about 60 bytes a figure.
inline constexpr std::uint64_t kMaxPdfFigures = 16000000;

// Writes one pass of the view as opts.format (PNG, SVG or PDF) at opts.width x opts.height to
// opts.out through WriteFileWhole: a new file beside it replaces opts.out only when all of it
// was written, so a failure leaves opts.out as it was; anything but a regular file under that
// name (also behind a link) is refused, and so is a PDF of more than kMaxPdfFigures figures. *error, when given, names the file and the reason of a
// failure. The view's host has that client size.
bool WriteViewPicture(const ExportOptions& opts, CVorlView* pView, std::string* error = nullptr);

// Loads opts.file as the open command does, gives a new view its initial update (stored view
// settings read, never written), applies the options and writes opts.out by its format.
// Messages go to err. Returns EXPORT_OK, EXPORT_FAILED (file cannot be opened, output cannot
// be written) or EXPORT_USAGE (a --range outside the grid, a size the format cannot take).
int RunExport(const ExportOptions& opts, std::ostream& err);
