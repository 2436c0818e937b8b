// The connection table of MDL and SD texts: no atom above the valences readers of such tables
// allow, the charges those valences take.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "molecule/chem_data.h"
#include "molecule/connection_table.h"
#include "molecule/mol_data.h"

namespace {

constexpr int atB = 5, atF = 9, atNa = 11, atP = 15, atCl = 17, atFe = 26, atMo = 42, atCs = 55;

// An atom bonded to neighbours, each at its distance along its own direction.
struct TStarCase {
    std::string name;
    int centre;
    std::vector<int> neighbours;
    std::vector<double> distances;
    std::vector<int> orders; // the table's order of each bond, in the order of the neighbours
    int charge;              // the centre's
};

TMolData Star(const TStarCase& c) {
    const TVect dirs[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    std::vector<int> atoms{c.centre};
    std::vector<TVect> pos{{0, 0, 0}};
    for (size_t k = 0; k < c.neighbours.size(); ++k) {
        atoms.push_back(c.neighbours[k]);
        pos.push_back(MultVect(dirs[k], c.distances[k]));
    }
    TMolData m(atoms, pos);
    for (size_t k = 0; k < c.neighbours.size(); ++k) m.AddBondCheck(btSingle, 0, static_cast<int>(k) + 1, true);
    return m;
}

TEST(ConnectionTable, AtomsStayWithinTheirValences) {
    const std::vector<TStarCase> cases = {
        {"ammonium: a cation", atN, {atH, atH, atH, atH}, {1.03, 1.03, 1.03, 1.03}, {1, 1, 1, 1}, 1},
        {"ammonia", atN, {atH, atH, atH}, {1.01, 1.01, 1.01}, {1, 1, 1}, 0},
        {"hydronium: a cation", atO, {atH, atH, atH}, {0.98, 0.98, 0.98}, {1, 1, 1}, 1},
        {"tetrafluoroborate: an anion", atB, {atF, atF, atF, atF}, {1.4, 1.4, 1.4, 1.4}, {1, 1, 1, 1}, -1},
        // Squeezed: the fifth hydrogen of a carbon, relatively the longest, is left out.
        {"carbon of five bonds", atC, {atH, atH, atH, atH, atH}, {1.09, 1.09, 1.3, 1.09, 1.09}, {1, 1, 0, 1, 1}, 0},
        {"hydrogen between two oxygens", atH, {atO, atO}, {1.0, 1.1}, {1, 0}, 0},
        // An ionic crystal's sodium keeps its nearest chloride.
        {"sodium among chlorides", atNa, {atCl, atCl, atCl}, {2.9, 2.8, 3.0}, {0, 1, 0}, 0},
        // Transition metals take any number of bonds.
        {"octahedral iron", atFe, std::vector<int>(6, atN), std::vector<double>(6, 2.0), std::vector<int>(6, 1), 0},
    };
    for (const TStarCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TMolData m = Star(c);
        const TConnectionTable t = ConnectionTableOf(m);
        EXPECT_EQ(t.orders, c.orders);
        ASSERT_EQ(t.charges.size(), c.neighbours.size() + 1);
        EXPECT_EQ(t.charges[0], c.charge);
        for (size_t k = 1; k < t.charges.size(); ++k) EXPECT_EQ(t.charges[k], 0);
        int written = 0;
        for (int o : c.orders) written += o > 0;
        EXPECT_EQ(t.BondsCount(), written);
    }
}

// H-bonds are never written; a double bond that would put a nitrogen of four bonds above its
// valence is written single, and the nitrogen is the cation of four single bonds.
TEST(ConnectionTable, HBondsAndMultipleBondsAboveAValence) {
    TMolData m({atO, atH, atO, atN, atH, atH, atC},
               {TVect{0, 0, 0}, TVect{0.96, 0, 0}, TVect{2.8, 0, 0}, TVect{0, 3, 0}, TVect{1.0, 3, 0}, TVect{-1.0, 3, 0},
                TVect{0, 4.3, 0}});
    m.AddBondCheck(btSingle, 0, 1, true);
    m.AddBondCheck(btHBond, 1, 2, true);
    m.AddBondCheck(btSingle, 3, 4, true);
    m.AddBondCheck(btSingle, 3, 5, true);
    m.AddBondCheck(btSingle, 3, 0, true);
    m.AddBondCheck(btDouble, 3, 6, true);
    const TConnectionTable t = ConnectionTableOf(m);
    EXPECT_EQ(t.orders, (std::vector<int>{1, 0, 1, 1, 1, 1}));
    EXPECT_EQ(t.charges, (std::vector<int>{0, 0, 0, 1, 0, 0, 0}));
    EXPECT_TRUE(t.HasCharges());
}

// A molecule of atoms in a row, 1.4 angstrom apart, with the bonds given (atom, atom, type).
TMolData Chain(const std::vector<int>& atoms, const std::vector<std::array<int, 3>>& bonds) {
    std::vector<TVect> pos;
    for (size_t i = 0; i < atoms.size(); ++i) pos.push_back(TVect{1.4 * static_cast<double>(i), 0, 0});
    TMolData m(atoms, pos);
    for (const auto& [a, b, type] : bonds) m.AddBondCheck(type, a, b, true);
    return m;
}

// The molecule's total charge, where it is known, is carried whole: what the table's cations and
// anions leave of it goes to the atoms with fewer bonds than their usual valence (an anion's to
// the most electronegative, a cation's to the most electropositive), so that each then holds just
// its bonds; a metal of any valence takes what none has room for; a radical ion's charge has no atom
// to go to.
TEST(ConnectionTable, TheTotalChargeGoesToAtomsWithRoomForIt) {
    const std::vector<int> acetate = {atC, atC, atO, atO, atH, atH, atH};
    const std::vector<std::array<int, 3>> acetatebonds = {{0, 1, btSingle}, {1, 2, btDouble}, {1, 3, btSingle},
                                                          {0, 4, btSingle}, {0, 5, btSingle}, {0, 6, btSingle}};
    const std::vector<int> glycine = {atN, atH, atH, atH, atC, atH, atH, atC, atO, atO};
    const std::vector<std::array<int, 3>> glycinebonds = {{0, 1, btSingle}, {0, 2, btSingle}, {0, 3, btSingle},
                                                          {0, 4, btSingle}, {4, 5, btSingle}, {4, 6, btSingle},
                                                          {4, 7, btSingle}, {7, 8, btDouble}, {7, 9, btSingle}};
    const struct {
        const char* name;
        TMolData mol;
        std::optional<int> total;
        std::vector<int> charges;
    } cases[] = {
        {"acetate", Chain(acetate, acetatebonds), -1, {0, 0, 0, -1, 0, 0, 0}},
        {"acetate of unknown charge", Chain(acetate, acetatebonds), std::nullopt, {0, 0, 0, 0, 0, 0, 0}},
        {"acetyloxy of a neutral job: nothing to place", Chain(acetate, acetatebonds), 0,
         {0, 0, 0, 0, 0, 0, 0}},
        {"methylammonium: the table's cation", Chain({atN, atH, atH, atH, atC, atH, atH, atH},
                                                      {{0, 1, btSingle}, {0, 2, btSingle}, {0, 3, btSingle},
                                                       {0, 4, btSingle}, {4, 5, btSingle}, {4, 6, btSingle},
                                                       {4, 7, btSingle}}),
         1, {1, 0, 0, 0, 0, 0, 0, 0}},
        {"glycine zwitterion", Chain(glycine, glycinebonds), 0, {1, 0, 0, 0, 0, 0, 0, 0, 0, -1}},
        {"glycine zwitterion of unknown charge", Chain(glycine, glycinebonds), std::nullopt,
         {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"chloride", Chain({atCl}, {}), -1, {-1}},
        {"caesium", Chain({atCs}, {}), 1, {1}},
        {"oxotetrachloromolybdate", Chain({atMo, atO, atCl, atCl, atCl, atCl},
                                          {{0, 1, btSingle}, {0, 2, btSingle}, {0, 3, btSingle},
                                           {0, 4, btSingle}, {0, 5, btSingle}}),
         -2, {-1, -1, 0, 0, 0, 0}},
        {"ethylene radical cation", Chain({atC, atC, atH, atH, atH, atH},
                                          {{0, 1, btDouble}, {0, 2, btSingle}, {0, 3, btSingle},
                                           {1, 4, btSingle}, {1, 5, btSingle}}),
         1, {0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ConnectionTableOf(c.mol, c.total).charges, c.charges);
    }
}

TEST(ConnectionTable, LargestValences) {
    EXPECT_EQ(LargestTableValence(atH), 1);
    EXPECT_EQ(LargestTableValence(atC), 4);
    EXPECT_EQ(LargestTableValence(atCl), 1);
    EXPECT_EQ(LargestTableValence(atP), 7);
    EXPECT_EQ(LargestTableValence(atFe), -1);
    EXPECT_EQ(LargestTableValence(0), -1);   // a dummy atom
    EXPECT_EQ(LargestTableValence(104), -1); // beyond the main-group table
}

} // namespace
