// Each test starts with an empty molecule, as a fresh program does. The tests of an executable run
// in one process, so none sees the atoms, selection or undo log of the one before.
#include "installed_molecule.h"

#include <gtest/gtest.h>

TMolecule*& testmolecule::Installed() {
    static TMolecule own;
    static TMolecule* installed = &own;
    return installed;
}

namespace {

class TestMoleculeListener : public testing::EmptyTestEventListener {
public:
    void OnTestStart(const testing::TestInfo&) override { InitCurrentMolecule(); }
};

[[maybe_unused]] const bool moleculeListenerAdded = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new TestMoleculeListener);
    return true;
}();

} // namespace
