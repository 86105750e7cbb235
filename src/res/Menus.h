// Menu resources IDR_MAINFRAME (no document open) and IDR_VORLTYPE (a document's window
// active), as data.
#pragma once

#include <vector>

#include "res/Resource.h"
#include "res/Types.h"

struct CMenuResource {
  UINT nID = 0;         // command; 0 for a separator or a sub-menu
  const char* pszText;  // caption with "\t" accelerator text and (&X) mnemonic; null: separator
  bool bGrayed = false;
  std::vector<CMenuResource> children;  // non-empty: a sub-menu

  bool IsSeparator() const { return pszText == nullptr; }
  bool IsPopup() const { return !children.empty(); }
  // Sub-menu at position pos (from 0), or null.
  const CMenuResource* GetSubMenu(int pos) const;
};

// The menu bar of IDR_MAINFRAME or IDR_VORLTYPE (its children are the top-level pop-ups); null
// otherwise.
const CMenuResource* LoadMenuResource(UINT nID);
