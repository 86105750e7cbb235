// Stub: keys, mouse and view commands.
#include "CVorlView.h"
void CVorlView::OnChar(UINT, UINT, UINT) {}
void CVorlView::OnKeyDown(UINT, UINT, UINT) {}
void CVorlView::OnLButtonDown(UINT, CPoint) {}
void CVorlView::OnMouseMove(UINT, CPoint) {}
void CVorlView::OnLButtonUp(UINT, CPoint) {}
void CVorlView::OnLButtonDblClk(UINT, CPoint) {}
void CVorlView::OnRButtonDown(UINT, CPoint) {}
void CVorlView::OnCaptureChanged() {}
void CVorlView::SetVisibleRange(int, int, int, int) {}
void CVorlView::OnRotateXPlus() {}
void CVorlView::OnRotateXMinus() {}
void CVorlView::OnRotateYPlus() {}
void CVorlView::OnRotateYMinus() {}
void CVorlView::OnZoomIn() {}
void CVorlView::OnZoomOut() {}
void CVorlView::OnViewBox() {}
void CVorlView::OnViewTitle() {}
void CVorlView::OnViewLegend() {}
void CVorlView::OnUpdateViewBox(CCmdUI*) {}
void CVorlView::OnUpdateViewTitle(CCmdUI*) {}
void CVorlView::OnUpdateViewLegend(CCmdUI*) {}
