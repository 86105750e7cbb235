// The fixed-pitch Mincho font the plot views draw their texts with, for the drawing tests.
#pragma once

#include "platform/Gdi.h"

// h and w are the character cell.
inline void CreateMinchoFont(CFont& font, int h, int w, bool underline = true) {
  font.CreateFont(h, w, 0, 0, FW_NORMAL, 0, underline ? 1 : 0, 0, SHIFTJIS_CHARSET,
                  OUT_TT_PRECIS, CLIP_LH_ANGLES | CLIP_TT_ALWAYS, PROOF_QUALITY,
                  FF_MODERN | FIXED_PITCH, "ＭＳ 明朝");
}
