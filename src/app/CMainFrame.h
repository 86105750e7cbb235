// The main frame: toolbar, status bar, the tiled MDI client area and the window placement kept
// in the settings.
#pragma once

#include "app/CMdiClientWnd.h"
#include "platform/ControlBars.h"
#include "platform/MdiFrame.h"

// Status bar panes: the message pane and the five value panes.
extern const UINT indicators[6];

class CMainFrame : public CMDIFrameWnd {
  Q_OBJECT

 public:
  CMainFrame() = default;
  ~CMainFrame() override = default;

  // The initial outer rectangle from "Window"/"X", "Y", "Width", "Height", fitted to the screens
  // so that the window starts wholly visible.
  bool PreCreateWindow(QRect& rect) override;
  int OnCreate() override;
  // Stores the outer rectangle in the settings.
  void OnDestroy() override;

  CStatusBar m_wndStatusBar;
  CToolBar m_wndToolBar;
  CMdiClientWnd m_wndMDIClient;
};
