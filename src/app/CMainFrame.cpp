/*
 * Builds the main window's bars and client area, and carries its outer rectangle from one run to
 * the next through the settings store. PreCreateWindow reads back the four values that OnDestroy
 * wrote. OnCreate gives up with -1 as soon as the base class or a bar fails, so the steps after a
 * failure are not run.
 */
#include "app/CMainFrame.h"

#include <QPalette>

#include "app/AppIcons.h"
#include "platform/SettingsStore.h"
#include "platform/WindowPlacement.h"
#include "res/Menus.h"
#include "res/Resource.h"
#include "res/SettingsKeys.h"
#include "res/ToolBar.h"

namespace K = SettingsKeys;

// The array order is the pane order: index 0, the separator, is the pane OnCreate stretches. The
// count 6 is repeated in the SetIndicators call.
const UINT indicators[6] = {ID_SEPARATOR,   ID_INDICATOR_X, ID_INDICATOR_Y,
                            ID_INDICATOR_Z, ID_INDICATOR_V, ID_INDICATOR_ZOOM};

bool CMainFrame::PreCreateWindow(QRect& rect) {
  const CSettingsStore& s = AfxGetSettings();
  CStoredRect stored;
  stored.x = s.GetProfileInt(K::kWindow, K::kX, 16);
  stored.y = s.GetProfileInt(K::kWindow, K::kY, 16);
  stored.cx = s.GetProfileInt(K::kWindow, K::kWidth, 600);
  stored.cy = s.GetProfileInt(K::kWindow, K::kHeight, 400);
  // A size that cannot be a window's is taken as the default one.
  if (stored.cx <= 0) stored.cx = 600;
  if (stored.cy <= 0) stored.cy = 400;
  // The defaults come first, so the size fitted here is positive: a stored width of 0 arrives as
  // 600.
  rect = FitWindowRect(stored, AvailableScreenAreas());
  return CMDIFrameWnd::PreCreateWindow(rect);
}

int CMainFrame::OnCreate() {
  if (CMDIFrameWnd::OnCreate() == -1) return -1;
  setWindowIcon(LoadIconResource(IDR_MAINFRAME));

  if (!m_wndToolBar.Create(this, AFX_IDW_TOOLBAR) ||
      !m_wndToolBar.LoadToolBar(QStringLiteral(":/res/toolbar.xpm"), QSize(16, 15), qRgb(192, 192, 192),
                                LoadToolBarResource(IDR_MAINFRAME)))
    return -1;
  // The strip's light grey is the button face.
  QPalette pal = m_wndToolBar.palette();
  pal.setColor(QPalette::Window, QColor(192, 192, 192));
  pal.setColor(QPalette::Button, QColor(192, 192, 192));
  m_wndToolBar.setPalette(pal);
  m_wndToolBar.setAutoFillBackground(true);
  SetToolBar(&m_wndToolBar);

  if (!m_wndStatusBar.Create(this, AFX_IDW_STATUS_BAR) || !m_wndStatusBar.SetIndicators(indicators, 6))
    return -1;
  SetStatusBar(&m_wndStatusBar);
  SetMessageText(0u);

  // Docking on every side; the bar may also float. Neither place nor visibility is stored.
  m_wndToolBar.setAllowedAreas(Qt::AllToolBarAreas);
  setDockNestingEnabled(false);

  // The pane's id and width are fetched only to be handed back unchanged with the new style.
  UINT nID = 0, nStyle = 0;
  int cxWidth = 0;
  m_wndStatusBar.GetPaneInfo(0, nID, nStyle, cxWidth);
  m_wndStatusBar.SetPaneInfo(0, nID, SBPS_STRETCH, cxWidth);

  SetMDIClient(&m_wndMDIClient);
  return 0;
}

void CMainFrame::OnDestroy() {
  CMDIFrameWnd::OnDestroy();
  // frameGeometry includes the title bar and borders, which geometry would leave out.
  const QRect r = frameGeometry();
  CSettingsStore& s = AfxGetSettings();
  s.WriteProfileInt(K::kWindow, K::kX, r.left());
  s.WriteProfileInt(K::kWindow, K::kY, r.top());
  s.WriteProfileInt(K::kWindow, K::kWidth, r.width());
  s.WriteProfileInt(K::kWindow, K::kHeight, r.height());
}
