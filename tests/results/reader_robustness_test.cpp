// Scrambled texts through the container's own readers: whatever the input,
// loading ends with jobs or nothing, never a crash or an exception.
#include <gtest/gtest.h>

#include <random>

#include "ResultsTestHelpers.h"

namespace {
const char* const Pieces[] = {"[Job 1]",        "[Job abstract]", "[Text]",    "[/Text]",      "[Charge: -1]",
                              "[Multiplicity: 2]", "[Geometry]",  "[Geometry N 1]", "[Initial geometry]",
                              "[Final geometry]", "[Energy: -1]", "[Dipole: 1.0     2     x]", "[Geometry abstract]",
                              "[/geometry]",    "[Frequencies]",  "[Mode]",    "[/Mode]",      "[Frequency 12.5]",
                              "[Cartesian displacememts]", "[Freq abstract]", "[/Job]", "3", "-5", "2147483647",
                              "8 0.0 0.0 0.0",  "-1 0 0 0",       "200 1 2 3", "0.1     0.2     0.3", "",
                              "Computational data saved by Quorvanta build 816", "--link1--", " $data", " $end",
                              " $efrag", "%coord", "%end", "tv 1.0 0.0 0.0", "C 0.0 0.0 0.0", "units=bohr",
                              "atomic_positions", "X 1,5 2.5 3.5"};

TParserList RandomList(std::mt19937& rng, int lines) {
    TParserList list;
    std::uniform_int_distribution<size_t> pick(0, std::size(Pieces) - 1);
    list.Add("Computational data saved by Quorvanta build 816");
    for (int i = 0; i < lines; ++i) list.Add(Pieces[pick(rng)]);
    return list;
}
} // namespace

TEST(ReaderRobustnessTest, ScrambledQvdAndInputTexts) {
    std::mt19937 rng(12345);
    for (int round = 0; round < 400; ++round) {
        const TParserList list = RandomList(rng, 10 + round % 90);
        for (TJobFileType kind : {jftQuorvantaData, jftStandInp}) {
            TResultData data;
            ASSERT_NO_THROW(data.AddFromList(list, kind, 0, list.Count() - 1)) << round;
            for (int i = 0; i < data.fjobscount; ++i) {
                const TJobData& job = *data.Job(i);
                EXPECT_EQ(job.fjobnum, i);
                for (int a = 0; a < job.fatoms.fcount; ++a) {
                    EXPECT_GE(job.fatoms.GetItem(a), 0);
                    EXPECT_LE(job.fatoms.GetItem(a), 105);
                }
            }
            ASSERT_NO_THROW(data.QvdText(816));
        }
    }
}
