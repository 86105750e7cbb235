// The view of a document, free of widgets: a view lives in a CViewHost (a widget on screen, a
// headless host for export and tests).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/CDC.h"
#include "platform/CDocument.h"
#include "platform/CmdTarget.h"
#include "res/Types.h"

// Popup menu entry shown by TrackPopupMenu: a command id and its caption (0 id: separator).
struct CMenuItem {
  UINT nID = 0;
  CString strText;
};

// The wheel turn of one notch (the key and button state of a mouse message, nFlags, is MK_*).
inline constexpr int WHEEL_DELTA = 120;

// The window a view lives in. Client coordinates are pixels with (0, 0) at the top left.
class CViewHost {
 public:
  virtual ~CViewHost() = default;
  virtual CRect GetClientRect() const = 0;
  virtual void InvalidateRect(BOOL bErase) = 0;
  virtual void SetCapture() = 0;
  virtual void ReleaseCapture() = 0;
  virtual bool HasCapture() const = 0;
  virtual CPoint ClientToScreen(CPoint pt) const { return pt; }
  virtual void ClipCursor(const CRect* pScreenRect) {}
  virtual void SetForegroundWindow() {}
  // A device context on the client area outside painting (the rubber band); owned by the caller.
  virtual CDC* CreateClientDC() = 0;
  // Called after a client DC's drawing is done, so the window shows it.
  virtual void ReleaseClientDC(CDC* pDC) { delete pDC; }
  // Status bar of the main window; pane 0 is the message pane.
  virtual void SetPaneText(int nPane, const CString& text) {}
  // Shows a popup menu at a screen point; returns the chosen command or 0.
  virtual UINT TrackPopupMenu(const std::vector<CMenuItem>& items, CPoint screenPt) { return 0; }
  // A pass in progress asks this between pieces of its work, on the thread it runs on: true
  // when it is to stop (what it has drawn is dropped).
  virtual bool PassCancelled() const { return false; }
  // How far the pass in progress has come: done of total.
  virtual void PassProgress(std::int64_t done, std::int64_t total) {}
};

class CView : public CCmdTarget {
 public:
  ~CView() override = default;
  CDocument* GetDocument() const { return m_pDocument; }

  virtual void OnDraw(CDC* pDC) = 0;
  // A copy of the display state that draws a screen pass on a thread of its own, with a host of
  // its own, while this view lives on; the document is only read. nullptr: screen passes are
  // drawn by this view on the interface thread.
  virtual std::unique_ptr<CView> CopyForPass() const { return nullptr; }
  // The pass drawn by such a copy is on screen: takes over what it wrote for later input.
  virtual void OnPassShown(const CView& pass) {}
  virtual void OnInitialUpdate() { InvalidateRect(TRUE); }
  virtual void OnDestroy() {}

  // Window messages; the defaults are the window's default processing (nothing).
  virtual void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {}
  virtual void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {}
  virtual void OnLButtonDown(UINT nFlags, CPoint point) {}
  virtual void OnLButtonUp(UINT nFlags, CPoint point) {}
  virtual void OnLButtonDblClk(UINT nFlags, CPoint point) {}
  virtual void OnMouseMove(UINT nFlags, CPoint point) {}
  virtual void OnRButtonDown(UINT nFlags, CPoint point) {}
  virtual void OnMButtonDown(UINT nFlags, CPoint point) {}
  virtual void OnMButtonUp(UINT nFlags, CPoint point) {}
  // zDelta: the wheel turn in 1/120 of a notch, positive away from the user.
  virtual void OnMouseWheel(UINT nFlags, int zDelta, CPoint point) {}
  virtual void OnCaptureChanged() {}

  // Window services, forwarded to the host (harmless when there is none).
  void GetClientRect(CRect* pRect) const { *pRect = m_pHost ? m_pHost->GetClientRect() : CRect(); }
  void InvalidateRect(BOOL bErase = TRUE) { if (m_pHost) m_pHost->InvalidateRect(bErase); }
  void SetCapture() { if (m_pHost) m_pHost->SetCapture(); }
  void ReleaseCapture() { if (m_pHost) m_pHost->ReleaseCapture(); }
  bool HasCapture() const { return m_pHost && m_pHost->HasCapture(); }
  void ClientToScreen(CPoint* pt) const { if (m_pHost) *pt = m_pHost->ClientToScreen(*pt); }
  void ClientToScreen(CRect* r) const {
    CPoint a(r->left, r->top), b(r->right, r->bottom);
    ClientToScreen(&a);
    ClientToScreen(&b);
    *r = CRect(a.x, a.y, b.x, b.y);
  }
  void ClipCursor(const CRect* r) { if (m_pHost) m_pHost->ClipCursor(r); }
  bool PassCancelled() const { return m_pHost && m_pHost->PassCancelled(); }
  void PassProgress(std::int64_t done, std::int64_t total) {
    if (m_pHost) m_pHost->PassProgress(done, total);
  }

  CDocument* m_pDocument = nullptr;
  CViewHost* m_pHost = nullptr;
};
