/*
 * Splits by selection the atoms reached without a molecule argument, dropping what both lists
 * held.
 */
#include "mainwindow/mixedschemes.h"

#include "molecule/Molecules.h"

void MixedSchemeGroups(std::vector<int>& nonselected, std::vector<int>& selectedatoms) {
    nonselected.clear();
    selectedatoms.clear();
    for (int i = 0; i < AtomsCount; ++i) (atoms[i]->Selected ? selectedatoms : nonselected).push_back(i);
}
