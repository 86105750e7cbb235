// A window-less host for a view: a fixed client area, no pointer capture, and status texts
// kept (and written to a recorder when one is attached). Used by export and tests.
#pragma once

#include "platform/CRecordDC.h"
#include "platform/CView.h"

class CHeadlessHost : public CViewHost {
 public:
  CHeadlessHost(int clientWidth, int clientHeight, CRecordDC* pRecorder = nullptr);
  ~CHeadlessHost() override;

  // Status texts go to this recorder as "status" records (nullptr: kept only).
  void SetRecorder(CRecordDC* pRecorder) { m_pRecorder = pRecorder; }

  CRect GetClientRect() const override { return m_rcClient; }
  void InvalidateRect(BOOL bErase) override { ++m_nInvalidations; }
  void SetCapture() override {}
  void ReleaseCapture() override {}
  bool HasCapture() const override { return false; }
  // Drawing outside a paint goes nowhere.
  CDC* CreateClientDC() override;
  void SetPaneText(int nPane, const CString& text) override;

  // The latest text of a status pane (0 to 5), and how often the view asked for a repaint.
  const CString& PaneText(int nPane) const;
  int Invalidations() const { return m_nInvalidations; }

 private:
  CRect m_rcClient;
  CRecordDC* m_pRecorder;
  CString m_strPanes[6];
  int m_nInvalidations = 0;
};
