// Which charges and multiplicities a molecule's electrons allow, and what the refusal says.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "molecule/charge_multiplicity.h"

namespace chargemultiplicity_test {

// Runs ChargeMultiplicityError over a table of electron counts, charges and multiplicities and
// compares the text it returns with the expected refusal. The refusals are compared whole, so
// wording, singular and plural, and the list of allowed values are all fixed here. Rows are
// independent of each other and share no state.
struct Case {
    int electrons, charge, mult;
    const char* refusal; // "" where the pair is possible
};

// The charge is subtracted from the electrons, and n electrons left allow multiplicities from n +
// 1 down in steps of 2, to 1 for even n or 2 for odd n. For 10 electrons and charge 1, n is 9,
// which gives 2, 4, 6, 8 or 10. Six values are still listed one by one, while 102 electrons give a
// range. With INT_MIN the count is 10 + 2147483648 = 2147483658, above INT_MAX, so the subtraction
// must be done in a type wider than a 32-bit int.
TEST(ChargeMultiplicity, TheElectronsTheChargeLeavesDecideTheMultiplicities) {
    const Case cases[] = {
        // H2: 2 electrons.
        {2, 0, 1, ""},
        {2, 0, 3, ""},
        {2, 0, 5, "Charge 0 leaves 2 electrons: the multiplicity can be 1 or 3, not 5."},
        {2, 0, 2, "Charge 0 leaves 2 electrons: the multiplicity can be 1 or 3, not 2."},
        {2, 1, 2, ""},
        {2, 1, 1, "Charge 1 leaves 1 electron: the multiplicity can be only 2, not 1."},
        {2, 2, 1, ""}, // both electrons gone: a singlet
        {2, 2, 3, "Charge 2 leaves no electrons: the multiplicity can be only 1, not 3."},
        {2, 3, 2, "Charge 3 is impossible: the molecule has 2 electrons, so its charge can be at most 2."},
        {2, -1, 2, ""},
        {2, -1, 4, ""},
        // NH3: 10 electrons.
        {10, 12, 1, "Charge 12 is impossible: the molecule has 10 electrons, so its charge can be at most 10."},
        {10, 0, 0, "Charge 0 leaves 10 electrons: the multiplicity can be 1, 3, 5, 7, 9 or 11, not 0."},
        {10, 0, -1, "Charge 0 leaves 10 electrons: the multiplicity can be 1, 3, 5, 7, 9 or 11, not -1."},
        {10, 0, 11, ""},
        {10, 1, 12, "Charge 1 leaves 9 electrons: the multiplicity can be 2, 4, 6, 8 or 10, not 12."},
        // Caffeine: 102 electrons.
        {102, 0, 2, "Charge 0 leaves 102 electrons: the multiplicity can be an odd number from 1 to 103, not 2."},
        {102, -1, 1, "Charge -1 leaves 103 electrons: the multiplicity can be an even number from 2 to 104, not 1."},
        // No atoms: only the neutral singlet.
        {0, 0, 1, ""},
        {0, 1, 1, "Charge 1 is impossible: the molecule has no electrons, so its charge can be at most 0."},
        // Charges as typed, whatever their size.
        {10, INT_MAX, 1,
         "Charge 2147483647 is impossible: the molecule has 10 electrons, so its charge can be at most 10."},
        {10, INT_MIN, 2,
         "Charge -2147483648 leaves 2147483658 electrons: the multiplicity can be an odd number from 1 to "
         "2147483659, not 2."},
    };
    // The inputs are streamed into the message because the loop shares one assertion, which could
    // not otherwise tell which row failed.
    for (const Case& c : cases)
        EXPECT_EQ(ChargeMultiplicityError(c.electrons, c.charge, c.mult), c.refusal)
            << c.electrons << " electrons, charge " << c.charge << ", multiplicity " << c.mult;
}

} // namespace chargemultiplicity_test
