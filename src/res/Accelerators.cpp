#include "Accelerators.h"

const std::vector<CAcceleratorResource>& LoadAcceleratorResource(UINT nID) {
  // Table 128: open, print, copy the picture, save (handled by nothing, so it does nothing),
  // next and previous pane (no split windows: likewise nothing).
  static const std::vector<CAcceleratorResource> k128 = {
      {"Ctrl+O", 57601}, {"Ctrl+P", 57607}, {"Ctrl+C", 57634},
      {"Ctrl+S", 57603}, {"F6", 57680},    {"Shift+F6", 57681},
  };
  static const std::vector<CAcceleratorResource> kNone;
  return nID == 128 ? k128 : kNone;
}
