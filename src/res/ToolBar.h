// Toolbar resources as data: the command of each button in order, 0 for a separator.
#pragma once

#include <vector>

#include "res/Resource.h"
#include "res/Types.h"

// Buttons of toolbar IDR_MAINFRAME; its images, 16 x 15 each, lie side by side in ":/res/toolbar.xpm".
const std::vector<UINT>& LoadToolBarResource(UINT nID);
