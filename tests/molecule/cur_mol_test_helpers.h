/*
 * Gives tests a known starting structure and a way to measure movement. Both LoadCurrent overloads
 * reset the shared current molecule and then hand it a finished TMolData, one built from text, the
 * other passed in by the caller. A test keeps the result of Positions before an edit and passes it
 * to Moved afterwards, which compares it with the live atom. Atoms are matched by index, so adding
 * or removing atoms in between breaks the comparison.
 */
#pragma once
// Loading small molecules into the current molecule for the editing tests.
#include <gtest/gtest.h>

#include "mol_test_helpers.h"
#include "molecule/current_molecule.h"
#include "platform/clock.h"
#include "platform/notifier.h"
#include "installed_molecule.h"
#include "ticking_clock.h"

namespace curmoltest {

constexpr const char* kButane = R"(
C 0.0000 0.0000 0.0000
C 1.2684 0.8556 0.0000
C 2.5369 0.0000 0.0000
C 3.8053 0.8556 0.0000
H -0.8759 0.6488 0.0000
H -0.0139 -0.6292 -0.8900
H -0.0139 -0.6292 0.8900
H 1.2684 1.4849 0.8900
H 1.2684 1.4849 -0.8900
H 2.5369 -0.6293 -0.8900
H 2.5369 -0.6293 0.8900
H 4.6812 0.2068 0.0000
H 3.8192 1.4847 -0.8900
H 3.8192 1.4847 0.8900
)";

constexpr const char* kMethane = R"(
C 0.0000 0.0000 0.0000
H 0.6293 0.6293 0.6293
H 0.6293 -0.6293 -0.6293
H -0.6293 0.6293 -0.6293
H -0.6293 -0.6293 0.6293
)";

constexpr const char* kWater = R"(
O 0.0000 0.0000 0.0000
H 0.7591 0.0000 0.5877
H -0.7591 0.0000 0.5877
)";

// Puts the molecule (with perceived bonds) into a freshly reset current molecule.
inline void LoadCurrent(const std::string& text) {
    // Loading records no undo snapshot, so the first AtomsChanged a test calls makes snapshot 0.
    InitCurrentMolecule();
    moltest::UseShippedBondTable();
    TMolData m = moltest::MolFromText(text);
    m.CountBonds(true, false, false);
    CurrentMolecule().ApplyMolData(m);
}

inline void LoadCurrent(TMolData m, bool perceive) {
    InitCurrentMolecule();
    moltest::UseShippedBondTable();
    // Without perceive the record goes in with the bonds it already has.
    if (perceive) m.CountBonds(true, false, false);
    CurrentMolecule().ApplyMolData(m);
}

inline std::vector<TVect> Positions() {
    std::vector<TVect> p;
    for (int i = 0; i < CurrentMolecule().AtomsCount; ++i) p.push_back(CurrentMolecule().atoms[i]->pos);
    return p;
}

inline double Moved(const std::vector<TVect>& before, int atom) { return CoordsRange(before[atom], CurrentMolecule().atoms[atom]->pos); }

using qvtest::TickingClock;

} // namespace curmoltest
