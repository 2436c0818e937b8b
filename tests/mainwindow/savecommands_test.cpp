// Overwrite questions, the Tinker types text and the property choices of the structure-saving windows.
#include "mainwindow/save_commands.h"

#include <fstream>

#include <gtest/gtest.h>

#include "test_data.h"
#include "foundation/arrays.h"
#include "results/result_data.h"
#include "results/step_geometry.h"

namespace {

// An empty question means that nothing would be overwritten. The wording depends on how many of
// the given files exist: one is named alone, and with more the first is named and the others are
// counted.
TEST(SaveCommands, OverwriteQuestionNamesExistingFiles) {
    const auto dir = qvtest::TempDir("savecmd_over");
    const std::string a = (dir / "a.xyz").string(), b = (dir / "b.xyz").string(), c = (dir / "c.xyz").string();
    EXPECT_EQ(OverwriteQuestion(ExistingFiles({a, b, c})), "");
    // The temporary stream is destroyed at the end of this statement, so the file is closed and on
    // disk before the next check.
    std::ofstream(a) << "x";
    EXPECT_EQ(OverwriteQuestion(ExistingFiles({a, b, c})), "File \"" + a + "\" already exists. Overwrite it?");
    // Now a and c exist but b does not: a is named and the count of others is 1.
    std::ofstream(c) << "x";
    EXPECT_EQ(OverwriteQuestion(ExistingFiles({a, b, c})),
              "File \"" + a + "\" and 1 other file already exist. Overwrite them?");
}

TEST(SaveCommands, TinkerTypesText) {
    struct Case {
        const char* text;
        int atoms;
        bool ok;
        std::vector<int> types;
    };
    // Types are read one to a line and exactly as many as there are atoms. Blanks and carriage
    // returns around a number are dropped, and negative numbers pass.
    const Case cases[] = {
        {"1\n1\n1", 3, true, {1, 1, 1}},
        {" 63 \r\n5\r\n-2\r\nextra", 3, true, {63, 5, -2}}, // lines beyond the atoms are ignored
        {"1\n1", 3, false, {}},                            // fewer lines than atoms
        {"1\nCT\n1", 3, false, {}},                        // not an integer
        {"1\n\n1", 3, false, {}},                          // an empty line
        {"", 0, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<int> t;
        std::string err;
        EXPECT_EQ(ParseTinkerTypes(c.text, c.atoms, t, err), c.ok);
        // A refused text must leave a reason in err; what it leaves in t is not checked.
        if (c.ok) EXPECT_EQ(t, c.types);
        else EXPECT_FALSE(err.empty());
    }
    EXPECT_EQ(DefaultTinkerTypesText(3), "1\n1\n1");
    std::vector<int> t;
    std::string err;
    // The default text must be accepted by the parser for the same number of atoms.
    EXPECT_TRUE(ParseTinkerTypes(DefaultTinkerTypesText(4), 4, t, err));
}

// Adds a job with one atom and one geometry. Each property array holds one value to match that
// single atom.
void AddJob(TResultData& data, std::vector<std::string> props) {
    TJobData* job = data.NewJob();
    job->fatoms.Add(1);
    job->fMainGeometry->Add(TVect{});
    job->fMainGeometry->WatchExisting();
    for (const auto& p : props) {
        TDoubleArray v;
        v.Add(0.5);
        job->fMainGeometry->AddPropFromArray(p, v);
    }
}

TEST(SaveCommands, PropertyChoicesOfTheStructureWindows) {
    TResultData data;
    AddJob(data, {"Mulliken", "NBO"});
    AddJob(data, {"Mulliken", "NBO"});
    EXPECT_EQ(MFJPropertyChoices(data, TMFJSaveKind::OneFile, 0), (std::vector<std::string>{"Mulliken", "NBO"}));
    EXPECT_EQ(MFJPropertyChoices(data, TMFJSaveKind::ManyFiles, 0).size(), 2u);
    // The third job has the same two names in the other order, which is enough to stop the choice
    // for several files but not for one.
    AddJob(data, {"NBO", "Mulliken"}); // another first name: nothing offered for several files
    EXPECT_TRUE(MFJPropertyChoices(data, TMFJSaveKind::ManyFiles, 0).empty());
    EXPECT_EQ(MFJPropertyChoices(data, TMFJSaveKind::OneFile, 0).size(), 2u);
    // For SDF the last argument picks the job, counted from 0: job 2 lists NBO first, and 7 is
    // past the three jobs.
    EXPECT_EQ(MFJPropertyChoices(data, TMFJSaveKind::SDF, 2).front(), "NBO");
    EXPECT_TRUE(MFJPropertyChoices(data, TMFJSaveKind::SDF, 7).empty());
    EXPECT_TRUE(MFJPropertyChoices(TResultData(), TMFJSaveKind::OneFile, 0).empty());
}

} // namespace
