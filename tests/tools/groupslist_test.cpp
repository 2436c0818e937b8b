// The groups window's list (order and lines, drawing of elements) and the comparer window's
// weights and table, without widgets.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "foundation/number_format.h"
#include "molecule/chem_data.h"
#include "scene/shown_vectors.h"
#include "tools/structures_comparer.h"
#include "tools/orientation_choice.h"
#include "installed_picture.h"

namespace {

TGroupRec Rec(const char* name, double displ, bool strange = false, bool problematic = false) {
    TGroupRec r;
    r.Group = GetPointGroupFromName(name);
    r.Displ = displ;
    r.StrangeGroup = strange;
    r.PossiblyProblematicGroup = problematic;
    return r;
}

std::vector<std::string> Names(const TGroupsListCore& core) {
    std::vector<std::string> r;
    for (const TGroupRec& g : core.FGroups) r.push_back(g.Group.FName);
    return r;
}

} // namespace

TEST(GroupsList, OrderAndLines) {
    TGroupsListCore core;
    core.FGroupUndefined = true;
    core.FGroups.push_back(Rec("Cs", 0.001));
    core.FGroups.push_back(Rec("C2v", 0.00034, false, true));
    core.FGroups.push_back(Rec("C3v", 0.3, true, true));
    core.FGroups.push_back(Rec("C2", 0.002));
    core.FGroups.push_back(Rec("C2", 0.0005));
    core.SortGroups();
    // By group order, then by the fit: a doubtful bond ("?") does not put a higher group below
    // its subgroups; groups that break bonds ("??") come last.
    EXPECT_EQ(Names(core), (std::vector<std::string>{"C2v", "C2", "C2", "Cs", "C3v"}));
    EXPECT_EQ(core.FGroups[1].Displ, 0.0005);
    std::vector<std::string> lines = core.GroupLines();
    EXPECT_EQ(lines[0], "1: R=0.00034 [C2v] (?)");
    EXPECT_EQ(lines[4], "5: R=0.30000 [C3v] (??\?)");

    // By displacement; equal displacements by falling group number.
    core.FSortByDispl = true;
    core.FGroups.push_back(Rec("C2h", 0.0005));
    core.SortGroups();
    EXPECT_EQ(Names(core), (std::vector<std::string>{"C2h", "C2", "Cs", "C2", "C2v", "C3v"}));

    // One candidate of a named group: no position, no name.
    TGroupsListCore one;
    one.FGroups.push_back(Rec("D6h", 0));
    EXPECT_EQ(one.GroupLines(), (std::vector<std::string>{"R=0.00000"}));
}

TEST(GroupsList, ElementsOfD6hDrawnOverTheMolecule) {
    TGroupsListCore core;
    core.FGroups.push_back(Rec("D6h", 0));
    core.FMolSize = 4;
    core.FUnderTranslation.rotmatrix = BlankMatrix();
    TShownVectors v;
    v.AddVector(CurPicture(), TVect{}, TVect{1, 0, 0}, vtDispl); // removed first
    core.ShowGroupOnMol(CurPicture(), 0, v, 1.0);
    EXPECT_EQ(v.FVectorsCount, 1);  // the six-fold axis
    EXPECT_EQ(v.FPlanesCount, 7);   // the horizontal and six vertical planes
    EXPECT_EQ(v.Vector(0).vecttype, vtSymAxes);
    EXPECT_NEAR(std::fabs(v.Vector(0).vect.z), 2, 1e-12);
    const TShownPlane& h = v.Plane(0);
    EXPECT_NEAR(h.pos1.z, 0, 1e-12);
    EXPECT_NEAR(std::fabs(h.pos1.x), 2, 1e-12);
    // A vertical plane contains the z axis.
    const TShownPlane& p = v.Plane(1);
    EXPECT_NEAR(std::fabs(p.GetNormal().z), 0, 1e-9);
}

TEST(ComparerWindowModel, WeightsAndRows) {
    TMolData mol;
    mol.AddAtom(8, TVect{0, 0, 0});
    mol.AddAtom(1, TVect{1, 0, 0});
    mol.AddAtom(6, TVect{0, 1, 0});
    mol.AddAtom(1, TVect{0, 0, 1});
    EXPECT_TRUE(CompListEntries(mol, cctAllAtoms).empty());
    std::vector<TCompListEntry> types = CompListEntries(mol, cctSpecifyTypes);
    ASSERT_EQ(types.size(), 3u);
    EXPECT_EQ(types[0].Text, "H");
    EXPECT_EQ(types[1].Text, "C");
    EXPECT_EQ(types[2].Text, "O");
    types[0].Checked = false;
    EXPECT_EQ(CompWeightsFromList(mol, cctSpecifyTypes, types), (std::vector<double>{1, 0, 1, 0}));
    std::vector<TCompListEntry> atoms = CompListEntries(mol, cctSpecifyAtoms);
    EXPECT_EQ(atoms[2].Text, "C3");
    for (TCompListEntry& e : atoms) e.Checked = false;
    EXPECT_EQ(CompWeightsFromList(mol, cctSpecifyAtoms, atoms), (std::vector<double>(4, 0.0)));

    std::vector<TCompGridRow> rows = CompGridRows(mol, {0.04, 0.01, 0.0, 0.09}, 0.123);
    ASSERT_EQ(rows.size(), 4u + 3u + 2u);
    EXPECT_EQ(rows[0].Name, "O1");
    EXPECT_EQ(rows[0].Value, "0.2");
    EXPECT_EQ(rows[4].Name, "All H atoms");
    EXPECT_EQ(rows[4].Value, "0.2236"); // sqrt(0.05), in angstrom to four decimals
    EXPECT_EQ(rows[5].Name, "All C atoms");
    EXPECT_EQ(rows[6].Name, "All O atoms");
    EXPECT_EQ(rows[7].Name, "All atoms");
    EXPECT_EQ(rows[7].Value, "0.1871"); // sqrt(0.14 / 4)
    EXPECT_EQ(rows[8].Name, "With weights");
    EXPECT_EQ(CompRmsdText(0.123), "RMSD= 0.123");
}
