// The tests of an executable draw into a picture of their own, made before the first test, as the
// main window's core gives the program its picture. A core made by a test installs its own while
// it lives.
#include "installed_picture.h"

#include <gtest/gtest.h>

#include <memory>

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
