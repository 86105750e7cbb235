// The plot view: display state of one child window and every drawing pass of the surface.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/CView.h"
#include "platform/CmdTarget.h"
#include "res/Convert.h"
#include "res/Resource.h"

class CVorlDoc;

enum { LAYER_BOX = 1, LAYER_TITLE = 2, LAYER_LEGEND = 4 };
enum { FILL_NONE = 0, FILL_BACKGROUND = 1, FILL_FULLCOLOR = 2, FILL_FLATSHADING = 3 };

class CVorlView : public CView {
 public:
  CVorlView();
  ~CVorlView() override = default;
  CVorlDoc* GetDocument() const;

  // State and life (CVorlView.cpp).
  void OnInitialUpdate() override;
  void OnDestroy() override;
  bool OnCmdMsg(UINT nID, CCmdUI* pCmdUI) override;
  // Home and its command: angles, zoom, stretches and visible range as a new view of the grid
  // has them; then a repaint.
  void OnViewReset();

  // Drawing passes (CVorlView_Draw.cpp).
  void OnDraw(CDC* pDC) override;
  std::unique_ptr<CView> CopyForPass() const override;
  void OnPassShown(const CView& pass) override;
  void PreparePage(CDC* pDC);
  void DrawMesh(CDC* pDC);
  void DrawBoundingBox(CDC* pDC);
  void DrawTitle(CDC* pDC);
  void DrawLegend(CDC* pDC);
  void DrawFrame(CDC* pDC);

  // One cell as DrawMesh hands it to the contour step: the corner values a (r, c), b (r, c + 1),
  // c (r + 1, c + 1), d (r + 1, c) and the offsets of corner a.
  // A cell spans w columns and h rows: 1 and 1 but in the reduced pictures of a rotation drag.
  struct MeshCell {
    double va, vb, vc, vd;
    double x0, y0;
    double w = 1.0, h = 1.0;
  };
  // Values of the contour step that hold for a whole pass, set up by DrawMesh.
  struct ContourPass {
    const COLORREF* pRamp = nullptr;  // colour ramp of the pass (1024 entries)
    CPen* pContourPen = nullptr;      // the single-colour contour pen
    double dFirst = 0.0;              // first level
    double dKColor = 0.0;             // colour factor 1023 / (m_dContourMax - m_dContourMin)
    double dInvPitch = 0.0;           // 1 / pitch, to find a cell's first level quickly
    const double* pLevels = nullptr;  // the levels of the pass, ascending
    std::size_t nLevels = 0;
    // On the raster back-end: a line whose points all fall on one logical point draws nothing
    // there and is left out.
    bool bSkipDots = false;
  };
  // The contour levels of a pass, with its colour ramp and single-colour pen.
  ContourPass PrepareContours(const COLORREF* ramp, CPen* pContourPen);
  // Contour lines of one cell, level by level; called by the mesh pass after each cell.
  void DrawCellContours(CDC* pDC, const MeshCell& cell, const ContourPass& pass);
  // The lines of the levels from first on, those below hi (all of them when unbounded), with
  // the single-colour pen selected around them unless coloured by level.
  void DrawCellLevels(CDC* pDC, const MeshCell& cell, const ContourPass& pass,
                      const double* first, double hi, bool unbounded);
  // The line of one level through one cell.
  void DrawLevelLine(CDC* pDC, const MeshCell& cell, double L, const ContourPass& pass);
  // The levels first, first + pitch, ... (repeated addition) up to the last level bound, into
  // levels; ends early when adding the pitch no longer changes the level, and after kMaxLevels.
  static void BuildContourLevels(double first, double last, double pitch,
                                 std::vector<double>* levels);
  static constexpr std::size_t kMaxContourLevels = 1000000;

  // Visible columns and rows less one, with the wrapping of 32-bit integers.
  WrapInt ColSpan() const { return WrapInt(m_nColMax) - m_nColMin; }
  WrapInt RowSpan() const { return WrapInt(m_nRowMax) - m_nRowMin; }

  // Projection of a grid point given by its offsets from the rotation centre (dz already
  // stretched): the logical point of the page.
  CPoint Project(double dx, double dy, double dz) const {
    const double* R = m_dRot;
    return CPoint(TruncToInt(m_dScale * (R[0] * dx - R[1] * dz + R[2] * dy)),
                  TruncToInt(m_dScale * (R[3] * dx + R[4] * dz + R[5] * dy)));
  }

  // Keys, mouse and view commands (CVorlView_Input.cpp).
  void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  void OnLButtonDown(UINT nFlags, CPoint point) override;
  void OnMouseMove(UINT nFlags, CPoint point) override;
  void OnLButtonUp(UINT nFlags, CPoint point) override;
  void OnLButtonDblClk(UINT nFlags, CPoint point) override;
  void OnRButtonDown(UINT nFlags, CPoint point) override;
  void OnMButtonDown(UINT nFlags, CPoint point) override;
  void OnMButtonUp(UINT nFlags, CPoint point) override;
  void OnMouseWheel(UINT nFlags, int zDelta, CPoint point) override;
  void OnCaptureChanged() override;
  void SetVisibleRange(int colMin, int rowMin, int colMax, int rowMax);
  void OnRotateXPlus();
  void OnRotateXMinus();
  void OnRotateYPlus();
  void OnRotateYMinus();
  void OnZoomIn();
  void OnZoomOut();
  void OnViewBox();
  void OnViewTitle();
  void OnViewLegend();
  void OnUpdateViewBox(CCmdUI* pCmdUI);
  void OnUpdateViewTitle(CCmdUI* pCmdUI);
  void OnUpdateViewLegend(CCmdUI* pCmdUI);

  // The picture as a file or on the clipboard (CVorlView_Picture.cpp).
  void OnFileSaveImage();
  void OnEditCopy();
  // Writes the picture at the client size to path, as the format its extension names (.png,
  // .svg, .pdf); false when it could not be written whole (nothing is left under path then).
  bool SavePicture(const CString& path) const;

  // Settings dialogs (CVorlView_Settings.cpp).
  void OnSetColor();
  void OnSetContour();
  void OnSetAngle();
  void OnSetMesh();
  void OnSetTitle();
  void OnSetScale();

  // Members, in declaration order.
  double m_dPageWidth = 0.0;
  double m_dPageHeight = 0.0;
  double m_dScale = 0.0;
  double m_dZoom;
  double m_dCenterX = 0.0;
  double m_dCenterY = 0.0;
  double m_dCenterZ = 0.0;
  double m_dAngleX;
  double m_dAngleY;
  double m_dAngleZ;
  COLORREF m_crFore;
  COLORREF m_crBack;
  std::int32_t m_nColMin = 0;
  std::int32_t m_nRowMin = 0;
  std::int32_t m_nColMax = -1;
  std::int32_t m_nRowMax = -1;
  double m_dYScale;
  double m_dZScale;
  double m_dZMin = 0.0;
  double m_dZMax = 0.0;
  CPoint m_ptDragStart;
  CPoint m_ptDragEnd;
  COLORREF m_crContour;
  double m_dContourMin = 0.0;
  double m_dContourMax = 0.0;
  double m_dContourPitch = 0.0;
  BOOL m_bContourColor;
  BOOL m_bMeshBorder;
  int m_nMeshFillStyle;
  int m_nLayer;
  CString m_strTitle;
  CString m_strAxisX;
  CString m_strAxisY;
  CString m_strAxisZ;
  double m_dRot[9] = {};

  // Scale of the latest screen pass: the rubber band maps with it, so a print or preview in
  // between does not change a crop.
  double m_dScreenScale = 0.0;

  // Set while a rotation drag has turned the surface: the mesh and contours are then drawn from
  // every k-th row and column only (ReducedGridStride), so that the pictures follow the pointer.
  bool m_bReducedGrid = false;
  // The stride k of such a picture for a visible range of nCols x nRows grid points: the smallest
  // that leaves at most kMaxReducedCells cells, the last row and column always kept.
  static int ReducedGridStride(int nCols, int nRows);
  static constexpr long long kMaxReducedCells = 250000;

 private:
  // The value stretch a new view of the document starts with.
  double DefaultZScale() const;

  // A rotation drag: the button that holds it (MK_MBUTTON or MK_LBUTTON, 0: none) and the
  // point of its latest move.
  UINT m_nRotateButton = 0;
  CPoint m_ptRotateLast;
  void BeginRotate(UINT nButton, CPoint point);
  void RotateTo(CPoint point);
  void EndRotate();
  // The part of a wheel notch turned so far (high-resolution wheels send fractions).
  int m_nWheelDelta = 0;

  // Contour levels of the current pass; kept so that its storage is reused by later passes.
  std::vector<double> m_vContourLevels;
};
