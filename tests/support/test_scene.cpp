// The tests of an executable show into a scene of their own, made before the first test, as the
// main window's core gives the program its scene.
#include "installed_scene.h"

#include <gtest/gtest.h>

#include <memory>

TScene* testscene::Installed = nullptr;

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

} // namespace
