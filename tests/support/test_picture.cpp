// The tests of an executable draw into a picture of their own, made before the first test, as the
// main window's core gives the program its picture.
#include "installed_picture.h"

#include <gtest/gtest.h>

#include <memory>

TPicture* testpicture::Installed = nullptr;

namespace {

class TestPictureEnvironment : public testing::Environment {
public:
    void SetUp() override { own_ = std::make_unique<TOwnPicture>(); }
    void TearDown() override { own_.reset(); }

private:
    std::unique_ptr<TOwnPicture> own_;
};

[[maybe_unused]] testing::Environment* const testPictureEnvironment =
    testing::AddGlobalTestEnvironment(new TestPictureEnvironment);

} // namespace
