// Raster device context: integer scan conversion straight into the image's pixels.
//
// Coordinates name pixel corners: pixel (x, y) is the square [x, x+1) x [y, y+1). A width-0
// line takes, in every column (row, for steep lines) whose centre lies between its end points,
// the pixel the line passes through at that centre, and the start pixel; the end point itself
// is not drawn. Lines are clipped by narrowing that range of columns, so far-away end points
// cost nothing. Polygons are filled odd-even: a pixel is filled when
// its centre lies inside, a centre on a left edge counts as inside, on a right edge as outside.
// Under R2_NOT the pixels of a figure are first collected in a mask, so a pixel covered by both
// fill and outline, or by two segments, is inverted once.
#include "platform/CRasterDC.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/CQtDC.h"
#include "platform/Parallel.h"
#include "platform/PixelRound.h"
#include "res/Convert.h"

namespace {

__extension__ typedef __int128 Wide;

inline std::uint32_t Pixel(COLORREF cr) {
  return 0xFF000000u | (std::uint32_t(GetRValue(cr)) << 16) | (std::uint32_t(GetGValue(cr)) << 8) |
         std::uint32_t(GetBValue(cr));
}

inline int Clamp32(std::int64_t v) {
  return int(std::clamp<std::int64_t>(v, -2147483647 - 1, 2147483647));
}

// Smallest integer not below v (v finite).
inline int CeilInt(double v) {
  int i = TruncToInt(v);
  if (double(i) < v) ++i;
  return i;
}

// Floor and ceiling of a / b for b > 0.
inline Wide FloorDiv(Wide a, Wide b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
inline std::int64_t FloorDiv64(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}

// Where the edge from a to b crosses the centre line yc of a scanline (a.y != b.y).
inline double CrossingX(int ax, int ay, int bx, int by, double yc) {
  return ax + (yc - ay) * (double(bx) - ax) / (double(by) - ay);
}

// Pixels of an 8 x 8 block as the bits of a word: bit 8y + x is pixel (x, y).
constexpr int kBlock = 8;
struct BlockOp {
  std::uint64_t* m;
  void Span(int y, int x0, int x1) const {
    for (int x = x0; x < x1; ++x) Px(x, y);
  }
  void Px(int x, int y) const { *m |= std::uint64_t(1) << (y * kBlock + x); }
};
// The 2 x 2 corner of a block's mask (bit 2y + x) and back.
inline std::uint32_t Pack2(std::uint64_t m) { return std::uint32_t((m & 3) | (m >> (kBlock - 2) & 12)); }
inline std::uint64_t Spread2(std::uint32_t m) {
  return std::uint64_t(m & 3) | std::uint64_t(m & 12) << (kBlock - 2);
}

// Index of a segment from a to b inside a block: three bits per coordinate.
inline unsigned BlockIndex(int ax, int ay, int bx, int by) {
  return unsigned(ax | ay << 3 | bx << 6 | by << 9);
}

// top[x] = max(top[x], src[x]) for x < n; in blocks of 16, which the compiler draws as vector
// instructions.
void MaxInto(std::uint32_t* __restrict top, const std::uint32_t* __restrict src, std::size_t n) {
  std::size_t x = 0;
  for (; x + 16 <= n; x += 16)
    for (std::size_t i = 0; i < 16; ++i) top[x + i] = std::max(top[x + i], src[x + i]);
  for (; x < n; ++x) top[x] = std::max(top[x], src[x]);
}

// out[x] = top[x], opaque, where top[x] is not 0; likewise in blocks of 16.
void OpaqueWhereSet(std::uint32_t* __restrict out, const std::uint32_t* __restrict top,
                    std::size_t n) {
  std::size_t x = 0;
  for (; x + 16 <= n; x += 16)
    for (std::size_t i = 0; i < 16; ++i) {
      const std::uint32_t v = top[x + i];
      out[x + i] = v != 0 ? v | 0xFF000000u : out[x + i];
    }
  for (; x < n; ++x)
    if (top[x] != 0) out[x] = top[x] | 0xFF000000u;
}

struct SetOp {
  std::uint32_t* bits;
  std::ptrdiff_t stride;
  std::uint32_t c;
  void Span(int y, int x0, int x1) const {
    std::uint32_t* p = bits + y * stride;
    for (int x = x0; x < x1; ++x) p[x] = c;
  }
  void Px(int x, int y) const { bits[y * stride + x] = c; }
};

struct InvOp {
  std::uint32_t* bits;
  std::ptrdiff_t stride;
  void Span(int y, int x0, int x1) const {
    std::uint32_t* p = bits + y * stride;
    for (int x = x0; x < x1; ++x) p[x] = ~p[x] | 0xFF000000u;
  }
  void Px(int x, int y) const {
    std::uint32_t& p = bits[y * stride + x];
    p = ~p | 0xFF000000u;
  }
};

struct MarkOp {
  std::uint8_t* m;
  int mw, ox, oy;
  void Span(int y, int x0, int x1) const {
    if (x1 > x0) std::memset(m + std::ptrdiff_t(y - oy) * mw + (x0 - ox), 1, std::size_t(x1 - x0));
  }
  void Px(int x, int y) const { m[std::ptrdiff_t(y - oy) * mw + (x - ox)] = 1; }
};

}  // namespace

CRasterDC::CRasterDC(QImage* image, bool printing, int horzMm, int vertMm)
    : m_pImage(image), m_nHorzMm(horzMm), m_nVertMm(vertMm) {
  m_bPrinting = printing;
  QImage::Format f = image->format();
  if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32 &&
      f != QImage::Format_ARGB32_Premultiplied)
    *image = image->convertToFormat(QImage::Format_RGB32);
  m_bits = reinterpret_cast<std::uint32_t*>(image->bits());
  m_stride = int(image->bytesPerLine() / 4);
  m_w = image->width();
  m_h = image->height();
  m_clip = m_strokeClip = {0, 0, m_w, m_h};
  m_map.pxPerMmX = image->logicalDpiX() / 25.4;
  m_map.pxPerMmY = image->logicalDpiY() / 25.4;
  m_pQuad2 = QuadTable();
  OnMappingChanged();
  OnBrushChanged();
}

CRasterDC::~CRasterDC() = default;

int CRasterDC::GetDeviceCaps(int index) const {
  switch (index) {
    case HORZSIZE: return m_nHorzMm > 0 ? m_nHorzMm : m_pImage->widthMM();
    case VERTSIZE: return m_nVertMm > 0 ? m_nVertMm : m_pImage->heightMM();
    case HORZRES: return m_w;
    case VERTRES: return m_h;
    default: return 0;
  }
}

void CRasterDC::OnMappingChanged() {
  m_sx = m_map.ScaleX();
  m_sy = m_map.ScaleY();
  // Whole-number scales give whole device coordinates: no rounding needed.
  m_bIntMap = m_sx == std::trunc(m_sx) && m_sy == std::trunc(m_sy) && std::fabs(m_sx) <= 65536 &&
              std::fabs(m_sy) <= 65536;
  if (m_bIntMap) {
    m_isx = std::int64_t(m_sx);
    m_isy = std::int64_t(m_sy);
    m_iox = std::int64_t(m_map.viewportOrg.x) - std::int64_t(m_map.windowOrg.x) * m_isx;
    m_ioy = std::int64_t(m_map.viewportOrg.y) - std::int64_t(m_map.windowOrg.y) * m_isy;
  }
  OnPenChanged();
}

void CRasterDC::OnPenChanged() {
  m_penPx = (Pixel(m_pPen->m_cr) & 0xFFFFFFu) | m_pxTop;
  m_penPixels = 0;
  m_strokeWidth = m_pPen->m_nWidth * std::fabs(m_sx);
  if (m_pPen->m_nWidth > 0) {
    int p = RoundPixel(m_strokeWidth);
    m_penPixels = p > 1 ? p : 0;
  }
  m_bQuadPath = m_penPixels == 0 && m_bIntMap && m_isx != 0 && m_isy != 0 && m_bBlockTables &&
                !m_pRecording;
  m_quadExtX = m_isx == 1 || m_isx == -1;
  m_quadExtY = m_isy == 1 || m_isy == -1;
}

void CRasterDC::OnBrushChanged() { m_brushPx = (Pixel(m_pBrush->m_cr) & 0xFFFFFFu) | m_pxTop; }

void CRasterDC::OnRop2Changed() {
  if (m_pInverted && m_nRop2 == R2_NOT) m_pInverted->store(true, std::memory_order_relaxed);
}

inline void CRasterDC::MapPt(int x, int y, int* px, int* py) const {
  if (m_bIntMap) {
    *px = Clamp32((std::int64_t(x) - m_map.windowOrg.x) * m_isx + m_map.viewportOrg.x);
    *py = Clamp32((std::int64_t(y) - m_map.windowOrg.y) * m_isy + m_map.viewportOrg.y);
  } else {
    *px = RoundPixel((double(x) - m_map.windowOrg.x) * m_sx + m_map.viewportOrg.x);
    *py = RoundPixel((double(y) - m_map.windowOrg.y) * m_sy + m_map.viewportOrg.y);
  }
}

// The smallest and largest x and y of the points.
// Kept in locals: stores through the out-pointers could alias the points.
inline void CRasterDC::ExtentOf(const Pt* p, int n, int* l, int* t, int* r, int* b) {
  int L = p[0].x, R = L, T = p[0].y, B = T;
  for (int i = 1; i < n; ++i) {
    L = std::min(L, p[i].x);
    R = std::max(R, p[i].x);
    T = std::min(T, p[i].y);
    B = std::max(B, p[i].y);
  }
  *l = L, *t = T, *r = R, *b = B;
}

CRasterDC::Box CRasterDC::Bounds(const Pt* p, int n, int grow, const Box& clip) {
  int l, t, r, b;
  ExtentOf(p, n, &l, &t, &r, &b);
  using I = std::int64_t;
  Box box{int(std::max<I>(I(l) - grow, clip.l)), int(std::max<I>(I(t) - grow, clip.t)),
          int(std::min<I>(I(r) + grow + 1, clip.r)), int(std::min<I>(I(b) + grow + 1, clip.b))};
  return box;
}

template <class Op>
void CRasterDC::Line(Op& op, Pt a, Pt b, const Box& clip) {
  const std::int64_t dx = std::int64_t(b.x) - a.x, dy = std::int64_t(b.y) - a.y;
  if (dx == 0 && dy == 0) return;
  const bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
  const std::int64_t dmaj = xMajor ? dx : dy, dmin = xMajor ? dy : dx;
  const std::int64_t amaj = dmaj < 0 ? -dmaj : dmaj;
  const std::int64_t d = dmaj < 0 ? -dmin : dmin;  // minor change per unit of major, times amaj
  const int maj0 = xMajor ? a.x : a.y, min0 = xMajor ? a.y : a.x;
  const int cMaj0 = xMajor ? clip.l : clip.t, cMaj1 = xMajor ? clip.r : clip.b;
  const int cMin0 = xMajor ? clip.t : clip.l, cMin1 = xMajor ? clip.b : clip.r;
  if (cMaj0 >= cMaj1 || cMin0 >= cMin1) return;
  // Minor pixel of the major column c: floor of the line's minor coordinate at c + 0.5.
  // 64-bit arithmetic suffices unless the line is astronomically long.
  const bool narrow = amaj < (std::int64_t(1) << 28);
  auto minorAt = [&](std::int64_t c) -> std::int64_t {
    if (narrow) return min0 + FloorDiv64((2 * (c - maj0) + 1) * d, 2 * amaj);
    return std::int64_t(min0 + FloorDiv((2 * Wide(c - maj0) + 1) * d, 2 * Wide(amaj)));
  };

  // The start pixel itself, where no column below takes it (the line leaves the start corner
  // toward the upper or left neighbour): every segment of a chain then shows its start point.
  if ((dmaj < 0 || d < 0) && a.x >= clip.l && a.x < clip.r && a.y >= clip.t &&
      a.y < clip.b)
    op.Px(a.x, a.y);

  // Columns [c0, c1] between the end points and inside the clip.
  std::int64_t c0 = std::min<std::int64_t>(maj0, std::int64_t(maj0) + dmaj);
  std::int64_t c1 = std::max<std::int64_t>(maj0, std::int64_t(maj0) + dmaj) - 1;
  c0 = std::max<std::int64_t>(c0, cMaj0);
  c1 = std::min<std::int64_t>(c1, cMaj1 - 1);
  if (c0 > c1) return;
  const int minEnd = xMajor ? b.y : b.x;
  const bool inside = c0 == std::min<std::int64_t>(maj0, std::int64_t(maj0) + dmaj) &&
                      c1 == std::max<std::int64_t>(maj0, std::int64_t(maj0) + dmaj) - 1 &&
                      std::min(min0, minEnd) >= cMin0 && std::max(min0, minEnd) < cMin1;
  std::int64_t m0 = 0, rem = 0;
  const std::int64_t den = 2 * amaj, step = 2 * d;
  if (inside) {
    // Unclipped: the first column is the start (t = 0) or the end (t = -amaj), where the
    // quotient is known without dividing; every pixel lies between the end points.
    const std::int64_t t = c0 - maj0;
    const std::int64_t q = (t == 0 ? 0 : -d) + (d < 0 ? -1 : 0);
    m0 = min0 + q;
    rem = (2 * t + 1) * d - q * den;
  } else {
    m0 = minorAt(c0);
    const std::int64_t m1 = minorAt(c1);
    if (std::min(m0, m1) < cMin0 || std::max(m0, m1) >= cMin1) {
      // The minor coordinate is monotonic in c: find the columns where it is inside the clip.
      if (std::max(m0, m1) < cMin0 || std::min(m0, m1) >= cMin1) return;
      auto within = [&](std::int64_t c) {
        std::int64_t m = minorAt(c);
        return m >= cMin0 && m < cMin1;
      };
      auto before = [&](std::int64_t c) {  // c lies before the inside part
        std::int64_t m = minorAt(c);
        return d > 0 ? m < cMin0 : m >= cMin1;
      };
      std::int64_t lo = c0, hi = c1;  // first inside column
      while (lo < hi) {
        std::int64_t mid = lo + (hi - lo) / 2;
        if (before(mid))
          lo = mid + 1;
        else
          hi = mid;
      }
      if (!within(lo)) return;
      c0 = lo;
      hi = c1;  // last inside column
      while (lo < hi) {
        std::int64_t mid = hi - (hi - lo) / 2;
        if (within(mid))
          lo = mid;
        else
          hi = mid - 1;
      }
      c1 = lo;
      m0 = minorAt(c0);
    }
    // Numerator (2t + 1) d of the first column as quotient and remainder.
    if (narrow) {
      const std::int64_t num = (2 * (c0 - maj0) + 1) * d;
      rem = num - FloorDiv64(num, den) * den;
    } else {
      const Wide num = (2 * Wide(c0 - maj0) + 1) * d;
      rem = std::int64_t(num - FloorDiv(num, den) * den);
    }
  }

  // Step along the major axis.
  int mnr = int(m0);
  for (std::int64_t c = c0; c <= c1; ++c) {
    if (xMajor)
      op.Px(int(c), mnr);
    else
      op.Px(mnr, int(c));
    rem += step;
    if (rem >= den) {
      rem -= den;
      ++mnr;
    } else if (rem < 0) {
      rem += den;
      --mnr;
    }
  }
}

// Figures whose points all lie in one 8 x 8 block of pixels: the pixels of every segment
// that fits a block, taken once from the general scan conversion. line: the pixels of the
// width-0 line from a to b. edge: the pixels that the odd-even fill counts the edge from a to b
// for, on the rows its centre line crosses, from the crossing to the block's right side; the
// fill of a polygon is the exclusive or of its edges' entries, since a pixel is filled when an
// odd number of crossings lie at or left of it.
// The same for a 2 x 2 block, where most figures of a dense grid fall: bit 2y + x, segment
// index ax | ay << 1 | bx << 2 | by << 3.
struct CRasterDC::SmallTables {
  struct Entry {
    std::uint64_t line, edge;
  };
  Entry block[1 << 12];
  std::uint8_t line2[16], edge2[16];
  // A quadrilateral in a 2 x 2 block, by its corners (two bits each, x | y << 1, corner i at
  // bit 2i): its outline and fill, outline | inside << 4.
  std::uint8_t quad2[256];
};

const CRasterDC::SmallTables& CRasterDC::Small() {
  static const SmallTables tables = [] {
    SmallTables t{};
    const Box block{0, 0, kBlock, kBlock};
    for (int ay = 0; ay < kBlock; ++ay)
      for (int ax = 0; ax < kBlock; ++ax)
        for (int by = 0; by < kBlock; ++by)
          for (int bx = 0; bx < kBlock; ++bx) {
            const unsigned i = BlockIndex(ax, ay, bx, by);
            BlockOp op{&t.block[i].line};
            Line(op, Pt{ax, ay}, Pt{bx, by}, block);
            std::uint64_t e = 0;
            for (int y = std::min(ay, by); y < std::max(ay, by); ++y) {
              const int c = CeilInt(CrossingX(ax, ay, bx, by, y + 0.5) - 0.5);
              e |= (std::uint64_t(0xFFu << c) & 0xFFu) << (y * kBlock);
            }
            t.block[i].edge = e;
          }
    for (unsigned i = 0; i < 16; ++i) {
      const SmallTables::Entry& e = t.block[BlockIndex(i & 1, i >> 1 & 1, i >> 2 & 1, i >> 3)];
      t.line2[i] = std::uint8_t(Pack2(e.line));
      t.edge2[i] = std::uint8_t(Pack2(e.edge));
    }
    for (unsigned q = 0; q < 256; ++q) {
      unsigned outline = 0, inside = 0;
      for (unsigned k = 0; k < 4; ++k) {
        const unsigned a = q >> (2 * k) & 3, b = q >> (2 * ((k + 1) & 3)) & 3;
        outline |= t.line2[a | b << 2];
        inside ^= t.edge2[a | b << 2];
      }
      t.quad2[q] = std::uint8_t(outline | inside << 4);
    }
    return t;
  }();
  return tables;
}

const std::uint8_t* CRasterDC::QuadTable() { return Small().quad2; }

// The pixels of a width-0 figure whose points fit one block, through the tables; false when it
// does not fit. Translating a figure by whole pixels translates its pixels: the crossings of a
// segment this short are either exact or at least 1/14 pixel away from a pixel centre.
bool CRasterDC::BlockOf(const Pt* p, int n, bool closed, bool fill, Block* out) {
  int l, t, r, b;
  ExtentOf(p, n, &l, &t, &r, &b);
  const std::int64_t w = std::int64_t(r) - l, h = std::int64_t(b) - t;
  if (w >= kBlock || h >= kBlock) return false;
  *out = Block{l, t, int(w), int(h), 0, 0};
  // All points on one pixel: no segment and no scanline centre between them, nothing drawn.
  if (w == 0 && h == 0) return true;
  const SmallTables& tab = Small();
  if (w <= 1 && h <= 1) {
    // A cell's quadrilateral, as a polygon or as a polyline back to its start: one look-up.
    if (n == 4 + !closed && (closed || (p[4].x == p[0].x && p[4].y == p[0].y))) {
      unsigned q = 0;
      for (int i = 0; i < 4; ++i) q |= unsigned((p[i].x - l) | (p[i].y - t) << 1) << (2 * i);
      const unsigned m = tab.quad2[q];
      out->outline = Spread2(m & 15);
      out->inside = fill ? Spread2(m >> 4) : 0;
      return true;
    }
    unsigned outline = 0, inside = 0;
    auto segment = [&](const Pt& a, const Pt& e) {
      const unsigned i = unsigned((a.x - l) | (a.y - t) << 1 | (e.x - l) << 2 | (e.y - t) << 3);
      outline |= tab.line2[i];
      inside ^= tab.edge2[i];
    };
    for (int i = 0; i + 1 < n; ++i) segment(p[i], p[i + 1]);
    if (closed) segment(p[n - 1], p[0]);
    out->outline = Spread2(outline);
    out->inside = fill ? Spread2(inside) : 0;
    return true;
  }
  std::uint64_t outline = 0, inside = 0;
  auto segment = [&](const Pt& a, const Pt& e) {
    const SmallTables::Entry& en = tab.block[BlockIndex(a.x - l, a.y - t, e.x - l, e.y - t)];
    outline |= en.line;
    inside ^= en.edge;
  };
  for (int i = 0; i + 1 < n; ++i) segment(p[i], p[i + 1]);
  if (closed) segment(p[n - 1], p[0]);
  out->outline = outline;
  out->inside = fill ? inside : 0;
  return true;
}

void CRasterDC::DrawBlock(const Block& blk, std::uint32_t penPx, std::uint32_t brushPx, bool invert) {
  std::uint64_t outline = blk.outline, inside = blk.inside;
  if ((outline | inside) == 0) return;
  const int l = blk.l, t = blk.t, r = l + blk.w, b = t + blk.h;
  std::uint32_t* origin = m_bits + std::ptrdiff_t(t) * m_stride + l;
  const bool within = l >= m_clip.l && r < m_clip.r && t >= m_clip.t && b < m_clip.b;
  if (blk.w <= 1 && blk.h <= 1 && l >= m_clip.l && l + 1 < m_clip.r && t >= m_clip.t &&
      t + 1 < m_clip.b) {
    // Four pixels inside the clip, without branches on them: an untouched pixel is written back
    // unchanged (which is why all four must lie in the clip, even for a figure one pixel high).
    std::uint32_t* q[4] = {origin, origin + 1, origin + m_stride, origin + m_stride + 1};
    constexpr int kBit[4] = {0, 1, kBlock, kBlock + 1};
    for (int k = 0; k < 4; ++k) {
      const std::uint32_t old = *q[k];
      const bool o = outline >> kBit[k] & 1, f = inside >> kBit[k] & 1;
      if (invert)
        *q[k] = (o | f) ? (~old | 0xFF000000u) : old;
      else
        *q[k] = o ? penPx : f ? brushPx : old;
    }
    return;
  }
  // Pixels outside the clip are dropped, as the general scan conversion drops them.
  if (!within) {
    std::uint64_t cols = 0, rows = 0;
    for (int x = std::max(l, m_clip.l); x <= r && x < m_clip.r; ++x) cols |= std::uint64_t(1) << (x - l);
    for (int y = std::max(t, m_clip.t); y <= b && y < m_clip.b; ++y)
      rows |= std::uint64_t(0xFF) << ((y - t) * kBlock);
    const std::uint64_t keep = rows & (cols * 0x0101010101010101ull);
    outline &= keep;
    inside &= keep;
  }
  auto apply = [&](std::uint64_t m, auto&& px) {
    while (m) {
      const int i = __builtin_ctzll(m);
      m &= m - 1;
      px(origin[std::ptrdiff_t(i >> 3) * m_stride + (i & 7)]);
    }
  };
  if (invert) {
    apply(outline | inside, [](std::uint32_t& q) { q = ~q | 0xFF000000u; });
  } else {
    apply(inside & ~outline, [brushPx](std::uint32_t& q) { q = brushPx; });
    apply(outline, [penPx](std::uint32_t& q) { q = penPx; });
  }
}

template <class Op>
void CRasterDC::Fill(Op& op, const Pt* p, int n) {
  int ymin = p[0].y, ymax = p[0].y;
  for (int i = 1; i < n; ++i) {
    ymin = std::min(ymin, p[i].y);
    ymax = std::max(ymax, p[i].y);
  }
  // Rows whose centre y + 0.5 lies in [ymin, ymax).
  const int y0 = std::max(ymin, m_clip.t), y1 = std::min(ymax, m_clip.b);
  if (y0 >= y1) return;
  double small[16];
  double* xs = small;
  if (n > 16) {
    if (m_xs.size() < std::size_t(n)) m_xs.resize(std::size_t(n));
    xs = m_xs.data();
  }
  for (int y = y0; y < y1; ++y) {
    const double yc = y + 0.5;
    int m = 0;
    for (int i = 0; i < n; ++i) {
      const Pt& a = p[i];
      const Pt& b = p[i + 1 < n ? i + 1 : 0];
      if (a.y == b.y) continue;
      if ((yc < a.y) == (yc < b.y)) continue;  // the centre line does not cross this edge
      const double x = CrossingX(a.x, a.y, b.x, b.y, yc);
      // Insertion into the sorted crossings.
      int j = m++;
      while (j > 0 && xs[j - 1] > x) {
        xs[j] = xs[j - 1];
        --j;
      }
      xs[j] = x;
    }
    for (int j = 0; j + 1 < m; j += 2) {
      int xa = std::max(CeilInt(xs[j] - 0.5), m_clip.l);
      int xb = std::min(CeilInt(xs[j + 1] - 0.5), m_clip.r);
      if (xa < xb) op.Span(y, xa, xb);
    }
  }
}

template <class Op>
void CRasterDC::Outline(Op& op, const Pt* p, int n, bool closed) {
  for (int i = 0; i + 1 < n; ++i) Line(op, p[i], p[i + 1], m_clip);
  if (closed && n > 2) Line(op, p[n - 1], p[0], m_clip);
  else if (closed && n == 2) Line(op, p[1], p[0], m_clip);
}

void CRasterDC::InvertMasked(const Box& box) {
  const int mw = box.r - box.l;
  for (int y = box.t; y < box.b; ++y) {
    const std::uint8_t* m = m_mask.data() + std::ptrdiff_t(y - box.t) * mw;
    std::uint32_t* row = m_bits + std::ptrdiff_t(y) * m_stride + box.l;
    for (int x = 0; x < mw; ++x)
      if (m[x]) row[x] = ~row[x] | 0xFF000000u;
  }
}

// A wide pen's stroke, rendered by QPainter into a scratch image and applied pixel by pixel:
// set to the pen colour, or (R2_NOT) marked in the mask of the figure.
// The scratch covers box, taken against the whole clip (m_strokeClip); only the pixels inside
// m_clip (inside the mask box under R2_NOT) are applied, so a band of the picture gets exactly
// its part of the stroke.
void CRasterDC::WideStroke(const Pt* p, int n, bool closed, const Box& box, double width) {
  if (box.Empty()) return;
  const int bw = box.r - box.l, bh = box.b - box.t;
  QImage scratch(bw, bh, QImage::Format_RGB32);
  scratch.fill(0xFF000000u);
  {
    QPainter sp(&scratch);
    sp.setRenderHint(QPainter::Antialiasing, false);
    sp.translate(-box.l, -box.t);
    sp.setPen(QPen(Qt::white, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    sp.setBrush(Qt::NoBrush);
    QPoint pts[64];
    std::vector<QPoint> many;
    QPoint* q = pts;
    if (n > 64) {
      many.resize(std::size_t(n));
      q = many.data();
    }
    for (int i = 0; i < n; ++i) q[i] = QPoint(p[i].x, p[i].y);
    if (closed)
      sp.drawPolygon(q, n);
    else
      sp.drawPolyline(q, n);
  }
  const bool mark = m_nRop2 == R2_NOT;
  const int mw = m_maskBox.r - m_maskBox.l;
  const Box& keep = mark ? m_maskBox : m_clip;
  for (int y = 0; y < bh; ++y) {
    const std::uint32_t* s = reinterpret_cast<const std::uint32_t*>(scratch.constScanLine(y));
    for (int x = 0; x < bw; ++x) {
      if ((s[x] & 0xFFFFFFu) == 0) continue;
      const int px = box.l + x, py = box.t + y;
      if (px < keep.l || px >= keep.r || py < keep.t || py >= keep.b) continue;
      if (mark)
        m_mask[std::size_t(py - m_maskBox.t) * std::size_t(mw) + std::size_t(px - m_maskBox.l)] = 1;
      else
        m_bits[std::ptrdiff_t(py) * m_stride + px] = m_penPx;
    }
  }
}

void CRasterDC::Figure(const Pt* p, int n, bool closed, bool fill) {
  const int pen = PenPixels();
  if (m_pRecording) {
    Record(p, n, closed, fill);
    return;
  }
  Block blk;
  if (pen == 0 && m_bBlockTables && BlockOf(p, n, closed, fill, &blk)) {
    DrawBlock(blk, m_penPx, m_brushPx, m_nRop2 == R2_NOT);
    return;
  }
  if (m_nRop2 != R2_NOT) {
    if (fill) {
      SetOp op{m_bits, m_stride, m_brushPx};
      Fill(op, p, n);
    }
    if (pen == 0) {
      SetOp op{m_bits, m_stride, m_penPx};
      Outline(op, p, n, closed);
    } else {
      WideStroke(p, n, closed, Bounds(p, n, pen, m_strokeClip), StrokeWidth());
    }
    return;
  }
  const Box box = Bounds(p, n, pen + 1, m_clip);
  if (box.Empty()) return;
  m_maskBox = box;
  const int mw = box.r - box.l;
  m_mask.assign(std::size_t(mw) * std::size_t(box.b - box.t), 0);
  MarkOp op{m_mask.data(), mw, box.l, box.t};
  if (fill) Fill(op, p, n);
  if (pen == 0)
    Outline(op, p, n, closed);
  else
    WideStroke(p, n, closed, Bounds(p, n, pen + 1, m_strokeClip), StrokeWidth());
  InvertMasked(box);
}

BOOL CRasterDC::Rectangle(int x1, int y1, int x2, int y2) {
  assert(!m_pRecording);
  int ax, ay, bx, by;
  MapPt(x1, y1, &ax, &ay);
  MapPt(x2, y2, &bx, &by);
  const int l = std::min(ax, bx), r = std::max(ax, bx), t = std::min(ay, by), b = std::max(ay, by);
  if (l >= r || t >= b) return TRUE;
  // Border of p pixels inside l..r-1 by t..b-1, brush inside it.
  std::int64_t p = 1;
  if (m_pPen->m_nWidth > 0) p = std::max(1, RoundPixel(m_pPen->m_nWidth * std::fabs(m_sx)));
  auto span = [&](auto& op, std::int64_t L, std::int64_t T, std::int64_t R, std::int64_t B) {
    const int cl = int(std::max<std::int64_t>(L, m_clip.l)), cr = int(std::min<std::int64_t>(R, m_clip.r));
    const int ct = int(std::max<std::int64_t>(T, m_clip.t)), cb = int(std::min<std::int64_t>(B, m_clip.b));
    if (cl >= cr) return;
    for (int y = ct; y < cb; ++y) op.Span(y, cl, cr);
  };
  const std::int64_t w = std::int64_t(r) - l, h = std::int64_t(b) - t;
  auto draw = [&](auto& penOp, auto& brushOp) {
    if (w <= 2 * p || h <= 2 * p) {
      span(penOp, l, t, r, b);
      return;
    }
    span(brushOp, l + p, t + p, r - p, b - p);
    span(penOp, l, t, r, t + p);
    span(penOp, l, b - p, r, b);
    span(penOp, l, t + p, l + p, b - p);
    span(penOp, r - p, t + p, r, b - p);
  };
  if (m_nRop2 == R2_NOT) {
    InvOp inv{m_bits, m_stride};
    draw(inv, inv);
  } else {
    SetOp penOp{m_bits, m_stride, m_penPx}, brushOp{m_bits, m_stride, m_brushPx};
    draw(penOp, brushOp);
  }
  return TRUE;
}

// Device points of a figure: in local when they fit (16), else in the reused m_dev.
CRasterDC::Pt* CRasterDC::MapPoints(const CPoint* pts, int count, Pt* local) {
  Pt* p = local;
  if (count > 16) {
    if (m_dev.size() < std::size_t(count)) m_dev.resize(std::size_t(count));
    p = m_dev.data();
  }
  if (!m_bIntMap) {
    for (int i = 0; i < count; ++i) MapPt(pts[i].x, pts[i].y, &p[i].x, &p[i].y);
    return p;
  }
  // (v - windowOrg) * s + viewportOrg as v * s + offset, exact in 64 bits (|v| < 2^31,
  // |s| <= 2^16): the offset and scale held for the whole figure.
  const std::int64_t sx = m_isx, sy = m_isy;
  const std::int64_t ox = std::int64_t(m_map.viewportOrg.x) - std::int64_t(m_map.windowOrg.x) * sx;
  const std::int64_t oy = std::int64_t(m_map.viewportOrg.y) - std::int64_t(m_map.windowOrg.y) * sy;
  for (int i = 0; i < count; ++i) {
    p[i].x = Clamp32(pts[i].x * sx + ox);
    p[i].y = Clamp32(pts[i].y * sy + oy);
  }
  return p;
}

// The mesh's usual figure, a quadrilateral (as a polyline: back to its start), drawn with the
// one-pixel pen straight into the image: mapped as MapPoints maps, and when its points fit a
// 2 x 2 block, its pixels taken from the table as BlockOf takes them; any other figure goes on
// to Figure as the general path sends it. False where the general path is needed throughout.
bool CRasterDC::DrawSmallQuad(const CPoint* pts, int count, bool closed) {
  if (m_pRecording || m_penPixels != 0 || !m_bBlockTables || !m_bIntMap) return false;
  const std::int64_t sx = m_isx, sy = m_isy;
  const std::int64_t ox = std::int64_t(m_map.viewportOrg.x) - std::int64_t(m_map.windowOrg.x) * sx;
  const std::int64_t oy = std::int64_t(m_map.viewportOrg.y) - std::int64_t(m_map.windowOrg.y) * sy;
  auto map = [&](const CPoint& c) { return Pt{Clamp32(c.x * sx + ox), Clamp32(c.y * sy + oy)}; };
  Pt p[5] = {map(pts[0]), map(pts[1]), map(pts[2]), map(pts[3]), {}};
  const int l = std::min(std::min(p[0].x, p[1].x), std::min(p[2].x, p[3].x));
  const int r = std::max(std::max(p[0].x, p[1].x), std::max(p[2].x, p[3].x));
  const int t = std::min(std::min(p[0].y, p[1].y), std::min(p[2].y, p[3].y));
  const int b = std::max(std::max(p[0].y, p[1].y), std::max(p[2].y, p[3].y));
  bool quad = std::int64_t(r) - l <= 1 && std::int64_t(b) - t <= 1;
  if (count == 5) {
    p[4] = map(pts[4]);
    quad = quad && p[4].x == p[0].x && p[4].y == p[0].y;
  }
  if (!quad) {
    Figure(p, count, closed, closed);
    return true;
  }
  const unsigned q = unsigned(p[0].x - l) | unsigned(p[0].y - t) << 1 |
                     unsigned(p[1].x - l) << 2 | unsigned(p[1].y - t) << 3 |
                     unsigned(p[2].x - l) << 4 | unsigned(p[2].y - t) << 5 |
                     unsigned(p[3].x - l) << 6 | unsigned(p[3].y - t) << 7;
  // All points on one pixel give q = 0, whose entry draws nothing.
  const unsigned m = Small().quad2[q];
  const unsigned outline = m & 15, inside = closed ? m >> 4 : 0;
  if ((outline | inside) == 0) return true;
  const int w = r - l, h = b - t;
  if (l >= m_clip.l && std::int64_t(l) + 1 < m_clip.r && t >= m_clip.t &&
      std::int64_t(t) + 1 < m_clip.b) {
    // The four pixels of the block, as DrawBlock sets them, an untouched one written back.
    std::uint32_t* row = m_bits + std::ptrdiff_t(t) * m_stride + l;
    std::uint32_t* px[4] = {row, row + 1, row + m_stride, row + m_stride + 1};
    const bool invert = m_nRop2 == R2_NOT;
    const std::uint32_t pen = m_penPx, brush = m_brushPx;
    for (int k = 0; k < 4; ++k) {
      const std::uint32_t old = *px[k];
      const bool o = outline >> k & 1, f = inside >> k & 1;
      if (invert)
        *px[k] = (o | f) ? (~old | 0xFF000000u) : old;
      else
        *px[k] = o ? pen : f ? brush : old;
    }
    return true;
  }
  DrawBlock(Block{l, t, w, h, Spread2(outline), Spread2(inside)}, m_penPx, m_brushPx,
            m_nRop2 == R2_NOT);
  return true;
}

// What QuadInBlock needs of the context (m_bQuadPath), held apart from the members so that a
// loop over figures keeps it in registers: the pixel stores could otherwise alias the members.
struct CRasterDC::QuadTarget {
  std::uint32_t* bits;
  std::ptrdiff_t stride;
  std::int64_t sx, sy, ox, oy;        // device = logical * s + o
  std::int64_t clipL, clipR, clipT, clipB;
  std::uint32_t extX, extY;           // the logical extent of a block: 1 on a scale of +-1, else 0
  const std::uint8_t* table;          // SmallTables::quad2
  bool invert;
};

inline CRasterDC::QuadTarget CRasterDC::QuadNow() const {
  return QuadTarget{m_bits,   m_stride, m_isx,     m_isy,     m_iox,     m_ioy,    m_clip.l,
                    m_clip.r, m_clip.t, m_clip.b,  m_quadExtX, m_quadExtY, m_pQuad2,
                    m_nRop2 == R2_NOT};
}

// A cell's quadrilateral (a polygon, or with closed false its outline), drawn with penPx and
// brushPx on the one-pixel pen when its device points lie in a 2 x 2 block of pixels inside the
// clip: its pixels from the table, exactly as DrawSmallQuad sets them, and true. Otherwise
// nothing is drawn and false. Worked out on the logical points: a scale of 1 or -1 maps an
// extent of at most 1 to one of at most 1 pixel, a larger scale only an extent of 0; a negative
// scale mirrors the points within the block. Inside the clip the device points are those
// MapPoints gives, whose clamping changes none of them.
inline bool CRasterDC::QuadInBlock(const QuadTarget& qt, const CPoint* pts, bool closed,
                                   std::uint32_t penPx, std::uint32_t brushPx) {
  using U = std::uint32_t;  // differences of 32-bit coordinates, without overflow
  static_assert(sizeof(CPoint) == 8);
  // The offsets of the points from the smallest x and y; their or, the extents when 0 or 1;
  // and, once all are 0 or 1, the offsets as the bits of the table index (x of point i at bit
  // 2i, y at bit 2i + 1).
  std::int32_t lx, ly;
  U ex, ey, bits;
#if defined(__SSE2__)
  const __m128i p01 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pts));  // x0 y0 x1 y1
  const __m128i p23 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pts + 2));
  auto min = [](__m128i a, __m128i b) {
    const __m128i gt = _mm_cmpgt_epi32(a, b);
    return _mm_or_si128(_mm_and_si128(gt, b), _mm_andnot_si128(gt, a));
  };
  __m128i lo = min(p01, p23);
  lo = min(lo, _mm_shuffle_epi32(lo, _MM_SHUFFLE(1, 0, 3, 2)));  // lx ly lx ly
  const __m128i d01 = _mm_sub_epi32(p01, lo), d23 = _mm_sub_epi32(p23, lo);
  __m128i e = _mm_or_si128(d01, d23);
  e = _mm_or_si128(e, _mm_shuffle_epi32(e, _MM_SHUFFLE(1, 0, 3, 2)));
  ex = U(_mm_cvtsi128_si32(e));
  ey = U(_mm_cvtsi128_si32(_mm_shuffle_epi32(e, _MM_SHUFFLE(1, 1, 1, 1))));
  if (ex > qt.extX || ey > qt.extY) return false;
  lx = _mm_cvtsi128_si32(lo);
  ly = _mm_cvtsi128_si32(_mm_shuffle_epi32(lo, _MM_SHUFFLE(1, 1, 1, 1)));
  // Offsets of 0 or 1 as 16-bit words shifted to the sign, then bytes: their sign bits.
  const __m128i w = _mm_slli_epi16(_mm_packs_epi32(d01, d23), 15);
  bits = U(_mm_movemask_epi8(_mm_packs_epi16(w, w))) & 0xFFu;
#else
  lx = std::min(std::min(pts[0].x, pts[1].x), std::min(pts[2].x, pts[3].x));
  ly = std::min(std::min(pts[0].y, pts[1].y), std::min(pts[2].y, pts[3].y));
  const U dx0 = U(pts[0].x) - U(lx), dx1 = U(pts[1].x) - U(lx), dx2 = U(pts[2].x) - U(lx),
          dx3 = U(pts[3].x) - U(lx);
  const U dy0 = U(pts[0].y) - U(ly), dy1 = U(pts[1].y) - U(ly), dy2 = U(pts[2].y) - U(ly),
          dy3 = U(pts[3].y) - U(ly);
  ex = dx0 | dx1 | dx2 | dx3, ey = dy0 | dy1 | dy2 | dy3;
  if (ex > qt.extX || ey > qt.extY) return false;
  bits = dx0 | dy0 << 1 | dx1 << 2 | dy1 << 3 | dx2 << 4 | dy2 << 5 | dx3 << 6 | dy3 << 7;
#endif
  // The block's top-left pixel, from the logical corner that maps there.
  const std::int64_t l = (std::int64_t(lx) + (qt.sx < 0 ? ex : 0)) * qt.sx + qt.ox;
  const std::int64_t t = (std::int64_t(ly) + (qt.sy < 0 ? ey : 0)) * qt.sy + qt.oy;
  if (l < qt.clipL || l + 1 >= qt.clipR || t < qt.clipT || t + 1 >= qt.clipB) return false;
  const U fx = qt.sx < 0 ? ex : 0, fy = qt.sy < 0 ? ey : 0;  // mirrored
  const unsigned q = bits ^ (fx * 0x55u | fy * 0xAAu);
  const unsigned m = qt.table[q];
  const unsigned outline = m & 15, inside = closed ? m >> 4 : 0;
  // The four pixels of the block, an untouched one written back.
  std::uint32_t* row = qt.bits + std::ptrdiff_t(t) * qt.stride + std::ptrdiff_t(l);
  std::uint32_t* px[4] = {row, row + 1, row + qt.stride, row + qt.stride + 1};
  for (int k = 0; k < 4; ++k) {
    const std::uint32_t old = *px[k];
    const bool o = outline >> k & 1, f = inside >> k & 1;
    if (qt.invert)
      *px[k] = (o | f) ? (~old | 0xFF000000u) : old;
    else
      *px[k] = o ? penPx : f ? brushPx : old;
  }
  return true;
}

BOOL CRasterDC::Polyline(const CPoint* pts, int count) {
  if (count == 5 && m_bQuadPath && pts[4] == pts[0] &&
      QuadInBlock(QuadNow(), pts, false, m_penPx, m_brushPx))
    return TRUE;
  if (count < 2) return FALSE;
  if (count == 5 && DrawSmallQuad(pts, count, false)) return TRUE;
  Pt local[16];
  Pt* p = MapPoints(pts, count, local);
  Figure(p, count, false, false);
  return TRUE;
}

BOOL CRasterDC::Polygon(const CPoint* pts, int count) {
  if (count == 4 && m_bQuadPath && QuadInBlock(QuadNow(), pts, true, m_penPx, m_brushPx))
    return TRUE;
  if (count < 2) return FALSE;
  if (count == 4 && DrawSmallQuad(pts, count, true)) return TRUE;
  Pt local[16];
  Pt* p = MapPoints(pts, count, local);
  Figure(p, count, true, true);
  return TRUE;
}

// The brush's pixel (and the pen's) without selecting objects when the figure takes
// QuadInBlock; any other figure through the objects, as the base draws it.
BOOL CRasterDC::FillPolygon(const CPoint* pts, int count, COLORREF cr, bool fillPen) {
  const std::uint32_t px = (Pixel(cr) & 0xFFFFFFu) | m_pxTop;  // as OnBrushChanged sets it
  if (count == 4 && m_bQuadPath && QuadInBlock(QuadNow(), pts, true, fillPen ? px : m_penPx, px))
    return TRUE;
  return CDC::FillPolygon(pts, count, cr, fillPen);
}

// Each quadrilateral that fits a 2 x 2 block by QuadInBlock, any other as the base draws it.
void CRasterDC::DrawQuads(const CPoint* pts, std::size_t count, bool outline,
                          const COLORREF* colours, bool fillPen) {
  if (!m_bQuadPath) {
    CDC::DrawQuads(pts, count, outline, colours, fillPen);
    return;
  }
  const QuadTarget qt = QuadNow();
  const std::uint32_t pen = m_penPx, brush = m_brushPx, top = m_pxTop;
  for (std::size_t k = 0; k < count; ++k) {
    const CPoint* q = pts + 4 * k;
    if (!colours) {
      if (!QuadInBlock(qt, q, !outline, pen, brush)) CDC::DrawQuads(q, 1, outline, nullptr, false);
    } else {
      const std::uint32_t px = (Pixel(colours[k]) & 0xFFFFFFu) | top;  // as OnBrushChanged
      if (!QuadInBlock(qt, q, true, fillPen ? px : pen, px)) CDC::FillPolygon(q, 4, colours[k], fillPen);
    }
  }
}

BOOL CRasterDC::DoLineTo(int x0, int y0, int x1, int y1) {
  Pt p[2];
  MapPt(x0, y0, &p[0].x, &p[0].y);
  MapPt(x1, y1, &p[1].x, &p[1].y);
  if (PenPixels() == 0 && !m_pRecording) {
    // A half-open line never visits a pixel twice: R2_NOT can invert directly.
    if (m_nRop2 == R2_NOT) {
      InvOp op{m_bits, m_stride};
      Line(op, p[0], p[1], m_clip);
    } else {
      SetOp op{m_bits, m_stride, m_penPx};
      Line(op, p[0], p[1], m_clip);
    }
    return TRUE;
  }
  Figure(p, 2, false, false);
  return TRUE;
}

// Text goes through CQtDC on a painter opened for this call only, with the same mapping,
// font, colour, background mode and clip, so that both back-ends set text identically.
BOOL CRasterDC::TextOut(int x, int y, const CString& text) {
  assert(!m_pRecording && !m_pInverted);
  BOOL ok;
  // Figures are drawn in raw pixels; so is text, whatever the image's pixel ratio.
  const qreal dpr = m_pImage->devicePixelRatio();
  if (dpr != 1.0) m_pImage->setDevicePixelRatio(1.0);
  {
    QPainter painter(m_pImage);
    if (m_bClip) painter.setClipRect(QRect(m_clip.l, m_clip.t, m_clip.r - m_clip.l, m_clip.b - m_clip.t));
    CQtDC dc(&painter, m_bPrinting, m_nHorzMm, m_nVertMm);
    dc.SetMapMode(m_map.mode);
    dc.SetWindowExt(m_map.windowExt.x, m_map.windowExt.y);
    dc.SetViewportExt(m_map.viewportExt.x, m_map.viewportExt.y);
    dc.SetWindowOrg(m_map.windowOrg.x, m_map.windowOrg.y);
    dc.SetViewportOrg(m_map.viewportOrg.x, m_map.viewportOrg.y);
    dc.SetBkMode(m_nBkMode);
    dc.SetTextColor(m_crText);
    CFont* old = dc.SelectObject(m_pFont);
    ok = dc.TextOut(x, y, text);
    dc.SelectObject(old);
  }
  if (dpr != 1.0) m_pImage->setDevicePixelRatio(dpr);
  m_bits = reinterpret_cast<std::uint32_t*>(m_pImage->bits());
  return ok;
}

int CRasterDC::IntersectClipRect(int x1, int y1, int x2, int y2) {
  assert(!m_pRecording && !m_pInverted);
  int ax, ay, bx, by;
  MapPt(x1, y1, &ax, &ay);
  MapPt(x2, y2, &bx, &by);
  m_clip.l = std::max(m_clip.l, std::min(ax, bx));
  m_clip.r = std::min(m_clip.r, std::max(ax, bx));
  m_clip.t = std::max(m_clip.t, std::min(ay, by));
  m_clip.b = std::min(m_clip.b, std::max(ay, by));
  if (m_clip.r < m_clip.l) m_clip.r = m_clip.l;
  if (m_clip.b < m_clip.t) m_clip.b = m_clip.t;
  m_strokeClip = m_clip;
  m_bClip = true;
  return m_clip.Empty() ? NULLREGION : SIMPLEREGION;
}

int CRasterDC::SelectClipRgn(std::nullptr_t) {
  assert(!m_pRecording && !m_pInverted);
  m_clip = m_strokeClip = {0, 0, m_w, m_h};
  m_bClip = false;
  return SIMPLEREGION;
}

// Drawing in parts.

// The rows of the clip in bands as SplitRange cuts them: the first `rem` bands have q + 1 rows,
// the others q.
struct CRasterDC::BandSplit {
  int top, q, rem;
  std::size_t BandOf(int y) const {
    const int o = y - top, big = rem * (q + 1);
    return std::size_t(o < big ? o / (q + 1) : rem + (o - big) / q);
  }
};

// The figures of one part in drawing order, in device pixels: small ones as their blocks of
// pixels, others as their points, with the pen and brush they were drawn with; and for every
// band of scanlines the figures that may touch it.
struct CRasterDC::Recording {
  // 24 bytes: most figures of a dense pass are blocks of 2 x 2 pixels, whose masks fit ext.
  enum Kind : std::uint8_t { kBlock2, kBlock8, kOther };
  struct Fig {
    std::uint32_t pen, brush;
    std::int32_t l, t;  // a block's origin
    std::uint32_t ext;  // kBlock2: outline | inside << 4 (bit 2y + x); else an index into
                        // masks or others
    std::uint8_t w, h;
    Kind kind;
    bool invert;
  };
  struct Masks {
    std::uint64_t outline, inside;
  };
  struct Other {
    std::uint32_t first, count;  // the points in pts
    int rop2, penPixels;
    double strokeWidth;
    bool closed, fill;
  };
  const BandSplit* pSplit = nullptr;
  std::vector<Masks> masks;
  std::vector<Other> others;
  std::vector<Pt> pts;
  std::vector<std::vector<Fig>> bands;  // per band, the figures that may touch it, in order

  void Clear() {
    masks.clear();
    others.clear();
    pts.clear();
    for (auto& b : bands) b.clear();
  }
  std::size_t Bytes() const {
    std::size_t n = masks.size() * sizeof(Masks) + others.size() * sizeof(Other) +
                    pts.size() * sizeof(Pt);
    for (const auto& b : bands) n += b.size() * sizeof(Fig);
    return n;
  }
  // The memory held, used or not.
  std::size_t Capacity() const {
    std::size_t n = masks.capacity() * sizeof(Masks) + others.capacity() * sizeof(Other) +
                    pts.capacity() * sizeof(Pt);
    for (const auto& b : bands) n += b.capacity() * sizeof(Fig);
    return n;
  }
  void Release() {
    // Swapped with empty vectors: assigning {} would keep the memory.
    std::vector<Masks>().swap(masks);
    std::vector<Other>().swap(others);
    std::vector<Pt>().swap(pts);
    for (auto& b : bands) std::vector<Fig>().swap(b);
  }
};

CRasterDC::CRasterDC(const CRasterDC& target, Recording* recording)
    : m_pImage(target.m_pImage), m_nHorzMm(target.m_nHorzMm), m_nVertMm(target.m_nVertMm) {
  m_bPrinting = target.m_bPrinting;
  m_map = target.m_map;
  m_nBkMode = target.m_nBkMode;
  m_nRop2 = target.m_nRop2;
  m_crText = target.m_crText;
  m_ptCurrent = target.m_ptCurrent;
  m_pPen = target.m_pPen;
  m_pBrush = target.m_pBrush;
  m_pFont = target.m_pFont;
  m_stride = target.m_stride;
  m_w = target.m_w;
  m_h = target.m_h;
  m_clip = target.m_clip;
  m_strokeClip = target.m_strokeClip;
  m_bClip = target.m_bClip;
  m_bBlockTables = target.m_bBlockTables;
  m_pRecording = recording;
  m_pQuad2 = target.m_pQuad2;
  OnMappingChanged();
  OnBrushChanged();
}

CRasterDC::CRasterDC(const CRasterDC& target, const Box& band) : CRasterDC(target, nullptr) {
  m_bits = target.m_bits;
  m_clip.t = std::max(m_clip.t, band.t);
  m_clip.b = std::min(m_clip.b, band.b);
  if (m_clip.b < m_clip.t) m_clip.b = m_clip.t;
}

void CRasterDC::Record(const Pt* p, int n, bool closed, bool fill) {
  Recording& rec = *m_pRecording;
  Recording::Fig f{m_penPx, m_brushPx, 0, 0, 0, 0, 0, Recording::kOther, m_nRop2 == R2_NOT};
  std::int64_t top, bottom, left, right;  // the pixels the figure may touch
  Block blk;
  const bool block = m_penPixels == 0 && m_bBlockTables && BlockOf(p, n, closed, fill, &blk);
  if (block) {
    const std::uint64_t m = blk.outline | blk.inside;
    if (m == 0) return;  // draws nothing
    f.l = blk.l, f.t = blk.t;
    f.w = std::uint8_t(blk.w), f.h = std::uint8_t(blk.h);
    top = blk.t + __builtin_ctzll(m) / kBlock;
    bottom = blk.t + (63 - __builtin_clzll(m)) / kBlock;
    left = blk.l;
    right = std::int64_t(blk.l) + blk.w;
  } else {
    int l, t, r, b;
    ExtentOf(p, n, &l, &t, &r, &b);
    top = t, bottom = b, left = l, right = r;
    const int grow = m_penPixels + 1;
    top -= grow, bottom += grow, left -= grow, right += grow;
  }
  top = std::max<std::int64_t>(top, m_clip.t);
  bottom = std::min<std::int64_t>(bottom, m_clip.b - 1);
  if (top > bottom || right < m_clip.l || left >= m_clip.r) return;  // outside the clip
  if (block && blk.w <= 1 && blk.h <= 1) {
    f.kind = Recording::kBlock2;
    f.ext = Pack2(blk.outline) | Pack2(blk.inside) << 4;
  } else if (block) {
    f.kind = Recording::kBlock8;
    f.ext = std::uint32_t(rec.masks.size());
    rec.masks.push_back(Recording::Masks{blk.outline, blk.inside});
  } else {
    f.ext = std::uint32_t(rec.others.size());
    rec.others.push_back(Recording::Other{std::uint32_t(rec.pts.size()), std::uint32_t(n), m_nRop2,
                                          m_penPixels, m_strokeWidth, closed, fill});
    rec.pts.insert(rec.pts.end(), p, p + n);
  }
  for (std::size_t b = rec.pSplit->BandOf(int(top)), last = rec.pSplit->BandOf(int(bottom));
       b <= last; ++b)
    rec.bands[b].push_back(f);
}

void CRasterDC::Replay(const Recording& rec, std::size_t band) {
  for (const Recording::Fig& f : rec.bands[band]) {
    if (f.kind == Recording::kBlock2) {
      DrawBlock(Block{f.l, f.t, f.w, f.h, Spread2(f.ext & 15), Spread2(f.ext >> 4)}, f.pen,
                f.brush, f.invert);
      continue;
    }
    if (f.kind == Recording::kBlock8) {
      const Recording::Masks& m = rec.masks[f.ext];
      DrawBlock(Block{f.l, f.t, f.w, f.h, m.outline, m.inside}, f.pen, f.brush, f.invert);
      continue;
    }
    const Recording::Other& o = rec.others[f.ext];
    m_penPx = f.pen;
    m_brushPx = f.brush;
    m_nRop2 = o.rop2;
    m_penPixels = o.penPixels;
    m_strokeWidth = o.strokeWidth;
    Figure(rec.pts.data() + o.first, int(o.count), o.closed, o.fill);
  }
}

CRasterDC::CRasterDC(const CRasterDC& target, std::uint32_t* layer, std::uint32_t run,
                     std::atomic<bool>* inverted)
    : CRasterDC(target, nullptr) {
  m_bits = layer;
  m_pxTop = run << 24;
  m_pInverted = inverted;
  OnPenChanged();
  OnBrushChanged();
  if (m_nRop2 == R2_NOT) inverted->store(true, std::memory_order_relaxed);
}

void CRasterDC::DrawParts(std::size_t parts, const std::function<void(std::size_t, CDC*)>& draw) {
  const std::size_t threads = std::size_t(ParallelThreads());
  if (threads <= 1 || parts <= 1 || m_pRecording || m_pInverted || m_clip.Empty()) {
    for (std::size_t k = 0; k < parts && !Cancelled(); ++k) draw(k, this);
    return;
  }
  if (m_bLayers && m_nRop2 != R2_NOT && DrawPartsInLayers(parts, draw, threads)) return;
  DrawPartsRecorded(parts, draw, threads);
}

// A pixel set in a layer holds its colour in the low three bytes and the number of the run that
// set it last in the top byte; an untouched one is 0. Runs are taken in increasing order by
// every thread, so a layer keeps, for each pixel, the last figure of its runs that set it, and
// the largest value over the layers is that of the last run of all: the pixel of the
// sequential pass. Figures only set pixels to their colours (inverting ones are refused), so
// nothing a part draws depends on what another part drew.
bool CRasterDC::DrawPartsInLayers(std::size_t parts,
                                  const std::function<void(std::size_t, CDC*)>& draw,
                                  std::size_t threads) {
  // The layers are laid out as the image, but only the rows and columns of the clip are used
  // (a part does not widen the clip). A layer for every thread, or none: a large image is
  // drawn from recordings, whose memory is bounded.
  constexpr std::size_t kLayerBudget = std::size_t(128) << 20;
  const Box clip = m_clip;
  const std::size_t rowsUsed = std::size_t(clip.b - clip.t), cols = std::size_t(clip.r - clip.l);
  const std::size_t layerPixels = std::size_t(m_stride) * std::size_t(m_h);
  const std::size_t workers = std::min(threads, parts);
  if (workers < 2 || layerPixels > kLayerBudget / 4 / workers) return false;
  // Runs of consecutive parts, the last ones of single parts, a few for every thread, so that
  // the threads run out of work at nearly the same time.
  std::vector<IndexRange> runs;
  if (parts <= kMaxLayerRuns) {
    runs = SplitRange(parts, 1, parts);
  } else {
    const std::size_t tail = std::min(kMaxLayerRuns / 2, workers * 8);
    runs = SplitRange(parts - tail, 1, kMaxLayerRuns - tail);
    for (std::size_t k = parts - tail; k < parts; ++k) runs.push_back(IndexRange{k, k + 1});
  }
  std::vector<std::unique_ptr<std::uint32_t[]>> layers(workers);
  std::atomic<std::size_t> next{0};
  std::atomic<bool> inverted{false};
  ParallelRun(workers, [&](std::size_t k) {
    // Each thread clears its own layer: only the clip is ever drawn or read.
    layers[k].reset(new std::uint32_t[layerPixels]);
    std::uint32_t* layer = layers[k].get();
    for (std::size_t y = 0; y < rowsUsed; ++y)
      std::memset(layer + (std::size_t(clip.t) + y) * std::size_t(m_stride) + std::size_t(clip.l),
                  0, cols * 4);
    while (!Cancelled() && !inverted.load(std::memory_order_relaxed)) {
      const std::size_t run = next.fetch_add(1, std::memory_order_relaxed);
      if (run >= runs.size()) break;
      for (std::size_t part = runs[run].begin; part < runs[run].end; ++part) {
        CRasterDC dc(*this, layer, std::uint32_t(run + 1), &inverted);
        draw(part, &dc);
        assert(dc.m_pPen == m_pPen && dc.m_pBrush == m_pBrush);
      }
    }
  });
  if (Cancelled()) return true;  // the picture is unfinished either way
  if (inverted.load()) return false;  // drawn again from recordings, which can invert
  // Each row: the largest value over the layers, made opaque where a layer set the pixel.
  ParallelFor(rowsUsed, 16, [&](std::size_t y0, std::size_t y1) {
    std::vector<std::uint32_t> top(cols);
    for (std::size_t y = y0; y < y1; ++y) {
      const std::size_t at = (std::size_t(clip.t) + y) * std::size_t(m_stride) + std::size_t(clip.l);
      std::memcpy(top.data(), layers[0].get() + at, cols * 4);
      for (std::size_t k = 1; k < workers; ++k) MaxInto(top.data(), layers[k].get() + at, cols);
      OpaqueWhereSet(m_bits + at, top.data(), cols);
    }
  });
  return true;
}

void CRasterDC::DrawPartsRecorded(std::size_t parts,
                                  const std::function<void(std::size_t, CDC*)>& draw,
                                  std::size_t threads) {
  // Bands of at least a few scanlines, several per thread so that they share out the work
  // where the figures crowd together.
  constexpr std::size_t kMinBandRows = 4;
  const std::vector<IndexRange> rows =
      SplitRange(std::size_t(m_clip.b - m_clip.t), kMinBandRows, threads * 4);
  std::vector<Box> bands;
  for (const IndexRange& r : rows)
    bands.push_back(Box{m_clip.l, m_clip.t + int(r.begin), m_clip.r, m_clip.t + int(r.end)});
  const int height = m_clip.b - m_clip.t, nBands = int(bands.size());
  const BandSplit split{m_clip.t, height / nBands, height % nBands};  // as SplitRange cut them
  // Parts are recorded a wave at a time: the threads take the next part in order until the
  // wave's figures fill their memory budget, so that the parts recorded are always the next
  // ones in order. Then the bands draw them.
  constexpr std::size_t kWaveBytes = std::size_t(16) << 20;
  const std::size_t maxWave = std::min(parts, threads * 16);
  std::vector<Recording> recs(maxWave);
  for (Recording& rec : recs) {
    rec.pSplit = &split;
    rec.bands.resize(bands.size());
  }
  for (std::size_t first = 0; first < parts;) {
    const std::size_t limit = std::min(parts, first + maxWave);
    std::atomic<std::size_t> next{first}, bytes{0};
    ParallelRun(threads, [&](std::size_t) {
      while (bytes.load(std::memory_order_relaxed) < kWaveBytes && !Cancelled()) {
        const std::size_t part = next.fetch_add(1, std::memory_order_relaxed);
        if (part >= limit) break;
        Recording& rec = recs[part - first];
        rec.Clear();
        CRasterDC dc(*this, &rec);
        draw(part, &dc);
        assert(dc.m_pPen == m_pPen && dc.m_pBrush == m_pBrush && dc.m_nRop2 == m_nRop2);
        bytes.fetch_add(rec.Bytes(), std::memory_order_relaxed);
      }
    });
    if (Cancelled()) return;
    // Every part taken was recorded; they are the parts first .. done - 1.
    const std::size_t count = std::min(next.load(), limit) - first;
    ParallelRun(bands.size(), [&](std::size_t b) {
      if (Cancelled()) return;
      CRasterDC dc(*this, bands[b]);
      for (std::size_t i = 0; i < count; ++i) dc.Replay(recs[i], b);
    });
    first += count;
    // The recordings keep their memory for the next wave, but no more than about two waves' worth.
    std::size_t held = 0;
    for (Recording& rec : recs) {
      held += rec.Capacity();
      if (held > 2 * kWaveBytes) rec.Release();
    }
  }
}
