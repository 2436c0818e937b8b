#pragma once
// The colour of a normal mode's line in a spectrum.
#include "render/colors_materials.h"

class TFreqGeometry;
class TScheme;

// Modes 0..4 of the colouring list, with the element colours of the given display scheme:
// 0 to 2 mix the atoms' colours weighted by their squared displacement times 1, sqrt(mass) or
// mass (red when nothing moves), 3 the bonds' colours by bond stretch, 4 a brightness by the
// bonds' share of the largest stretch.
IntColor ModeColor(const TFreqGeometry& mode, int coloring, const TScheme& scheme);
