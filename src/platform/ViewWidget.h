// The window of one view on screen: paints through the view's OnDraw into a backing image,
// turns keys and mouse into the view's messages and offers the window services of CViewHost.
#pragma once

#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "Framework.h"

class QSinglePointEvent;

class CViewWidget : public QWidget, public CViewHost {
  Q_OBJECT

 public:
  // Takes the view and makes itself its host.
  explicit CViewWidget(std::unique_ptr<CView> view, QWidget* parent = nullptr);
  // Calls the view's OnDestroy (once), then deletes it.
  ~CViewWidget() override;

  CView* GetView() const { return m_pView.get(); }
  // Status panes go here (the main frame's status bar); unset, they go nowhere.
  void SetPaneTextSink(std::function<void(int, const CString&)> sink) { m_fnPaneText = std::move(sink); }
  // Called from the destructor after OnDestroy, while the view still exists.
  void SetDestroyNotify(std::function<void(CView*)> fn) { m_fnDestroyed = std::move(fn); }
  // Number of OnDraw passes on screen so far.
  int DrawCount() const { return m_nDrawCount; }
  const QImage& BackingImage() const { return m_backing; }

  // CViewHost.
  CRect GetClientRect() const override;
  void InvalidateRect(BOOL bErase) override;
  void SetCapture() override;
  void ReleaseCapture() override;
  bool HasCapture() const override { return m_bCapture; }
  CPoint ClientToScreen(CPoint pt) const override;
  void ClipCursor(const CRect* pScreenRect) override;
  void SetForegroundWindow() override;
  CDC* CreateClientDC() override;
  void ReleaseClientDC(CDC* pDC) override;
  void SetPaneText(int nPane, const CString& text) override;
  UINT TrackPopupMenu(const std::vector<CMenuItem>& items, CPoint screenPt) override;

  // Virtual key code of a Qt key (0 when it has none).
  static UINT VirtualKeyOf(int qtKey);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  void EnsureBacking();
  void LoseCapture();
  CPoint ClientPoint(const QSinglePointEvent* e) const;
  static UINT MouseFlags(const QSinglePointEvent* e);

  std::unique_ptr<CView> m_pView;
  QImage m_backing;
  bool m_bDirty = true;
  bool m_bCapture = false;
  bool m_bInPopup = false;
  std::optional<CRect> m_clip;  // screen rectangle the cursor is kept in, right/bottom excluded
  int m_nDrawCount = 0;
  std::function<void(int, const CString&)> m_fnPaneText;
  std::function<void(CView*)> m_fnDestroyed;
};
