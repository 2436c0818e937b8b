#pragma once
// The inputs of computational programs (Gaussian, GAMESS, ORCA, NWChem, pw.x ...): one job per
// section, its atoms read by the tolerant atom-line reader of the structure files.
#include "results/file_kind_registry.h"

// The file kind of input files: known by their extensions (a pw.x output named so is told
// apart first).
TFileKind StandInpFileKind();
