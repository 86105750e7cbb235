// SVG written as a stream: the head at construction, each figure as it is drawn, the end by
// Finish. Runs of open strokes with one pen go into one path element (an opaque stroke drawn
// once or twice over itself looks the same); fills are never merged, so alternate filling
// stays per polygon. The clip becomes a clipPath with a group around what is drawn in it, and
// figures wholly outside it are left out.
#include "platform/CSvgDC.h"

#include <QFontInfo>
#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/PixelRound.h"
#include "platform/Text.h"
#include "res/Convert.h"

namespace {
constexpr std::size_t kFlushAt = 1 << 16;
constexpr int kMaxSubpaths = 4096;  // subpaths of one path element, so elements stay small
constexpr double kPointsPerMm = 72.0 / 25.4;
}  // namespace

CSvgDC::CSvgDC(std::ostream& out, int width, int height, const CString& title)
    : m_out(out), m_nWidth(width), m_nHeight(height) {
  m_map.pxPerMmX = m_map.pxPerMmY = kPointsPerMm;
  OnMappingChanged();
  m_buf.reserve(kFlushAt + 4096);
  Lit("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n<svg width=\"");
  Num(width / kPointsPerMm);
  Lit("mm\" height=\"");
  Num(height / kPointsPerMm);
  Lit("mm\" viewBox=\"0 0 ");
  Num(width);
  m_buf.push_back(' ');
  Num(height);
  Lit("\" xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\">\n<title>");
  Escaped(title);
  Lit("</title>\n");
  Put();
}

CSvgDC::~CSvgDC() = default;

bool CSvgDC::Finish() {
  if (!m_bFinished) {
    m_bFinished = true;
    CloseClip();
    Lit("</svg>\n");
    m_out.write(m_buf.data(), std::streamsize(m_buf.size()));
    m_buf.clear();
    m_out.flush();
    if (!m_out) m_bFailed = true;
  }
  return !m_bFailed;
}

void CSvgDC::Put() {
  if (m_buf.size() < kFlushAt) return;
  if (!m_bFailed) {
    m_out.write(m_buf.data(), std::streamsize(m_buf.size()));
    if (!m_out) m_bFailed = true;
  }
  m_buf.clear();
}

// Up to three decimals, no trailing zeros; whole numbers without a point.
void CSvgDC::Num(double v) {
  char tmp[64];
  if (!std::isfinite(v)) v = 0;
  std::to_chars_result r;
  if (std::fabs(v) < 2147483647.0 && double(TruncToInt(v)) == v) {
    r = std::to_chars(tmp, tmp + sizeof tmp, TruncToInt(v));
  } else {
    r = std::to_chars(tmp, tmp + sizeof tmp, v, std::chars_format::fixed, 3);
    if (r.ec != std::errc()) r = std::to_chars(tmp, tmp + sizeof tmp, v, std::chars_format::scientific, 6);
    char* e = r.ptr;
    if (std::find(tmp, e, '.') != e && std::find(tmp, e, 'e') == e) {
      while (e[-1] == '0') --e;
      if (e[-1] == '.') --e;
    }
    r.ptr = e;
    if (r.ptr - tmp == 2 && tmp[0] == '-' && tmp[1] == '0') r.ptr = tmp + 1, tmp[0] = '0';
  }
  m_buf.append(tmp, std::size_t(r.ptr - tmp));
}

// Six significant digits: factors of the text cells.
void CSvgDC::Scale(double v) {
  char tmp[32];
  if (!std::isfinite(v)) v = 0;
  auto r = std::to_chars(tmp, tmp + sizeof tmp, v, std::chars_format::general, 6);
  m_buf.append(tmp, std::size_t(r.ptr - tmp));
}

void CSvgDC::Point(double x, double y) {
  Num(x);
  m_buf.push_back(' ');
  Num(y);
}

void CSvgDC::RectBox(double l, double t, double w, double h) {
  Lit(" x=\"");
  Num(l);
  Lit("\" y=\"");
  Num(t);
  Lit("\" width=\"");
  Num(w);
  Lit("\" height=\"");
  Num(h);
  m_buf.push_back('"');
}

void CSvgDC::Colour(COLORREF cr) {
  static const char hex[] = "0123456789abcdef";
  char t[7] = {'#'};
  const int r = GetRValue(cr), g = GetGValue(cr), b = GetBValue(cr);
  t[1] = hex[r >> 4], t[2] = hex[r & 15];
  t[3] = hex[g >> 4], t[4] = hex[g & 15];
  t[5] = hex[b >> 4], t[6] = hex[b & 15];
  m_buf.append(t, 7);
}

// Character data: markup escaped, broken UTF-8 and the control characters XML cannot carry
// written as U+FFFD.
void CSvgDC::Escaped(const CString& text) {
  for (char32_t c : DecodeUtf8(text)) {
    switch (c) {
      case '&': Lit("&amp;"); break;
      case '<': Lit("&lt;"); break;
      case '>': Lit("&gt;"); break;
      case '"': Lit("&quot;"); break;
      default:
        if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0xFFFE || c == 0xFFFF)
          c = kReplacementChar;
        m_buf += EncodeUtf8(std::u32string(1, c));
    }
  }
}

double CSvgDC::PenDeviceWidth() const {
  if (m_pPen->m_nWidth <= 0) return 0.0;
  return m_pPen->m_nWidth * std::fabs(m_map.ScaleX());
}

// Figures drawn with a pen sit in a group that gives the pen's width, ends and joins: a width-0
// pen is one unit wide with flat ends and mitred joins (limit 2), a wider one has round ends
// and joins. The group changes only when the pen's width does.
void CSvgDC::PenGroup() {
  const double w = PenDeviceWidth();
  if (m_bPenGroup && m_dGroupWidth == w) return;
  EndStrokes();
  ClosePenGroup();
  Lit("<g fill=\"none\" stroke-width=\"");
  Num(w > 0 ? w : 1.0);
  if (w > 0)
    Lit("\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n");
  else
    Lit("\" stroke-linecap=\"butt\" stroke-linejoin=\"miter\" stroke-miterlimit=\"2\">\n");
  m_bPenGroup = true;
  m_dGroupWidth = w;
}

void CSvgDC::ClosePenGroup() {
  if (!m_bPenGroup) return;
  Lit("</g>\n");
  m_bPenGroup = false;
}

void CSvgDC::StrokeColour() {
  Lit(" stroke=\"");
  Colour(m_pPen->m_cr);
  m_buf.push_back('"');
}

void CSvgDC::EndStrokes() {
  if (!m_bStrokes) return;
  Lit("\"/>\n");
  m_bStrokes = false;
  Put();
}

void CSvgDC::BeginStroke() {
  PenGroup();
  if (m_bStrokes && (m_crStroke != m_pPen->m_cr || m_nSubpaths >= kMaxSubpaths)) EndStrokes();
  if (!m_bStrokes) {
    Lit("<path");
    StrokeColour();
    Lit(" d=\"");
    m_bStrokes = true;
    m_crStroke = m_pPen->m_cr;
    m_nSubpaths = 0;
  } else {
    m_buf.push_back(' ');
  }
  ++m_nSubpaths;
}

void CSvgDC::CloseClip() {
  EndStrokes();
  ClosePenGroup();
  if (!m_bClipGroup) return;
  Lit("</g>\n");
  m_bClipGroup = false;
}

bool CSvgDC::Visible(double l, double t, double r, double b) const {
  if (!m_bClip) return true;
  if (m_clipR - m_clipL <= 0 || m_clipB - m_clipT <= 0) return false;
  const double grow = std::max(1.0, PenDeviceWidth());
  return !(r + grow < m_clipL || l - grow > m_clipR || b + grow < m_clipT || t - grow > m_clipB);
}

int CSvgDC::GetDeviceCaps(int index) const {
  switch (index) {
    case HORZSIZE: return RoundPixel(m_nWidth / kPointsPerMm);
    case VERTSIZE: return RoundPixel(m_nHeight / kPointsPerMm);
    case HORZRES: return m_nWidth;
    case VERTRES: return m_nHeight;
    default: return 0;
  }
}

BOOL CSvgDC::Rectangle(int x1, int y1, int x2, int y2) {
  double l = m_map.ToDeviceX(x1), t = m_map.ToDeviceY(y1);
  double r = m_map.ToDeviceX(x2), b = m_map.ToDeviceY(y2);
  if (r < l) std::swap(l, r);
  if (b < t) std::swap(t, b);
  if (r - l <= 0 || b - t <= 0 || !Visible(l, t, r, b)) return TRUE;
  PenGroup();
  EndStrokes();
  Lit("<rect");
  RectBox(l, t, r - l, b - t);
  Lit(" fill=\"");
  Colour(m_pBrush->m_cr);
  m_buf.push_back('"');
  StrokeColour();
  Lit("/>\n");
  Put();
  return TRUE;
}

void CSvgDC::OnMappingChanged() {
  m_sx = m_map.ScaleX();
  m_sy = m_map.ScaleY();
}

double CSvgDC::DevX(int x) const { return (x - m_map.windowOrg.x) * m_sx + m_map.viewportOrg.x; }
double CSvgDC::DevY(int y) const { return (y - m_map.windowOrg.y) * m_sy + m_map.viewportOrg.y; }

BOOL CSvgDC::Polyline(const CPoint* pts, int count) {
  if (count < 2) return FALSE;
  m_dev.resize(std::size_t(count) * 2);
  double* d = m_dev.data();
  for (int i = 0; i < count; ++i) d[2 * i] = DevX(pts[i].x), d[2 * i + 1] = DevY(pts[i].y);
  double l = d[0], t = d[1], r = l, b = t;
  bool moves = false;
  for (int i = 1; i < count; ++i) {
    const double x = d[2 * i], y = d[2 * i + 1];
    moves |= x != d[0] || y != d[1];
    l = std::min(l, x), r = std::max(r, x), t = std::min(t, y), b = std::max(b, y);
  }
  // A line of no length with flat ends shows nothing.
  if (!moves && PenDeviceWidth() <= 0) return TRUE;
  if (!Visible(l, t, r, b)) return TRUE;
  // The same line again in the same stroke (either way round for a single segment) adds
  // nothing to the picture.
  if (m_bStrokes && m_crStroke == m_pPen->m_cr && m_dGroupWidth == PenDeviceWidth() &&
      m_last.size() == m_dev.size()) {
    if (m_last == m_dev) return TRUE;
    if (count == 2 && m_last[0] == d[2] && m_last[1] == d[3] && m_last[2] == d[0] &&
        m_last[3] == d[1])
      return TRUE;
  }
  BeginStroke();
  m_last = m_dev;
  m_buf.push_back('M');
  Point(d[0], d[1]);
  m_buf.push_back('L');
  for (int i = 1; i < count; ++i) {
    if (i > 1) m_buf.push_back(' ');
    Point(d[2 * i], d[2 * i + 1]);
  }
  Put();
  return TRUE;
}

BOOL CSvgDC::DoLineTo(int x0, int y0, int x1, int y1) {
  const CPoint pts[2] = {{x0, y0}, {x1, y1}};
  return Polyline(pts, 2);
}

BOOL CSvgDC::Polygon(const CPoint* pts, int count) {
  if (count < 2) return FALSE;
  double l = m_map.ToDeviceX(pts[0].x), t = m_map.ToDeviceY(pts[0].y), r = l, b = t;
  for (int i = 1; i < count; ++i) {
    const double x = m_map.ToDeviceX(pts[i].x), y = m_map.ToDeviceY(pts[i].y);
    l = std::min(l, x), r = std::max(r, x), t = std::min(t, y), b = std::max(b, y);
  }
  if (!Visible(l, t, r, b)) return TRUE;
  PenGroup();
  EndStrokes();
  Lit("<path fill=\"");
  Colour(m_pBrush->m_cr);
  Lit("\" fill-rule=\"evenodd\"");
  StrokeColour();
  Lit(" d=\"M");
  for (int i = 0; i < count; ++i) {
    if (i == 1) m_buf.push_back('L');
    if (i > 1) m_buf.push_back(' ');
    Point(m_map.ToDeviceX(pts[i].x), m_map.ToDeviceY(pts[i].y));
  }
  Lit("Z\"/>\n");
  Put();
  return TRUE;
}

// Each character as its own text element, its glyph scaled from the font's advance and line
// height into the cell; an underline is drawn under each cell as the painter draws one.
BOOL CSvgDC::TextOut(int x, int y, const CString& text) {
  if (!LayoutText(m_map, *m_pFont, false, nullptr, x, y, text, &m_text)) return FALSE;
  if (m_text.cells.empty()) return TRUE;
  EndStrokes();
  const QFont& font = m_text.font;
  const QString family = QFontInfo(font).family();
  for (const CTextCell& cell : m_text.cells) {
    const QRectF& c = cell.box;
    if (!Visible(c.left(), c.top(), c.right(), c.bottom())) continue;
    if (m_nBkMode == OPAQUE) {
      Lit("<rect");
      RectBox(c.left(), c.top(), c.width(), c.height());
      Lit(" fill=\"#ffffff\"/>\n");
    }
    if (cell.advance <= 0) continue;
    const double sx = c.width() / cell.advance, sy = c.height() / m_text.lineHeight;
    Lit("<g transform=\"matrix(");
    Scale(sx);
    Lit(" 0 0 ");
    Scale(sy);
    m_buf.push_back(' ');
    Point(c.left(), c.top());
    Lit(")\" fill=\"");
    Colour(m_crText);
    Lit("\"><text x=\"0\" y=\"");
    Num(m_text.ascent);
    Lit("\" font-family=\"");
    Escaped(family.toStdString());
    Lit("\" font-size=\"");
    Num(font.pixelSize());
    Lit("\" font-weight=\"");
    Num(font.weight() >= QFont::Bold ? 700 : 400);
    Lit("\" xml:space=\"preserve\">");
    Escaped(cell.text.toStdString());
    Lit("</text>");
    if (font.underline()) {
      // Where the painter draws it: the line's middle half its width below the position.
      const double uy = m_text.ascent + m_text.underlinePos + m_text.lineWidth / 2;
      Lit("<path fill=\"none\" stroke-linecap=\"butt\" stroke=\"");
      Colour(m_crText);
      Lit("\" stroke-width=\"");
      Num(m_text.lineWidth > 0 ? m_text.lineWidth : 1.0);
      Lit("\" d=\"M0 ");
      Num(uy);
      m_buf.push_back('H');
      Num(cell.advance);
      Lit("\"/>");
    }
    Lit("</g>\n");
    Put();
  }
  return TRUE;
}

int CSvgDC::IntersectClipRect(int x1, int y1, int x2, int y2) {
  double l = m_map.ToDeviceX(x1), t = m_map.ToDeviceY(y1);
  double r = m_map.ToDeviceX(x2), b = m_map.ToDeviceY(y2);
  if (r < l) std::swap(l, r);
  if (b < t) std::swap(t, b);
  if (m_bClip) {
    l = std::max(l, m_clipL), t = std::max(t, m_clipT);
    r = std::min(r, m_clipR), b = std::min(b, m_clipB);
    if (r < l) r = l;
    if (b < t) b = t;
  }
  m_bClip = true;
  m_clipL = l, m_clipT = t, m_clipR = r, m_clipB = b;
  CloseClip();
  ++m_nClipId;
  Lit("<defs><clipPath id=\"clip");
  Num(m_nClipId);
  Lit("\"><rect");
  RectBox(l, t, r - l, b - t);
  Lit("/></clipPath></defs>\n<g clip-path=\"url(#clip");
  Num(m_nClipId);
  Lit(")\">\n");
  m_bClipGroup = true;
  Put();
  return (r - l <= 0 || b - t <= 0) ? NULLREGION : SIMPLEREGION;
}

int CSvgDC::SelectClipRgn(std::nullptr_t) {
  CloseClip();
  m_bClip = false;
  return SIMPLEREGION;
}
