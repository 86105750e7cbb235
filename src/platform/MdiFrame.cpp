#include "platform/MdiFrame.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMenuBar>
#include <QLayout>
#include <QMimeData>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTimer>
#include <QUrl>

#include "platform/CWinApp.h"
#include "platform/ControlBars.h"
#include "platform/Printing.h"
#include "platform/Text.h"
#include "platform/ViewWidget.h"
#include "platform/WindowPlacement.h"
#include "res/Accelerators.h"
#include "res/Menus.h"
#include "res/Resource.h"
#include "res/Strings.h"

namespace {
constexpr char kCmdProperty[] = "vorlCommand";

bool IsRecentFileID(UINT nID) { return nID >= ID_FILE_MRU_FILE1 && nID <= ID_FILE_MRU_LAST; }

// The framework's printing commands of a view: print with the dialog, at once, and preview.
bool ViewPrintCmdMsg(CMDIFrameWnd* pFrame, CView* pView, UINT nID, CCmdUI* pCmdUI) {
  if (nID != ID_FILE_PRINT && nID != ID_FILE_PRINT_DIRECT && nID != ID_FILE_PRINT_PREVIEW) return false;
  if (pCmdUI) return true;
  if (nID == ID_FILE_PRINT_PREVIEW) {
    int nPages = AfxGetApp() ? AfxGetApp()->m_nNumPreviewPages : 0;
    PrintPreviewView(pView, pFrame, &nPages);
    if (AfxGetApp()) AfxGetApp()->m_nNumPreviewPages = nPages;
  } else {
    PrintView(pView, pFrame, nID == ID_FILE_PRINT);
  }
  return true;
}
}  // namespace

// ---- Child frame ----

CMDIChildWnd::CMDIChildWnd() { setAttribute(Qt::WA_DeleteOnClose); }

// The view goes first, while the frame is still whole; the frame no longer counts as a child.
CMDIChildWnd::~CMDIChildWnd() {
  CViewWidget* w = m_pViewWidget;
  m_pViewWidget = nullptr;
  delete w;
}

void CMDIChildWnd::SetViewWidget(CViewWidget* pWidget) {
  m_pViewWidget = pWidget;
  setWidget(pWidget);
  setFocusProxy(pWidget);
}

CView* CMDIChildWnd::GetActiveView() const { return m_pViewWidget ? m_pViewWidget->GetView() : nullptr; }

CDocument* CMDIChildWnd::GetActiveDocument() const {
  CView* pView = GetActiveView();
  return pView ? pView->GetDocument() : nullptr;
}

void CMDIChildWnd::OnUpdateFrameTitle() {
  CDocument* pDoc = GetActiveDocument();
  if (!pDoc) return;
  CString title = pDoc->GetFrameTitle();
  if (m_nWindow > 0) title += FormatC(":%d", m_nWindow);
  setWindowTitle(QString::fromStdString(title));
}

// ---- Main frame ----

CMDIFrameWnd::CMDIFrameWnd() {
  setAcceptDrops(true);
  if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance())
    connect(d, &QAbstractEventDispatcher::aboutToBlock, this, &CMDIFrameWnd::OnIdleUpdateCmdUI);
}

CMDIFrameWnd::~CMDIFrameWnd() = default;

bool CMDIFrameWnd::LoadFrame(UINT nIDResource) {
  m_nMainMenuID = nIDResource;
  if (const char* title = LoadResString(nIDResource)) setWindowTitle(QString::fromUtf8(title));
  QRect rect;
  if (!PreCreateWindow(rect)) return false;
  if (!rect.isNull()) {
    // The rectangle is the outer one: move places the frame; the size is corrected for the
    // window decorations once they are known.
    m_rcOuter = rect;
    move(rect.topLeft());
    resize(rect.size());
  }
  if (OnCreate() == -1) return false;
  // The stored size is used as it is, even below what the bars would ask for.
  if (layout()) layout()->setSizeConstraint(QLayout::SetNoConstraint);
  setMinimumSize(1, 1);
  for (const CAcceleratorResource& acc : LoadAcceleratorResource(nIDResource))
    AddAccelerator(QKeySequence(QString::fromUtf8(acc.pszKeys)), acc.nID);
  if (!m_pMDIClient) SetMDIClient(new QMdiArea(this));
  if (!LoadMenuResource(nIDResource)) return false;
  BuildMenus(nIDResource);
  if (LoadMenuResource(m_nDocMenuID)) BuildMenus(m_nDocMenuID);
  UpdateMenuForChildren();
  return true;
}

void CMDIFrameWnd::SetMDIClient(QMdiArea* pArea) {
  m_pMDIClient = pArea;
  pArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  pArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setCentralWidget(pArea);
  connect(pArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow*) { UpdateMenuForChildren(); });
}

std::vector<CMDIChildWnd*> CMDIFrameWnd::GetChildFrames() const {
  std::vector<CMDIChildWnd*> frames;
  if (!m_pMDIClient) return frames;
  for (QMdiSubWindow* w : m_pMDIClient->subWindowList(QMdiArea::CreationOrder))
    if (auto* c = qobject_cast<CMDIChildWnd*>(w); c && c->GetViewWidget()) frames.push_back(c);
  return frames;
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive() const {
  if (!m_pMDIClient) return nullptr;
  if (auto* c = qobject_cast<CMDIChildWnd*>(m_pMDIClient->currentSubWindow()); c && c->GetViewWidget())
    return c;
  // A frame that was never shown has none current: the topmost child then.
  const QList<QMdiSubWindow*> list = m_pMDIClient->subWindowList(QMdiArea::StackingOrder);
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if (auto* c = qobject_cast<CMDIChildWnd*>(*it); c && c->GetViewWidget()) return c;
  return nullptr;
}

void CMDIFrameWnd::MDIActivate(CMDIChildWnd* pChild) {
  if (!pChild || !m_pMDIClient) return;
  if (pChild->isMinimized()) pChild->showNormal();
  m_pMDIClient->setActiveSubWindow(pChild);
  pChild->raise();
  if (pChild->GetViewWidget()) pChild->GetViewWidget()->setFocus();
  UpdateMenuForChildren();
}

// A new child takes three quarters of the client area, at the next cascade position after the
// children already there; before the frame is first shown the area has no size yet, so the
// child is placed then.
void CMDIFrameWnd::PlaceNewChild(CMDIChildWnd* pChild) {
  const QSize area = m_pMDIClient->contentsRect().size();  // the whole area, scroll bars or not
  int index = 0;
  for (CMDIChildWnd* f : GetChildFrames())
    if (f != pChild && !f->isMinimized()) ++index;
  const QSize size = CascadeSize(area);
  pChild->setGeometry(QRect(CascadePosition(area, size, CascadeStep(), index), size));
}

// The cascade's step: the height of a child's title bar.
int CMDIFrameWnd::CascadeStep() const {
  for (CMDIChildWnd* f : GetChildFrames())
    if (!f->isMaximized() && !f->isMinimized() && f->contentsMargins().top() > 0)
      return f->contentsMargins().top();
  QStyleOptionTitleBar opt;
  opt.initFrom(m_pMDIClient);
  opt.titleBarFlags = Qt::SubWindow;
  return std::max(1, m_pMDIClient->style()->pixelMetric(QStyle::PM_TitleBarHeight, &opt, m_pMDIClient));
}

// Every child that is not minimised, restored if maximised, at three quarters of the client
// area; from the bottom of the stack to its top, each one title bar further right and down.
void CMDIFrameWnd::CascadeChildren() {
  std::vector<CMDIChildWnd*> frames;
  for (QMdiSubWindow* w : m_pMDIClient->subWindowList(QMdiArea::StackingOrder))
    if (auto* f = qobject_cast<CMDIChildWnd*>(w); f && f->GetViewWidget() && !f->isMinimized())
      frames.push_back(f);
  // A maximised child has its buttons in the menu bar; the area is measured without them.
  bool bRestored = false;
  for (CMDIChildWnd* f : frames) {
    if (!f->isMaximized()) continue;
    f->showNormal();
    bRestored = true;
  }
  if (bRestored && layout()) layout()->activate();
  const QSize area = m_pMDIClient->contentsRect().size();  // the whole area, scroll bars or not
  const QSize size = CascadeSize(area);
  const int step = CascadeStep();
  int index = 0;
  for (CMDIChildWnd* f : frames) {
    f->setGeometry(QRect(CascadePosition(area, size, step, index++), size));
    f->raise();
  }
}

void CMDIFrameWnd::AddChildFrame(CMDIChildWnd* pChild) {
  m_pMDIClient->addSubWindow(pChild);
  if (isVisible())
    PlaceNewChild(pChild);
  else
    m_pendingSize.emplace_back(pChild);
  connect(pChild, &QObject::destroyed, this, [this] {
    QTimer::singleShot(0, this, [this] { UpdateMenuForChildren(); });
  });
  pChild->show();
  MDIActivate(pChild);
}

QMenu* CMDIFrameWnd::GetMenu(UINT nMenuID, int nPos) const {
  auto it = m_menus.find(nMenuID);
  if (it == m_menus.end() || nPos < 0 || nPos >= int(it->second.size())) return nullptr;
  return it->second[std::size_t(nPos)];
}

void CMDIFrameWnd::BuildMenus(UINT nMenuID) {
  const CMenuResource* res = LoadMenuResource(nMenuID);
  for (const CMenuResource& popup : res->children) {
    auto* m = new QMenu(QString::fromUtf8(popup.pszText), this);
    FillMenu(m, popup);
    m_menus[nMenuID].push_back(m);
    for (const CMenuResource& item : popup.children)
      if (item.nID == ID_WINDOW_NEW && nMenuID == m_nDocMenuID) m_pWindowMenu = m;
  }
}

void CMDIFrameWnd::FillMenu(QMenu* pMenu, const CMenuResource& res) {
  connect(pMenu, &QMenu::aboutToShow, this, [this, pMenu] { OnMenuAboutToShow(pMenu); });
  connect(pMenu, &QMenu::aboutToHide, this, [this] { SetMessageText(0u); });
  for (const CMenuResource& item : res.children) {
    if (item.IsSeparator()) {
      pMenu->addSeparator();
    } else if (item.IsPopup()) {
      QMenu* sub = pMenu->addMenu(QString::fromUtf8(item.pszText));
      FillMenu(sub, item);
    } else {
      QAction* a = pMenu->addAction(QString::fromUtf8(item.pszText));
      const UINT nID = item.nID;
      a->setData(nID);
      a->setEnabled(!item.bGrayed);
      connect(a, &QAction::triggered, this, [this, nID] { SendCommand(nID); });
      ConnectPrompt(a, nID);
    }
  }
}

void CMDIFrameWnd::OnMenuAboutToShow(QMenu* pMenu) {
  bool bHasRecent = false;
  for (QAction* a : pMenu->actions()) {
    if (a->isSeparator() || a->menu() || !a->data().isValid()) continue;
    if (a->property(kCmdProperty).isValid()) continue;  // rebuilt below
    const UINT nID = a->data().toUInt();
    if (IsRecentFileID(nID)) {
      bHasRecent = true;
      continue;
    }
    UpdateAction(a, nID);
  }
  if (bHasRecent) UpdateRecentFileItems(pMenu);
  if (pMenu == m_pWindowMenu) UpdateWindowList(pMenu);
}

void CMDIFrameWnd::UpdateRecentFileItems(QMenu* pMenu) {
  QAction* placeholder = nullptr;
  for (QAction* a : pMenu->actions()) {
    if (a->property(kCmdProperty).toString() == QLatin1String("mru")) {
      pMenu->removeAction(a);
      a->deleteLater();
    } else if (!a->menu() && a->data().toUInt() == ID_FILE_MRU_FILE1) {
      placeholder = a;
    }
  }
  if (!placeholder) return;
  CRecentFileList* list = AfxGetApp() ? AfxGetApp()->GetRecentFileList() : nullptr;
  const int n = list ? list->GetCount() : 0;
  // With an empty list the placeholder stays, grayed.
  placeholder->setVisible(n == 0);
  placeholder->setEnabled(false);
  for (int i = 0; i < n; ++i) {
    const UINT nID = ID_FILE_MRU_FILE1 + UINT(i);
    auto* a = new QAction(QString::fromStdString(list->GetMenuText(i)), pMenu);
    a->setData(nID);
    a->setProperty(kCmdProperty, QStringLiteral("mru"));
    connect(a, &QAction::triggered, this, [this, nID] { SendCommand(nID); });
    ConnectPrompt(a, nID);
    pMenu->insertAction(placeholder, a);
  }
}

void CMDIFrameWnd::UpdateWindowList(QMenu* pMenu) {
  for (QAction* a : pMenu->actions()) {
    if (a->property(kCmdProperty).toString() == QLatin1String("window")) {
      pMenu->removeAction(a);
      a->deleteLater();
    }
  }
  const std::vector<CMDIChildWnd*> frames = GetChildFrames();
  if (frames.empty()) return;
  CMDIChildWnd* active = MDIGetActive();
  QAction* sep = pMenu->addSeparator();
  sep->setProperty(kCmdProperty, QStringLiteral("window"));
  int n = 0;
  for (CMDIChildWnd* f : frames) {
    if (++n > 9) break;
    QString title = f->windowTitle();
    title.replace('&', QStringLiteral("&&"));  // shown as typed, not as a mnemonic
    auto* a = pMenu->addAction(QStringLiteral("&%1 %2").arg(n).arg(title));
    a->setData(AFX_IDM_FIRST_MDICHILD + UINT(n - 1));
    a->setProperty(kCmdProperty, QStringLiteral("window"));
    a->setCheckable(f == active);  // the active window's entry carries the check mark
    a->setChecked(f == active);
    QPointer<CMDIChildWnd> target(f);
    connect(a, &QAction::triggered, this, [this, target] { if (target) MDIActivate(target); });
    ConnectPrompt(a, 0);
  }
}

void CMDIFrameWnd::UpdateMenuForChildren() {
  const UINT want = GetChildFrames().empty() ? m_nMainMenuID : m_nDocMenuID;
  if (want != m_nMenuID && m_menus.count(want)) {
    menuBar()->clear();
    for (QMenu* m : m_menus[want]) menuBar()->addMenu(m);
    m_nMenuID = want;
  }
  UpdateTitle();
}

// "Vorl", "Vorl - file" beside a normal active child, "Vorl - [file:n]" with a maximised one
// (the child's title, in the form the MDI area itself gives the frame). The title is set only
// when that text changes, so the area's own edits of the title never start another round of
// updates.
void CMDIFrameWnd::UpdateTitle() {
  const char* app = LoadResString(m_nMainMenuID);
  QString title = QString::fromUtf8(app ? app : "");
  CMDIChildWnd* child = MDIGetActive();
  if (child && child->GetActiveDocument()) {
    if (child->isMaximized())
      title += QStringLiteral(" - [%1]").arg(child->windowTitle());
    else
      title += QStringLiteral(" - ") + QString::fromStdString(child->GetActiveDocument()->GetTitle());
  }
  if (title == m_strTitle) return;
  m_strTitle = title;
  setWindowTitle(title);
}

bool CMDIFrameWnd::SendCommand(UINT nID) {
  CCmdUI ui;
  ui.m_nID = nID;
  UpdateCommandUI(nID, &ui);
  if (!ui.m_bEnabled) return false;
  RouteCmdMsg(nID, nullptr);
  return true;
}

void CMDIFrameWnd::UpdateCommandUI(UINT nID, CCmdUI* pCmdUI) {
  pCmdUI->m_bEnabled = TRUE;
  // A command that nothing handles is disabled.
  if (!RouteCmdMsg(nID, pCmdUI)) pCmdUI->Enable(FALSE);
}

void CMDIFrameWnd::UpdateAction(QAction* a, UINT nID) {
  CCmdUI ui;
  ui.m_nID = nID;
  UpdateCommandUI(nID, &ui);
  a->setEnabled(ui.m_bEnabled != 0);
  a->setCheckable(ui.m_nCheck != -1);
  if (ui.m_nCheck != -1) a->setChecked(ui.m_nCheck == 1);
}

bool CMDIFrameWnd::RouteCmdMsg(UINT nID, CCmdUI* pCmdUI) {
  if (CMDIChildWnd* child = MDIGetActive()) {
    if (CView* pView = child->GetActiveView()) {
      if (pView->OnCmdMsg(nID, pCmdUI)) return true;
      if (ViewPrintCmdMsg(this, pView, nID, pCmdUI)) return true;
      if (CDocument* pDoc = pView->GetDocument(); pDoc && pDoc->OnCmdMsg(nID, pCmdUI)) return true;
    }
  }
  if (OnCmdMsg(nID, pCmdUI)) return true;
  if (CWinApp* app = AfxGetApp(); app && app->OnCmdMsg(nID, pCmdUI)) return true;
  return false;
}

bool CMDIFrameWnd::OnCmdMsg(UINT nID, CCmdUI* pCmdUI) {
  if (nID == ID_VIEW_TOOLBAR || nID == ID_VIEW_STATUS_BAR) {
    QWidget* bar = nID == ID_VIEW_TOOLBAR ? static_cast<QWidget*>(m_pToolBar)
                                          : static_cast<QWidget*>(m_pStatusBar);
    if (!bar) return false;
    if (pCmdUI)
      pCmdUI->SetCheck(bar->isVisible() ? 1 : 0);
    else
      bar->setVisible(!bar->isVisible());
    return true;
  }
  CMDIChildWnd* child = MDIGetActive();
  switch (nID) {
    case ID_FILE_CLOSE:
    case ID_WINDOW_NEW:
    case ID_WINDOW_CASCADE:
    case ID_WINDOW_TILE_HORZ:
    case ID_WINDOW_TILE_VERT:
    case ID_WINDOW_ARRANGE:
      break;
    default:
      return false;
  }
  if (!child) return false;
  if (pCmdUI) return true;
  switch (nID) {
    case ID_FILE_CLOSE:
      if (AfxGetApp()) AfxGetApp()->CloseDocument(child->GetActiveDocument());
      break;
    case ID_WINDOW_NEW:
      if (AfxGetApp()) AfxGetApp()->CreateNewWindow(child->GetActiveDocument());
      break;
    case ID_WINDOW_CASCADE:
      CascadeChildren();
      break;
    case ID_WINDOW_TILE_HORZ:
      TileChildren(true);
      break;
    case ID_WINDOW_TILE_VERT:
      TileChildren(false);
      break;
    case ID_WINDOW_ARRANGE:
      ArrangeIcons();
      break;
    default:
      break;
  }
  return true;
}

// Horizontal: one above the other, each the full width; vertical: side by side.
void CMDIFrameWnd::TileChildren(bool bHorizontal) {
  std::vector<CMDIChildWnd*> frames;
  for (CMDIChildWnd* f : GetChildFrames())
    if (!f->isMinimized()) frames.push_back(f);
  if (frames.empty()) return;
  const QRect area = m_pMDIClient->viewport()->rect();
  const int n = int(frames.size());
  for (int i = 0; i < n; ++i) {
    CMDIChildWnd* f = frames[std::size_t(i)];
    if (f->isMaximized()) f->showNormal();
    QRect r;
    if (bHorizontal) {
      const int top = area.height() * i / n, bottom = area.height() * (i + 1) / n;
      r = QRect(0, top, area.width(), bottom - top);
    } else {
      const int left = area.width() * i / n, right = area.width() * (i + 1) / n;
      r = QRect(left, 0, right - left, area.height());
    }
    f->setGeometry(r);
  }
}

// Minimised children in a row along the bottom edge, from the left.
void CMDIFrameWnd::ArrangeIcons() {
  const QRect area = m_pMDIClient->viewport()->rect();
  int x = 0;
  int y = area.height();
  for (CMDIChildWnd* f : GetChildFrames()) {
    if (!f->isMinimized()) continue;
    const QSize sz = f->size();
    if (x > 0 && x + sz.width() > area.width()) {
      x = 0;
      y -= sz.height();
    }
    f->move(x, y - sz.height());
    x += sz.width();
  }
}

void CMDIFrameWnd::AddAccelerator(const QKeySequence& keys, UINT nID) {
  auto* sc = new QShortcut(keys, this);
  sc->setContext(Qt::WindowShortcut);
  connect(sc, &QShortcut::activated, this, [this, nID] { SendCommand(nID); });
  connect(sc, &QShortcut::activatedAmbiguously, this, [this, nID] { SendCommand(nID); });
}

void CMDIFrameWnd::OnIdleUpdateCmdUI() {
  if (m_bInIdle) return;
  m_bInIdle = true;
  if (m_pToolBar && m_pToolBar->isVisible()) {
    for (QAction* a : m_pToolBar->actions()) {
      if (a->isSeparator()) continue;
      UpdateAction(a, a->data().toUInt());
    }
  }
  UpdateMenuForChildren();
  m_bInIdle = false;
}

void CMDIFrameWnd::SetPaneText(int nPane, const CString& text) {
  if (m_pStatusBar) m_pStatusBar->SetPaneText(nPane, text);
}

void CMDIFrameWnd::SetMessageText(UINT nID) {
  if (nID == 0) {
    const char* idle = LoadResString(IDS_IDLEMESSAGE);
    SetMessageText(CString(idle ? idle : ""));
  } else {
    SetMessageText(GetCommandPrompt(nID));
  }
}

void CMDIFrameWnd::SetMessageText(const CString& text) { SetPaneText(PANE_MESSAGE, text); }

void CMDIFrameWnd::ConnectPrompt(QAction* pAction, UINT nID) {
  connect(pAction, &QAction::hovered, this, [this, nID] {
    if (nID == 0)
      SetMessageText(CString());
    else
      SetMessageText(nID);
  });
}

bool CMDIFrameWnd::eventFilter(QObject* obj, QEvent* e) {
  // Toolbar buttons: the prompt while the pointer is over one.
  const QVariant v = obj->property("vorlButton");
  if (v.isValid()) {
    if (e->type() == QEvent::Enter) SetMessageText(v.toUInt());
    if (e->type() == QEvent::Leave) SetMessageText(0u);
  }
  return QMainWindow::eventFilter(obj, e);
}

void CMDIFrameWnd::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  for (QPointer<CMDIChildWnd>& c : m_pendingSize)
    if (c) PlaceNewChild(c);
  m_pendingSize.clear();
  if (m_bOuterApplied || m_rcOuter.isNull()) return;
  m_bOuterApplied = true;
  ApplyOuterRect();
  // A window manager frames the window after it is shown; the decorations become known with a
  // move or resize of the window, and the size is corrected then (event). Later moves and
  // sizes are the user's.
  m_bAwaitFrame = true;
  QTimer::singleShot(3000, this, [this] { m_bAwaitFrame = false; });
}

bool CMDIFrameWnd::event(QEvent* e) {
  const bool result = QMainWindow::event(e);
  if (m_bAwaitFrame && (e->type() == QEvent::Move || e->type() == QEvent::Resize)) {
    const QMargins margins = FrameMargins();
    if (margins != m_appliedMargins) {
      m_appliedMargins = margins;
      // Not over a size someone else gave meanwhile; nor back to the place when it was moved.
      if (geometry().size() == m_rcApplied.size()) {
        const bool bMoved = geometry().topLeft() != m_rcApplied.topLeft() &&
                            frameGeometry().topLeft() != m_rcOuter.topLeft();
        ApplyOuterRect(!bMoved);
      }
    }
  }
  return result;
}

QMargins CMDIFrameWnd::FrameMargins() const {
  const QRect fg = frameGeometry(), g = geometry();
  return QMargins(g.left() - fg.left(), g.top() - fg.top(), fg.right() - g.right(),
                  fg.bottom() - g.bottom());
}

// Sizes the window so that its outer rectangle, decorations included, is the one asked for,
// and moves it there.
void CMDIFrameWnd::ApplyOuterRect(bool bMove) {
  if (isMaximized() || isMinimized() || isFullScreen()) return;
  const QMargins m = FrameMargins();
  resize(std::max(1, m_rcOuter.width() - m.left() - m.right()),
         std::max(1, m_rcOuter.height() - m.top() - m.bottom()));
  if (bMove) move(m_rcOuter.topLeft());
  m_rcApplied = geometry();
}

void CMDIFrameWnd::closeEvent(QCloseEvent* e) {
  if (CWinApp* app = AfxGetApp()) app->CloseAllDocuments();
  e->accept();
  QCoreApplication::quit();
}

void CMDIFrameWnd::dragEnterEvent(QDragEnterEvent* e) {
  if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void CMDIFrameWnd::dropEvent(QDropEvent* e) {
  const QList<QUrl> urls = e->mimeData()->urls();
  e->acceptProposedAction();
  activateWindow();
  raise();
  CWinApp* app = AfxGetApp();
  if (!app) return;
  for (const QUrl& url : urls)
    if (url.isLocalFile()) app->OpenDocumentFile(url.toLocalFile().toStdString());
}
