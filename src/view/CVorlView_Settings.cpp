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

void CVorlView::OnSetColor() {
  CColorDlg dlg;
  dlg.m_crFore = m_crFore;
  dlg.m_crBack = m_crBack;
  if (dlg.DoModal() != IDOK) return;
  m_crFore = dlg.m_crFore;
  m_crBack = dlg.m_crBack;
  InvalidateRect(TRUE);
}

void CVorlView::OnSetContour() {
  CContourDlg dlg;
  dlg.m_dContourMin = m_dContourMin;
  dlg.m_dContourMax = m_dContourMax;
  dlg.m_dContourPitch = m_dContourPitch;
  dlg.m_bContourColor = m_bContourColor;
  dlg.m_crContour = m_crContour;
  if (dlg.DoModal() != IDOK) return;
  m_dContourMin = dlg.m_dContourMin;
  m_dContourMax = dlg.m_dContourMax;
  m_dContourPitch = dlg.m_dContourPitch;
  m_bContourColor = dlg.m_bContourColor;
  m_crContour = dlg.m_crContour;
  InvalidateRect(TRUE);
}

void CVorlView::OnSetAngle() {
  CAngleDlg dlg;
  dlg.m_dAngleX = m_dAngleX;
  dlg.m_dAngleY = m_dAngleY;
  dlg.m_dAngleZ = m_dAngleZ;
  if (dlg.DoModal() != IDOK) return;
  m_dAngleX = dlg.m_dAngleX;
  m_dAngleY = dlg.m_dAngleY;
  m_dAngleZ = dlg.m_dAngleZ;
  InvalidateRect(TRUE);
}

void CVorlView::OnSetMesh() {
  CMeshDlg dlg;
  dlg.m_bMeshBorder = m_bMeshBorder;
  dlg.m_nMeshFillStyle = m_nMeshFillStyle;
  dlg.m_dZMin = m_dZMin;
  dlg.m_dZMax = m_dZMax;
  if (dlg.DoModal() != IDOK) return;
  m_bMeshBorder = dlg.m_bMeshBorder;
  m_nMeshFillStyle = dlg.m_nMeshFillStyle;
  m_dZMin = dlg.m_dZMin;
  m_dZMax = dlg.m_dZMax;
  InvalidateRect(TRUE);
}

void CVorlView::OnSetTitle() {
  CTitleDlg dlg;
  dlg.m_strTitle = m_strTitle;
  dlg.m_strAxisX = m_strAxisX;
  dlg.m_strAxisY = m_strAxisY;
  dlg.m_strAxisZ = m_strAxisZ;
  if (dlg.DoModal() != IDOK) return;
  m_strTitle = dlg.m_strTitle;
  m_strAxisX = dlg.m_strAxisX;
  m_strAxisY = dlg.m_strAxisY;
  m_strAxisZ = dlg.m_strAxisZ;
  InvalidateRect(TRUE);
}

void CVorlView::OnSetScale() {
  CScaleDlg dlg;
  dlg.m_dZoom = m_dZoom;
  dlg.m_dZScale = m_dZScale;
  dlg.m_dYScale = m_dYScale;
  if (dlg.DoModal() != IDOK) return;
  m_dZoom = dlg.m_dZoom;
  m_dZScale = dlg.m_dZScale;
  m_dYScale = dlg.m_dYScale;
  InvalidateRect(TRUE);
}
