// Atoms without an element: readers take the element wherever the file names one, and the load
// message names the rest by the labels the file gives them.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "struct_files_test_helpers.h"
#include "readers/gromacs_gro_reader.h"
#include "results/load_messages.h"

namespace dummyatomstest {

int AtomsOf(const TResultData& d, int element) {
    int n = 0;
    for (int j = 0; j < d.fjobscount; ++j)
        for (int i = 0; i < d.Job(j)->fatoms.fcount; ++i)
            if (d.Job(j)->fatoms.GetItem(i) == element) ++n;
    return n;
}

TEST(DummyAtoms, RealFilesReadTheirElementsAndNameTheirDummies) {
    struct TCase {
        const char* file;
        int dummies;
        const char* message;
        std::vector<std::pair<int, int>> elements; // element, atoms of it over all jobs
    };
    const TCase cases[] = {
        // A vacancy: CRYSTAL's atomic number 0, printed XX.
        {"crystal/nomadcry__ionic1_fullspin_spinfx_2.cryst.out", 1,
         "1 atom has no element in the file (label \"XX\") and is shown as a dummy atom (X).",
         {{8, 47}, {22, 15}, {38, 16}, {26, 1}}},
        {"gaussian/avo1__methane.g03", 1,
         "1 atom has no element in the file (label \"Bq\") and is shown as a dummy atom (X).", {{6, 1}, {1, 4}}},
        {"nwchem/nwchem__benzene_nics.out", 1,
         "1 atom has no element in the file (label \"bqH\") and is shown as a dummy atom (X).", {{6, 6}, {1, 6}}},
        {"mdl-mol/obabel__alias.mol", 2,
         "2 atoms have no element in the file (labels \"NO2\", \"COOH\") and are shown as dummy atoms (X).",
         {{6, 6}}},
        // Element columns A..G: B, C and F are elements, D is deuterium.
        {"pdb/chemfiles__insertion-code.pdb", 1,
         "1 atom has no element in the file (label \"A\") and is shown as a dummy atom (X).",
         {{5, 1}, {6, 1}, {1, 1}}},
        {"pdb/chemfiles__end-endmdl.pdb", 4,
         "1 atom has no element in the file (label \"A\") and is shown as a dummy atom (X). "
         "2 structures have atoms without an element.",
         {{5, 2}, {6, 2}, {1, 2}, {9, 1}}},
        // Mn and Ca ions are residues of one atom; the CA of an amino acid stays carbon.
        {"gromacs-gro/chemfiles__1vln-triclinic.gro", 0, "", {{25, 8}, {20, 8}, {6, 9128}}},
    };
    for (const TCase& c : cases) {
        QV_REQUIRE_TESTDATA(c.file);
        const auto d = structtest::ReadPath(qvtest::TestDataFile(c.file).string());
        ASSERT_GT(d->fjobscount, 0) << c.file;
        EXPECT_EQ(AtomsOf(*d, 0), c.dummies) << c.file;
        EXPECT_EQ(d->FLoadMessage, c.message) << c.file;
        for (const auto& [element, count] : c.elements) EXPECT_EQ(AtomsOf(*d, element), count) << c.file << " " << element;
    }
}

// An alias written as an element symbol is that element; a group's name ("CO", not cobalt)
// leaves a dummy labelled with it, and an atom of an element keeps it whatever its alias.
TEST(DummyAtoms, MolfileAliases) {
    const auto d = structtest::ReadPath(structtest::Fixture("aliases.mol"));
    ASSERT_EQ(d->fjobscount, 1);
    const TIntArray& a = d->Job(0)->fatoms;
    EXPECT_EQ(std::vector<int>(a.begin(), a.end()), (std::vector<int>{17, 6, 0, 0}));
    EXPECT_EQ(d->FLoadMessage,
              "2 atoms have no element in the file (labels \"CO\", \"R#\") and are shown as dummy atoms (X).");
}

TEST(DummyAtoms, GroIonsAreResiduesOfOneAtom) {
    const std::pair<const char*, int> cases[] = {
        {"    1SOL     OW    1   0.126   1.624   1.679", 8},
        {"    2CL      CL    2   1.000   1.000   1.000", 17},
        {"    3NA      NA    3   1.000   1.000   1.000", 11},
        {"    4ALA     CA    4   1.000   1.000   1.000", 6},
        {"    5CA      CA    5   1.000   1.000   1.000", 20},
        {"  238MN      MN14473   0.231   2.779   2.059", 25}, // the atom number runs into the name
        {"    6LIG     CL    6   1.000   1.000   1.000", 6},  // not an ion: the spelling decides
        {"    7XX      XX    7   1.000   1.000   1.000", 0},
    };
    for (const auto& [line, element] : cases) EXPECT_EQ(GroElement(line), element) << line;
}

TEST(DummyAtoms, NoteCountsAndLabels) {
    struct TCase {
        int count;
        std::vector<std::string> labels;
        const char* note;
    };
    const TCase cases[] = {
        {1, {}, "1 atom has no element and is shown as a dummy atom (X)."},
        {3, {"A", "E", "A", "", "G"},
         "3 atoms have no element in the file (labels \"A\", \"E\", \"G\") and are shown as dummy atoms (X)."},
        {7, {"a", "b", "c", "d", "e", "f", "g"},
         "7 atoms have no element in the file (labels \"a\", \"b\", \"c\", \"d\", \"e\", ...) and are shown as "
         "dummy atoms (X)."},
    };
    for (const TCase& c : cases) EXPECT_EQ(DummyAtomsNote(c.count, c.labels), c.note) << c.count;
}

} // namespace dummyatomstest
