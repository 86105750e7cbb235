// The window of one view on screen: paints through the view's OnDraw into a backing image,
// turns keys and mouse into the view's messages and offers the window services of CViewHost.
// A view that can be copied for a pass is drawn on a thread of its own (a screen pass): the
// window shows the last finished picture until the next one is complete, and stays responsive.
// Client coordinates are device pixels: a window on a screen of pixel ratio 2 shows what a
// window twice its size would show.
#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/CView.h"

class QMdiSubWindow;
class QSinglePointEvent;
class CScreenPass;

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
  // Puts the idle text back into the message pane (pane 0) after a pass's own message there.
  void SetIdleMessage(std::function<void()> fn) { m_fnIdleMessage = std::move(fn); }
  // Called from the destructor after OnDestroy, while the view still exists.
  void SetDestroyNotify(std::function<void(CView*)> fn) { m_fnDestroyed = std::move(fn); }
  // Number of OnDraw passes on screen so far.
  int DrawCount() const { return m_nDrawCount; }
  // What the window shows: the picture, and what client DCs drew over it since.
  const QImage& BackingImage() const { return m_backing; }
  // The last finished picture (the background before the first).
  const QImage& Picture() const { return m_picture; }
  // A screen pass is running on its thread (one that was stopped may still be ending).
  bool IsPassRunning() const { return m_pPass != nullptr; }
  // Threads of screen passes running now, in all windows.
  static int RunningPassThreads();
  // Stops the running pass (Esc): the window keeps the last finished picture.
  void CancelPass();
  // How long a new pass is waited for before the old picture is shown on: a pass that finishes
  // within it shows without a frame of the old picture.
  void SetInstantWait(int ms) { m_nInstantWaitMs = ms; }
  // Size of the client area in device pixels.
  QSize DeviceSize() const;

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

  // The message pane texts of a pass.
  static CString ProgressText(int percent);
  static const char* const kCancelledText;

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
  void showEvent(QShowEvent* e) override;

 private:
  void EnsureBacking();
  void StartPass();
  void StopPass();
  void ReapStoppedPasses();
  void OnPassFinished(unsigned serial, bool inPaint);
  void ShowPicture(QImage picture);
  void OnProgressTick();
  void EndPassFeedback();
  void SetMessage(const CString& text);
  void ShowPanes();
  bool IsActiveView() const;
  QMdiSubWindow* Frame() const;
  void LoseCapture();
  CPoint ClientPoint(const QSinglePointEvent* e) const;
  CPoint DevicePoint(QPointF local) const;
  static UINT MouseFlags(const QSinglePointEvent* e);

  std::unique_ptr<CView> m_pView;
  QImage m_picture;  // the last finished picture, device pixels
  QImage m_backing;  // on screen: the picture and what client DCs inverted over it
  bool m_bDirty = true;
  std::unique_ptr<CScreenPass> m_pPass;
  std::vector<std::unique_ptr<CScreenPass>> m_retired;  // stopped, still ending on their threads
  unsigned m_nPassSerial = 0;
  int m_nInstantWaitMs = 50;
  QTimer m_progressTimer;
  QElapsedTimer m_passClock;
  bool m_bFeedback = false;    // the pass shows its progress and the busy cursor
  bool m_bCancelled = false;   // the last pass was stopped by Esc; no pass since
  bool m_bOwnMessage = false;  // the message pane holds a text of this window's passes
  CString m_strPanes[6];       // status panes of the pass last shown
  bool m_bHavePanes = false;
  QPointer<QMdiSubWindow> m_pWatchedFrame;
  QMetaObject::Connection m_frameConnection;
  bool m_bCapture = false;
  bool m_bInPopup = false;
  std::optional<CRect> m_clip;  // screen rectangle the cursor is kept in, right/bottom excluded
  int m_nDrawCount = 0;
  std::function<void(int, const CString&)> m_fnPaneText;
  std::function<void()> m_fnIdleMessage;
  std::function<void(CView*)> m_fnDestroyed;
};
