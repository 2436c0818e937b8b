#include "mainwindow/mixed_schemes_menu.h"

#include "molecule/current_molecule.h"

void MixedSchemeGroups(std::vector<int>& nonselected, std::vector<int>& selectedatoms) {
    nonselected.clear();
    selectedatoms.clear();
    for (int i = 0; i < CurrentMolecule().AtomsCount; ++i) (CurrentMolecule().atoms[i]->Selected ? selectedatoms : nonselected).push_back(i);
}
