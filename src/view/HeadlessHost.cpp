/*
 * Keeps status texts for panes 0 to 5 and passes every text, whatever its pane number, to an
 * attached recorder.
 */
#include "view/HeadlessHost.h"

#include "platform/CNullDC.h"

CHeadlessHost::CHeadlessHost(int clientWidth, int clientHeight, CRecordDC* pRecorder)
    : m_rcClient(0, 0, clientWidth, clientHeight), m_pRecorder(pRecorder) {}

CHeadlessHost::~CHeadlessHost() = default;

CDC* CHeadlessHost::CreateClientDC() { return new CNullDC; }

void CHeadlessHost::SetPaneText(int nPane, const CString& text) {
  if (nPane >= 0 && nPane < 6) m_strPanes[nPane] = text;
  if (m_pRecorder) m_pRecorder->Status(nPane, text);
}

const CString& CHeadlessHost::PaneText(int nPane) const {
  // Static because the reference returned for a pane number out of range must outlive the call.
  static const CString empty;
  return nPane >= 0 && nPane < 6 ? m_strPanes[nPane] : empty;
}
