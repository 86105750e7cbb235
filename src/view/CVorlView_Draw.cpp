// Stub: drawing passes.
#include "CVorlView.h"
void CVorlView::OnDraw(CDC*) {}
void CVorlView::PreparePage(CDC*) {}
void CVorlView::DrawMesh(CDC*) {}
void CVorlView::DrawBoundingBox(CDC*) {}
void CVorlView::DrawTitle(CDC*) {}
void CVorlView::DrawLegend(CDC*) {}
void CVorlView::DrawFrame(CDC*) {}
