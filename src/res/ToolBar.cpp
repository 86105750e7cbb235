#include "ToolBar.h"

const std::vector<UINT>& LoadToolBarResource(UINT nID) {
  static const std::vector<UINT> k128 = {
      57601, 0,                    // open
      57607, 0,                    // print
      32779, 32782, 32783, 0,      // box, title, legend
      32777, 32772, 32771, 0,      // mesh, contour, colour
      32784, 32775, 0,             // scale, angle
      32791, 32790, 32789, 32788, 0,  // Y-, Y+, X-, X+
      32795, 32797, 0,             // zoom in, zoom out
      57664,                       // about
  };
  static const std::vector<UINT> kNone;
  return nID == 128 ? k128 : kNone;
}
