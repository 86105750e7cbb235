// Command routing: a target handles a command, or the update of its menu entry and button.
#pragma once

#include "res/Types.h"

class CCmdUI {
 public:
  virtual ~CCmdUI() = default;
  virtual void Enable(BOOL bOn = TRUE) { m_bEnabled = bOn; }
  virtual void SetCheck(int nCheck = 1) { m_nCheck = nCheck; }
  UINT m_nID = 0;
  BOOL m_bEnabled = TRUE;
  int m_nCheck = -1;  // -1: not set by a handler
};

// A target of commands: OnCmdMsg returns true when it handled the command (or, given pCmdUI,
// its update).
class CCmdTarget {
 public:
  virtual ~CCmdTarget() = default;
  virtual bool OnCmdMsg(UINT nID, CCmdUI* pCmdUI) { return false; }
};
