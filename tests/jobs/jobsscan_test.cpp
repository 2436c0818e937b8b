#include "jobs_test_helpers.h"
#include "foundation/number_format.h"
#include "foundation/simple_helpers.h"
#include "jobs/directory_scan.h"
#include "jobs/jobs_group_tree.h"
#include "platform/notifier.h"
#include "results/job_info_fields.h"
#include "results/parser_list.h"
#include "results/result_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include <sys/stat.h>

#include "qvdumparchive.h"
#include "qvdumptext.h"

namespace jobsscan_test {

namespace fs = std::filesystem;

class JobsScan : public ::testing::Test {
protected:
    void SetUp() override {
        user = jobstest::UseFolders("jobsscan_user");
        FProgramStopped = false;
        qv::GetHeadlessNotifier().quiet = true;
        qv::GetHeadlessNotifier().Clear();
    }
    void TearDown() override {
        qv::GetHeadlessNotifier().quiet = false;
        qv::GetHeadlessNotifier().Clear();
        FProgramStopped = false;
    }
    fs::path user;
    TScanLog log;
};

std::string Line(const std::string& name, int jobs, int correct, int already, bool intoarchive = true) {
    return ScanLogLine(name, jobs, correct, already, intoarchive);
}

TEST(ScanLogLines, TextsOfOneFile) {
    EXPECT_EQ(Line("a.log", 3, 2, 0), "a.log: 3 jobs, 2 read correctly");
    EXPECT_EQ(Line("a.log", 1, 1, 0), "a.log: 1 job");
    EXPECT_EQ(Line("a.log", 5, 5, 5), "a.log: 5 jobs, 5 already in archive");
    EXPECT_EQ(Line("a.log", 2, 1, 1), "a.log: 2 jobs, 1 read correctly, 1 already in archive");
    EXPECT_EQ(Line("a.log", 2, 1, 1, false), "a.log: 2 jobs, 1 read correctly, 1 already found");
    EXPECT_EQ(Line("a.log", 0, 0, 0), "a.log: no data found - file skipped");
    for (const bool intoarchive : {true, false}) {
        TScanLog log;
        log.Prepare(intoarchive);
        EXPECT_FALSE(log.ProceedFile("a.log", 0.5, 3, 2, 1));
        EXPECT_FALSE(log.ProceedFile("b.log", 0.75, 0, 0, 0));
        EXPECT_EQ(log.HeadlessView().progress, 750);
        log.Finish();
        EXPECT_EQ(log.HeadlessView().caption,
                  intoarchive ? "1 jobs from 1 files added to archive" : "1 jobs from 1 files found");
        EXPECT_FALSE(log.HeadlessView().visible);
    }
}

// Every record equals what the reader gives for the same job.
TEST_F(JobsScan, GaussianFolderRecordsEqualTheReadJobs) {
    QV_REQUIRE_TESTDATA("gaussian");
    const fs::path dir = qvtest::TestDataFile("gaussian");
    TJobsDataBase base;
    ASSERT_TRUE(ScanDirectoryIntoBase(dir.string(), base, log));
    std::set<std::string> files;
    for (int i = 0; i < base.FCount; ++i) files.insert(base.Item(i)->SourceFile);
    // Every file of the folder but the output without a banner, which is no Gaussian output.
    size_t outputs = 0;
    for (const auto& e : fs::directory_iterator(dir)) outputs += e.is_regular_file();
    --outputs;
    EXPECT_EQ(files.size(), outputs);
    EXPECT_EQ(files.count((dir / "obabel__gauss-truncated-orientation.g09").string()), 0u);
    for (const std::string& f : files) {
        SCOPED_TRACE(f);
        TResultData data;
        data.ReadFromFile(f, jftGauss);
        for (int i = 0; i < base.FCount; ++i) {
            const TJobInfo& r = *base.Item(i);
            if (r.SourceFile != f) continue;
            ASSERT_LT(r.JobNum, data.fjobscount);
            const TJobData& j = *data.Job(r.JobNum);
            EXPECT_TRUE(j.fCorrect);
            double e = 0;
            EXPECT_EQ(r.HasEnergy, j.GetEnergy(e));
            if (r.HasEnergy) { EXPECT_DOUBLE_EQ(r.Energy, e); }
            EXPECT_EQ(r.Charge, j.FChargeMult.value_or(TChargeMultRec{}).Charge);
            EXPECT_EQ(r.Spin, j.FChargeMult.value_or(TChargeMultRec{}).Multiplicity);
            EXPECT_EQ(r.RouteSection, j.RouteText());
            EXPECT_EQ(std::vector<int>(j.fatoms.begin(), j.fatoms.end()), r.Atoms);
            EXPECT_EQ(r.Coords.size(), r.Atoms.size());
            EXPECT_EQ(r.Name, data.GetJobName(r.JobNum));
            EXPECT_EQ(r.SourceBeg, j.SourceSpan().Beg);
            EXPECT_EQ(r.SourceLast, j.SourceSpan().Last);
            EXPECT_FALSE(r.StructureName.empty());
            EXPECT_FALSE(r.Description.empty());
        }
    }
    // Five linked jobs of one file, each from its route line on, one after the other.
    TParserList lines;
    lines.LoadFromFile((dir / "obabel__methane-pointgroup.g09").string());
    int linked = 0, lastend = -1;
    for (int i = 0; i < base.FCount; ++i) {
        const TJobInfo& r = *base.Item(i);
        if (r.SourceFile != (dir / "obabel__methane-pointgroup.g09").string()) continue;
        ++linked;
        EXPECT_EQ(lines.GetString(r.SourceBeg).substr(0, 2), " #");
        EXPECT_GT(r.SourceBeg, lastend);
        EXPECT_LT(r.SourceBeg, r.SourceLast);
        lastend = r.SourceLast;
    }
    EXPECT_EQ(linked, 5);
    EXPECT_EQ(lastend, lines.Count() - 1);
    // Every hierarchy lists every job.
    std::function<int(const TJobsTreeNode&)> leaves = [&](const TJobsTreeNode& n) {
        int c = n.Job ? 1 : 0;
        for (const auto& k : n.Children) c += leaves(*k);
        return c;
    };
    for (int c = jtcStandard; c <= jtcCustom; ++c)
        EXPECT_EQ(leaves(BuildJobsTree(base, static_cast<TJobsTreeCategory>(c), DefaultSortParams())), base.FCount) << c;
    // The log: one line per Gaussian output, a final count.
    EXPECT_EQ(log.HeadlessView().lines.size(), outputs);
    EXPECT_EQ(log.HeadlessView().caption, std::to_string(base.FCount) + " jobs from " +
                                              std::to_string(outputs) + " files found");
}

TEST_F(JobsScan, ASecondScanAddsNothingAndSaysSo) {
    QV_REQUIRE_TESTDATA("gaussian");
    // A copy of a few files: the same jobs in other files count as already present.
    const fs::path copy = qvtest::TempDir("jobsscan_copy");
    for (const char* f : {"avo1__methane.g03", "obabel__methane-pointgroup.g09", "cclib__water_hf_solvent_pcm.log"})
        fs::copy_file(qvtest::TestDataFile(std::string("gaussian/") + f), copy / f);
    std::unique_ptr<TJobsDataBase> temporary;
    TJobsDataBase* shown = ScanDirectoriesCommand(copy.string(), true, log, temporary);
    ASSERT_EQ(shown, &MainJobsBase());
    EXPECT_FALSE(temporary);
    const int count = MainJobsBase().FCount;
    EXPECT_EQ(count, 7);
    EXPECT_EQ(log.HeadlessView().caption, "7 jobs from 3 files added to archive");

    const fs::path copy2 = qvtest::TempDir("jobsscan_copy2");
    fs::copy(copy, copy2 / "again");
    shown = ScanDirectoriesCommand(copy2.string(), true, log, temporary);
    EXPECT_EQ(shown, &MainJobsBase());
    EXPECT_EQ(MainJobsBase().FCount, count);
    const auto& lines = log.HeadlessView().lines;
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2], (copy2 / "again" / "obabel__methane-pointgroup.g09").string() +
                            ": 5 jobs, 5 already in archive");
    EXPECT_EQ(log.HeadlessView().caption, "0 jobs from 3 files added to archive");
    // Saved at the end of the program, reloaded equal except the descriptions.
    SaveJobsArchiveIfChanged();
    EXPECT_FALSE(MainJobsBase().FChanged);
    TJobsDataBase back;
    back.Load();
    ASSERT_EQ(back.FCount, count);
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(back.Item(i)->StructureName, MainJobsBase().Item(i)->StructureName);
        EXPECT_EQ(back.Item(i)->FilterData, MainJobsBase().Item(i)->FilterData);
        EXPECT_TRUE(back.Item(i)->Description.empty());
    }
    MainJobsBase().Clear();
    MainJobsBase().FLoaded = false;
}

TEST_F(JobsScan, FolderWithoutGaussianOutputsFindsNoJobs) {
    QV_REQUIRE_TESTDATA("orca");
    std::unique_ptr<TJobsDataBase> temporary;
    EXPECT_EQ(ScanDirectoriesCommand(qvtest::TestDataFile("orca").string(), false, log, temporary), nullptr);
    EXPECT_FALSE(temporary);
    EXPECT_TRUE(log.HeadlessView().lines.empty());
    const auto& m = qv::GetHeadlessNotifier().messages;
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].text, "No jobs found.");
    // So does a folder holding a pipe, which is not opened.
    const fs::path pipes = qvtest::TempDir("jobsscan_pipe");
    ASSERT_EQ(::mkfifo((pipes / "fifo.log").c_str(), 0600), 0);
    EXPECT_EQ(ScanDirectoriesCommand(pipes.string(), false, log, temporary), nullptr);
}

// A folder that cannot be scanned is named, whether its jobs were to be added or not (with Add
// ticked the scan said nothing and showed the archive, without it said "No jobs found.").
TEST_F(JobsScan, AFolderThatCannotBeScannedIsNamed) {
    const fs::path dir = qvtest::TempDir("jobsscan_refused");
    const fs::path file = dir / "a file.log";
    std::ofstream(file) << "not a folder\n";
    const fs::path gone = dir / "Расчёты 2024";
    TJobsDataBase& archive = MainJobsBase();
    archive.Clear();
    jobstest::AddAndFinish(archive, {jobstest::Water()});
    archive.FLoaded = true;
    const struct {
        std::string dir, message;
    } cases[] = {
        {gone.string(), "The folder \"" + gone.string() + "\" does not exist."},
        {file.string(), "\"" + file.string() + "\" is not a folder."},
        {" ", "Type the folder to be scanned, or choose it with Browse."},
    };
    for (const auto& c : cases)
        for (const bool add : {true, false}) {
            SCOPED_TRACE(c.dir + (add ? ", added" : ", shown only"));
            qv::GetHeadlessNotifier().Clear();
            std::unique_ptr<TJobsDataBase> temporary;
            EXPECT_EQ(ScanDirectoriesCommand(c.dir, add, log, temporary), nullptr);
            EXPECT_FALSE(temporary);
            const auto& m = qv::GetHeadlessNotifier().messages;
            ASSERT_EQ(m.size(), 1u);
            EXPECT_EQ(m[0].text, c.message);
        }
    EXPECT_EQ(archive.FCount, 1);
    archive.Clear();
    archive.FLoaded = false;
}

// The log says the jobs were added to the archive only when they were: into a catalogue of its own
// (Add not ticked) they were found, and a job met twice was found already.
TEST_F(JobsScan, TheLogSaysAddedOnlyWhenTheJobsWereAdded) {
    QV_REQUIRE_TESTDATA("gaussian/avo1__methane.g03");
    const fs::path dir = qvtest::TempDir("jobsscan_found") / "two copies";
    fs::create_directories(dir);
    for (const char* name : {"a.g03", "b.g03"}) fs::copy_file(qvtest::TestDataFile("gaussian/avo1__methane.g03"), dir / name);
    TJobsDataBase& archive = MainJobsBase();
    archive.Clear();
    archive.FLoaded = true;
    std::unique_ptr<TJobsDataBase> temporary;
    ASSERT_NE(ScanDirectoriesCommand(dir.string(), false, log, temporary), nullptr);
    EXPECT_EQ(log.HeadlessView().caption, "1 jobs from 2 files found");
    ASSERT_EQ(log.HeadlessView().lines.size(), 2u);
    EXPECT_NE(log.HeadlessView().lines[1].find(": 1 job, 1 already found"), std::string::npos);
    EXPECT_EQ(archive.FCount, 0);
    EXPECT_EQ(ScanDirectoriesCommand(dir.string(), true, log, temporary), &archive);
    EXPECT_EQ(log.HeadlessView().caption, "1 jobs from 2 files added to archive");
    EXPECT_NE(log.HeadlessView().lines[1].find(": 1 job, 1 already in archive"), std::string::npos);
    archive.Clear();
    archive.FLoaded = false;
}

// The records of the archive file as it is on disk.
std::unique_ptr<TJobsDataBase> OnDisk() {
    auto back = std::make_unique<TJobsDataBase>();
    back->LoadFromFile(ArchiveFilePath());
    return back;
}

// A calculation run again at its path (a PCM output overwritten by an IPCM one) renews its record
// on a rescan: one record for the path, holding what the file holds now. Run again with the same
// result (the file written anew), the record stays with the names given to it.
TEST_F(JobsScan, AFileRunAgainAtItsPathRenewsItsRecord) {
    const char* pcm = "gaussian/cclib__water_hf_solvent_pcm.log";
    const char* ipcm = "gaussian/cclib__water_hf_solvent_ipcm.log";
    QV_REQUIRE_TESTDATA(pcm);
    QV_REQUIRE_TESTDATA(ipcm);
    const fs::path dir = qvtest::TempDir("jobsscan_rerun") / "water runs é";
    fs::create_directories(dir);
    const fs::path file = dir / "water.log";
    fs::copy_file(qvtest::TestDataFile(pcm), file);
    TJobsDataBase& archive = MainJobsBase();
    archive.Clear();
    archive.FLoaded = true;
    std::unique_ptr<TJobsDataBase> temporary;
    ASSERT_EQ(ScanDirectoriesCommand(dir.string(), true, log, temporary), &archive);
    ASSERT_EQ(archive.FCount, 1);
    const std::string pcmroute = archive.Item(0)->RouteSection;
    // The same file run again with IPCM a minute later.
    fs::copy_file(qvtest::TestDataFile(ipcm), file, fs::copy_options::overwrite_existing);
    fs::last_write_time(file, fs::last_write_time(file) + std::chrono::minutes(1));
    ASSERT_EQ(ScanDirectoriesCommand(dir.string(), true, log, temporary), &archive);
    TResultData now;
    now.ReadFromFile(file.string(), jftGauss);
    const std::vector<TJobInfoFields> read = now.ExportInfos();
    ASSERT_EQ(read.size(), 1u);
    ASSERT_EQ(archive.FCount, 1);
    const TJobInfo& rec = *archive.Item(0);
    EXPECT_EQ(rec.SourceFile, file.string());
    EXPECT_NE(rec.RouteSection, pcmroute);
    EXPECT_EQ(rec.RouteSection, read[0].RouteSection);
    EXPECT_DOUBLE_EQ(rec.Energy, read[0].Energy);
    EXPECT_EQ(rec.DateTime, read[0].DateTime);
    EXPECT_EQ(OnDisk()->FCount, 1);
    // The IPCM run again with the same result: its record keeps the names the user gave it.
    archive.Item(0)->StructureName = "water in IPCM";
    archive.Item(0)->Name = "second run";
    fs::last_write_time(file, fs::last_write_time(file) + std::chrono::minutes(1));
    ASSERT_EQ(ScanDirectoriesCommand(dir.string(), true, log, temporary), &archive);
    ASSERT_EQ(archive.FCount, 1);
    EXPECT_EQ(archive.Item(0)->StructureName, "water in IPCM");
    EXPECT_EQ(archive.Item(0)->Name, "second run");
    EXPECT_GT(archive.Item(0)->DateTime, read[0].DateTime);
    const std::unique_ptr<TJobsDataBase> back = OnDisk();
    ASSERT_EQ(back->FCount, 1);
    EXPECT_EQ(back->Item(0)->DateTime, archive.Item(0)->DateTime);
    archive.Clear();
    archive.FLoaded = false;
}

// A folder moved and scanned again: its records follow their jobs to the new place, where their
// files are gone. A copy of a folder still in place is met as jobs already in the archive.
TEST_F(JobsScan, AMovedFolderTakesItsRecordsAlong) {
    QV_REQUIRE_TESTDATA("gaussian/avo1__methane.g03");
    QV_REQUIRE_TESTDATA("gaussian/obabel__methane-pointgroup.g09");
    const fs::path root = qvtest::TempDir("jobsscan_moved");
    const fs::path first = root / "runs α", moved = root / "moved here", copy = root / "a copy";
    fs::create_directories(first / "sub dir");
    fs::copy_file(qvtest::TestDataFile("gaussian/avo1__methane.g03"), first / "methane.g03");
    fs::copy_file(qvtest::TestDataFile("gaussian/obabel__methane-pointgroup.g09"), first / "sub dir" / "five.g09");
    TJobsDataBase& archive = MainJobsBase();
    archive.Clear();
    archive.FLoaded = true;
    std::unique_ptr<TJobsDataBase> temporary;
    ASSERT_EQ(ScanDirectoriesCommand(first.string(), true, log, temporary), &archive);
    ASSERT_EQ(archive.FCount, 6);
    auto under = [&](const fs::path& folder) {
        int n = 0;
        for (int i = 0; i < archive.FCount; ++i) n += archive.Item(i)->SourceFile.rfind(folder.string() + "/", 0) == 0;
        return n;
    };
    fs::rename(first, moved);
    ASSERT_EQ(ScanDirectoriesCommand(moved.string(), true, log, temporary), &archive);
    EXPECT_EQ(archive.FCount, 6);
    EXPECT_EQ(under(moved), 6);
    EXPECT_EQ(log.HeadlessView().caption, "0 jobs from 2 files added to archive");
    EXPECT_EQ(OnDisk()->Item(5)->SourceFile, archive.Item(5)->SourceFile);
    fs::copy(moved, copy, fs::copy_options::recursive);
    ASSERT_EQ(ScanDirectoriesCommand(copy.string(), true, log, temporary), &archive);
    EXPECT_EQ(archive.FCount, 6);
    EXPECT_EQ(under(moved), 6);
    archive.Clear();
    archive.FLoaded = false;
}

TEST_F(JobsScan, BigFilesLoadUnderTheirOwnStop) {
    QV_REQUIRE_TESTDATA("gaussian/avo1__methane.g03");
    const fs::path dir = qvtest::TempDir("jobsscan_big");
    fs::copy_file(qvtest::TestDataFile("gaussian/avo1__methane.g03"), dir / "m.log");
    TJobsDataBase base;
    // Every file counts as big here; its progress window reads through.
    EXPECT_TRUE(ScanDirectoryIntoBase(dir.string(), base, log, 10));
    EXPECT_EQ(base.FCount, 1);
}

TEST(ExportInfos, OnlyForGaussianOutputsAndOnlyCorrectJobs) {
    QV_REQUIRE_TESTDATA("gamess/cclib__basicFirefly8.0--dvb_sp.out");
    qv::HeadlessNotifier& n = qv::GetHeadlessNotifier();
    n.Clear();
    TResultData gamess;
    gamess.ReadFromFile(qvtest::TestDataFile("gamess/cclib__basicFirefly8.0--dvb_sp.out").string(), jftGamess);
    ASSERT_GT(gamess.fjobscount, 0);
    EXPECT_TRUE(gamess.ExportInfos().empty());
    EXPECT_EQ(n.beeps, 1);

    TResultData g;
    g.ReadFromFile(qvtest::TestDataFile("gaussian/obabel__methane-pointgroup.g09").string(), jftGauss);
    ASSERT_EQ(g.fjobscount, 5);
    g.Job(0)->fCorrect = false;
    const std::vector<TJobInfoFields> infos = g.ExportInfos();
    ASSERT_EQ(infos.size(), 4u);
    EXPECT_EQ(infos[0].JobNum, 1);
    EXPECT_EQ(infos[0].Name, "obabel__methane-pointgroup.g09 job 2");
    EXPECT_EQ(infos[0].FileType, jftGauss);
    EXPECT_FALSE(infos[0].Zipped);
    EXPECT_EQ(infos[0].DateTime, g.fDateTime);
    EXPECT_EQ(infos[0].Description[0], g.Job(1)->ffulldescr[0]);
    EXPECT_EQ(n.beeps, 1);
}

// The whole test-data tree: no crash, and exactly the files read as Gaussian outputs.
TEST_F(JobsScan, WholeTestDataTreeArchivesTheGaussianOutputs) {
    QV_REQUIRE_TESTDATA("gaussian");
    const fs::path root = qvtest::TestDataDir();
    TJobsDataBase base;
    ASSERT_TRUE(ScanDirectoryIntoBase(root.string(), base, log));
    std::set<std::string> archived;
    for (int i = 0; i < base.FCount; ++i) archived.insert(base.Item(i)->SourceFile);
    std::set<std::string> gaussian;
    for (const std::string& f : GetFilesInDir(root.string(), "*", true)) {
        if (WatchFileType(f) != jftGauss) continue;
        TResultData d;
        try {
            d.ReadFromFile(f, jftGauss);
        } catch (const std::exception&) {
            continue;
        }
        if (d.CorrectJobsCount() > 0) gaussian.insert(f);
    }
    EXPECT_EQ(archived, gaussian);
    EXPECT_GE(archived.size(), 20u);
}

namespace jobsscan_dump_test {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> r;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) r.push_back(l);
    return r;
}

// The lines of one job's block in the result summary.
std::vector<std::string> JobBlock(const std::vector<std::string>& dump, int jobnum) {
    std::vector<std::string> r;
    const std::string head = "Job " + std::to_string(jobnum + 1) + ": ";
    bool in = false;
    for (const std::string& l : dump) {
        if (l.rfind("Job ", 0) == 0) in = l.rfind(head, 0) == 0;
        if (in) r.push_back(l);
    }
    return r;
}

// What "qvdump --archive" prints of a scanned folder agrees with "qvdump" of each file.
TEST_F(JobsScan, ArchiveDumpAgreesWithTheResultDumpOfEachJob) {
    QV_REQUIRE_TESTDATA("gaussian");
    TJobsDataBase base;
    ASSERT_TRUE(ScanDirectoryIntoBase(qvtest::TestDataFile("gaussian").string(), base, log));
    const std::vector<std::string> archive = Lines(ArchiveDumpText(base));
    ASSERT_EQ(archive[0], "Archive: " + std::to_string(base.FCount) + " jobs");
    int fromarc = 0;
    for (int i = 0; i < base.FCount; ++i) {
        const TJobInfo& r = *base.Item(i);
        SCOPED_TRACE(r.SourceFile + " job " + std::to_string(r.JobNum + 1));
        TResultData data;
        data.ReadFromFile(r.SourceFile, WatchFileType(r.SourceFile));
        const std::vector<std::string> job = JobBlock(Lines(QvDumpText(data, r.SourceFile)), r.JobNum);
        ASSERT_GE(job.size(), 3u);
        // The record's block: 8 lines from "Record i".
        const auto at = std::find(archive.begin(), archive.end(), "Record " + std::to_string(i + 1) + ": \"" + r.Name + "\"");
        ASSERT_NE(at, archive.end());
        const std::vector<std::string> rec(at, at + 8);
        const std::string charge = "charge " + std::to_string(r.Charge) + " multiplicity " + std::to_string(r.Spin);
        EXPECT_NE(rec[3].find(charge), std::string::npos);
        EXPECT_NE(job[1].find(charge), std::string::npos);
        const auto atoms = std::find_if(job.begin(), job.end(),
                                        [](const std::string& l) { return l.rfind("  atoms ", 0) == 0; });
        ASSERT_NE(atoms, job.end());
        EXPECT_EQ(rec[5], *atoms); // "  atoms n: ..."
        // The energy is that of the main structure or of a step (as the result summary prints
        // it), or the highest method's of the archive section; a job without one shows none.
        if (!r.HasEnergy) {
            EXPECT_EQ(rec[4], "  energy - (?)");
            for (const std::string& l : job)
                if (l.rfind("  main: ", 0) == 0) { EXPECT_EQ(l.find(" E="), std::string::npos); }
            continue;
        }
        const std::string e = FloatToStr(r.Energy);
        EXPECT_EQ(rec[4], "  energy " + e + " (" + JobEnergyText(r.Energy) + ")");
        bool printed = false;
        for (const std::string& l : job) {
            const size_t p = l.find(" E=" + e);
            printed = printed || (p != std::string::npos && (p + 3 + e.size() == l.size() || l[p + 3 + e.size()] == ' '));
        }
        if (!printed) {
            ++fromarc;
            EXPECT_TRUE(data.Job(r.JobNum)->HasArc());
        }
    }
    EXPECT_LT(fromarc, base.FCount);
}

} // namespace jobsscan_dump_test

} // namespace jobsscan_test

namespace jobsscan_test {
// The type filter set to "Frequencies" keeps exactly the jobs that hold normal modes; the
// single points and the other jobs of the same files (the linked jobs of a compound
// method) stay out.
TEST_F(JobsScan, FrequenciesFilterKeepsTheJobsWithModesOnly) {
    QV_REQUIRE_TESTDATA("gaussian");
    TJobsDataBase base;
    ASSERT_TRUE(ScanDirectoryIntoBase(qvtest::TestDataFile("gaussian").string(), base, log));
    TCheckedTexts& types = base.FFilter.Items[fcType];
    ASSERT_GE(types.Find("Frequencies"), 0);
    ASSERT_GE(types.Find("Single point"), 0);
    for (TCheckedTexts::TEntry& e : types.Items) e.checked = e.text == "Frequencies";
    std::set<std::pair<std::string, int>> shown, withmodes;
    for (const TJobInfo* r : base.FilteredBase()) shown.insert({r->SourceFile, r->JobNum});
    for (int i = 0; i < base.FCount; ++i) {
        const TJobInfo& r = *base.Item(i);
        TResultData data;
        data.ReadFromFile(r.SourceFile, jftGauss);
        const TJobData* job = data.Job(r.JobNum);
        if (job->JobHasFreq() && job->FrequenciesCount() > 0) withmodes.insert({r.SourceFile, r.JobNum});
    }
    EXPECT_EQ(shown, withmodes);
    EXPECT_EQ(shown.size(), 4u); // methane, IR, Raman and the frequencies of the compound method
}

// A job with "freq" in its route that ended before its modes (the IR run stopped with an error
// before the frequencies) is archived as the single point it holds, and the "Frequencies"
// filter leaves it out.
TEST_F(JobsScan, FrequencyJobEndedBeforeItsModesIsArchivedAsSinglePoint) {
    QV_REQUIRE_TESTDATA("gaussian");
    const fs::path dir = qvtest::TempDir("jobsscan_cutfreq");
    {
        TParserList ir;
        ir.LoadFromFile(qvtest::TestDataFile("gaussian/cclib__basicGaussian16--dvb_ir.out").string());
        const int harmonic = ir.FindCopyFromTo("Harmonic frequencies", 2, 0, ir.Count() - 1);
        ASSERT_GT(harmonic, 0);
        TParserList cut;
        for (int i = 0; i < harmonic; ++i) cut.Add(ir.GetLine(i));
        cut.Add(" Error termination via Lnk1e in /opt/g16/l716.exe at Wed Apr  9 22:36:14 2014.");
        cut.SaveToFile((dir / "dvb_ir_cut.out").string());
    }
    fs::copy_file(qvtest::TestDataFile("gaussian/avo1__methane.g03"), dir / "methane.g03",
                  fs::copy_options::overwrite_existing);
    TJobsDataBase base;
    ASSERT_TRUE(ScanDirectoryIntoBase(dir.string(), base, log));
    ASSERT_EQ(base.FCount, 2);
    std::map<std::string, std::string> types;
    for (int i = 0; i < base.FCount; ++i)
        types[fs::path(base.Item(i)->SourceFile).filename().string()] = base.Item(i)->FilterData[fcType];
    EXPECT_EQ(types["dvb_ir_cut.out"], "Single point");
    EXPECT_EQ(types["methane.g03"], "Frequencies");
    TCheckedTexts& filter = base.FFilter.Items[fcType];
    for (TCheckedTexts::TEntry& e : filter.Items) e.checked = e.text == "Frequencies";
    const TJobInfoList shown = base.FilteredBase();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(fs::path(shown[0]->SourceFile).filename(), "methane.g03");
}
} // namespace jobsscan_test
