#pragma once
// Molecules of the test files for the calculator tests.
#include "molecule/work_molecule.h"

#include <memory>
#include <string>

// The main geometry of the first job of a file below the test-data folder (nullptr when the file
// reads no atoms).
std::unique_ptr<TMolData> LoadTestMolecule(const std::string& relative);
// The same with the current van der Waals radii.
std::unique_ptr<TMolDataWithRads> WithVanRadii(const TMolData& mol);
