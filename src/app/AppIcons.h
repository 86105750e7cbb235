// Icons 128 (the application: 32 x 32 and 16 x 16) and 129 (documents: 32 x 32).
#pragma once

#include <QIcon>

#include "Types.h"

QIcon LoadIconResource(UINT nID);
