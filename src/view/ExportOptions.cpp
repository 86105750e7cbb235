/*
 * Turns the argument list of an export into an ExportOptions and later lays the given values over
 * a view. Parsing works on whole tokens: trailing text, a wrong number of parts or a number too
 * large for its type fails the option, and ParseExportArgs stops with a message at the first such
 * error. The cell range can be judged only against a loaded grid, so CheckExportRange is a
 * separate step between parsing and ApplyExportOptions.
 */
#include "view/ExportOptions.h"

#include <cctype>

#include "platform/Parallel.h"
#include "platform/Text.h"
#include "view/CVorlView.h"

namespace {

// Optional sign, then decimal digits or 0x and hex digits; the magnitude into *mag.
bool ParseMagnitude(const std::string& s, bool* negative, unsigned long long* mag) {
  std::size_t i = 0;
  *negative = false;
  // Either sign is consumed, but only a minus sets *negative.
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) *negative = s[i++] == '-';
  int base = 10;
  // A plain "0" has no second character and stays decimal, and "010" is ten, not octal. "0x" alone
  // passes here and fails just below, with no digits left.
  if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  if (i >= s.size()) return false;
  unsigned long long v = 0;
  for (; i < s.size(); ++i) {
    const unsigned char ch = static_cast<unsigned char>(s[i]);
    int d;
    if (std::isdigit(ch))
      d = ch - '0';
    else if (base == 16 && std::isxdigit(ch))
      d = std::tolower(ch) - 'a' + 10;
    else
      return false;
    v = v * base + unsigned(d);
    // Tested after each digit, so v is below 2^32 before the next multiplication and cannot
    // overflow its 64 bits.
    if (v > 0xFFFFFFFFull) return false;
  }
  *mag = v;
  return true;
}

// Empty parts are kept, so the callers can check the count: "a,,b" gives three parts and an empty
// string gives one empty part.
std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t pos = s.find(sep, start);
    parts.push_back(s.substr(start, pos == std::string::npos ? std::string::npos : pos - start));
    if (pos == std::string::npos) break;
    start = pos + 1;
  }
  return parts;
}

// Needs exactly count parts. When a later part fails, the earlier ones are already in out, so
// callers use out only on true.
bool ParseDoubles(const std::string& s, std::size_t count, double* out) {
  const std::vector<std::string> parts = Split(s, ',');
  if (parts.size() != count) return false;
  for (std::size_t i = 0; i < count; ++i)
    if (!ParseDoubleToken(parts[i], &out[i])) return false;
  return true;
}

bool ParseInts(const std::string& s, char sep, std::size_t count, int* out) {
  const std::vector<std::string> parts = Split(s, sep);
  if (parts.size() != count) return false;
  for (std::size_t i = 0; i < count; ++i)
    if (!ParseIntToken(parts[i], &out[i])) return false;
  return true;
}

// WxH (or WXH), decimal, with both sides in [lo, hi].
bool ParseSize(const std::string& s, int lo, int hi, int* w, int* h) {
  // The first x separates the sides, so a width cannot be hexadecimal: "0x10x20" splits into "0"
  // and "10x20", and the second part is refused.
  const std::size_t pos = s.find_first_of("xX");
  if (pos == std::string::npos) return false;
  int v[2];
  if (!ParseIntToken(s.substr(0, pos), &v[0]) || !ParseIntToken(s.substr(pos + 1), &v[1]))
    return false;
  // Both sides are checked before either is stored, so a refused size leaves *w and *h unchanged.
  if (v[0] < lo || v[0] > hi || v[1] < lo || v[1] > hi) return false;
  *w = v[0];
  *h = v[1];
  return true;
}

bool ParseFlag(const std::string& s, int* v) {
  if (s == "0") *v = 0;
  else if (s == "1") *v = 1;
  else return false;
  return true;
}

}  // namespace

bool ExportFormatOf(const std::string& out, ExportOptions::Format* f) {
  const std::size_t dot = out.rfind('.');
  // A slash after the last dot means the dot belongs to a folder name: "out.d/pic" has no
  // extension.
  if (dot == std::string::npos || out.find('/', dot) != std::string::npos) return false;
  std::string ext = out.substr(dot + 1);
  for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
  if (ext == "png") *f = ExportOptions::Format::png;
  else if (ext == "svg") *f = ExportOptions::Format::svg;
  else if (ext == "pdf") *f = ExportOptions::Format::pdf;
  else if (ext == "trace") *f = ExportOptions::Format::trace;
  else return false;
  return true;
}

bool ParseIntToken(const std::string& s, int* v) {
  bool neg;
  unsigned long long mag;
  if (!ParseMagnitude(s, &neg, &mag)) return false;
  // The negative side reaches one further, so -2147483648 is accepted. Its magnitude does not fit
  // an int, which is why the negation is done in long long.
  if (neg ? mag > 2147483648ull : mag > 2147483647ull) return false;
  *v = neg ? int(-static_cast<long long>(mag)) : int(mag);
  return true;
}

// Takes the full 32 bits, in decimal or hex. Any minus sign is refused, even in "-0".
bool ParseColorToken(const std::string& s, COLORREF* v) {
  bool neg;
  unsigned long long mag;
  if (!ParseMagnitude(s, &neg, &mag) || neg) return false;
  *v = COLORREF(mag);
  return true;
}

bool ParseDoubleToken(const std::string& s, double* v) {
  // Leading white space is refused here because strtod-style parsing skips it, and the end check
  // below would not notice.
  if (s.empty() || std::isspace(static_cast<unsigned char>(s[0]))) return false;
  char* end = nullptr;
  const double d = StrtodC(s.c_str(), &end);
  if (end != s.c_str() + s.size()) return false;
  *v = d;  // out of range: the infinity or the tiny value strtod gives
  return true;
}

// *o is reset first and filled as the arguments are read, so after a false return it may hold only
// part of them.
bool ParseExportArgs(const std::vector<std::string>& args, ExportOptions* o, std::string* error) {
  *o = ExportOptions();
  if (args.empty()) {
    *error = "--export: OUT is missing";
    return false;
  }
  o->out = args[0];
  if (!ExportFormatOf(o->out, &o->format)) {
    *error = "--export: OUT must end in .png, .svg, .pdf or .trace: '" + o->out + "'";
    return false;
  }
  bool haveFile = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Only a leading "--" marks an option; anything else, even "-x", is taken as the grid file.
    if (a.size() < 2 || a.compare(0, 2, "--") != 0) {
      if (haveFile) {
        *error = "--export: more than one FILE: '" + a + "'";
        return false;
      }
      o->file = a;
      haveFile = true;
      continue;
    }
    // Handled before the value lookup because it takes no value; otherwise it would swallow the
    // next argument.
    if (a == "--full") {
      o->full = true;
      continue;
    }
    if (i + 1 >= args.size()) {
      *error = a + ": value missing";
      return false;
    }
    // The next argument is the value whatever it looks like. That lets "--zscale -2" work, and
    // makes "--zoom --full" a malformed value.
    const std::string& v = args[++i];
    bool ok = true;
    double d[4];
    int n[4];
    if (a == "--size") {
      // Zero passes here; the tighter limits of a PNG are applied in RunExport.
      ok = ParseSize(v, 0, 1000000, &o->width, &o->height);
    } else if (a == "--paper") {
      ok = ParseSize(v, 1, 1000000, &o->paperW, &o->paperH);
      o->hasPaper = ok;
    } else if (a == "--angles") {
      if ((ok = ParseDoubles(v, 3, d))) o->angleX = d[0], o->angleY = d[1], o->angleZ = d[2];
    } else if (a == "--zoom") {
      if ((ok = ParseDoubleToken(v, d))) o->zoom = d[0];
    } else if (a == "--zscale") {
      if ((ok = ParseDoubleToken(v, d))) o->zScale = d[0];
    } else if (a == "--yscale") {
      if ((ok = ParseDoubleToken(v, d))) o->yScale = d[0];
    } else if (a == "--range") {
      // The order is first column, first row, last column, last row: "0,0,9,4" means columns 0 to
      // 9 and rows 0 to 4.
      if ((ok = ParseInts(v, ',', 4, n))) {
        o->hasRange = true;
        o->colMin = n[0], o->rowMin = n[1], o->colMax = n[2], o->rowMax = n[3];
      }
    } else if (a == "--zrange") {
      if ((ok = ParseDoubles(v, 2, d))) o->zMin = d[0], o->zMax = d[1];
    } else if (a == "--contour") {
      if ((ok = ParseDoubles(v, 3, d)))
        o->contourMin = d[0], o->contourMax = d[1], o->contourPitch = d[2];
    } else if (a == "--contour-type") {
      if ((ok = ParseFlag(v, n))) o->contourType = n[0];
    } else if (a == "--fill") {
      if ((ok = ParseIntToken(v, n))) o->fill = n[0];
    } else if (a == "--border") {
      if ((ok = ParseFlag(v, n))) o->border = n[0];
    } else if (a == "--layer") {
      if ((ok = ParseIntToken(v, n))) o->layer = n[0];
    } else if (a == "--threads") {
      if ((ok = ParseThreadCount(v, n))) o->threads = n[0];
    } else if (a == "--title") {
      o->title = v;
    } else if (a == "--axes") {
      // The comma always separates, so an axis name cannot contain one. Empty names count as
      // given: ",,Z" clears the first two.
      const std::vector<std::string> parts = Split(v, ',');
      if ((ok = parts.size() == 3)) o->axisX = parts[0], o->axisY = parts[1], o->axisZ = parts[2];
    } else if (a == "--fore" || a == "--back" || a == "--contour-color") {
      COLORREF cr;
      if ((ok = ParseColorToken(v, &cr))) {
        if (a == "--fore") o->fore = cr;
        else if (a == "--back") o->back = cr;
        else o->contourColor = cr;
      }
    } else {
      *error = a + ": unknown option";
      return false;
    }
    if (!ok) {
      *error = a + ": malformed value '" + v + "'";
      return false;
    }
  }
  if (!haveFile) {
    *error = "--export: FILE is missing";
    return false;
  }
  return true;
}

// Indices start at 0 and both ends are included: with 10 columns a last column of 9 passes and 10
// fails. A grid of no columns or rows fails every range.
bool CheckExportRange(const ExportOptions& o, int cols, int rows, std::string* error) {
  if (!o.hasRange) return true;
  if (0 <= o.colMin && o.colMin <= o.colMax && o.colMax < cols && 0 <= o.rowMin &&
      o.rowMin <= o.rowMax && o.rowMax < rows)
    return true;
  *error = "--range: not within the grid of " + std::to_string(cols) + " columns and " +
           std::to_string(rows) + " rows";
  return false;
}

// Called after OnInitialUpdate, so a given option overrides the view's value and an absent one
// leaves it alone. The range is copied unchecked and relies on an earlier CheckExportRange.
void ApplyExportOptions(const ExportOptions& o, CVorlView* v) {
  // Testing the first of a group is enough, here and for zMin, contourMin and axisX, because
  // ParseExportArgs sets each group together. Code that fills the options another way must do the
  // same.
  if (o.angleX) v->m_dAngleX = *o.angleX, v->m_dAngleY = *o.angleY, v->m_dAngleZ = *o.angleZ;
  if (o.zoom) v->m_dZoom = *o.zoom;
  if (o.zScale) v->m_dZScale = *o.zScale;
  if (o.yScale) v->m_dYScale = *o.yScale;
  if (o.hasRange) {
    v->m_nColMin = o.colMin;
    v->m_nRowMin = o.rowMin;
    v->m_nColMax = o.colMax;
    v->m_nRowMax = o.rowMax;
  }
  if (o.zMin) v->m_dZMin = *o.zMin, v->m_dZMax = *o.zMax;
  if (o.contourMin)
    v->m_dContourMin = *o.contourMin, v->m_dContourMax = *o.contourMax,
    v->m_dContourPitch = *o.contourPitch;
  if (o.contourType) v->m_bContourColor = *o.contourType;
  if (o.fill) v->m_nMeshFillStyle = *o.fill;
  if (o.border) v->m_bMeshBorder = *o.border;
  if (o.layer) v->m_nLayer = *o.layer;
  if (o.title) v->m_strTitle = *o.title;
  if (o.axisX) v->m_strAxisX = *o.axisX, v->m_strAxisY = *o.axisY, v->m_strAxisZ = *o.axisZ;
  if (o.fore) v->m_crFore = *o.fore;
  if (o.back) v->m_crBack = *o.back;
  if (o.contourColor) v->m_crContour = *o.contourColor;
}
