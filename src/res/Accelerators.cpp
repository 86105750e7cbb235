#include "res/Accelerators.h"

#include "res/Resource.h"

const std::vector<CAcceleratorResource>& LoadAcceleratorResource(UINT nID) {
  // Table IDR_MAINFRAME: open, print, copy the picture, save (handled by nothing, so it does
  // nothing), next and previous pane (no split windows: likewise nothing).
  static const std::vector<CAcceleratorResource> kMainFrame = {
      {"Ctrl+O", ID_FILE_OPEN}, {"Ctrl+P", ID_FILE_PRINT}, {"Ctrl+C", ID_EDIT_COPY},
      {"Ctrl+S", ID_FILE_SAVE}, {"F6", ID_NEXT_PANE},      {"Shift+F6", ID_PREV_PANE},
  };
  static const std::vector<CAcceleratorResource> kNone;
  return nID == IDR_MAINFRAME ? kMainFrame : kNone;
}
