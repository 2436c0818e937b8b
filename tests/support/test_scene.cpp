// The tests of an executable show into a scene of their own, made before the first test, as the
// main window's core gives the program its scene. Each test starts with no colour schemes read, as a
// fresh program does: the tests of an executable run in one process.
#include "installed_picture.h"
#include "installed_scene.h"
#include "render/picture.h"
#include "scene/scene_build.h"
#include "scene/scheme_list_state.h"
#include "scene/scheme_files.h"

#include "render/frame_loops.h"

#include <gtest/gtest.h>

#include <memory>

TScene* testscene::Installed = nullptr;

// The tests build their scenes as a save of a picture per job does: a build and a frame a pass.
void qvtest::BuildScene(TPicture& pic, TScene& scene, TMolecule& mol) {
    const TLoopFrame pass(pic.Work, TFrameLoops::PicturesOfJobs);
    BuildFrameScene(pass, pic, scene, mol);
}

namespace {

class TestSceneEnvironment : public testing::Environment {
public:
    void SetUp() override { own_ = std::make_unique<TOwnScene>(); }
    void TearDown() override { own_.reset(); }

private:
    std::unique_ptr<TOwnScene> own_;
};

[[maybe_unused]] testing::Environment* const testSceneEnvironment =
    testing::AddGlobalTestEnvironment(new TestSceneEnvironment);

class NoSchemesListener : public testing::EmptyTestEventListener {
public:
    void OnTestStart(const testing::TestInfo&) override {
        RemoveAllSchemes(CurPicture());
        SchemesData = TSchemesData{};
    }
};

[[maybe_unused]] const bool noSchemesListenerAdded = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new NoSchemesListener);
    return true;
}();

} // namespace
