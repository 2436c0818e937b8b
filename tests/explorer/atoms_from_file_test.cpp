// "Load atoms from file" of a cavity's node and of a cube's reads the file by the reader of its
// kind, as File > Open and qvdump read it: a Turbomole "$coord" group named ".xyz" is in bohr.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "explorer/results_tree.h"
#include "explorer_requests.h"
#include "installed_molecule.h"
#include "installed_picture.h"
#include "installed_scene.h"
#include "molecule/current_molecule.h"
#include "platform/notifier.h"
#include "results/job_data.h"
#include "results/result_data.h"
#include "scene/scene.h"
#include "test_data.h"

namespace atomsfromfiletest {

TTreeNode* FirstOf(TResultDataTree& tree, TNodeKind kind) {
    for (TTreeNode* n : tree.Nodes())
        if (n->Data->Kind() == kind) return n;
    return nullptr;
}

// The job holds the atoms and coordinates of the file's one structure, read by the reader of its
// kind as qvdump reads it.
void ExpectAtomsOf(const TJobData& job, const std::string& file) {
    TResultData read;
    read.ReadFromFile(file, WatchFileType(file));
    ASSERT_EQ(read.fjobscount, 1) << read.FLoadMessage;
    const TJobData& want = *read.Job(0);
    ASSERT_EQ(job.fatoms.fcount, want.fatoms.fcount);
    for (int i = 0; i < want.fatoms.fcount; ++i) {
        EXPECT_EQ(job.fatoms[i], want.fatoms[i]) << i;
        const TVect a = job.fMainGeometry->GetVect(i), b = want.fMainGeometry->GetVect(i);
        EXPECT_NEAR(a.x, b.x, 1e-12) << i;
        EXPECT_NEAR(a.y, b.y, 1e-12) << i;
        EXPECT_NEAR(a.z, b.z, 1e-12) << i;
    }
}

struct AtomsFromFile : ::testing::Test {
    const std::string coord = qvtest::FixtureFile("structfiles/water_coord_in_bohr.xyz").string();
    qv::HeadlessNotifier& notes = qv::GetHeadlessNotifier();

    void SetUp() override {
        InitCurrentMolecule();
        notes.quiet = true;
        notes.Clear();
    }
    void TearDown() override {
        CurScene().IsoData.FullClear();
        notes.quiet = false;
    }
};

TEST_F(AtomsFromFile, ACavityTakesTheAtomsOfTheFileAsItsKindReadsThem) {
    TResultData data;
    const std::string mesh = qvtest::FixtureFile("structfiles/tetra.off").string();
    data.ReadFromFile(mesh, WatchFileType(mesh));
    TResultDataTree tree{data, CurrentMolecule(), CurPicture(), CurScene()};
    tree.UpdateWithData();
    TTreeNode* cav = FirstOf(tree, TNodeKind::Cav);
    ASSERT_NE(cav, nullptr);
    tree.datatreeChange(cav);
    qvtest::OnQuestion<TAtomsFileQuestion>(tree.Hooks, [this](TAtomsFileQuestion& q) {
        q.FileName = coord;
        return true;
    });
    tree.LoadCavAtomsFromFileClick();
    ExpectAtomsOf(*data.Job(0), coord);
    // The last hydrogen in angstrom, not its bohr taken for angstrom (-1.4305, -0.8857).
    const TVect h = data.Job(0)->fMainGeometry->GetVect(2);
    EXPECT_NEAR(h.y, -0.7570, 1e-4);
    EXPECT_NEAR(h.z, -0.4687, 1e-4);
    EXPECT_EQ(CurrentMolecule().AtomsCount, 3);
    EXPECT_TRUE(notes.messages.empty());
}

TEST_F(AtomsFromFile, ACubeTakesTheAtomsOfTheFileAndKeepsItsOwnWhenTheFileHasNone) {
    const std::string cube = "cube/iodata__cubegen_h2o_5points.cube";
    QV_REQUIRE_TESTDATA(cube);
    TResultData data;
    data.ReadFromFile(qvtest::TestDataFile(cube).string(), jftCube);
    TResultDataTree tree{data, CurrentMolecule(), CurPicture(), CurScene()};
    tree.UpdateWithData();
    TTreeNode* surf = FirstOf(tree, TNodeKind::Surf);
    ASSERT_NE(surf, nullptr);
    tree.datatreeChange(surf);
    TJobData& job = *surf->Data->Job();

    // A file without a structure is named in the message, and the cube keeps its atoms.
    const auto dir = qvtest::TempDir("atoms-from-file");
    const std::string words = (dir / "words.xyz").string();
    std::ofstream(words) << "no atoms here\n";
    const int before = job.fatoms.fcount;
    tree.LoadAtomsForCube(words);
    EXPECT_EQ(job.fatoms.fcount, before);
    ASSERT_EQ(notes.messages.size(), 1u);
    EXPECT_NE(notes.messages[0].text.find(words), std::string::npos) << notes.messages[0].text;

    tree.LoadAtomsForCube(coord);
    ExpectAtomsOf(job, coord);
}

} // namespace atomsfromfiletest
