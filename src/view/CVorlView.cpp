/*
 * Sets up a grid view's state, restores and saves its settings, and routes commands to its
 * handlers. The constructor gives every setting a default, OnInitialUpdate then replaces the
 * ranges from the document and the colours and styles from the settings store, and OnDestroy
 * writes those same settings back. OnViewReset returns orientation and scales to their opening
 * values through the same constants and DefaultZScale. OnCmdMsg serves both running a command and
 * refreshing its menu or button state from one table.
 */
#include "view/CVorlView.h"

#include "doc/CVorlDoc.h"
#include "platform/SettingsStore.h"
#include "res/Resource.h"
#include "res/SettingsKeys.h"

namespace K = SettingsKeys;

namespace {
// Orientation, zoom and row stretch of a new view.
constexpr double kDefaultAngleX = 337.5;
// The constructor and OnViewReset share these constants, so a reset matches a newly opened view.
constexpr double kDefaultAngleY = 45.0;
constexpr double kDefaultAngleZ = 0.0;
constexpr double kDefaultZoom = 1.0;
constexpr double kDefaultYScale = 1.0;
}  // namespace

// Colours are 0x00BBGGRR: 0x800000 is dark blue and 0xFF0000 is pure blue, not red. The settings'
// defaults appear again as fallbacks in OnInitialUpdate, so change both together.
CVorlView::CVorlView()
    : m_dZoom(kDefaultZoom),
      m_dAngleX(kDefaultAngleX),
      m_dAngleY(kDefaultAngleY),
      m_dAngleZ(kDefaultAngleZ),
      m_crFore(0x800000),
      m_crBack(0xFFFFFF),
      m_dYScale(kDefaultYScale),
      m_dZScale(1.0),
      m_crContour(0xFF0000),
      m_bContourColor(1),
      m_bMeshBorder(1),
      m_nMeshFillStyle(0),
      m_nLayer(7),
      m_strAxisX("X"),
      m_strAxisY("Y"),
      m_strAxisZ("Z") {}

// The cast is unchecked: the attached document must be a CVorlDoc. Null passes through, so callers
// test for it.
CVorlDoc* CVorlView::GetDocument() const { return static_cast<CVorlDoc*>(m_pDocument); }

void CVorlView::OnInitialUpdate() {
  CView::OnInitialUpdate();
  const CVorlDoc* pDoc = GetDocument();
  const int cols = pDoc ? pDoc->m_nCols : 0;
  const int rows = pDoc ? pDoc->m_nRows : 0;
  m_nColMin = 0;
  m_nRowMin = 0;
  // The limits are inclusive: 100 columns give 0 to 99. Without a document the maximum is -1,
  // below the minimum, which makes the range empty.
  m_nColMax = cols - 1;
  m_nRowMax = rows - 1;
  if (pDoc && pDoc->m_pData) {
    m_dZMin = pDoc->m_dMin;
    m_dZMax = pDoc->m_dMax;
    m_dContourMin = m_dZMin;
    m_dContourMax = m_dZMax;
    const double d = m_dZMax - m_dZMin;
    // A tenth of the value range: values from 0 to 50 give a pitch of 5, and a flat grid gives 0.
    m_dContourPitch = d * 0.1;
    m_dZScale = DefaultZScale();
  } else {
    // No grid: nothing is drawn; the dialogs still show finite values.
    m_dZMin = m_dZMax = 0.0;
    m_dContourMin = m_dContourMax = 0.0;
    m_dContourPitch = 0.0;
    m_dZScale = 1.0;
  }
  if (pDoc) m_strTitle = pDoc->GetTitle();

  CSettingsStore& s = AfxGetSettings();
  // The third argument is the value used when nothing is stored.
  m_crBack = COLORREF(s.GetProfileInt(K::kView, K::kBackground, 0xFFFFFF));
  m_crFore = COLORREF(s.GetProfileInt(K::kView, K::kForeground, 0x800000));
  m_nLayer = s.GetProfileInt(K::kView, K::kLayer, 7);
  m_bMeshBorder = s.GetProfileInt(K::kView, K::kMeshBorder, 1);
  m_nMeshFillStyle = s.GetProfileInt(K::kView, K::kMeshFillStyle, 0);
  m_bContourColor = s.GetProfileInt(K::kView, K::kContourType, 1);
  m_crContour = COLORREF(s.GetProfileInt(K::kView, K::kContourColor, 0xFF0000));
}

// The fit of the value range to the grid's larger side, at most 1; 1 without a grid.
double CVorlView::DefaultZScale() const {
  const CVorlDoc* pDoc = GetDocument();
  if (!pDoc || !pDoc->m_pData) return 1.0;
  const double d = pDoc->m_dMax - pDoc->m_dMin;
  // The division is in floating point. A flat grid has d = 0, the quotients become infinite, and
  // the cap below turns them into 1.
  const double a = pDoc->m_nCols / d;
  const double b = pDoc->m_nRows / d;
  // The smaller quotient wins. With 200 columns, 100 rows and a range of 500 they are 0.4 and 0.2,
  // so the scale is 0.2.
  const double fit = a < b ? a : b;
  return fit > 1.0 ? 1.0 : fit;
}

// Colours, mesh and contour settings and titles stay as they are. The range call comes last so
// that its repaint sees the new values.
void CVorlView::OnViewReset() {
  m_dAngleX = kDefaultAngleX;
  m_dAngleY = kDefaultAngleY;
  m_dAngleZ = kDefaultAngleZ;
  m_dZoom = kDefaultZoom;
  m_dYScale = kDefaultYScale;
  m_dZScale = DefaultZScale();
  SetVisibleRange(0, 0, 0, 0);  // the whole grid, and the repaint
}

// All views write the same entries, so with several open the one destroyed last decides what is
// kept. Each entry here needs its matching read in OnInitialUpdate.
void CVorlView::OnDestroy() {
  CView::OnDestroy();
  CSettingsStore& s = AfxGetSettings();
  s.WriteProfileInt(K::kView, K::kBackground, int(m_crBack));
  s.WriteProfileInt(K::kView, K::kForeground, int(m_crFore));
  s.WriteProfileInt(K::kView, K::kLayer, m_nLayer);
  s.WriteProfileInt(K::kView, K::kMeshBorder, m_bMeshBorder);
  s.WriteProfileInt(K::kView, K::kMeshFillStyle, m_nMeshFillStyle);
  s.WriteProfileInt(K::kView, K::kContourType, m_bContourColor);
  s.WriteProfileInt(K::kView, K::kContourColor, int(m_crContour));
}

namespace {
struct CommandEntry {
  UINT nID;
  // Must not be null, since OnCmdMsg calls it without a test.
  void (CVorlView::*pfnCommand)();
  // Null for commands that have no check mark to set.
  void (CVorlView::*pfnUpdate)(CCmdUI*);
};

// The view's command table.
constexpr CommandEntry kCommands[] = {
    {ID_ROTATE_XPLUS, &CVorlView::OnRotateXPlus, nullptr},
    {ID_ROTATE_XMINUS, &CVorlView::OnRotateXMinus, nullptr},
    {ID_ROTATE_YPLUS, &CVorlView::OnRotateYPlus, nullptr},
    {ID_ROTATE_YMINUS, &CVorlView::OnRotateYMinus, nullptr},
    {ID_ZOOM_IN, &CVorlView::OnZoomIn, nullptr},
    {ID_ZOOM_OUT, &CVorlView::OnZoomOut, nullptr},
    {ID_VIEW_BOX, &CVorlView::OnViewBox, &CVorlView::OnUpdateViewBox},
    {ID_VIEW_TITLE, &CVorlView::OnViewTitle, &CVorlView::OnUpdateViewTitle},
    {ID_VIEW_LEGEND, &CVorlView::OnViewLegend, &CVorlView::OnUpdateViewLegend},
    {ID_SET_COLOR, &CVorlView::OnSetColor, nullptr},
    {ID_SET_CONTOUR, &CVorlView::OnSetContour, nullptr},
    {ID_SET_ANGLE, &CVorlView::OnSetAngle, nullptr},
    {ID_SET_MESH, &CVorlView::OnSetMesh, nullptr},
    {ID_SET_TITLE, &CVorlView::OnSetTitle, nullptr},
    {ID_SET_SCALE, &CVorlView::OnSetScale, nullptr},
    {ID_VIEW_RESET, &CVorlView::OnViewReset, nullptr},
    {ID_FILE_SAVE_IMAGE, &CVorlView::OnFileSaveImage, nullptr},
    {ID_EDIT_COPY, &CVorlView::OnEditCopy, nullptr},
};
}  // namespace

// A null pCmdUI means run the command; otherwise only its displayed state is updated and nothing
// is executed. Both cases return true for a command in the table, and false tells the caller that
// the view does not handle it.
bool CVorlView::OnCmdMsg(UINT nID, CCmdUI* pCmdUI) {
  for (const CommandEntry& e : kCommands) {
    if (e.nID != nID) continue;
    if (pCmdUI) {
      // A handled command is enabled; toggles also set their check.
      pCmdUI->Enable(TRUE);
      // ID_VIEW_BOX gets its check mark here, while ID_SET_COLOR has no update function and is
      // just enabled.
      if (e.pfnUpdate) (this->*e.pfnUpdate)(pCmdUI);
    } else {
      (this->*e.pfnCommand)();
    }
    return true;
  }
  return false;
}
