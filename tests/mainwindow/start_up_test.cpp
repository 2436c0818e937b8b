// Kinds that clash stop the windowed program at start-up with the one message naming both, on
// stderr; started without a screen, it ends instead of waiting on a box nobody can close, and
// without a clash it makes no window nobody could answer.
#include <gtest/gtest.h>

#include "command_output.h"
#include "test_data.h"

#include <fstream>
#include <string>

namespace {

// Occurrences of the text in the output.
int Count(const std::string& output, const std::string& text) {
    int n = 0;
    for (size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + text.size())) ++n;
    return n;
}

TEST(StartUp, AHeadlessWindowWhoseKindsClashEndsWithTheMessageOnStderr) {
    // `timeout` guards against the hang: a window that waits is killed (exit code 124).
    const std::string output = qvtest::CommandOutput("(QT_QPA_PLATFORM=offscreen timeout 120 '" QV_CLASHING_KINDS_EXE
                                                     "' 2>&1 >/dev/null; echo \"exit code $?\")");
    EXPECT_EQ(Count(output, "Quorvanta: The file kinds cannot be registered: The extension .xyz is taken by jftxyz; "
                            "jftClash needs extensions of its own.\n"),
              1)
        << output;
    EXPECT_EQ(Count(output, "cannot be registered"), 1) << output;
    EXPECT_EQ(Count(output, "exit code 1\n"), 1) << output;
}

// The real windowed program given a file, started without a screen: nobody could answer the window
// or a box it shows, so it ends at once with one message and exit code 1.
TEST(StartUp, AWindowStartedWithoutAScreenEndsWithOneMessage) {
    const std::string dir = qvtest::TempDir("start_up_without_screen").string();
    std::ofstream(dir + "/ne.xyz") << "1\nneon\nNe 0.0 0.0 0.0\n";
    for (const std::string platform : {"offscreen", "minimal"}) {
        // `timeout` guards against the hang, as above.
        const std::string output = qvtest::CommandOutput("(cd '" + dir + "' && QT_QPA_PLATFORM=" + platform +
                                                         " timeout 120 '" QV_GUI_EXE "' ne.xyz 2>&1 >/dev/null; "
                                                         "echo \"exit code $?\")");
        EXPECT_EQ(Count(output, "Quorvanta: The window cannot be shown without a screen (platform " + platform +
                                    "); a conversion (-c input output) needs none.\n"),
                  1)
            << output;
        EXPECT_EQ(Count(output, "Quorvanta:"), 1) << output;
        EXPECT_EQ(Count(output, "exit code 1\n"), 1) << output;
    }
}

} // namespace
