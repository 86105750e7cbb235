// Stub: settings dialogs.
#include "CVorlView.h"
void CVorlView::OnSetColor() {}
void CVorlView::OnSetContour() {}
void CVorlView::OnSetAngle() {}
void CVorlView::OnSetMesh() {}
void CVorlView::OnSetTitle() {}
void CVorlView::OnSetScale() {}
