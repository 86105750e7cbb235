// Dialog resources IDD_SET_COLOR to IDD_SCALE as data: caption, font, size and controls in dialog units, the
// controls in tab order.
#pragma once

#include <vector>

#include "res/Resource.h"
#include "res/Types.h"

enum class DlgControl {
  PushButton,
  DefPushButton,
  Label,       // centred in a sunken border
  Edit,        // bordered, scrolls horizontally
  CheckBox,    // with a thin edge
  RadioPush,   // automatic radio button drawn as a push button that stays pressed
  GroupBox,
  BlackFrame,  // colour swatch inside a one-pixel outline
  GreyFrame,   // colour swatch, sunken with a client edge
};

enum : unsigned { DLG_GROUP = 1 };  // the control starts a group

struct DlgItem {
  DlgControl kind;
  int nID;
  const char* pszText;
  int x, y, cx, cy;
  unsigned flags = 0;
};

struct DlgTemplate {
  UINT nID;
  const char* pszCaption;
  int cx, cy;
  std::vector<const char*> faces;  // the font's face, then fallbacks
  int nPointSize;
  std::vector<DlgItem> items;
};

// The template of a dialog resource, or null.
const DlgTemplate* FindDialogTemplate(UINT nID);
