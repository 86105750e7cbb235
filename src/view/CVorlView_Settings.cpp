// Settings dialogs: each command copies the view's values into its dialog, runs it modally and,
// on OK only, copies every value back and repaints.
#include "dialogs/CAngleDlg.h"
#include "dialogs/CColorDlg.h"
#include "dialogs/CContourDlg.h"
#include "dialogs/CMeshDlg.h"
#include "dialogs/CScaleDlg.h"
#include "dialogs/CTitleDlg.h"
#include "res/Resource.h"
#include "view/CVorlView.h"

namespace {

// One value of a dialog: into the dialog (in) or back into the view.
template <class T>
void Pass(bool in, T& view, T& dialog) {
  if (in)
    dialog = view;
  else
    view = dialog;
}

// Runs dlg modally, values(true) copying the view's values in first and, on OK only,
// values(false) copying them back. True on OK.
template <class Dlg, class Values>
bool RunOver(Dlg& dlg, Values values) {
  values(true);
  if (dlg.DoModal() != IDOK) return false;
  values(false);
  return true;
}

}  // namespace

void CVorlView::OnSetColor() {
  CColorDlg dlg;
  if (RunOver(dlg, [&](bool in) {
        Pass(in, m_crFore, dlg.m_crFore);
        Pass(in, m_crBack, dlg.m_crBack);
      }))
    InvalidateRect(TRUE);
}

void CVorlView::OnSetContour() {
  CContourDlg dlg;
  if (RunOver(dlg, [&](bool in) {
        Pass(in, m_dContourMin, dlg.m_dContourMin);
        Pass(in, m_dContourMax, dlg.m_dContourMax);
        Pass(in, m_dContourPitch, dlg.m_dContourPitch);
        Pass(in, m_bContourColor, dlg.m_bContourColor);
        Pass(in, m_crContour, dlg.m_crContour);
      }))
    InvalidateRect(TRUE);
}

void CVorlView::OnSetAngle() {
  CAngleDlg dlg;
  if (RunOver(dlg, [&](bool in) {
        Pass(in, m_dAngleX, dlg.m_dAngleX);
        Pass(in, m_dAngleY, dlg.m_dAngleY);
        Pass(in, m_dAngleZ, dlg.m_dAngleZ);
      }))
    InvalidateRect(TRUE);
}

void CVorlView::OnSetMesh() {
  CMeshDlg dlg;
  if (RunOver(dlg, [&](bool in) {
        Pass(in, m_bMeshBorder, dlg.m_bMeshBorder);
        Pass(in, m_nMeshFillStyle, dlg.m_nMeshFillStyle);
        Pass(in, m_dZMin, dlg.m_dZMin);
        Pass(in, m_dZMax, dlg.m_dZMax);
      }))
    InvalidateRect(TRUE);
}

void CVorlView::OnSetTitle() {
  CTitleDlg dlg;
  if (RunOver(dlg, [&](bool in) {
        Pass(in, m_strTitle, dlg.m_strTitle);
        Pass(in, m_strAxisX, dlg.m_strAxisX);
        Pass(in, m_strAxisY, dlg.m_strAxisY);
        Pass(in, m_strAxisZ, dlg.m_strAxisZ);
      }))
    InvalidateRect(TRUE);
}

void CVorlView::OnSetScale() {
  CScaleDlg dlg;
  if (RunOver(dlg, [&](bool in) {
        Pass(in, m_dZoom, dlg.m_dZoom);
        Pass(in, m_dZScale, dlg.m_dZScale);
        Pass(in, m_dYScale, dlg.m_dYScale);
      }))
    InvalidateRect(TRUE);
}
