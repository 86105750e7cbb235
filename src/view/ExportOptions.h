// Arguments of the headless export: "--export OUT [options] FILE", parsed into a struct, and
// the step that puts the options into a freshly initialised view.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "res/Types.h"

class CVorlView;

struct ExportOptions {
  enum class Format { png, svg, pdf, trace };

  std::string out;   // OUT
  std::string file;  // FILE
  Format format = Format::png;
  int width = 800;   // --size
  int height = 600;
  bool hasPaper = false;  // --paper given
  int paperW = 210;       // --paper, mm
  int paperH = 297;
  bool full = false;  // --full: a large raster read whole

  std::optional<double> angleX, angleY, angleZ;
  std::optional<double> zoom, zScale, yScale;
  bool hasRange = false;
  int colMin = 0, rowMin = 0, colMax = 0, rowMax = 0;
  std::optional<double> zMin, zMax;
  std::optional<double> contourMin, contourMax, contourPitch;
  std::optional<int> contourType, fill, border, layer;
  std::optional<CString> title;
  std::optional<CString> axisX, axisY, axisZ;
  std::optional<COLORREF> fore, back, contourColor;
  std::optional<int> threads;  // --threads: threads for the load and the pass (0: the machine's)
};

// Parses the arguments after "--export" (OUT, options, FILE). On a malformed option or value
// returns false with a message naming it in *error.
bool ParseExportArgs(const std::vector<std::string>& args, ExportOptions* opts, std::string* error);

// The output format an extension names (".png", ".svg", ".pdf", ".trace", in any case); false
// when the name has none of them.
bool ExportFormatOf(const std::string& name, ExportOptions::Format* f);

// Whole-token number parsing: integers decimal or 0x-hex with an optional sign; doubles in the
// C locale (as strtod reads them, infinities included).
bool ParseIntToken(const std::string& s, int* v);
bool ParseColorToken(const std::string& s, COLORREF* v);
bool ParseDoubleToken(const std::string& s, double* v);

// False (with a message) when the --range does not lie within a grid of cols x rows.
bool CheckExportRange(const ExportOptions& opts, int cols, int rows, std::string* error);

// Sets the view members the options name; the view has had its initial update.
void ApplyExportOptions(const ExportOptions& opts, CVorlView* pView);
