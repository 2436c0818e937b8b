// Each test starts with an empty current molecule, as a fresh program does. The tests of an
// executable run in one process, so none sees the atoms, selection or undo log of the one before.
#include "molecule/current_molecule.h"

#include <gtest/gtest.h>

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
