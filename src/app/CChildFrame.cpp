#include "CChildFrame.h"

#include "AppIcons.h"

CChildFrame::CChildFrame() { setWindowIcon(LoadIconResource(129)); }
