/*
 * Fills tables the caller provides by formula; neighbouring quarters of the colour ramp share
 * their boundary colour, so entries 255 and 256 are both cyan.
 */
#include "view/ColorRamp.h"

void BuildColorRamp(COLORREF ramp[kColorRampSize]) {
  for (int i = 0; i < 256; ++i) ramp[i] = RGB(0, i, 255);
  for (int i = 256; i < 512; ++i) ramp[i] = RGB(0, 255, 511 - i);
  for (int i = 512; i < 768; ++i) ramp[i] = RGB(i - 512, 255, 0);
  for (int i = 768; i < 1024; ++i) ramp[i] = RGB(255, 1023 - i, 0);
}

void BuildGreyRamp(COLORREF ramp[kGreyRampSize]) {
  for (int i = 0; i < kGreyRampSize; ++i) {
    const int g = 96 + i / 2;
    ramp[i] = RGB(g, g, g);
  }
}
