#include "DialogTemplates.h"

namespace {

using K = DlgControl;

const std::vector<const char*> kSerif = {"MS Serif", "DejaVu Serif", "serif"};
const std::vector<const char*> kMincho = {"ＭＳ 明朝", "IPAMincho", "IPA明朝", "serif"};

const std::vector<DlgTemplate>& Templates() {
  static const std::vector<DlgTemplate> templates = {
      {IDD_SET_COLOR, "Set Color", 179, 50, kSerif, 10,
       {
           {K::PushButton, 1000, "Fore", 7, 7, 75, 15},
           {K::PushButton, 1001, "Back", 7, 28, 75, 15},
           {K::DefPushButton, 1, "OK", 122, 7, 50, 15},
           {K::PushButton, 2, "Cancel", 122, 25, 50, 15},
           {K::BlackFrame, 1003, "", 85, 7, 25, 15},
           {K::BlackFrame, 1002, "", 86, 28, 25, 15},
       }},
      {IDD_CONTOUR, "Contour", 172, 80, kSerif, 10,
       {
           {K::DefPushButton, 1, "OK", 123, 7, 42, 15},
           {K::PushButton, 2, "Cancel", 123, 25, 42, 15},
           {K::Label, IDC_STATIC, "Min", 7, 7, 45, 12},
           {K::Label, IDC_STATIC, "Max", 7, 22, 45, 12},
           {K::Label, IDC_STATIC, "Pitch", 7, 37, 45, 12},
           {K::Edit, 1004, "", 57, 7, 55, 12},
           {K::Edit, 1005, "", 57, 22, 55, 12},
           {K::Edit, 1006, "", 57, 37, 55, 12},
           {K::CheckBox, 1007, "Color", 7, 59, 45, 14},
           {K::GreyFrame, 1009, "", 57, 59, 15, 14},
           {K::PushButton, 1008, "Select", 76, 59, 36, 14},
       }},
      {IDD_ANGLE, "Angle", 123, 50, kSerif, 10,
       {
           {K::Edit, 1004, "", 25, 5, 50, 12},
           {K::Edit, 1005, "", 25, 20, 50, 12},
           {K::Edit, 1006, "", 25, 35, 50, 12},
           {K::DefPushButton, 1, "OK", 85, 5, 29, 15},
           {K::PushButton, 2, "Cancel", 85, 25, 29, 15},
           {K::Label, IDC_STATIC, "X", 5, 5, 15, 10},
           {K::Label, IDC_STATIC, "Y", 5, 20, 15, 10},
           {K::Label, IDC_STATIC, "Z", 5, 35, 15, 10},
       }},
      {IDD_MESH, "Mesh", 160, 133, kSerif, 10,
       {
           {K::DefPushButton, 1, "OK", 103, 7, 50, 13},
           {K::PushButton, 2, "Cancel", 103, 23, 50, 12},
           {K::GroupBox, IDC_STATIC, "Fill Style", 7, 7, 83, 70},
           {K::RadioPush, 1007, "None", 13, 18, 71, 12, DLG_GROUP},
           {K::RadioPush, 1008, "Background", 13, 32, 71, 12},
           {K::RadioPush, 1009, "Full Color", 13, 46, 71, 12},
           {K::RadioPush, 1010, "Flat Shading", 13, 59, 71, 12},
           {K::CheckBox, 1006, "Border", 7, 79, 83, 13, DLG_GROUP},
           {K::Label, IDC_STATIC, "Z Min", 7, 94, 25, 12},
           {K::Label, IDC_STATIC, "Z Max", 7, 108, 25, 12},
           {K::Edit, 1004, "", 34, 94, 56, 12},
           {K::Edit, 1005, "", 34, 108, 56, 12},
       }},
      {IDD_TITLE, "Title", 231, 126, kMincho, 10,
       {
           {K::DefPushButton, 1, "OK", 174, 7, 50, 15},
           {K::PushButton, 2, "Cancel", 174, 25, 50, 15},
           {K::Edit, 1004, "", 10, 15, 145, 15},
           {K::GroupBox, IDC_STATIC, "Title", 7, 7, 155, 30},
           {K::GroupBox, IDC_STATIC, "Axis", 7, 38, 155, 75},
           {K::Label, IDC_STATIC, "X", 10, 55, 15, 15},
           {K::Label, IDC_STATIC, "Y", 10, 75, 15, 15},
           {K::Label, IDC_STATIC, "Z", 10, 95, 15, 15},
           {K::Edit, 1005, "", 30, 55, 125, 15},
           {K::Edit, 1006, "", 30, 75, 125, 15},
           {K::Edit, 1007, "", 30, 95, 125, 15},
       }},
      {IDD_SCALE, "Scale", 174, 60, kSerif, 10,
       {
           {K::Edit, 1004, "", 55, 7, 50, 12},
           {K::Edit, 1005, "", 55, 24, 50, 12},
           {K::Edit, 1006, "", 55, 41, 50, 12},
           {K::DefPushButton, 1, "OK", 117, 7, 50, 15},
           {K::PushButton, 2, "Cancel", 117, 25, 50, 15},
           {K::Label, IDC_STATIC, "Zoom", 7, 7, 45, 12},
           {K::Label, IDC_STATIC, "Zscale", 7, 23, 45, 12},
           {K::Label, IDC_STATIC, "Yscale", 7, 41, 45, 12},
       }},
  };
  return templates;
}

}  // namespace

const DlgTemplate* FindDialogTemplate(UINT nID) {
  for (const DlgTemplate& t : Templates()) {
    if (t.nID == nID) return &t;
  }
  return nullptr;
}
