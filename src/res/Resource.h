// Resource and command numbers of the application shell. The view's own command numbers are
// in CVorlView.h.
#pragma once

#include "Types.h"

enum : UINT {
  IDD_ABOUTBOX = 100,
  IDB_BACKGROUND = 136,

  // File commands.
  ID_FILE_NEW = 57600,
  ID_FILE_OPEN = 57601,
  ID_FILE_CLOSE = 57602,
  ID_FILE_SAVE = 57603,
  ID_FILE_PRINT_SETUP = 57606,
  ID_FILE_PRINT = 57607,
  ID_FILE_PRINT_DIRECT = 57608,
  ID_FILE_PRINT_PREVIEW = 57609,
  ID_FILE_MRU_FILE1 = 57616,
  ID_FILE_MRU_LAST = 57620,

  // Window commands.
  ID_WINDOW_NEW = 57648,
  ID_WINDOW_ARRANGE = 57649,
  ID_WINDOW_CASCADE = 57650,
  ID_WINDOW_TILE_HORZ = 57651,
  ID_WINDOW_TILE_VERT = 57652,

  ID_APP_ABOUT = 57664,
  ID_APP_EXIT = 57665,
  ID_NEXT_PANE = 57680,
  ID_PREV_PANE = 57681,

  // Bars, and the status bar's value panes.
  ID_VIEW_TOOLBAR = 59392,
  ID_VIEW_STATUS_BAR = 59393,
  AFX_IDW_TOOLBAR = 59392,
  AFX_IDW_STATUS_BAR = 59393,
  ID_SEPARATOR = 0,
  ID_INDICATOR_X = 59143,
  ID_INDICATOR_Y = 59144,
  ID_INDICATOR_Z = 59145,
  ID_INDICATOR_V = 59146,
  ID_INDICATOR_ZOOM = 59147,

  // Strings of the application and the framework.
  IDS_APP_TITLE = 57344,
  IDS_IDLEMESSAGE = 57345,
  IDS_OPENFILE = 61440,
  IDS_ALLFILTER = 61442,
  IDS_GRIDFILTER = 61443,
  IDP_FAILED_TO_OPEN_DOC = 61700,
  IDP_UNREGISTERED = 61728,
  IDP_NO_PRINTER = 61729,
  IDP_PRINT_FAILED = 61730,

  // The picture commands: the save dialog's filters and the failed write.
  IDS_FILTER_PNG = 200,
  IDS_FILTER_SVG = 201,
  IDS_FILTER_PDF = 202,
  IDP_FAILED_TO_SAVE_IMAGE = 203,
};

// The first window-menu entry number used for the list of child windows.
inline constexpr UINT AFX_IDM_FIRST_MDICHILD = 0xFF00;
