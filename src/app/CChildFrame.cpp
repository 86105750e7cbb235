/*
 * Gives a child frame the document icon when it is constructed.
 */
#include "app/CChildFrame.h"

#include "app/AppIcons.h"
#include "res/Resource.h"

CChildFrame::CChildFrame() { setWindowIcon(LoadIconResource(IDR_VORLTYPE)); }
