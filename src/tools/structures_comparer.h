#pragma once
// The model of the window "Structures Comparer": which atoms count (all, checked elements or
// checked atoms), the weights that follow, and the rows of its table.
#include <string>
#include <vector>

#include "molecule/superposition_rmsd.h"

enum TCompCalcType { cctAllAtoms = 0, cctSpecifyTypes = 1, cctSpecifyAtoms = 2 };

struct TCompListEntry {
    std::string Text;
    int Value = 0; // the element ("Specify types") or the 0-based atom ("Specify atoms")
    bool Checked = true;
};

struct TCompGridRow {
    std::string Name;
    std::string Value;
};

// Entries of the check list for the first structure.
std::vector<TCompListEntry> CompListEntries(const TMolData& first, TCompCalcType mode);
std::vector<double> CompWeightsFromList(const TMolData& first, TCompCalcType mode,
                                        const std::vector<TCompListEntry>& entries);
// One row per atom, one per element present ("All C atoms"), "All atoms" and "With weights".
std::vector<TCompGridRow> CompGridRows(const TMolData& first, const std::vector<double>& displ2, double rmsd);
// "RMSD= " and the weighted value.
std::string CompRmsdText(double rmsd);
