// NBO basis files (FILE31) and xtb text outputs as jobs.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "test_data.h"
#include "orbitals/basis_set.h"
#include "results/job_data.h"
#include "results/result_data.h"

namespace {

const std::string File31 = std::string(qvtest::SourceDir()) + "/tests/fixtures/fuzz/jftNBO31/water-sto3g.31";

TParserList LoadFile31() {
    TParserList l;
    l.LoadFromFile(File31);
    return l;
}

std::unique_ptr<TResultData> ReadList(const TParserList& l, TJobFileType kind) {
    auto data = std::make_unique<TResultData>();
    data->AddFromList(l, kind, 0, l.Count() - 1);
    return data;
}

TEST(NBO31ReaderTest, HandWrittenWaterFile) {
    const auto data = ReadList(LoadFile31(), jftNBO31);
    ASSERT_EQ(data->fjobscount, 1);
    const TJobData& j = *data->Job(0);
    EXPECT_EQ(j.FRole, TJobRole::Structure);
    EXPECT_EQ(j.ftype, jtsingle);
    EXPECT_EQ(j.fname, "");
    EXPECT_EQ(j.fMainGeometry->Name, "FILE31 (coordinates+basis set)");
    ASSERT_EQ(j.fatoms.fcount, 3);
    EXPECT_EQ(j.fatoms[0], 8);
    EXPECT_NEAR(j.fMainGeometry->GetVect(1).y, 0.7572, 1e-12);
    EXPECT_EQ(j.fMainGeometry->Description.Count(), 2);
    const TBasisData& b = *dynamic_cast<const TBasisData*>(j.FBasisData.get());
    ASSERT_TRUE(b.Existing);
    EXPECT_EQ(b.FuncsCount(), 5);
    EXPECT_EQ(b.GetAOsCount(), 7);
    EXPECT_TRUE(b.FHasGaussiansOrderData);
    EXPECT_EQ(b.Func(4).AtomNum, 2);
    EXPECT_EQ(b.Func(4).prims[0].exponent, b.Func(3).prims[0].exponent);  // both hydrogens use primitives 7..9
    EXPECT_TRUE(j.fCorrect);
}

TEST(NBO31ReaderTest, PointsAtColumnTenReadTheSame) {
    TParserList l = LoadFile31();
    for (int k = 5; k <= 7; ++k) {
        const std::vector<std::string> w = SeekStrings(l.LineView(k));
        char b[80];
        std::snprintf(b, sizeof b, "%5s%14.9f%14.9f%14.9f", w[0].c_str(), std::stod(w[1]), std::stod(w[2]), std::stod(w[3]));
        l.SetString(k, b);
        ASSERT_EQ(b[9], '.');
    }
    const auto data = ReadList(l, jftNBO31);
    const TJobData& j = *data->Job(0);
    EXPECT_EQ(j.fatoms.fcount, 3);
    EXPECT_NEAR(j.fMainGeometry->GetVect(2).z, -0.4692, 1e-12);
    EXPECT_TRUE(dynamic_cast<const TBasisData*>(j.FBasisData.get())->Existing);
}

TEST(NBO31ReaderTest, MissingPartsLeaveOnlyTheName) {
    TParserList nomarker = LoadFile31();
    nomarker.SetString(1, " Something else");
    TParserList noend;
    for (int k = 0; k <= 7; ++k) noend.Add(LoadFile31().LineView(k));
    for (const TParserList* l : {&nomarker, &noend}) {
        TJobData job(nullptr);
        GetJobReader(jftNBO31)(job, *l, 0, l->Count() - 1);
        EXPECT_EQ(job.fatoms.fcount, 0);
        EXPECT_EQ(job.FRole, TJobRole::Structure);
        EXPECT_EQ(job.fMainGeometry->Name, "FILE31 (coordinates+basis set)");
    }
}

TEST(NBO31ReaderTest, UnreadableAtomFieldMarksTheJob) {
    TParserList l = LoadFile31();
    l.SetString(6, "    1      0.000000      0.75x200     -0.469200");
    const auto data = ReadList(l, jftNBO31);
    ASSERT_EQ(data->fjobscount, 1);
    EXPECT_TRUE(data->Job(0)->FSignificantReadError);
    EXPECT_FALSE(data->Job(0)->fCorrect);
}

TEST(NBO31ReaderTest, UnreadableBasisKeepsTheStructure) {
    TParserList l = LoadFile31();
    l.SetString(10, "      1     4    x4     3");
    const auto data = ReadList(l, jftNBO31);
    const TJobData& j = *data->Job(0);
    EXPECT_EQ(j.fatoms.fcount, 3);
    EXPECT_FALSE(dynamic_cast<const TBasisData*>(j.FBasisData.get())->Existing);
    EXPECT_TRUE(j.FSignificantReadError);
}

TEST(XtbOutReaderTest, AnOutputGivesOneEmptyJob) {
    for (const char* f : {"xtb/cclib__dvb_sp.out", "generated/xtb/water_ohess/xtb.out"}) {
        QV_REQUIRE_TESTDATA(f);
        TResultData data;
        const std::string path = qvtest::TestDataFile(f).string();
        ASSERT_EQ(WatchFileType(path), jftxtbout) << f;
        data.ReadFromFile(path, jftxtbout);
        ASSERT_EQ(data.fjobscount, 1) << f;
        EXPECT_EQ(data.Job(0)->fatoms.fcount, 0);
        EXPECT_EQ(data.Job(0)->fname, "");
        EXPECT_EQ(data.FLoadMessage, "An xtb output holds no structure to show.");
    }
}

} // namespace
