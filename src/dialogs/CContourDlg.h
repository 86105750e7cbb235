// "Contour": contour level bounds and interval, coloured by level or in one colour.
#pragma once

#include "dialogs/CDialog.h"

class CContourDlg : public CDialog {
  Q_OBJECT
 public:
  CContourDlg();

  COLORREF m_crContour = 0;
  double m_dContourMin = 0.0;
  double m_dContourMax = 0.0;
  double m_dContourPitch = 0.0;
  int m_bContourColor = 0;

  void OnSelect();

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnCommand(int nID) override;
  void OnPaint();
};
