// Every resource number of the application by name: menus, icons, dialogs and their controls,
// commands, status-bar indicators, strings, and the virtual key codes the view receives.
// Adding a command: a number here, its entries in the tables of this directory, a handler.
#pragma once

#include "res/Types.h"

// Menus, toolbar, accelerators, icons and document strings share the number of their owner.
enum : UINT {
  IDR_MAINFRAME = 128,  // the main window: no document open
  IDR_VORLTYPE = 129,   // a document's window active
  IDB_BACKGROUND = 136,
};

// Dialogs.
enum : UINT {
  IDD_ABOUTBOX = 100,
  IDD_SET_COLOR = 130,
  IDD_CONTOUR = 131,
  IDD_ANGLE = 132,
  IDD_MESH = 133,
  IDD_TITLE = 134,
  IDD_SCALE = 135,
};

// Dialog controls. The buttons every dialog has, then each dialog's own controls; the dialogs
// share the numbers from 1004 on.
enum : int {
  IDC_STATIC = -1,
  IDOK = 1,
  IDCANCEL = 2,

  IDC_COLOR_FORE = 1000,         // "Fore"
  IDC_COLOR_BACK = 1001,         // "Back"
  IDC_COLOR_BACK_SWATCH = 1002,
  IDC_COLOR_FORE_SWATCH = 1003,

  IDC_CONTOUR_MIN = 1004,
  IDC_CONTOUR_MAX = 1005,
  IDC_CONTOUR_PITCH = 1006,
  IDC_CONTOUR_COLOR = 1007,      // "Color": coloured by level
  IDC_CONTOUR_SELECT = 1008,     // "Select": the single colour
  IDC_CONTOUR_SWATCH = 1009,

  IDC_ANGLE_X = 1004,
  IDC_ANGLE_Y = 1005,
  IDC_ANGLE_Z = 1006,

  IDC_MESH_ZMIN = 1004,
  IDC_MESH_ZMAX = 1005,
  IDC_MESH_BORDER = 1006,
  IDC_MESH_FILL_NONE = 1007,     // first of the four fill-style buttons, in style order
  IDC_MESH_FILL_BACKGROUND = 1008,
  IDC_MESH_FILL_FULLCOLOR = 1009,
  IDC_MESH_FILL_FLATSHADING = 1010,

  IDC_TITLE_TEXT = 1004,
  IDC_TITLE_AXIS_X = 1005,
  IDC_TITLE_AXIS_Y = 1006,
  IDC_TITLE_AXIS_Z = 1007,

  IDC_SCALE_ZOOM = 1004,
  IDC_SCALE_ZSCALE = 1005,
  IDC_SCALE_YSCALE = 1006,
};

// Commands.
enum : UINT {
  // Settings and display of the view.
  ID_SET_COLOR = 32771,
  ID_SET_CONTOUR = 32772,
  ID_SET_ANGLE = 32775,
  ID_SET_MESH = 32777,
  ID_VIEW_BOX = 32779,
  ID_VIEW_TITLE = 32782,
  ID_VIEW_LEGEND = 32783,
  ID_SET_SCALE = 32784,
  ID_SET_TITLE = 32785,
  ID_ROTATE_XPLUS = 32788,
  ID_ROTATE_XMINUS = 32789,
  ID_ROTATE_YPLUS = 32790,
  ID_ROTATE_YMINUS = 32791,
  ID_ZOOM_IN = 32795,
  ID_ZOOM_OUT = 32797,
  ID_FILE_SAVE_IMAGE = 32798,
  ID_VIEW_RESET = 32799,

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
  ID_FILE_MRU_FILE2 = 57617,
  ID_FILE_MRU_FILE3 = 57618,
  ID_FILE_MRU_FILE4 = 57619,
  ID_FILE_MRU_LAST = 57620,

  ID_EDIT_COPY = 57634,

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

  // Bars.
  ID_VIEW_TOOLBAR = 59392,
  ID_VIEW_STATUS_BAR = 59393,
  AFX_IDW_TOOLBAR = 59392,
  AFX_IDW_STATUS_BAR = 59393,
};

// The first window-menu entry number used for the list of child windows.
inline constexpr UINT AFX_IDM_FIRST_MDICHILD = 0xFF00;

// Status-bar panes: the message pane, then the value panes in order.
enum : UINT {
  ID_SEPARATOR = 0,
  ID_INDICATOR_X = 59143,
  ID_INDICATOR_Y = 59144,
  ID_INDICATOR_Z = 59145,
  ID_INDICATOR_V = 59146,
  ID_INDICATOR_ZOOM = 59147,
};
enum : int { PANE_MESSAGE = 0, PANE_X = 1, PANE_Y = 2, PANE_Z = 3, PANE_V = 4, PANE_ZOOM = 5 };

// Strings of the application and the framework (commands and indicators have theirs under
// their own number).
enum : UINT {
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

// Virtual key codes of key-down messages; letters and digits are their upper-case ASCII code.
enum : UINT {
  VK_BACK = 0x08,
  VK_TAB = 0x09,
  VK_RETURN = 0x0D,
  VK_SHIFT = 0x10,
  VK_CONTROL = 0x11,
  VK_MENU = 0x12,
  VK_ESCAPE = 0x1B,
  VK_SPACE = 0x20,
  VK_PRIOR = 0x21,
  VK_NEXT = 0x22,
  VK_END = 0x23,
  VK_HOME = 0x24,
  VK_LEFT = 0x25,
  VK_UP = 0x26,
  VK_RIGHT = 0x27,
  VK_DOWN = 0x28,
  VK_SELECT = 0x29,
  VK_INSERT = 0x2D,
  VK_DELETE = 0x2E,
  VK_MULTIPLY = 0x6A,
  VK_F1 = 0x70,
  VK_OEM_PLUS = 0xBB,
  VK_OEM_MINUS = 0xBD,
  VK_OEM_2 = 0xBF,  // '/'
};

// Mouse-message flags: the buttons and modifier keys held.
enum : UINT { MK_LBUTTON = 0x1, MK_RBUTTON = 0x2, MK_SHIFT = 0x4, MK_CONTROL = 0x8, MK_MBUTTON = 0x10 };
