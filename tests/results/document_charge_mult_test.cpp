// The charge and multiplicity the document's molecule takes: the pair given, fitted to the
// electrons an edit leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "molecule/charge_multiplicity.h"
#include "molecule/mol_data.h"
#include "results/document.h"

namespace documentchargemult_test {

// Atoms of the given elements, 1 A apart along x.
void Show(TMolecule& mol, const std::vector<int>& elements) {
    std::vector<TVect> pos;
    for (size_t i = 0; i < elements.size(); ++i) pos.push_back({double(i), 0, 0});
    mol.ApplyMolData(TMolData(elements, pos));
}

TEST(DocumentChargeMult, APairTheElectronsDoNotAllowIsFittedToAPossibleOne) {
    struct Case {
        std::vector<int> elements;
        TChargeMultRec given, fitted;
    };
    const Case cases[] = {
        {{1, 1}, {0, 5}, {0, 1}},     // H2 has no quintet
        {{1, 1}, {2, 1}, {2, 1}},     // both electrons gone: a singlet, kept
        {{1, 1}, {3, 2}, {2, 1}},     // charge 3 would leave fewer than none
        {{1}, {2, 1}, {1, 1}},        // H2 2+ with one H deleted: H+
        {{7, 1, 1, 1}, {12, 1}, {10, 1}}, // NH3: all 10 electrons gone at most
        {{7, 1, 1, 1, 1}, {1, 1}, {1, 1}}, // NH4+
        {{7, 1, 1, 1}, {1, 1}, {1, 2}},    // an H deleted: NH3+ is a doublet
        {{8, 8}, {0, 3}, {0, 3}},     // O2 stays a triplet
        {{8, 8, 1}, {0, 3}, {0, 2}},  // an H added: a doublet
        {{}, {1, 2}, {0, 1}},         // nothing left
    };
    for (const Case& c : cases) {
        TDocument doc;
        Show(doc.Molecule, c.elements);
        doc.ChargeMult = c.given;
        const TChargeMultRec cm = DocumentChargeMult(doc, -1);
        EXPECT_EQ(cm.Charge, c.fitted.Charge) << c.elements.size() << " atoms, " << c.given.Charge;
        EXPECT_EQ(cm.Multiplicity, c.fitted.Multiplicity) << c.elements.size() << " atoms, " << c.given.Charge;
    }
}

TEST(DocumentChargeMult, EveryFittedPairIsPossible) {
    TMolecule mol;
    for (int z = 0; z <= 20; ++z) {
        Show(mol, z == 0 ? std::vector<int>{} : std::vector<int>{z});
        for (int charge = -3; charge <= 25; ++charge)
            for (int mult = -1; mult <= 25; ++mult) {
                const TChargeMultRec cm = FittedChargeMult(mol, {charge, mult});
                EXPECT_EQ(ChargeMultiplicityError(z, cm.Charge, cm.Multiplicity), "")
                    << "element " << z << " given " << charge << ", " << mult;
            }
    }
}

} // namespace documentchargemult_test
