// The quick point-group identification of real structures against the groups that other programs
// printed for them, and "Auto" of the groups window on them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <memory>

#include "test_data.h"
#include "molecule/mol_data_principal_axes.h"
#include "molecule/point_group_search.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "results/file_kind.h"
#include "results/job_data.h"
#include "results/result_data.h"
#include "results/step_geometry.h"
#include "tools/orientation_choice.h"

namespace {

std::string Lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::unique_ptr<TResultData> Read(const std::string& path) {
    auto data = std::make_unique<TResultData>();
    data->ReadFromFile(path, WatchFileType(path));
    return data;
}

// The atoms of a single-structure XYZ file (count and title lines dropped).
std::unique_ptr<TMolData> ReadXyz(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    auto mol = std::make_unique<TMolData>();
    if (lines.size() > 2) mol->ReadFromStrings(std::vector<std::string>(lines.begin() + 2, lines.end()), false, false);
    return mol;
}

std::unique_ptr<TMolData> MainMolecule(TJobData& job) {
    TStepGeometry* g = job.GetMainGeometry();
    return std::unique_ptr<TMolData>(g->GetMolData_WithoutBonds());
}

} // namespace

TEST(QuickPointGroup, GroupsPrintedByTheProgramsThemselves) {
    struct Case {
        const char* file;
        const char* group; // as the other program printed it
    };
    const Case cases[] = {
        {"gaussian/cclib__basicGaussian16--dvb_ir.out", "C2H"},
        {"gaussian/cclib__basicGaussian16--dvb_gopt.out", "C2H"},
        {"gaussian/cclib__water_hf_solvent_pcm.log", "C2V"},
        {"gaussian/cclib__basicGaussian09--Mo4OCl4-sp.log", "CS"},
        {"generated/xtb/water_ohess/xtbopt.xyz", "C2v"},
        {"generated/xtb/ethanol_ohess/xtbopt.xyz", "C1"},
    };
    for (const Case& c : cases) {
        QV_REQUIRE_TESTDATA(c.file);
        const std::string path = qvtest::TestDataFile(c.file).string();
        std::unique_ptr<TMolData> mol;
        std::unique_ptr<TResultData> data;
        if (path.ends_with(".xyz")) {
            mol = ReadXyz(path); // xtb printed the group of its optimised structure
        } else {
            data = Read(path);
            ASSERT_GE(data->fjobscount, 1) << c.file;
            mol = MainMolecule(*data->Job(data->fjobscount - 1));
        }
        EXPECT_EQ(Lower(GetAnyPointGroupName(QuickPointGroupNum(*mol))), Lower(c.group)) << c.file;
    }
}

TEST(QuickPointGroup, EveryJobOfTheMethaneFileAndOneAtom) {
    const char* f = "gaussian/obabel__methane-pointgroup.g09";
    QV_REQUIRE_TESTDATA(f);
    std::unique_ptr<TResultData> data = Read(qvtest::TestDataFile(f).string());
    ASSERT_EQ(data->fjobscount, 5);
    int checked = 0;
    for (int q = 0; q < data->fjobscount; ++q) {
        TJobData& job = *data->Job(q);
        if (job.FPointGroupName.value_or("").empty()) continue;
        ++checked;
        // The name is the one printed first in the job: that of its first structure.
        TStepGeometry* first = job.GeometriesCount() > 0 ? job.Step(0) : job.GetMainGeometry();
        std::unique_ptr<TMolData> mol(first->GetMolData_WithoutBonds());
        // Gaussian printed "T" for the first input, whose H-H distances differ by 1e-6 A; its
        // standard orientation (what the job keeps) is Td to all printed digits.
        const std::string printed = Lower(*job.FPointGroupName) == "t" ? "td" : Lower(*job.FPointGroupName);
        EXPECT_EQ(Lower(GetAnyPointGroupName(QuickPointGroupNum(*mol))), printed) << "job " << q;
    }
    EXPECT_GE(checked, 2);

    const char* one = "gaussian/cclib__basicGaussian09--C_bigbasis.out";
    QV_REQUIRE_TESTDATA(one);
    std::unique_ptr<TResultData> c = Read(qvtest::TestDataFile(one).string());
    ASSERT_GE(c->fjobscount, 1);
    EXPECT_EQ(QuickPointGroupNum(*MainMolecule(*c->Job(0))), 101);
}

TEST(QuickPointGroup, StructuresOptimisedByXtb) {
    struct Case {
        const char* fixture;
        int group; // xtb printed D6h, Dinfh, Td
    };
    // xtb finds groups with a looser tolerance than the quick identification: its benzene
    // (7e-5 A off D6h on average) and its methane (9e-4 A off Td) are found by "Auto" below.
    for (const Case& c : {Case{"symmetry/co2_xtbopt.xyz", 100}, Case{"symmetry/co2.xyz", 1},
                          Case{"symmetry/methane_distorted.xyz", -1}}) {
        std::unique_ptr<TMolData> mol = ReadXyz(qvtest::FixtureFile(c.fixture).string());
        ASSERT_GT(mol->FAtomsCount, 1) << c.fixture;
        EXPECT_EQ(QuickPointGroupNum(*mol), c.group) << c.fixture;
    }
}

TEST(PointGroupSearch, AutoOnXtbWaterAndBenzene) {
    qv::FakeClock clock;
    qv::ScopedClock scoped(clock);
    qv::GetRandom().Seed(12);
    struct Case {
        const char* fixture;
        bool testdata;
        const char* group;
    };
    for (const Case& c : {Case{"generated/xtb/water_ohess/xtbopt.xyz", true, "C2v"},
                          Case{"symmetry/benzene_xtbopt.xyz", false, "D6h"},
                          Case{"symmetry/methane_xtbopt.xyz", false, "Td"},
                          // Shaken by up to 0.03 A: D6h is still the highest group within tolerance.
                          Case{"symmetry/benzene_shaken.xyz", false, "D6h"}}) {
        std::string path;
        if (c.testdata) {
            QV_REQUIRE_TESTDATA(c.fixture);
            path = qvtest::TestDataFile(c.fixture).string();
        } else {
            path = qvtest::FixtureFile(c.fixture).string();
        }
        std::unique_ptr<TMolData> mol = ReadXyz(path);
        ASSERT_GT(mol->FAtomsCount, 1) << path;
        TGroupsListCore core;
        ASSERT_TRUE(core.InitAll(*mol, "Auto")) << path;
        // The window lists the highest group without doubtful bonds first.
        ASSERT_FALSE(core.FGroups.empty());
        const TGroupRec& first = core.FGroups[0];
        EXPECT_EQ(first.Group.FName, c.group) << path;
        EXPECT_LT(first.Displ, std::string(c.fixture).find("shaken") != std::string::npos ? 0.1 : 2e-3) << path;
        if (c.testdata) {
            EXPECT_LT(first.Displ, 1e-4) << path;
        }
        EXPECT_NE(core.GroupLines()[0].find("[" + std::string(c.group) + "]"), std::string::npos);
    }
}
