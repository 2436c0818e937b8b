// The thread count a picture draws on belongs to the picture.
#include "render/picture.h"
#include "render/row_bands.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Sets QV_RENDER_THREADS while it lives; the value before comes back after.
class ThreadsVariable {
public:
    explicit ThreadsVariable(const char* value) {
        // The old value is copied into a string before setenv, which may make the pointer from
        // getenv invalid.
        if (const char* v = std::getenv(Name)) before_ = v;
        if (value) setenv(Name, value, 1);
        else unsetenv(Name);
    }
    ~ThreadsVariable() {
        if (before_) setenv(Name, before_->c_str(), 1);
        else unsetenv(Name);
    }
    // A copy would put the old value back a second time, perhaps over a newer one.
    ThreadsVariable(const ThreadsVariable&) = delete;
    ThreadsVariable& operator=(const ThreadsVariable&) = delete;

private:
    static constexpr const char* Name = "QV_RENDER_THREADS";
    // Empty when the variable was not set, which differs from being set to an empty text: the
    // destructor then unsets it.
    std::optional<std::string> before_;
};

TEST(PictureThreads, EachPictureKeepsItsOwnCountWithinLimits) {
    TPicture a, b;
    SetRenderThreads(a, 3);
    SetRenderThreads(b, 1);
    EXPECT_EQ(RenderThreads(a), 3);
    EXPECT_EQ(RenderThreads(b), 1);
    // Counts are brought into 1 to 64, so 0 becomes 1 and 1000 becomes 64.
    SetRenderThreads(a, 0);
    EXPECT_EQ(RenderThreads(a), 1);
    SetRenderThreads(a, 1000);
    EXPECT_EQ(RenderThreads(a), 64);
    EXPECT_EQ(RenderThreads(b), 1);
}

TEST(PictureThreads, StartCountComesFromTheEnvironmentElseTheProcessors) {
    {
        // The variable has to be set before the picture is made, as the picture takes its start
        // count when constructed.
        const ThreadsVariable v("3");
        const TPicture p;
        EXPECT_EQ(RenderThreads(p), 3);
    }
    {
        const ThreadsVariable v("500");
        const TPicture p;
        EXPECT_EQ(RenderThreads(p), 64);
    }
    // Values that are no usable count fall back to the processors, where the limit is 8 and not
    // 64. The cast gives the list one element type.
    for (const char* bad : {static_cast<const char*>(nullptr), "0", "many"}) {
        const ThreadsVariable v(bad);
        const TPicture p;
        EXPECT_GE(RenderThreads(p), 1) << (bad ? bad : "unset");
        EXPECT_LE(RenderThreads(p), 8) << (bad ? bad : "unset");
    }
}

} // namespace
