// Device context over a QPainter.
//
// Logical coordinates are mapped to the painter's coordinates here, not through the painter's
// transform, so that integer logical coordinates land exactly: on raster devices (widgets,
// images, pixmaps) each mapped coordinate is rounded to the nearest pixel (halves upward) and
// figures are drawn aliased in whole pixels; on vector devices (printer, PDF, SVG) the exact
// mapped values are used.
//
// Rectangle follows the pixel rule of the platform it replaces: with the normalised device
// corners (l, t) and (r, b) it covers the pixels l..r-1 by t..b-1; the pen's border lies inside
// that area (a wide pen grows inward) and the brush fills the rest.
#include "platform/CQtDC.h"

#include <QFontDatabase>
#include <QHash>

#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>
#include <mutex>
#include <thread>

#include "platform/PixelRound.h"
#include "platform/Text.h"
#include "res/Convert.h"

namespace {

QColor Qc(COLORREF cr) { return QColor(GetRValue(cr), GetGValue(cr), GetBValue(cr)); }


}  // namespace

CQtDC::CQtDC(QPainter* painter, bool printing, int horzMm, int vertMm)
    : m_pPainter(painter), m_nHorzMm(horzMm), m_nVertMm(vertMm) {
  m_bPrinting = printing;
  m_pPainter->save();
  QPaintEngine* engine = m_pPainter->paintEngine();
  m_bRaster = engine && engine->type() == QPaintEngine::Raster;
  m_pPainter->setRenderHint(QPainter::Antialiasing, false);
  m_pPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
  m_bHadClip = m_pPainter->hasClipping();
  if (m_bHadClip) m_initialClip = m_pPainter->clipRegion();
  if (QPaintDevice* dev = m_pPainter->device()) {
    m_map.pxPerMmX = dev->logicalDpiX() / 25.4;
    m_map.pxPerMmY = dev->logicalDpiY() / 25.4;
  }
  OnPenChanged();
  OnBrushChanged();
}

CQtDC::~CQtDC() { m_pPainter->restore(); }

int CQtDC::GetDeviceCaps(int index) const {
  QPaintDevice* dev = m_pPainter->device();
  switch (index) {
    case HORZSIZE: return m_nHorzMm > 0 ? m_nHorzMm : (dev ? dev->widthMM() : 0);
    case VERTSIZE: return m_nVertMm > 0 ? m_nVertMm : (dev ? dev->heightMM() : 0);
    case HORZRES: return dev ? dev->width() : 0;
    case VERTRES: return dev ? dev->height() : 0;
    default: return 0;
  }
}

QPointF CQtDC::Dev(int x, int y) const {
  double dx = m_map.ToDeviceX(x), dy = m_map.ToDeviceY(y);
  if (m_bRaster) return QPointF(RoundPixel(dx), RoundPixel(dy));
  return QPointF(dx, dy);
}

QPoint CQtDC::DevPixel(int x, int y) const {
  return QPoint(RoundPixel(m_map.ToDeviceX(x)), RoundPixel(m_map.ToDeviceY(y)));
}

// Normalised device rectangle between two logical corners (right and bottom exclusive).
QRectF CQtDC::DevRect(int x1, int y1, int x2, int y2) const {
  QPointF a = Dev(x1, y1), b = Dev(x2, y2);
  return QRectF(QPointF(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                QPointF(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

double CQtDC::PenDeviceWidth() const {
  if (m_pPen->m_nWidth <= 0) return 0.0;
  return m_pPen->m_nWidth * std::fabs(m_map.ScaleX());
}

QRect CQtDC::PointsBox(const CPoint* pts, int count) const {
  if (count <= 0) return {};
  QPoint p = DevPixel(pts[0].x, pts[0].y);
  int l = p.x(), r = p.x(), t = p.y(), b = p.y();
  for (int i = 1; i < count; ++i) {
    p = DevPixel(pts[i].x, pts[i].y);
    l = std::min(l, p.x());
    r = std::max(r, p.x());
    t = std::min(t, p.y());
    b = std::max(b, p.y());
  }
  const std::int64_t grow = std::int64_t(TruncToInt(std::ceil(PenDeviceWidth()))) + 2;
  return DeviceBox(std::int64_t(l) - grow, std::int64_t(t) - grow, std::int64_t(r) + grow,
                   std::int64_t(b) + grow);
}

// The pixels l..r by t..b (inclusive) that lie on the device; coordinates may lie far outside
// the 32-bit range of a QRect.
QRect CQtDC::DeviceBox(std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b) const {
  std::int64_t w = std::numeric_limits<int>::max(), h = std::numeric_limits<int>::max();
  if (QPaintDevice* dev = m_pPainter->device()) w = dev->width(), h = dev->height();
  l = std::max<std::int64_t>(l, 0);
  t = std::max<std::int64_t>(t, 0);
  r = std::min<std::int64_t>(r, w - 1);
  b = std::min<std::int64_t>(b, h - 1);
  if (l > r || t > b) return {};
  return QRect(QPoint(int(l), int(t)), QPoint(int(r), int(b)));
}

void CQtDC::OnMappingChanged() { OnPenChanged(); }

void CQtDC::OnPenChanged() {
  double w = PenDeviceWidth();
  if (w <= 0.0) {
    // One device pixel; the end point of a line is not drawn.
    m_qpen = QPen(Qc(m_pPen->m_cr), 0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
  } else {
    if (m_bRaster) w = std::max(1.0, w);
    m_qpen = QPen(Qc(m_pPen->m_cr), w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  }
}

void CQtDC::OnBrushChanged() { m_qbrush = QBrush(Qc(m_pBrush->m_cr)); }

namespace {

// Whether a face is installed, asked of the font database once per face name: the installed
// faces stay the same while the program runs, and asking costs more than setting a short text.
bool FaceInstalled(const QString& face) {
  static std::mutex mutex;
  static QHash<QString, bool> known;
  const std::lock_guard<std::mutex> lock(mutex);
  const auto it = known.constFind(face);
  if (it != known.constEnd()) return *it;
  const bool installed = QFontDatabase::hasFamily(face);
  known.insert(face, installed);
  return installed;
}

}  // namespace

namespace {

QFont MakeQtFont(const CFont& f);

// The thread that loads the fonts ahead. Qt's font database is not to be used from two
// threads while it loads, so every font asked for waits until the thread is done.
class FontWarmUp {
 public:
  ~FontWarmUp() { Await(); }
  void Start() {
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (m_bStarted) return;
    m_bStarted = true;
    m_bPending.store(true, std::memory_order_release);
    m_thread = std::thread([] {
      // The font database (the system's font configuration) and the face text is drawn in.
      const QFontMetricsF fm(MakeQtFont(CFont()));
      (void)fm.horizontalAdvance(QStringLiteral("0"));
    });
  }
  void Await() {
    if (!m_bPending.load(std::memory_order_acquire)) return;
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (m_thread.joinable()) m_thread.join();
    m_bPending.store(false, std::memory_order_release);
  }

 private:
  std::mutex m_mutex;
  std::thread m_thread;
  std::atomic<bool> m_bPending{false};
  bool m_bStarted = false;
};

FontWarmUp& WarmUp() {
  static FontWarmUp warmUp;
  return warmUp;
}

}  // namespace

void WarmUpFonts() { WarmUp().Start(); }

void AwaitFontWarmUp() { WarmUp().Await(); }

QFont QtFontFor(const CFont& f) {
  WarmUp().Await();
  return MakeQtFont(f);
}

namespace {

QFont MakeQtFont(const CFont& f) {
  // The named face when present, else a fixed-pitch Mincho; glyphs are scaled into their cells
  // at drawing time, so only the design of the face matters here.
  QFont font;
  // An installed face comes first, so vector output (SVG) names a face its readers can find.
  QStringList families;
  const QString face = QString::fromStdString(f.m_strFace);
  const bool haveFace = !face.isEmpty() && FaceInstalled(face);
  if (haveFace) families << face;
  families << QStringLiteral("IPAMincho") << QStringLiteral("IPA明朝");
  if (!haveFace && !face.isEmpty()) families << face;
  font.setFamilies(families);
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  font.setWeight(f.m_nWeight >= 700 ? QFont::Bold : QFont::Normal);
  font.setUnderline(f.m_bUnderline);
  font.setKerning(false);
  return font;
}

}  // namespace

void CQtDC::OnRop2Changed() {}

void CQtDC::Emit(const QRect& bbox, const Figure& draw) {
  if (m_nRop2 != R2_NOT || !m_bRaster) {
    draw(*m_pPainter, m_qpen, m_qbrush);
    return;
  }
  // Render the figure in white on black into a mask, then XOR it onto the target: every
  // covered pixel is inverted exactly once, however often the figure's parts overlap.
  QRect box = bbox;
  if (QPaintDevice* dev = m_pPainter->device()) box &= QRect(0, 0, dev->width(), dev->height());
  if (m_bClip) box &= m_clip.toAlignedRect();
  if (box.isEmpty()) return;
  QImage mask(box.size(), QImage::Format_RGB32);
  mask.fill(Qt::black);
  {
    QPainter mp(&mask);
    mp.setRenderHint(QPainter::Antialiasing, false);
    mp.translate(-box.topLeft());
    if (m_bClip) mp.setClipRect(m_clip);
    QPen pen = m_qpen;
    pen.setColor(Qt::white);
    draw(mp, pen, QBrush(Qt::white));
  }
  m_pPainter->save();
  m_pPainter->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  m_pPainter->drawImage(box.topLeft(), mask);
  m_pPainter->restore();
}

BOOL CQtDC::Rectangle(int x1, int y1, int x2, int y2) {
  QRectF r = DevRect(x1, y1, x2, y2);
  if (r.width() <= 0 || r.height() <= 0) return TRUE;
  if (!m_bRaster) {
    m_pPainter->setPen(m_qpen);
    m_pPainter->setBrush(m_qbrush);
    m_pPainter->drawRect(r);
    return TRUE;
  }
  // Whole pixels here; the sums are taken in 64 bits and each part is cut to the device.
  const std::int64_t l = TruncToInt(r.left()), t = TruncToInt(r.top());
  const std::int64_t w = TruncToInt(r.right()) - l, h = TruncToInt(r.bottom()) - t;
  const std::int64_t p = std::max(1, RoundPixel(PenDeviceWidth()));
  // The pixels of x0..x0+cx-1 by y0..y0+cy-1 on the device.
  auto part = [this](std::int64_t x0, std::int64_t y0, std::int64_t cx, std::int64_t cy) {
    return DeviceBox(x0, y0, x0 + cx - 1, y0 + cy - 1);
  };
  Emit(part(l, t, w, h), [&](QPainter& dc, const QPen& pen, const QBrush& brush) {
    QColor pc = pen.color();
    if (w <= 2 * p || h <= 2 * p) {
      dc.fillRect(part(l, t, w, h), pc);
      return;
    }
    dc.fillRect(part(l + p, t + p, w - 2 * p, h - 2 * p), brush.color());
    dc.fillRect(part(l, t, w, p), pc);
    dc.fillRect(part(l, t + h - p, w, p), pc);
    dc.fillRect(part(l, t + p, p, h - 2 * p), pc);
    dc.fillRect(part(l + w - p, t + p, p, h - 2 * p), pc);
  });
  return TRUE;
}

void CQtDC::VectorFigure(const CPoint* pts, int count) {
  m_ptsF.resize(std::size_t(count));
  for (int i = 0; i < count; ++i) m_ptsF[std::size_t(i)] = Dev(pts[i].x, pts[i].y);
}

void CQtDC::RasterFigure(const CPoint* pts, int count) {
  m_pts.resize(std::size_t(count));
  for (int i = 0; i < count; ++i) m_pts[std::size_t(i)] = DevPixel(pts[i].x, pts[i].y);
}

BOOL CQtDC::Polyline(const CPoint* pts, int count) {
  if (count < 2) return FALSE;
  if (!m_bRaster) {
    VectorFigure(pts, count);
    m_pPainter->setPen(m_qpen);
    m_pPainter->drawPolyline(m_ptsF.data(), count);
    return TRUE;
  }
  RasterFigure(pts, count);
  Emit(PointsBox(pts, count), [&](QPainter& dc, const QPen& pen, const QBrush&) {
    dc.setPen(pen);
    dc.drawPolyline(m_pts.data(), count);
  });
  return TRUE;
}

BOOL CQtDC::Polygon(const CPoint* pts, int count) {
  if (count < 2) return FALSE;
  if (!m_bRaster) {
    VectorFigure(pts, count);
    m_pPainter->setPen(m_qpen);
    m_pPainter->setBrush(m_qbrush);
    m_pPainter->drawPolygon(m_ptsF.data(), count, Qt::OddEvenFill);
    return TRUE;
  }
  RasterFigure(pts, count);
  Emit(PointsBox(pts, count), [&](QPainter& dc, const QPen& pen, const QBrush& brush) {
    dc.setPen(pen);
    dc.setBrush(brush);
    dc.drawPolygon(m_pts.data(), count, Qt::OddEvenFill);
  });
  return TRUE;
}

BOOL CQtDC::DoLineTo(int x0, int y0, int x1, int y1) {
  if (!m_bRaster) {
    m_pPainter->setPen(m_qpen);
    m_pPainter->drawLine(Dev(x0, y0), Dev(x1, y1));
    return TRUE;
  }
  QPoint a = DevPixel(x0, y0), b = DevPixel(x1, y1);
  const std::int64_t grow = std::int64_t(TruncToInt(std::ceil(PenDeviceWidth()))) + 2;
  const QRect box = DeviceBox(std::int64_t(std::min(a.x(), b.x())) - grow,
                              std::int64_t(std::min(a.y(), b.y())) - grow,
                              std::int64_t(std::max(a.x(), b.x())) + grow,
                              std::int64_t(std::max(a.y(), b.y())) + grow);
  Emit(box, [&](QPainter& dc, const QPen& pen, const QBrush&) {
    dc.setPen(pen);
    dc.drawLine(a, b);
  });
  return TRUE;
}

// Every character is drawn in its own cell, h logical units high and w (half-width) or 2w
// (full-width) across, its glyph scaled from the font's advance and line height to the cell;
// so positions depend on the cell size only, never on the face's metrics. The cell's top edge
// is at logical y and it extends downward on the page.
bool LayoutText(const CMapping& map, const CFont& f, bool raster, const QPaintDevice* device,
                int x, int y, const CString& text, CTextLayout* out) {
  out->cells.clear();
  const int h = std::abs(f.m_nHeight);
  const int w = f.m_nWidth != 0 ? std::abs(f.m_nWidth) : h / 2;
  if (h == 0 || w == 0 || text.empty()) return true;
  const std::u32string chars = DecodeUtf8(text);
  const double sy = std::fabs(map.ScaleY());
  const double top = raster ? RoundPixel(map.ToDeviceY(y)) : map.ToDeviceY(y);
  const double cellH = raster ? std::max(1, RoundPixel(h * sy)) : h * sy;

  out->font = QtFontFor(f);
  out->font.setPixelSize(std::clamp(RoundPixel(cellH), 1, 4096));
  const QFontMetricsF fm = device ? QFontMetricsF(out->font, device) : QFontMetricsF(out->font);
  out->ascent = fm.ascent();
  out->lineHeight = fm.ascent() + fm.descent();
  out->underlinePos = fm.underlinePos();
  out->lineWidth = fm.lineWidth();
  if (out->lineHeight <= 0) return false;

  int bytes = 0;
  for (char32_t c : chars) {
    const int cells = Cp932CharLength(c);
    const int lx0 = x + bytes * w, lx1 = x + (bytes + cells) * w;
    bytes += cells;
    double left = map.ToDeviceX(lx0), right = map.ToDeviceX(lx1);
    if (raster) {
      left = RoundPixel(left);
      right = RoundPixel(right);
    }
    if (right < left) std::swap(left, right);
    const double cellW = right - left;
    if (cellW <= 0) continue;
    CTextCell cell;
    cell.text = QString::fromUcs4(&c, 1);
    cell.box = QRectF(left, top, cellW, cellH);
    cell.advance = fm.horizontalAdvance(cell.text);
    out->cells.push_back(cell);
  }
  return true;
}

BOOL CQtDC::TextOut(int x, int y, const CString& text) {
  if (!LayoutText(m_map, *m_pFont, m_bRaster, m_pPainter->device(), x, y, text, &m_text))
    return FALSE;
  if (m_text.cells.empty()) return TRUE;
  m_pPainter->save();
  m_pPainter->setFont(m_text.font);
  m_pPainter->setPen(Qc(m_crText));
  m_pPainter->setBrush(Qt::NoBrush);
  for (const CTextCell& cell : m_text.cells) {
    const QRectF& r = cell.box;
    if (m_nBkMode == OPAQUE) m_pPainter->fillRect(r, Qt::white);
    if (cell.advance <= 0) continue;
    m_pPainter->save();
    m_pPainter->translate(r.left(), r.top());
    m_pPainter->scale(r.width() / cell.advance, r.height() / m_text.lineHeight);
    m_pPainter->drawText(QPointF(0, m_text.ascent), cell.text);
    m_pPainter->restore();
  }
  m_pPainter->restore();
  return TRUE;
}

int CQtDC::IntersectClipRect(int x1, int y1, int x2, int y2) {
  QRectF r = DevRect(x1, y1, x2, y2);
  if (m_bClip) {
    m_clip &= r;
  } else {
    m_clip = r;
    m_bClip = true;
  }
  m_pPainter->setClipRect(r, m_pPainter->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
  return m_clip.isEmpty() ? NULLREGION : SIMPLEREGION;
}

int CQtDC::SelectClipRgn(std::nullptr_t) {
  m_bClip = false;
  m_clip = QRectF();
  if (m_bHadClip)
    m_pPainter->setClipRegion(m_initialClip);
  else
    m_pPainter->setClipping(false);
  return SIMPLEREGION;
}
