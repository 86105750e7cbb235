// Multiple-document frames: the main frame with its MDI client area, menus, accelerators and
// command routing, and the child frames that hold one view each.
#pragma once

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <map>
#include <vector>

#include "platform/CDocument.h"
#include "platform/CView.h"
#include "platform/CmdTarget.h"

class CViewWidget;
class CToolBar;
class CStatusBar;
struct CMenuResource;
class QAction;
class QMenu;
class QMenuBar;

class CMDIChildWnd : public QMdiSubWindow {
  Q_OBJECT

 public:
  CMDIChildWnd();
  ~CMDIChildWnd() override;
  // Makes the view widget the frame's content.
  void SetViewWidget(CViewWidget* pWidget);
  CViewWidget* GetViewWidget() const { return m_pViewWidget; }
  CView* GetActiveView() const;
  CDocument* GetActiveDocument() const;
  // 0: the document has this one window; n: its n-th window, shown as "title:n".
  int m_nWindow = 0;
  void OnUpdateFrameTitle();

 private:
  CViewWidget* m_pViewWidget = nullptr;
};

class CMDIFrameWnd : public QMainWindow, public CCmdTarget {
  Q_OBJECT

 public:
  CMDIFrameWnd();
  ~CMDIFrameWnd() override;

  // Creates the frame: PreCreateWindow on the initial rectangle, then OnCreate, then the menu of
  // the resource. False when either fails.
  bool LoadFrame(UINT nIDResource);
  virtual bool PreCreateWindow(QRect& rect) { return true; }
  virtual int OnCreate() { return 0; }
  // Called just before the frame is destroyed.
  virtual void OnDestroy() {}

  // The MDI client area; a plain one unless the frame attaches its own in OnCreate.
  QMdiArea* MDIClient() const { return m_pMDIClient; }
  void SetMDIClient(QMdiArea* pArea);
  CMDIChildWnd* MDIGetActive() const;
  std::vector<CMDIChildWnd*> GetChildFrames() const;
  void MDIActivate(CMDIChildWnd* pChild);
  // Adds a child frame to the client area and shows it.
  void AddChildFrame(CMDIChildWnd* pChild);

  // Menus: 128 while no child window is open, the document menu while one is.
  UINT GetMenuResourceID() const { return m_nMenuID; }
  void SetDocumentMenuID(UINT nID) { m_nDocMenuID = nID; }
  QMenu* GetMenu(UINT nMenuID, int nPos) const;
  void UpdateMenuForChildren();

  // Commands: routed to the active view, its document, this frame, then the application.
  // SendCommand does nothing when the command's update says it is disabled.
  bool SendCommand(UINT nID);
  void UpdateCommandUI(UINT nID, CCmdUI* pCmdUI);
  // A menu entry's or a button's state from the update of its command: enabled, checked.
  void UpdateAction(QAction* a, UINT nID);
  bool RouteCmdMsg(UINT nID, CCmdUI* pCmdUI);
  bool OnCmdMsg(UINT nID, CCmdUI* pCmdUI) override;
  void AddAccelerator(const QKeySequence& keys, UINT nID);
  // Updates the toolbar buttons and the title, as at idle time.
  void OnIdleUpdateCmdUI();

  // Bars set up by the frame in OnCreate.
  void SetToolBar(CToolBar* p) { m_pToolBar = p; }
  void SetStatusBar(CStatusBar* p) { m_pStatusBar = p; }
  CToolBar* GetToolBar() const { return m_pToolBar; }
  CStatusBar* GetStatusBar() const { return m_pStatusBar; }
  void SetPaneText(int nPane, const CString& text);
  // The prompt of a command in pane 0 (the idle text for 0).
  void SetMessageText(UINT nID);
  void SetMessageText(const CString& text);
  // Prompts follow the pointer over the action; it leaves: the idle text again.
  void ConnectPrompt(QAction* pAction, UINT nID);

 protected:
  void showEvent(QShowEvent* e) override;
  bool event(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dropEvent(QDropEvent* e) override;
  bool eventFilter(QObject* obj, QEvent* e) override;

 private:
  void BuildMenus(UINT nMenuID);
  void FillMenu(QMenu* pMenu, const CMenuResource& res);
  void OnMenuAboutToShow(QMenu* pMenu);
  void UpdateRecentFileItems(QMenu* pMenu);
  void UpdateWindowList(QMenu* pMenu);
  void TileChildren(bool bHorizontal);
  void ArrangeIcons();
  void UpdateTitle();
  void CascadeChildren();
  int CascadeStep() const;
  void ApplyOuterRect(bool bMove = true);
  QMargins FrameMargins() const;
  void PlaceNewChild(CMDIChildWnd* pChild);

  QMdiArea* m_pMDIClient = nullptr;
  CToolBar* m_pToolBar = nullptr;
  CStatusBar* m_pStatusBar = nullptr;
  UINT m_nMenuID = 0;
  UINT m_nMainMenuID = 128;
  UINT m_nDocMenuID = 129;
  std::map<UINT, std::vector<QMenu*>> m_menus;  // top-level pop-ups of each menu resource
  QMenu* m_pWindowMenu = nullptr;               // the document menu's window pop-up
  bool m_bInIdle = false;
  QString m_strTitle;  // the title last set by UpdateTitle
  std::vector<QPointer<CMDIChildWnd>> m_pendingSize;  // children made before the first show
  QRect m_rcOuter;  // the outer rectangle asked for at creation
  bool m_bOuterApplied = false;
  bool m_bAwaitFrame = false;  // shortly after the first show: the decorations may still change
  QMargins m_appliedMargins;   // the decorations the outer rectangle was last applied with
  QRect m_rcApplied;           // the inner rectangle that gave it
};
