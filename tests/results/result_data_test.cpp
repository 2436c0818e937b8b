#include <gtest/gtest.h>

#include <stdexcept>

#include "results_test_helpers.h"

namespace {
const char* const Dashes = " ----------------------------------";
// The line a Gaussian job ends with.
const char* const Ended = " Normal termination of Gaussian 16.";

void ThrowingReader(TJobData& job, const TParserList& list, int begline, int lastline) {
    restest::OneAtomReader(job, list, begline, lastline);
    if (list.GetString(begline).find("bad") != std::string_view::npos) throw EQuorvantaError("Invalid atom name (Qq).");
}

void DummyElementReader(TJobData& job, const TParserList& list, int begline, int lastline) {
    restest::OneAtomReader(job, list, begline, lastline);
    job.fatoms.SetItem(0, -1);
}

void EmptyReader(TJobData&, const TParserList&, int, int) {}
} // namespace

TEST(GaussSplitTest, ThreeRoutesGiveThreeNumberedJobs) {
    restest::TReaderScope scope(jftGauss, restest::OneAtomReader);
    TParserList list;
    restest::Fill(list, {"Entering Gaussian System", Dashes, " #p opt", Ended, Dashes, " #p freq", Ended, Dashes,
                         " # sp", Ended});
    TResultData data;
    data.AddFromList(list, jftGauss, 0, list.Count() - 1);
    ASSERT_EQ(data.fjobscount, 3);
    EXPECT_EQ(data.Job(0)->fname, "Job 1 :  #p opt");
    EXPECT_EQ(data.Job(0)->SourceSpan().Beg, 2);
    EXPECT_EQ(data.Job(0)->SourceSpan().Last, 4); // up to the line before the next route line
    EXPECT_EQ(data.Job(2)->fname, "Job 3 :  # sp");
    EXPECT_EQ(data.Job(2)->SourceSpan().Last, 9);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(data.Job(i)->fjobnum, i);

    TParserList single;
    restest::Fill(single, {"head", Dashes, " #p opt", Ended});
    data.AddFromList(single, jftGauss, 0, single.Count() - 1);
    ASSERT_EQ(data.fjobscount, 4);
    EXPECT_EQ(data.Job(3)->fname, " #p opt");
}

TEST(GaussSplitTest, RouteWithoutDashedLineIsOneJobOverTheRange) {
    restest::TReaderScope scope(jftGauss, restest::OneAtomReader);
    TParserList list;
    restest::Fill(list, {"head", "text", " #p opt", "body"});
    TResultData data;
    data.AddFromList(list, jftGauss, 0, 3);
    ASSERT_EQ(data.fjobscount, 1);
    EXPECT_EQ(data.Job(0)->SourceSpan().Beg, 0);
    EXPECT_EQ(data.Job(0)->SourceSpan().Last, 3);
}

#ifdef NDEBUG
// A kind without its reader is a fault of the program (an assertion in debug builds); a
// release build names the kind.
TEST(DispatchTest, KindWithoutReaderGivesAClearMessage) {
    TParserList list;
    restest::Fill(list, {"some output"});
    TResultData data;
    data.AddFromList(list, jftSpartanOut, 0, 0);
    EXPECT_EQ(data.fjobscount, 0);
    EXPECT_EQ(data.fType, jftSpartanOut);
    EXPECT_NE(data.FLoadMessage.find("jftSpartanOut"), std::string::npos);
    EXPECT_FALSE(JobFileTypeIsReadable(jftSpartanOut));
    EXPECT_TRUE(JobFileTypeIsReadable(jftStandInp));
}
#endif

TEST(DispatchTest, OneMalformedJobDoesNotEndTheFile) {
    restest::TReaderScope scope(jftGauss, ThrowingReader);
    TParserList list;
    restest::Fill(list, {Dashes, " # good", Ended, Dashes, " # bad", Ended, Dashes, " # good again", Ended});
    TResultData data;
    data.AddFromList(list, jftGauss, 0, list.Count() - 1);
    ASSERT_EQ(data.fjobscount, 3);
    EXPECT_TRUE(data.Job(0)->fCorrect);
    EXPECT_FALSE(data.Job(1)->fCorrect);
    EXPECT_NE(data.Job(1)->fname.find(" (can't read properly)"), std::string::npos);
    EXPECT_TRUE(data.Job(2)->fCorrect);
    // A route line on the very last line starts no job.
    TParserList tail;
    restest::Fill(tail, {Dashes, " # good", "x", Dashes, " # last"});
    TResultData other;
    other.AddFromList(tail, jftGauss, 0, tail.Count() - 1);
    EXPECT_EQ(other.fjobscount, 1);
}

TEST(DispatchTest, ElementNumbersOutsideTheTablesAreMended) {
    restest::TReaderScope scope(jftPDB, DummyElementReader);
    TParserList list;
    restest::Fill(list, {"ATOM"});
    TResultData data;
    data.AddFromList(list, jftPDB, 0, 0);
    ASSERT_EQ(data.fjobscount, 1);
    EXPECT_EQ(data.Job(0)->fatoms.GetItem(0), 0);
    EXPECT_TRUE(data.Job(0)->FNonSignificantReadError);
}

TEST(DispatchTest, MarkerSplitsAndDropRules) {
    restest::TReaderScope uk(jftGamessUK, restest::OneAtomReader);
    restest::TReaderScope orca(jftOrca, restest::OneAtomReader);
    restest::TReaderScope qchem(jftQChem, restest::OneAtomReader);
    restest::TReaderScope gamess(jftGamess, EmptyReader);
    TResultData data;
    TParserList noBanner;
    restest::Fill(noBanner, {"GAMESS-UK text without its banner"});
    data.AddFromList(noBanner, jftGamessUK, 0, 0);
    EXPECT_EQ(data.fjobscount, 0);

    TParserList orcaList;
    const std::string compound = std::string(32, ' ') + "COMPOUND JOB" + "     ";
    restest::Fill(orcaList, {"x", compound, "y", compound.substr(0, 44) + " 2 ", "z"});
    data.AddFromList(orcaList, jftOrca, 0, orcaList.Count() - 1);
    ASSERT_EQ(data.fjobscount, 1);
    EXPECT_EQ(data.Job(0)->SourceSpan().Beg, 3);

    data.Clear();
    TParserList q;
    restest::Fill(q, {" Q-chem begins on Mon 1", "a", " Q-chem begins on Mon 2", " Q-chem begins on Mon 3", "b"});
    data.AddFromList(q, jftQChem, 0, q.Count() - 1);
    ASSERT_EQ(data.fjobscount, 3);
    EXPECT_EQ(data.Job(2)->fjobnum, 2);

    data.Clear();
    TParserList g;
    restest::Fill(g, {"nothing read here"});
    data.AddFromList(g, jftGamess, 0, 0);
    EXPECT_EQ(data.fjobscount, 0); // one empty job is dropped
}

TEST(ContainerTest, DeleteJobKeepsNumbersEqualToIndexes) {
    TResultData data;
    for (int i = 0; i < 4; ++i) data.NewJob()->fname = std::to_string(i);
    data.DeleteJob(1);
    ASSERT_EQ(data.fjobscount, 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(data.Job(i)->fjobnum, i);
    EXPECT_EQ(data.Job(1)->fname, "2");
    data.DeleteJob(7); // out of range: nothing
    EXPECT_EQ(data.fjobscount, 3);
}

TEST(ContainerTest, JobArrayGrowth) {
    TResultData data;
    EXPECT_EQ(data.fjobs.size(), 20000u);
    for (int i = 0; i < 20001; ++i) data.GrowJobs();
    EXPECT_EQ(data.fjobs.size(), 130000u);
    data.fjobscount = 0;
}

namespace {
// Reads one atom, then fails before the finishing step that makes the geometry exist.
void AtomThenThrowReader(TJobData& job, const TParserList&, int, int) {
    job.fatoms.Add(8);
    job.fMainGeometry->Add(TVect{0, 0, 1});
    throw EQuorvantaError("'1.2.3' is not a valid floating point value");
}

void ThrowAtOnceReader(TJobData&, const TParserList&, int, int) {
    throw EQuorvantaError("'x' is not a valid integer value");
}

void NothingWithReasonReader(TJobData& job, const TParserList&, int, int) {
    job.FNothingReadReason = "The job printed no structure.";
}
} // namespace

TEST(DispatchTest, EveryFileGivesAStructureOrAMessage) {
    TParserList list;
    restest::Fill(list, {"some text"});
    struct Case {
        TJobListReader reader;
        int jobs;
        const char* message; // "" for none
    };
    const Case cases[] = {
        // A reader that fails on the only job keeps what it read, marked.
        {AtomThenThrowReader, 1, ""},
        // A reader that fails before reading anything: no job, and why.
        {ThrowAtOnceReader, 0, "The file could not be read: 'x' is not a valid integer value"},
        {NothingWithReasonReader, 0, "The job printed no structure."},
        {EmptyReader, 0, "No structure was found in this file."},
    };
    for (const Case& c : cases) {
        restest::TReaderScope scope(jftMolden, c.reader);
        TResultData data;
        data.AddFromList(list, jftMolden, 0, 0);
        ASSERT_EQ(data.fjobscount, c.jobs) << c.message;
        EXPECT_EQ(data.FLoadMessage, c.message);
        if (c.jobs == 1) {
            EXPECT_EQ(data.Job(0)->fname, std::string("Single point") + CantReadProperlySuffix);
            EXPECT_EQ(data.Job(0)->fatoms.fcount, 1);
            EXPECT_TRUE(data.Job(0)->fMainGeometry->existing);
        }
    }
    TResultData unknown;
    unknown.AddFromList(list, jftUnknown, 0, 0);
    EXPECT_EQ(unknown.FLoadMessage, "The kind of this file is not recognised.");
}
