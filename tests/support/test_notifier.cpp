// Each test starts with an empty record of messages, questions and beeps, as a fresh program
// does. The tests of an executable run in one process, so none counts what the one before showed.
#include "platform/notifier.h"

#include <gtest/gtest.h>

namespace {

class TestNotifierListener : public testing::EmptyTestEventListener {
public:
    void OnTestStart(const testing::TestInfo&) override { qv::GetHeadlessNotifier().Clear(); }
};

[[maybe_unused]] const bool notifierListenerAdded = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new TestNotifierListener);
    return true;
}();

} // namespace
