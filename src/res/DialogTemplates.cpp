/*
 * Stores the layouts of six dialogs as one constant table and looks them up by dialog number.
 * Templates() builds the table at its first call and keeps it until the program ends;
 * FindDialogTemplate scans it and hands out pointers into it, so callers need not copy or free
 * what they get. The order of the rows inside a dialog carries meaning: it is the tab order, and
 * it also decides which controls belong to a group. Control numbers from 1004 on recur in several
 * dialogs, so such a number identifies a control only together with its dialog.
 */
#include "res/DialogTemplates.h"

#include "res/Resource.h"

namespace {

using K = DlgControl;

// Names in order of preference. The table copies this list when it is first built, so the first
// lookup must come after this file's global objects have been initialised.
const std::vector<const char*> kSerif = {"MS Serif", "DejaVu Serif", "serif"};
// Used by the Title dialog only. The same fallback font is listed under both its Latin and its
// Japanese name, because a system may know it by either.
const std::vector<const char*> kMincho = {"ＭＳ 明朝", "IPAMincho", "IPA明朝", "serif"};

// The table is never changed after it is built, which keeps the addresses of its elements stable.
const std::vector<DlgTemplate>& Templates() {
  // A control row reads kind, number, text, x, y, width, height and optional flags. "Fore" at x 7
  // with width 75 ends at 82, and its swatch starts at 85. Labels and group boxes share IDC_STATIC
  // (-1), so they cannot be told apart by number. DLG_GROUP on "None" opens the group of
  // fill-style buttons and DLG_GROUP on "Border" ends it by starting the next; a row put between
  // them joins the fill styles.
  static const std::vector<DlgTemplate> templates = {
      {IDD_SET_COLOR, "Set Color", 179, 50, kSerif, 10,
       {
           {K::PushButton, IDC_COLOR_FORE, "Fore", 7, 7, 75, 15},
           {K::PushButton, IDC_COLOR_BACK, "Back", 7, 28, 75, 15},
           {K::DefPushButton, IDOK, "OK", 122, 7, 50, 15},
           {K::PushButton, IDCANCEL, "Cancel", 122, 25, 50, 15},
           {K::BlackFrame, IDC_COLOR_FORE_SWATCH, "", 85, 7, 25, 15},
           {K::BlackFrame, IDC_COLOR_BACK_SWATCH, "", 86, 28, 25, 15},
       }},
      {IDD_CONTOUR, "Contour", 172, 80, kSerif, 10,
       {
           {K::DefPushButton, IDOK, "OK", 123, 7, 42, 15},
           {K::PushButton, IDCANCEL, "Cancel", 123, 25, 42, 15},
           {K::Label, IDC_STATIC, "Min", 7, 7, 45, 12},
           {K::Label, IDC_STATIC, "Max", 7, 22, 45, 12},
           {K::Label, IDC_STATIC, "Pitch", 7, 37, 45, 12},
           {K::Edit, IDC_CONTOUR_MIN, "", 57, 7, 55, 12},
           {K::Edit, IDC_CONTOUR_MAX, "", 57, 22, 55, 12},
           {K::Edit, IDC_CONTOUR_PITCH, "", 57, 37, 55, 12},
           {K::CheckBox, IDC_CONTOUR_COLOR, "Color", 7, 59, 45, 14},
           {K::GreyFrame, IDC_CONTOUR_SWATCH, "", 57, 59, 15, 14},
           {K::PushButton, IDC_CONTOUR_SELECT, "Select", 76, 59, 36, 14},
       }},
      {IDD_ANGLE, "Angle", 123, 50, kSerif, 10,
       {
           {K::Edit, IDC_ANGLE_X, "", 25, 5, 50, 12},
           {K::Edit, IDC_ANGLE_Y, "", 25, 20, 50, 12},
           {K::Edit, IDC_ANGLE_Z, "", 25, 35, 50, 12},
           {K::DefPushButton, IDOK, "OK", 85, 5, 29, 15},
           {K::PushButton, IDCANCEL, "Cancel", 85, 25, 29, 15},
           {K::Label, IDC_STATIC, "X", 5, 5, 15, 10},
           {K::Label, IDC_STATIC, "Y", 5, 20, 15, 10},
           {K::Label, IDC_STATIC, "Z", 5, 35, 15, 10},
       }},
      {IDD_MESH, "Mesh", 160, 133, kSerif, 10,
       {
           {K::DefPushButton, IDOK, "OK", 103, 7, 50, 13},
           {K::PushButton, IDCANCEL, "Cancel", 103, 23, 50, 12},
           {K::GroupBox, IDC_STATIC, "Fill Style", 7, 7, 83, 70},
           {K::RadioPush, IDC_MESH_FILL_NONE, "None", 13, 18, 71, 12, DLG_GROUP},
           {K::RadioPush, IDC_MESH_FILL_BACKGROUND, "Background", 13, 32, 71, 12},
           {K::RadioPush, IDC_MESH_FILL_FULLCOLOR, "Full Color", 13, 46, 71, 12},
           {K::RadioPush, IDC_MESH_FILL_FLATSHADING, "Flat Shading", 13, 59, 71, 12},
           {K::CheckBox, IDC_MESH_BORDER, "Border", 7, 79, 83, 13, DLG_GROUP},
           {K::Label, IDC_STATIC, "Z Min", 7, 94, 25, 12},
           {K::Label, IDC_STATIC, "Z Max", 7, 108, 25, 12},
           {K::Edit, IDC_MESH_ZMIN, "", 34, 94, 56, 12},
           {K::Edit, IDC_MESH_ZMAX, "", 34, 108, 56, 12},
       }},
      {IDD_TITLE, "Title", 231, 126, kMincho, 10,
       {
           {K::DefPushButton, IDOK, "OK", 174, 7, 50, 15},
           {K::PushButton, IDCANCEL, "Cancel", 174, 25, 50, 15},
           {K::Edit, IDC_TITLE_TEXT, "", 10, 15, 145, 15},
           {K::GroupBox, IDC_STATIC, "Title", 7, 7, 155, 30},
           {K::GroupBox, IDC_STATIC, "Axis", 7, 38, 155, 75},
           {K::Label, IDC_STATIC, "X", 10, 55, 15, 15},
           {K::Label, IDC_STATIC, "Y", 10, 75, 15, 15},
           {K::Label, IDC_STATIC, "Z", 10, 95, 15, 15},
           {K::Edit, IDC_TITLE_AXIS_X, "", 30, 55, 125, 15},
           {K::Edit, IDC_TITLE_AXIS_Y, "", 30, 75, 125, 15},
           {K::Edit, IDC_TITLE_AXIS_Z, "", 30, 95, 125, 15},
       }},
      {IDD_SCALE, "Scale", 174, 60, kSerif, 10,
       {
           {K::Edit, IDC_SCALE_ZOOM, "", 55, 7, 50, 12},
           {K::Edit, IDC_SCALE_ZSCALE, "", 55, 24, 50, 12},
           {K::Edit, IDC_SCALE_YSCALE, "", 55, 41, 50, 12},
           {K::DefPushButton, IDOK, "OK", 117, 7, 50, 15},
           {K::PushButton, IDCANCEL, "Cancel", 117, 25, 50, 15},
           {K::Label, IDC_STATIC, "Zoom", 7, 7, 45, 12},
           {K::Label, IDC_STATIC, "Zscale", 7, 23, 45, 12},
           {K::Label, IDC_STATIC, "Yscale", 7, 41, 45, 12},
       }},
  };
  return templates;
}

}  // namespace

// Linear search, which returns the first row with the number; a second row with the same number
// would never be found.
const DlgTemplate* FindDialogTemplate(UINT nID) {
  for (const DlgTemplate& t : Templates()) {
    if (t.nID == nID) return &t;
  }
  // Reached for a number without a row, for example IDD_ABOUTBOX (100), so callers must test the
  // result.
  return nullptr;
}
