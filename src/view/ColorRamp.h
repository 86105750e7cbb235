// The two colour tables of the drawing passes: the 1024-colour ramp from blue to red (value
// colouring, contour levels, legend) and the 256-step grey ramp (flat shading).
#pragma once

#include "res/Types.h"

inline constexpr int kColorRampSize = 1024;
inline constexpr int kGreyRampSize = 256;

// Blue, cyan, green, yellow, red in four quarters of 256 entries.
void BuildColorRamp(COLORREF ramp[kColorRampSize]);
// Greys 96 + i / 2, from 0x606060 to 0xDFDFDF.
void BuildGreyRamp(COLORREF ramp[kGreyRampSize]);
