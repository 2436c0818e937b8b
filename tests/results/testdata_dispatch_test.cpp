// Every real test file goes through recognition and the loading dispatch:
// none may crash or hang, and each gives jobs or a clear message.
#include <gtest/gtest.h>

#include <filesystem>

#include "test_data.h"
#include "results/result_data.h"

TEST(TestDataDispatchTest, EveryFileGivesJobsOrAMessage) {
    namespace fs = std::filesystem;
    QV_REQUIRE_TESTDATA("SOURCES.md");
    const fs::path root = qvtest::TestDataDir();
    int files = 0, withjobs = 0, withmessage = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        const fs::path& p = entry.path();
        if (p.filename() == "SOURCES.md" || p.string().find("/reference/") != std::string::npos) continue;
        ++files;
        SCOPED_TRACE(p.string());
        TJobFileType kind = jftUnknown;
        ASSERT_NO_THROW(kind = WatchFileType(p.string()));
        TResultData data;
        data.FSourceFileSize = static_cast<std::int64_t>(entry.file_size());
        ASSERT_NO_THROW(data.ReadFromFile(p.string(), kind));
        for (int i = 0; i < data.fjobscount; ++i) {
            EXPECT_EQ(data.Job(i)->fjobnum, i);
            for (int a = 0; a < data.Job(i)->fatoms.fcount; ++a) {
                const int el = data.Job(i)->fatoms.GetItem(a);
                EXPECT_TRUE(el >= 0 && el <= 105);
            }
        }
        if (data.fjobscount > 0)
            ++withjobs;
        else
            ++withmessage;
        EXPECT_TRUE(data.fjobscount > 0 || !data.FLoadMessage.empty()) << JobFileTypeName(kind);
    }
    EXPECT_GT(files, 0);
    std::printf("[ testdata ] %d files: %d with jobs, %d with a message\n", files, withjobs, withmessage);
}
