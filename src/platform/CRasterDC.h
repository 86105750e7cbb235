// Device context drawing straight into a 32-bit QImage with its own integer scan conversion:
// the fast back-end for screen passes. Same picture as CQtDC on an image: coordinates rounded
// to pixels the same way, Rectangle covering l..r-1 by t..b-1, width-0 lines one pixel wide
// without their end point, polygons filled odd-even at pixel centres with a one-pixel outline,
// R2_NOT inverting every covered pixel once. Wide pens and text are drawn through a QPainter
// on the same image.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/CDC.h"

class QImage;

class CRasterDC : public CDC {
 public:
  // image: the target; a format other than RGB32/ARGB32 is converted to RGB32 first. It must
  // not be painted on by anyone else while this context lives. horzMm/vertMm, when positive,
  // override the image's size in millimetres for GetDeviceCaps(HORZSIZE/VERTSIZE).
  explicit CRasterDC(QImage* image, bool printing = false, int horzMm = -1, int vertMm = -1);
  ~CRasterDC() override;

  CDC_BACKEND_CALLS
  BOOL FillPolygon(const CPoint* pts, int count, COLORREF cr, bool fillPen) override;
  void DrawQuads(const CPoint* pts, std::size_t count, bool outline, const COLORREF* colours,
                 bool fillPen) override;

  // Figures that fit an 8 x 8 block of pixels are drawn through tables (the default); off, every
  // figure takes the general scan conversion. The pixels are the same either way.
  void UseBlockTables(bool on) {
    m_bBlockTables = on;
    OnPenChanged();
  }

  bool IsRaster() const override { return true; }
  // With more than one thread (ParallelThreads), each thread draws runs of consecutive parts,
  // taken in order as it finishes the last, into a layer of its own whose pixels carry the
  // number of the run that drew them; then every pixel takes the layer value of the highest
  // run, that is the last figure of the sequential pass that drew it. Where the layers would
  // take too much memory, or a part inverts pixels (R2_NOT, which reads what earlier parts
  // drew), the parts are instead recorded, a few at a time, as lists of device figures in
  // drawing order, and each thread draws every recorded figure that touches its band of
  // scanlines, in order. Either way the pixels are those of drawing the parts one after another.
  void DrawParts(std::size_t parts, const std::function<void(std::size_t, CDC*)>& draw) override;
  // Test hook: with false, DrawParts always takes the recording path.
  void UseLayers(bool on) { m_bLayers = on; }
  // A flag that, once true, stops DrawParts between parts and bands (the picture is then
  // unfinished). Read from several threads; it must outlive the drawing.
  void SetCancelFlag(const std::atomic<bool>* flag) { m_pCancel = flag; }

 protected:
  BOOL DoLineTo(int x0, int y0, int x1, int y1) override;
  void OnMappingChanged() override;
  void OnPenChanged() override;
  void OnBrushChanged() override;
  void OnRop2Changed() override;

 private:
  struct Pt {
    int x, y;
  };
  struct Box {
    int l, t, r, b;  // [l, r) x [t, b)
    bool Empty() const { return l >= r || t >= b; }
  };
  // The pixels of a small figure: bit 8y + x of a mask is pixel (l + x, t + y); w and h are the
  // extent of its points (at most 7).
  struct Block {
    int l, t, w, h;
    std::uint64_t outline, inside;
  };
  struct BandSplit;
  struct Recording;
  // A context recording the figures of one part of DrawParts, with target's state and mapping.
  CRasterDC(const CRasterDC& target, Recording* recording);
  // A context drawing into target's pixels, clipped to band as well.
  CRasterDC(const CRasterDC& target, const Box& band);
  // A context drawing into layer (laid out as target's pixels) with run number run (1 ...
  // kMaxLayerRuns) in the top byte of every pixel; it sets *inverted when asked for R2_NOT.
  CRasterDC(const CRasterDC& target, std::uint32_t* layer, std::uint32_t run,
            std::atomic<bool>* inverted);
  static constexpr std::size_t kMaxLayerRuns = 255;
  bool DrawPartsInLayers(std::size_t parts, const std::function<void(std::size_t, CDC*)>& draw,
                         std::size_t threads);
  void DrawPartsRecorded(std::size_t parts, const std::function<void(std::size_t, CDC*)>& draw,
                         std::size_t threads);
  void Record(const Pt* p, int n, bool closed, bool fill);
  void Replay(const Recording& rec, std::size_t band);
  bool Cancelled() const { return m_pCancel && m_pCancel->load(std::memory_order_relaxed); }
  template <class Op>
  static void Line(Op& op, Pt a, Pt b, const Box& clip);
  static bool BlockOf(const Pt* p, int n, bool closed, bool fill, Block* out);
  void DrawBlock(const Block& blk, std::uint32_t penPx, std::uint32_t brushPx, bool invert);
  template <class Op>
  void Fill(Op& op, const Pt* p, int n);
  template <class Op>
  void Outline(Op& op, const Pt* p, int n, bool closed);
  struct SmallTables;
  static const SmallTables& Small();
  static const std::uint8_t* QuadTable();  // Small().quad2
  template <class Op>
  void Frame(Op& op, const Box& r, int w);
  void Figure(const Pt* p, int n, bool closed, bool fill);
  void WideStroke(const Pt* p, int n, bool closed, const Box& box, double width);
  static void ExtentOf(const Pt* p, int n, int* l, int* t, int* r, int* b);
  static Box Bounds(const Pt* p, int n, int grow, const Box& clip);
  void InvertMasked(const Box& box);
  int PenPixels() const { return m_penPixels; }  // width of a wide pen; 0: one pixel
  double StrokeWidth() const { return m_strokeWidth; }  // a wide pen's width in pixels
  inline void MapPt(int x, int y, int* px, int* py) const;
  Pt* MapPoints(const CPoint* pts, int count, Pt* local);
  bool DrawSmallQuad(const CPoint* pts, int count, bool closed);
  struct QuadTarget;
  inline QuadTarget QuadNow() const;
  static inline bool QuadInBlock(const QuadTarget& qt, const CPoint* pts, bool closed,
                                 std::uint32_t penPx, std::uint32_t brushPx);

  QImage* m_pImage;
  std::uint32_t* m_bits = nullptr;
  int m_stride = 0;  // pixels per row
  int m_w = 0, m_h = 0;
  int m_nHorzMm, m_nVertMm;
  Box m_clip{0, 0, 0, 0};  // image bounds narrowed by IntersectClipRect (and by a band)
  Box m_strokeClip{0, 0, 0, 0};  // the same without the band: the extent of wide strokes
  bool m_bClip = false;
  // Cached mapping: integer scale factors map without rounding.
  double m_sx = 1, m_sy = 1;
  bool m_bIntMap = true;
  std::int64_t m_isx = 1, m_isy = 1;
  std::int64_t m_iox = 0, m_ioy = 0;  // device = logical * m_isx + m_iox (and y)
  // Figures drawn straight into the image with the one-pixel pen, whole-number scales and the
  // tables: a cell's quadrilateral may take QuadInBlock.
  bool m_bQuadPath = false;
  std::uint32_t m_quadExtX = 0, m_quadExtY = 0;  // the logical extent of a 2 x 2 block: 1 or 0
  const std::uint8_t* m_pQuad2 = nullptr;  // SmallTables::quad2
  std::uint32_t m_penPx = 0xFF000000u, m_brushPx = 0xFFFFFFFFu;
  int m_penPixels = 0;
  double m_strokeWidth = 0;
  bool m_bBlockTables = true;
  bool m_bLayers = true;
  // The top byte of the pixels drawn: opaque, or in a layer the run number.
  std::uint32_t m_pxTop = 0xFF000000u;
  std::atomic<bool>* m_pInverted = nullptr;  // set in a layer's context
  Recording* m_pRecording = nullptr;  // set: figures are recorded, not drawn
  const std::atomic<bool>* m_pCancel = nullptr;
  std::vector<Pt> m_dev;         // mapped points of the current figure
  std::vector<double> m_xs;      // crossings of one scanline
  std::vector<std::uint8_t> m_mask;  // R2_NOT coverage of one figure
  Box m_maskBox{0, 0, 0, 0};
};
