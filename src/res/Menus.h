// Menu resources 128 (no document open) and 129 (a document's window active), as data.
#pragma once

#include <vector>

#include "Types.h"

enum : UINT { IDR_MAINFRAME = 128, IDR_VORLTYPE = 129 };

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

// The menu bar of resource 128 or 129 (its children are the top-level pop-ups); null otherwise.
const CMenuResource* LoadMenuResource(UINT nID);
