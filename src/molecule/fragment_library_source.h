#pragma once
// The readable source of the shipped fragment library (data/fragments.txt): folders of fragments,
// each written as a whole molecule with the atoms to capture. Every fragment is captured from a
// molecule built from its lines by the program's own capture rules, so the library file is reproducible.
#include <string>

#include "molecule/fragment_library.h"

// Fills root from the source text; raises EQuorvantaError naming the line of a malformed entry.
// The fragments are built on a molecule of its own.
void BuildFragmentsFromSource(const std::string& text, TFragmentNode& root);
