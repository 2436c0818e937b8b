#pragma once
// Mixed display schemes: atoms drawn with the schemes of their groups.
#include <vector>

// Switches the mixed mode on: atoms1 get schemenum1, atoms2 schemenum2 and,
// with withthirdatoms, atoms3 schemenum3. The current scheme is that of the
// first group given (not empty). No undo snapshot; the scene is rebuilt.
void ApplyMixedDisplayScheme(bool withthirdatoms, const std::vector<int>& atoms1, const std::vector<int>& atoms2,
                             const std::vector<int>& atoms3, int schemenum1, int schemenum2, int schemenum3);

// The two groups of the Display menu's "Mixed": the atoms not selected and the selected ones.
void MixedSchemeGroups(std::vector<int>& nonselected, std::vector<int>& selectedatoms);
