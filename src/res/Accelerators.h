// Accelerator tables as data.
#pragma once

#include <vector>

#include "res/Types.h"

struct CAcceleratorResource {
  const char* pszKeys;  // key sequence in portable text form ("Ctrl+O", "Shift+F6")
  UINT nID;
};

// The table of the resource number; empty when there is none.
const std::vector<CAcceleratorResource>& LoadAcceleratorResource(UINT nID);
