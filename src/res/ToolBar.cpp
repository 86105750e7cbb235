/*
 * Gives the main window's toolbar as a fixed row of commands, in static lists whose references
 * stay valid.
 */
#include "res/ToolBar.h"

#include "res/Resource.h"

const std::vector<UINT>& LoadToolBarResource(UINT nID) {
  // clang-format off
  static const std::vector<UINT> kMainFrame = {
      ID_FILE_OPEN, 0,
      ID_FILE_PRINT, 0,
      ID_VIEW_BOX, ID_VIEW_TITLE, ID_VIEW_LEGEND, 0,
      ID_SET_MESH, ID_SET_CONTOUR, ID_SET_COLOR, 0,
      ID_SET_SCALE, ID_SET_ANGLE, 0,
      ID_ROTATE_YMINUS, ID_ROTATE_YPLUS, ID_ROTATE_XMINUS, ID_ROTATE_XPLUS, 0,
      ID_ZOOM_IN, ID_ZOOM_OUT, 0,
      ID_APP_ABOUT,
  };
  // clang-format on
  static const std::vector<UINT> kNone;
  // Every other number, IDR_VORLTYPE included, gets the empty list, never an error.
  return nID == IDR_MAINFRAME ? kMainFrame : kNone;
}
