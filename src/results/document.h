#pragma once
// The document a window shows. For now it holds the loaded results; the current molecule
// joins it later. The window's core owns one and passes it down, as it passes its picture.
#include "results/result_data.h"

struct TDocument {
    // The jobs read from the open file(s).
    TResultData Results;
};
