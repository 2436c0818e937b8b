/*
 * Splits a given molecule's atoms by selection into two lists of ascending, zero-based indices.
 */
#include "mainwindow/mixed_schemes_menu.h"

#include "molecule/current_molecule.h"

void MixedSchemeGroups(const TMolecule& mol, std::vector<int>& nonselected, std::vector<int>& selectedatoms) {
    nonselected.clear();
    selectedatoms.clear();
    for (int i = 0; i < mol.AtomsCount; ++i) (mol.atoms[i]->Selected ? selectedatoms : nonselected).push_back(i);
}
