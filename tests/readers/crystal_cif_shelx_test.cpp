// CIF and SHELX readers on small texts: operations, special positions, occupancies,
// structural parameters, lattice centring, and the distance that makes two sites one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "struct_files_test_helpers.h"
#include "molecule/mol_data.h"
#include "molecule/crystal_sites.h"
#include "platform/notifier.h"
#include "readers/cif_reader.h"
#include "readers/symmetry_operations.h"
#include "results/reader_settings.h"

namespace cifshelxtest {


struct TSymValCase {
    const char* text;
    TVect coefs;
    double shift;
};

TEST(CrystalSymOps, ComponentsGiveCoefficientsAndShifts) {
    const TSymValCase cases[] = {
        {"x", {1, 0, 0}, 0},          {"-x+1/2", {-1, 0, 0}, 0.5},   {"y-x", {-1, 1, 0}, 0},
        {"1/2-z", {0, 0, -1}, 0.5},   {"x - 1/2", {1, 0, 0}, -0.5},  {"-X", {-1, 0, 0}, 0},
        // Decimal shifts mean the same as the fractions.
        {"x+0.5", {1, 0, 0}, 0.5},    {"0.5+Y", {0, 1, 0}, 0.5},     {"-Z+ 0.50000", {0, 0, -1}, 0.5},
        {"2/3+x-y", {1, -1, 0}, 2.0 / 3}, {"-1/4+z", {0, 0, 1}, -0.25},
    };
    for (const TSymValCase& c : cases) {
        TVect k;
        double s = 9;
        GetSymVal(c.text, k, s);
        EXPECT_EQ(k.x, c.coefs.x) << c.text;
        EXPECT_EQ(k.y, c.coefs.y) << c.text;
        EXPECT_EQ(k.z, c.coefs.z) << c.text;
        EXPECT_NEAR(s, c.shift, 1e-12) << c.text;
    }
    TSymOpRec op;
    EXPECT_FALSE(ReadSymOpComponents("x, y", op));
    EXPECT_TRUE(ReadSymOpComponents("-x, 1/2+y, 1/2-z", op));
    EXPECT_EQ(op.multy.y, 1);
    EXPECT_DOUBLE_EQ(op.addz, 0.5);
}

// A cubic cell of 10 angstrom with the given operation lines and atom rows.
std::vector<std::string> CifBlock(const std::vector<std::string>& ops, const std::vector<std::string>& atoms,
                                  bool withocc = false) {
    std::vector<std::string> l = {"data_test",
                                  "_cell_length_a 10.0(2)",
                                  "_cell_length_b 10.0",
                                  "_cell_length_c 10.0",
                                  "_cell_angle_alpha 90",
                                  "_cell_angle_beta 90",
                                  "_cell_angle_gamma 90"};
    if (!ops.empty()) {
        l.push_back("loop_");
        l.push_back("_symmetry_equiv_pos_as_xyz");
        for (const auto& o : ops) l.push_back(o);
        l.push_back("");
    }
    l.push_back("loop_");
    l.push_back("_atom_site_label");
    l.push_back("_atom_site_fract_x");
    l.push_back("_atom_site_fract_y");
    l.push_back("_atom_site_fract_z");
    if (withocc) l.push_back("_atom_site_occupancy");
    for (const auto& a : atoms) l.push_back(a);
    return l;
}

int AtomsOf(const std::vector<std::string>& block) {
    const auto d = structtest::ReadLines(block, jftCIF);
    return d->fjobscount == 1 ? d->Job(0)->fatoms.fcount : -1;
}

TEST(CifReader, OperationsWrittenInEveryFormGiveTheSameAtoms) {
    const std::vector<std::string> atoms = {"C1 0.1 0.2 0.3"};
    const std::vector<std::vector<std::string>> forms = {
        {"'x, y, z'", "'-x+1/2, y, -z'"},
        {"1 'x, y, z'", "2 '-x+1/2, y, -z'"},
        {"X,Y,Z", "-X+1/2,Y,-Z"},
        {"x,y,z", "-x+0.5,y,-z"},
    };
    for (const auto& f : forms) {
        const auto d = structtest::ReadLines(CifBlock(f, atoms), jftCIF);
        ASSERT_EQ(d->fjobscount, 1);
        const TJobData& j = *d->Job(0);
        ASSERT_EQ(j.fatoms.fcount, 2) << f[1];
        const TVect p = j.fMainGeometry->GetVect(1);
        EXPECT_NEAR(p.x, 4.0, 1e-9) << f[1];
        EXPECT_NEAR(p.y, 2.0, 1e-9);
        EXPECT_NEAR(p.z, 7.0, 1e-9);
        EXPECT_TRUE(j.fCorrect);
    }
}

TEST(CifReader, SpecialPositionsAreKeptOnceAndNoOperationsGiveTheAsymmetricUnit) {
    // An atom at the origin is its own image under the inversion; the second is not.
    EXPECT_EQ(AtomsOf(CifBlock({"x,y,z", "-x,-y,-z"}, {"Fe1 0 0 0", "O1 0.1 0.2 0.3"})), 3);
    // An atom on the mirror z = 1/2, printed with four decimals.
    EXPECT_EQ(AtomsOf(CifBlock({"x,y,z", "x,y,-z"}, {"O1 0.1 0.2 0.5000"})), 1);
    EXPECT_EQ(AtomsOf(CifBlock({}, {"O1 1.1 -0.2 0.3", "O2 0.4 0.5 0.6"})), 2);
    // Points on both sides of a cell face are one site.
    EXPECT_EQ(AtomsOf(CifBlock({"x,y,z", "-x,y,z"}, {"Na1 0.99999 0.2 0.3"})), 1);
}

// The same bound in a CIF block (a 10 A cell holds 300 atoms at most), counted over distinct
// sites: an atom that every operation maps onto itself is one atom, however many operations.
TEST(CifReader, ExpansionDenserThanAnySolidKeepsTheAsymmetricUnit) {
    struct TCase {
        int unique;
        int images;
        bool refused;
    };
    for (const TCase c : {TCase{37, 8, false}, TCase{38, 8, true}, TCase{1, 400, false}}) {
        qv::HeadlessNotifier told;
        qv::ScopedNotifier scoped(told);
        std::vector<std::string> ops, atoms;
        for (int k = 0; k < c.images; ++k)
            ops.push_back(c.unique == 1 ? "x,y,z" : "x+" + std::to_string(k) + "/" + std::to_string(c.images) + ",y,z");
        for (int a = 0; a < c.unique; ++a)
            atoms.push_back("C" + std::to_string(a + 1) + " 0.01 " + std::to_string(0.02 + a * 0.025) + " 0.3");
        const auto d = structtest::ReadLines(CifBlock(ops, atoms), jftCIF);
        ASSERT_EQ(d->fjobscount, 1);
        const TJobData& j = *d->Job(0);
        EXPECT_EQ(j.fatoms.fcount, c.refused || c.unique == 1 ? c.unique : c.unique * c.images) << c.unique;
        EXPECT_EQ(j.FSignificantReadError, c.refused) << c.unique;
        // Noted for the window, not shown while reading.
        EXPECT_TRUE(told.messages.empty()) << c.unique;
        EXPECT_EQ(structtest::NotedWarnings(*d).size(), c.refused ? 1u : 0u) << c.unique;
    }
}

// A block that names its space group but lists no operations takes the group's operations,
// from the Hall symbol, the Hermann-Mauguin symbol or the number; the same atoms as the listed
// operations of C 1 2/m 1 give. A name that matches no group keeps the listed atoms and says so.
TEST(CifReader, NamedSpaceGroupWithoutOperationsGivesTheGroupsOperations) {
    const std::vector<std::string> atoms = {"C1 0.1 0.2 0.3", "O1 0 0.25 0.5"};
    const auto listed = structtest::ReadLines(
        CifBlock({"x,y,z", "-x,y,-z", "-x,-y,-z", "x,-y,z", "x+1/2,y+1/2,z", "-x+1/2,y+1/2,-z", "-x+1/2,-y+1/2,-z",
                  "x+1/2,-y+1/2,z"},
                 atoms),
        jftCIF);
    ASSERT_EQ(listed->Job(0)->fatoms.fcount, 12);
    auto sorted = [](const TJobData& j) {
        std::vector<std::tuple<int, long, long, long>> r;
        for (int i = 0; i < j.fatoms.fcount; ++i) {
            const TVect p = j.fMainGeometry->GetVect(i);
            r.emplace_back(j.fatoms[i], std::lround(p.x * 1000), std::lround(p.y * 1000), std::lround(p.z * 1000));
        }
        std::sort(r.begin(), r.end());
        return r;
    };
    struct TCase {
        const char* item;
        int count;
    };
    for (const TCase c : {TCase{"_symmetry_space_group_name_H-M 'C 1 2/m 1'", 12},
                          TCase{"_space_group_name_H-M_alt   'C 2/m'", 12},
                          TCase{"_symmetry_space_group_name_Hall  '-C 2y'", 12},
                          TCase{"_space_group_IT_number           12", 12},
                          TCase{"_symmetry_space_group_name_H-M 'Q 9 z'", 2}}) {
        SCOPED_TRACE(c.item);
        qv::HeadlessNotifier told;
        qv::ScopedNotifier scoped(told);
        std::vector<std::string> block = CifBlock({}, atoms);
        block.insert(block.begin() + 1, c.item);
        const auto d = structtest::ReadLines(block, jftCIF);
        ASSERT_EQ(d->fjobscount, 1);
        const TJobData& j = *d->Job(0);
        ASSERT_EQ(j.fatoms.fcount, c.count);
        EXPECT_TRUE(told.messages.empty());
        const std::vector<std::string> unknown = {
            "The space group \"Q 9 z\" is not known and the file lists no symmetry operations: the cell holds only "
            "the atoms the file lists."};
        EXPECT_EQ(structtest::NotedWarnings(*d), c.count == 2 ? unknown : std::vector<std::string>{});
        if (c.count == 12) { EXPECT_EQ(sorted(j), sorted(*listed->Job(0))); }
    }
}

TEST(CifReader, SitesCloserThanTheThresholdInAngstromAreOne) {
    const TReaderSettings saved = ReaderSettings;
    ReaderSettings.CutCoordsCifThreshold = 0.5;
    // 0.3 of the 10 angstrom cell is 3 angstrom: two sites, though 0.3 < 0.5.
    EXPECT_EQ(AtomsOf(CifBlock({}, {"O1 0.1 0.2 0.3", "O2 0.4 0.2 0.3"})), 2);
    // 0.04 of the cell is 0.4 angstrom: one site.
    EXPECT_EQ(AtomsOf(CifBlock({}, {"O1 0.1 0.2 0.3", "O2 0.14 0.2 0.3"})), 1);
    ReaderSettings.CutCoordsForCifFiles = false;
    EXPECT_EQ(AtomsOf(CifBlock({}, {"O1 0.1 0.2 0.3", "O2 0.14 0.2 0.3"})), 2);
    ReaderSettings = saved;
}

TEST(CifReader, ElementsCoordinatesAndOccupancies) {
    const auto d = structtest::ReadLines(CifBlock({}, {"T1 0.1234(5) 0.1 0.1 1.0", "Q1 0.5 0.5 0.5 .", "Fe2+ 0.7 0.7 0.7 0.25(3)"}, true),
                             jftCIF);
    ASSERT_EQ(d->fjobscount, 1);
    const TJobData& j = *d->Job(0);
    ASSERT_EQ(j.fatoms.fcount, 3);
    EXPECT_EQ(j.fatoms.GetItem(0), 14); // framework T sites are silicon
    EXPECT_EQ(j.fatoms.GetItem(1), 0);  // no element: the dummy atom
    EXPECT_EQ(j.fatoms.GetItem(2), 26);
    EXPECT_NEAR(j.fMainGeometry->GetVect(0).x, 1.234, 1e-9);
    const TCIFAtomsPropsRec* p = j.fMainGeometry->FAddCrystalData->CIFUnAtomsProps.get();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->HasOccs, (std::vector<bool>{true, false, true}));
    EXPECT_DOUBLE_EQ(p->Occs[2], 0.25);
    EXPECT_TRUE(p->DisordGroups.empty());
    // Without any occupancy no property record is made.
    const auto d2 = structtest::ReadLines(CifBlock({}, {"C1 0.1 0.1 0.1 ."}, true), jftCIF);
    EXPECT_EQ(d2->Job(0)->fMainGeometry->FAddCrystalData->CIFUnAtomsProps, nullptr);
}

TEST(CifReader, BlocksAreJobsAndBadBlocksAreMarked) {
    std::vector<std::string> l = CifBlock({"x,y,z"}, {"C1 0.1 0.1 0.1"});
    l.push_back("data_publication");
    l.push_back("_journal_name_full 'Some journal'");
    const auto d = structtest::ReadLines(l, jftCIF);
    ASSERT_EQ(d->fjobscount, 2);
    EXPECT_EQ(d->Job(0)->fname, "data_test");
    EXPECT_EQ(d->Job(1)->fname, "data_publication (no geometry printed)");
    EXPECT_EQ(d->Job(1)->fatoms.fcount, 0);
    // An operation line without three components marks the job.
    const auto bad = structtest::ReadLines(CifBlock({"x,y,z", "x,y,z,1"}, {"C1 0.1 0.1 0.1"}), jftCIF);
    ASSERT_EQ(bad->fjobscount, 1);
    EXPECT_EQ(bad->Job(0)->fname, "data_test (can't read properly)");
    // A coordinate that is no number ends its own block only.
    std::vector<std::string> two = CifBlock({}, {"C1 0.1 zz 0.1"});
    const std::vector<std::string> good = CifBlock({}, {"C1 0.1 0.1 0.1"});
    two.insert(two.end(), good.begin(), good.end());
    const auto d2 = structtest::ReadLines(two, jftCIF);
    ASSERT_EQ(d2->fjobscount, 2);
    EXPECT_FALSE(d2->Job(0)->fCorrect);
    EXPECT_EQ(d2->Job(1)->fatoms.fcount, 1);
    EXPECT_TRUE(d2->Job(1)->fCorrect);
}

TEST(CifReader, StructuralParametersFollowSymmetryCodes) {
    std::vector<std::string> l = CifBlock({"x,y,z", "-x,-y,-z"}, {"C1 0.1 0.1 0.1", "O1 0.2 0.1 0.1"});
    const std::vector<std::string> geom = {"_geom_special_details ?",
                                           "loop_",
                                           "_geom_bond_atom_site_label_1",
                                           "_geom_bond_atom_site_label_2",
                                           "_geom_bond_distance",
                                           "_geom_bond_site_symmetry_2",
                                           "C1 O1 1.000(2) .",
                                           "C1 O1 9.1 1_655",
                                           "C1 O1 2.0 2_655",
                                           "C1 X9 2.0 .",
                                           "C1 O1 2.0 7",
                                           "",
                                           "loop_",
                                           "_geom_hbond_atom_site_label_D",
                                           "_geom_hbond_atom_site_label_H",
                                           "_geom_hbond_atom_site_label_A",
                                           "C1 O1 C1",
                                           "loop_",
                                           "_geom_angle_atom_site_label_1",
                                           "_geom_angle_atom_site_label_2",
                                           "_geom_angle_atom_site_label_3",
                                           "_geom_angle",
                                           "C1 O1 C1 100"};
    l.insert(l.end(), geom.begin(), geom.end());
    const auto d = structtest::ReadLines(l, jftCIF);
    ASSERT_EQ(d->fjobscount, 1);
    const TAddCrystalData& c = d->Job(0)->fMainGeometry->FAddCrystalData.Read();
    ASSERT_TRUE(c.HasStructParams);
    // The hydrogen-bond loop ends the parameters: the angle after it is not read.
    ASSERT_EQ(c.StructParamsCount(), 5);
    EXPECT_EQ(c.StructParams[0].textvalue, "1.000(2)");
    EXPECT_EQ(c.StructParams[0].vary.num1, 0);
    EXPECT_EQ(c.StructParams[0].vary.num2, 1); // ".": the unique atom's own image
    EXPECT_EQ(c.StructParams[0].vary.num3, -1);
    // 1_655 is O1 moved by a cell along x: a new atom of oxygen at (1.2, 0.1, 0.1).
    const int moved = c.StructParams[1].vary.num2;
    ASSERT_GE(moved, 4);
    EXPECT_EQ(c.StructParamsAtoms->FAtoms[static_cast<size_t>(moved)].AtomType, 8);
    EXPECT_NEAR(c.StructParamsAtoms->FAtoms[static_cast<size_t>(moved)].Pos.x, 1.2, 1e-12);
    // 2_655: the inversion image (-0.2, -0.1, -0.1) moved to (0.8, -0.1, -0.1).
    const int inv = c.StructParams[2].vary.num2;
    EXPECT_NEAR(c.StructParamsAtoms->FAtoms[static_cast<size_t>(inv)].Pos.x, 0.8, 1e-12);
    // An unknown label and an operation beyond the list give -1, which the results skip.
    EXPECT_EQ(c.StructParams[3].vary.num2, -1);
    EXPECT_EQ(c.StructParams[4].vary.num2, -1);
}

TEST(CrystalSiteGrid, ComparesNearestImagesInAngstrom) {
    TRotMatrix m{10, 0, 0, 0, 20, 0, 0, 0, 5};
    TCrystalSiteGrid g(m, 0.1);
    g.Add(TVect{0.00001, 0.5, 0.5}, 8);
    EXPECT_EQ(g.Find(TVect{0.99999, 0.5, 0.5}, 8), 0);
    EXPECT_EQ(g.Find(TVect{0.99999, 0.5, 0.5}, 6), -1);
    EXPECT_EQ(g.Find(TVect{0.0, 0.5, 0.52}, 8), -1); // 0.1 angstrom along c
    EXPECT_EQ(g.Find(TVect{0.0, 0.5, 0.519}, 8), 0);
    EXPECT_NEAR(PeriodicFracDistance(m, TVect{0.95, 0, 0}, TVect{0.05, 0, 0}), 1.0, 1e-12);
}

// SHELX: a monoclinic-free cell, one atom, operations and lattice types.
std::vector<std::string> Res(const std::vector<std::string>& symm, const std::string& latt = "",
                             const std::vector<std::string>& head = {}) {
    std::vector<std::string> l = head;
    l.push_back("TITL test");
    l.push_back("CELL 0.71073 10.0 10.0 10.0 90 90 90");
    if (!latt.empty()) l.push_back(latt);
    for (const auto& s : symm) l.push_back("SYMM " + s);
    l.push_back("SFAC C O");
    l.push_back("UNIT 4 4");
    l.push_back("WGHT 0.1 0.2");
    l.push_back("FVAR 1.0");
    l.push_back("C1    1    0.100000    0.200000    0.300000    11.00000    0.05");
    l.push_back("HKLF 4");
    l.push_back("END");
    return l;
}

std::vector<TVect> FracAtoms(const TResultData& d) {
    std::vector<TVect> r;
    const TStepGeometry& g = *d.Job(0)->fMainGeometry;
    for (int i = 0; i < g.fcount; ++i) r.push_back(TVect{g.GetVect(i).x / 10, g.GetVect(i).y / 10, g.GetVect(i).z / 10});
    return r;
}

bool HasPoint(const std::vector<TVect>& pts, TVect p) {
    for (const TVect& q : pts)
        if (std::fabs(q.x - p.x) < 1e-6 && std::fabs(q.y - p.y) < 1e-6 && std::fabs(q.z - p.z) < 1e-6) return true;
    return false;
}

TEST(ShelxReader, AtomsAfterFvarAreExpandedWithFractionOrDecimalShifts) {
    for (const char* op : {"-X, 1/2+Y, 1/2-Z", "-X, 0.5+Y, 0.5-Z", "-x,  y+0.50000, -z+ 1/2"}) {
        const auto d = structtest::ReadLines(Res({op}), jftShellxOut);
        ASSERT_EQ(d->fjobscount, 1) << op;
        EXPECT_EQ(d->Job(0)->fname, "test");
        const auto pts = FracAtoms(*d);
        ASSERT_EQ(pts.size(), 2u) << op;
        EXPECT_TRUE(HasPoint(pts, {0.1, 0.2, 0.3}));
        EXPECT_TRUE(HasPoint(pts, {0.9, 0.7, 0.2})) << op;
    }
}

TEST(ShelxReader, LatticeTypesAddInversionAndCentrings) {
    struct TCase {
        const char* latt;
        size_t atoms;
        TVect oneof;
    };
    const TCase cases[] = {
        {"LATT -1", 1, {0.1, 0.2, 0.3}},
        {"LATT 1", 2, {0.9, 0.8, 0.7}},
        {"LATT -2", 2, {0.6, 0.7, 0.8}},
        {"LATT 2", 4, {0.4, 0.3, 0.2}},
        {"LATT -3", 3, {0.1 + 2.0 / 3, 0.2 + 1.0 / 3, 0.3 + 1.0 / 3}},
        {"LATT -4", 4, {0.6, 0.7, 0.3}},
        {"LATT -7", 2, {0.6, 0.7, 0.3}},
    };
    for (const TCase& c : cases) {
        const auto d = structtest::ReadLines(Res({}, c.latt), jftShellxOut);
        const auto pts = FracAtoms(*d);
        EXPECT_EQ(pts.size(), c.atoms) << c.latt;
        EXPECT_TRUE(HasPoint(pts, c.oneof)) << c.latt;
    }
}

// An operation given twice (in another spelling too) adds no atom and changes no order.
TEST(ShelxReader, RepeatedOperationsGiveTheSameAtomsInTheSameOrder) {
    const std::vector<std::string> once = {"-X, 1/2+Y, 1/2-Z", "X, -Y, 1/2+Z"};
    const std::vector<std::string> twice = {"-X, 0.5+Y, 0.5-Z", "-X, 1/2+Y, 1/2-Z", "X, -Y, 1/2+Z", "x, -y, z+0.5"};
    for (const char* latt : {"", "LATT 1", "LATT -2"}) {
        const auto a = FracAtoms(*structtest::ReadLines(Res(once, latt), jftShellxOut));
        const auto b = FracAtoms(*structtest::ReadLines(Res(twice, latt), jftShellxOut));
        ASSERT_EQ(b.size(), a.size()) << latt;
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_NEAR(a[i].x, b[i].x, 1e-12) << latt << " atom " << i;
            EXPECT_NEAR(a[i].y, b[i].y, 1e-12) << latt << " atom " << i;
            EXPECT_NEAR(a[i].z, b[i].z, 1e-12) << latt << " atom " << i;
        }
    }
}

TEST(ShelxReader, BadOperationIsDroppedAndMarked) {
    const auto d = structtest::ReadLines(Res({"-X, Y"}), jftShellxOut);
    ASSERT_EQ(d->fjobscount, 1);
    EXPECT_EQ(d->Job(0)->fname, "test (can't read properly)");
    // No atom at the origin from an all-zero operation.
    const auto pts = FracAtoms(*d);
    EXPECT_EQ(pts.size(), 1u);
}

// Operations that pack a cell denser than 0.3 atoms per cubic angstrom are no crystal's: the
// asymmetric unit stays alone, the job is marked and the user told; up to the bound they expand.
// A 4 A cell (64 A^3) holds 19 atoms at most.
TEST(ShelxReader, ExpansionDenserThanAnySolidKeepsTheAsymmetricUnit) {
    struct TCase {
        int images;
        size_t atoms;
        bool marked;
    };
    for (const TCase c : {TCase{19, 19, false}, TCase{20, 1, true}, TCase{64, 1, true}}) {
        qv::HeadlessNotifier told;
        qv::ScopedNotifier scoped(told);
        std::vector<std::string> l = {"TITL dense", "CELL 0.71073 4.0 4.0 4.0 90 90 90"};
        for (int k = 1; k < c.images; ++k) l.push_back("SYMM X+" + std::to_string(k) + "/" + std::to_string(c.images) + ", Y, Z");
        for (const char* s : {"SFAC C", "FVAR 1.0", "C1    1    0.100000    0.200000    0.300000    11.00000    0.05", "END"})
            l.push_back(s);
        const auto d = structtest::ReadLines(l, jftShellxOut);
        ASSERT_EQ(d->fjobscount, 1);
        EXPECT_EQ(size_t(d->Job(0)->fMainGeometry->fcount), c.atoms) << c.images;
        EXPECT_EQ(d->Job(0)->fname, c.marked ? "dense (can't read properly)" : "dense") << c.images;
        EXPECT_TRUE(told.messages.empty()) << c.images;
        EXPECT_EQ(structtest::NotedWarnings(*d).size(), c.marked ? 1u : 0u) << c.images;
    }
}

TEST(ShelxReader, MoleModeAndPeaksAndAFileWithoutCell) {
    const std::vector<std::string> l = {"TITL old", "SFAC C", "MOLE 1", "C1 1 0.1 0.2 0.3 11.0 0.05", "",
                                        "WGHT 0.1", "Q1 1 0.5 0.5 0.5 11.0 0.05 1.2", "END"};
    const auto d = structtest::ReadLines(l, jftShellxOut);
    ASSERT_EQ(d->fjobscount, 1);
    const TJobData& j = *d->Job(0);
    ASSERT_EQ(j.fatoms.fcount, 2);
    EXPECT_EQ(j.fatoms.GetItem(0), 6);
    EXPECT_EQ(j.fatoms.GetItem(1), 0); // a difference peak
    EXPECT_TRUE(j.fMainGeometry->FHasCrystalData);
    EXPECT_FALSE(j.fMainGeometry->FCrystalData->fhasabc);
    EXPECT_NEAR(j.fMainGeometry->GetVect(0).y, 0.2, 1e-12); // fractional without a cell
}

// The long form of SFAC (element, then its scattering factors) gives one element a line;
// the lines add up, so atom 2 is the second line's element.
TEST(ShelxReader, LongFormSfacLinesAddElements) {
    const std::vector<std::string> l = {
        "TITL long", "CELL 0.71073 10.0 10.0 10.0 90 90 90",
        "SFAC C 2.3100 20.8439 1.0200 10.2075 1.5886 0.5687 0.8650 51.6512 0.2156 0.0033 0.0016 1.15 12.011",
        "SFAC O 3.0485 13.2771 2.2868 5.7011 1.5463 0.3239 0.8670 32.9089 0.2508 0.0106 0.0060 0.87 15.999",
        "FVAR 1.0", "C1 1 0.1 0.2 0.3 11.0 0.05", "O1 2 0.4 0.2 0.3 11.0 0.05", "END"};
    const auto d = structtest::ReadLines(l, jftShellxOut);
    ASSERT_EQ(d->fjobscount, 1);
    const TJobData& j = *d->Job(0);
    ASSERT_EQ(j.fatoms.fcount, 2);
    EXPECT_EQ(j.fatoms.GetItem(0), 6);
    EXPECT_EQ(j.fatoms.GetItem(1), 8);
    EXPECT_EQ(j.fname, "long");
}

} // namespace cifshelxtest
