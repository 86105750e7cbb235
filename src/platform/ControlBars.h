// The main frame's bars: a toolbar of command buttons cut from one image strip, and a status
// bar of panes sized by their strings.
#pragma once

#include <QStatusBar>
#include <QToolBar>
#include <vector>

#include "res/Types.h"

class CMDIFrameWnd;
class QLabel;

enum { SBPS_NORMAL = 0, SBPS_STRETCH = 0x0800 };

class CToolBar : public QToolBar {
  Q_OBJECT

 public:
  CToolBar() = default;
  // Places the bar in the frame at the top, named by its identifier.
  bool Create(CMDIFrameWnd* pParent, UINT nID);
  // Buttons in order (0: a separator); images of imageSize taken one after the other from the
  // strip, its pixels of faceColour (the button face) left transparent.
  bool LoadToolBar(const QString& stripPath, QSize imageSize, QRgb faceColour,
                   const std::vector<UINT>& buttons);
  // The command of each button, in order (separators left out).
  std::vector<UINT> GetButtonIDs() const;
  QAction* FindButton(UINT nID) const;

 private:
  CMDIFrameWnd* m_pFrame = nullptr;
};

class CStatusBar : public QStatusBar {
  Q_OBJECT

 public:
  CStatusBar() = default;
  bool Create(CMDIFrameWnd* pParent, UINT nID);
  // One pane per identifier: 0 is the message pane, others show and are sized by the string of
  // that number.
  bool SetIndicators(const UINT* pIDs, int nCount);
  int GetCount() const { return int(m_panes.size()); }
  void GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const;
  void SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth);
  void SetPaneText(int nIndex, const CString& text);
  CString GetPaneText(int nIndex) const;
  QLabel* GetPane(int nIndex) const { return m_panes[std::size_t(nIndex)].pLabel; }

 private:
  struct Pane {
    UINT nID = 0;
    UINT nStyle = 0;
    int cxWidth = 0;
    QLabel* pLabel = nullptr;
  };
  std::vector<Pane> m_panes;
};
