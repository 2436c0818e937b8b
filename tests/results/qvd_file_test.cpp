#include <gtest/gtest.h>

#include "results_test_helpers.h"
#include "test_data.h"

namespace {
TParserList LinesOf(const std::string& text) {
    TParserList list;
    size_t p = 0;
    while (p < text.size()) {
        size_t e = text.find("\r\n", p);
        if (e == std::string::npos) e = text.size();
        list.Add(text.substr(p, e - p));
        p = e + 2;
    }
    return list;
}

void FillOptJob(TResultData& data) {
    TJobData* job = data.NewJob();
    job->ftype = jtopt;
    job->fname = "Optimization";
    job->fdescription.Add("route line");
    job->fdescription.Add("");
    job->FChargeMult = TChargeMultRec{-1, 2};
    job->fatoms.Add(8);
    job->fatoms.Add(1);
    job->fStartGeometry->Add(TVect{0, 0, 0});
    job->fStartGeometry->Add(TVect{0, 0, 0.96});
    job->fStartGeometry->WatchExisting();
    job->fStartGeometry->Name = "Initial";
    for (int i = 0; i < 3; ++i) {
        TStepGeometry* s = job->AddStep();
        s->Add(TVect{0.1 * i, -1.0 / 3.0, 0});
        s->Add(TVect{1e-7, 2.5e17, 0.96});
        s->FHasEnergy = true;
        s->FEnergy = i == 2 ? -76.0 : -76.123456789012345 + i;
        s->Name = "step " + std::to_string(i);
        s->Description.Add("Energy line " + std::to_string(i));
    }
    job->fMainGeometry->Add(TVect{0, 0, 0});
    job->fMainGeometry->Add(TVect{0, 0, 0.97});
    job->fMainGeometry->WatchExisting();
    job->fMainGeometry->FHasDipole = true;
    job->fMainGeometry->FDipole = {0.5, 1, -0.25};
    job->SetStandScanBorders();
}
} // namespace

TEST(QvdFileTest, SaveLoadSaveIsByteIdentical) {
    TResultData data;
    FillOptJob(data);
    TJobData* freq = data.NewJob();
    freq->ftype = jtfreq;
    freq->fname = "Frequencies";
    freq->fatoms.Add(1);
    freq->fMainGeometry->Add(TVect{});
    freq->fMainGeometry->WatchExisting();
    TFreqGeometry* m = freq->AddMode();
    m->FFreq = 1234.5678;
    m->FIRInten = 12;
    m->Name = "Frequency 1234.57 (A1)";
    m->Add(TVect{0.1, 0.2, -0.3});
    m->Description.Add("Symmetry    A1");
    TFreqGeometry* nofreq = freq->AddMode();
    nofreq->FFreq.reset();
    nofreq->Add(TVect{1, 0, 0});

    const std::string first = data.QvdText(816);
    EXPECT_EQ(first.rfind("Computational data saved by Quorvanta build 816\r\n", 0), 0u);
    TResultData back;
    back.AddFromList(LinesOf(first), jftQuorvantaData, 0, 0);
    ASSERT_EQ(back.fjobscount, 2);
    const TJobData& job = *back.Job(0);
    EXPECT_EQ(job.fname, "Optimization");
    EXPECT_EQ(job.GeometriesCount(), 3);
    ASSERT_TRUE(job.FChargeMult);
    EXPECT_EQ(job.FChargeMult->Charge, -1);
    EXPECT_FALSE(job.fStartGeometry->FHasEnergy);
    EXPECT_NEAR(job.Step(0)->FEnergy, -76.123456789012345, 1e-12);
    EXPECT_TRUE(job.Step(2)->FHasEnergy); // a whole number survives
    EXPECT_DOUBLE_EQ(job.Step(2)->FEnergy, -76.0);
    EXPECT_TRUE(job.fMainGeometry->FHasDipole); // so does a whole component
    EXPECT_DOUBLE_EQ(job.fMainGeometry->FDipole.y, 1.0);
    EXPECT_EQ(back.Job(1)->ftype, jtfreq);
    ASSERT_EQ(back.Job(1)->FrequenciesCount(), 2);
    EXPECT_TRUE(back.Job(1)->Mode(1)->FFreq.has_value()); // read back with the flag on and frequency 0
    EXPECT_DOUBLE_EQ(back.Job(1)->Mode(1)->Freq(), 0);
    // The mode saved without a frequency now has one; apart from that the text is the same.
    nofreq->FFreq = 0.0;
    EXPECT_EQ(back.QvdText(816), data.QvdText(816));
    TResultData again;
    again.AddFromList(LinesOf(back.QvdText(816)), jftQuorvantaData, 0, 0);
    EXPECT_EQ(again.QvdText(816), back.QvdText(816));
}

TEST(QvdFileTest, FrequencyJobWithoutModesAndHeaderOnly) {
    TResultData data;
    TJobData* job = data.NewJob();
    job->ftype = jtfreq;
    job->fatoms.Add(18);
    job->fMainGeometry->Add(TVect{});
    job->fMainGeometry->WatchExisting();
    const std::string text = data.QvdText(816);
    EXPECT_NE(text.find("[Frequencies]\r\n0\r\n[/Frequencies]\r\n"), std::string::npos);
    TResultData back;
    back.AddQVDFile(LinesOf(text));
    ASSERT_EQ(back.fjobscount, 1);
    EXPECT_EQ(back.Job(0)->ftype, jtfreq);
    EXPECT_EQ(back.Job(0)->FrequenciesCount(), 0);

    TResultData header;
    header.AddQVDFile(LinesOf(TResultData().QvdText(816)));
    EXPECT_EQ(header.fjobscount, 0);
}

TEST(QvdFileTest, BadAtomLineSpoilsOnlyItsJob) {
    TResultData data;
    FillOptJob(data);
    FillOptJob(data);
    std::string text = data.QvdText(816);
    const size_t at = text.find("\r\n8 ");
    text.replace(at, 4, "\r\n-1 "); // a dummy number outside the element table
    TResultData back;
    back.AddQVDFile(LinesOf(text));
    ASSERT_EQ(back.fjobscount, 2);
    EXPECT_FALSE(back.Job(0)->fCorrect);
    EXPECT_NE(back.Job(0)->fname.find("(can't read properly)"), std::string::npos);
    EXPECT_TRUE(back.Job(1)->fCorrect);
}

TEST(QvdFileTest, SavedFileReadsThroughTheDispatch) {
    TResultData data;
    FillOptJob(data);
    const auto path = qvtest::TempDir("qvd") / "saved.qvd";
    data.SaveAllToQvdFile(path.string(), 816);
    TResultData back;
    back.ReadFromFile(path.string(), jftQuorvantaData);
    ASSERT_EQ(back.fjobscount, 1);
    EXPECT_EQ(back.fName, "saved.qvd");
    EXPECT_TRUE(back.Job(0)->FFileName);
    EXPECT_EQ(back.QvdText(816), data.QvdText(816));
}

TEST(QvdFileTest, StepWithoutCoordinatesStaysWithout) {
    TResultData data;
    TJobData* job = data.NewJob();
    job->fname = "Optimization";
    job->fatoms.Add(8);
    job->fatoms.Add(1);
    job->fatoms.Add(1);
    TStepGeometry* empty = job->AddStep(); // a step that printed its energy but no structure
    empty->Name = "step 1";
    empty->FHasEnergy = true;
    empty->FEnergy = -76.5;
    TStepGeometry* part = job->AddStep();
    part->Name = "step 2";
    part->Add(TVect{0, 0, 0.5});
    TStepGeometry* full = job->AddStep();
    full->Name = "step 3";
    for (int i = 0; i < 3; ++i) full->Add(TVect{0.25 * i, 0, 1});
    const std::string text = data.QvdText(816);
    EXPECT_NE(text.find("[Geometry N 1]\r\nstep 1\r\n0\r\n[Energy: -76.5]"), std::string::npos) << text;
    EXPECT_NE(text.find("[Geometry N 2]\r\nstep 2\r\n1\r\n8 0 0 0.5\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("1 0 0 0\r\n"), std::string::npos) << "no atom at the origin is invented";

    TResultData back;
    back.AddQVDFile(LinesOf(text));
    ASSERT_EQ(back.fjobscount, 1);
    const TJobData& b = *back.Job(0);
    EXPECT_EQ(b.fatoms.fcount, 3) << "the atoms come from the blocks that list them all";
    ASSERT_EQ(b.GeometriesCount(), 3);
    EXPECT_EQ(b.Step(0)->fcount, 0);
    EXPECT_TRUE(b.Step(0)->FHasEnergy);
    EXPECT_EQ(b.Step(1)->fcount, 1);
    EXPECT_EQ(b.Step(2)->fcount, 3);
    EXPECT_EQ(back.QvdText(816), text);
}

TEST(QvdFileTest, AtomsOfAJobWithoutCoordinatesComeBack) {
    // A counterpoise fragment job whose atoms were read but not its structure.
    TResultData data;
    TJobData* job = data.NewJob();
    job->fname = "Fragment 1 (can't read properly)";
    for (int el : {6, 1, 1, 1}) job->fatoms.Add(el);
    TStepGeometry* part = job->AddStep();
    part->Name = "step 1";
    part->Add(TVect{0, 0, 0.5});
    TResultData withall;
    FillOptJob(withall);
    const std::string text = data.QvdText(816);
    EXPECT_NE(text.find("[Multiplicity: 1]\r\n[Atoms: 6 1 1 1]\r\n[Geometry]"), std::string::npos) << text;
    EXPECT_EQ(withall.QvdText(816).find("[Atoms: "), std::string::npos) << "written only when no geometry lists them";

    TResultData back;
    back.AddQVDFile(LinesOf(text));
    ASSERT_EQ(back.fjobscount, 1);
    EXPECT_EQ(back.Job(0)->fatoms.fcount, 4);
    EXPECT_EQ(back.Job(0)->fatoms.GetItem(0), 6);
    EXPECT_EQ(back.Job(0)->Step(0)->fcount, 1);
    EXPECT_EQ(back.QvdText(816), text);
    // An element outside the table spoils the job only.
    std::string bad = text;
    bad.replace(bad.find("[Atoms: 6"), 9, "[Atoms: 606");
    TResultData spoiled;
    spoiled.AddQVDFile(LinesOf(bad));
    ASSERT_EQ(spoiled.fjobscount, 1);
    EXPECT_TRUE(spoiled.Job(0)->FSignificantReadError);
}
