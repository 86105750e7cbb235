// Icons IDR_MAINFRAME (the application: 32 x 32 and 16 x 16) and IDR_VORLTYPE (documents:
// 32 x 32).
#pragma once

#include <QIcon>

#include "res/Resource.h"
#include "res/Types.h"

QIcon LoadIconResource(UINT nID);
