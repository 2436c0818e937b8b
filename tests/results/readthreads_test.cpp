// Steps of one job read on several threads: the job comes out as on one thread,
// what a step does to its job runs in step order, a failing step ends the read as
// it does on one thread, and Stop is polled on the calling thread alone.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "test_data.h"
#include "orbitals/orbital_services.h"
#include "qvdumptext.h"
#include "readers/gamess_reader.h"
#include "readers/gaussian_reader.h"
#include "results/file_kind.h"
#include "results/step_threads.h"
#include "results/result_data.h"
#include "results/result_data.h"


namespace readstepstest {

// Sets the reading threads for one scope.
struct TThreadsScope {
    int before = ReadThreads();
    explicit TThreadsScope(int n) { SetReadThreads(n); }
    ~TThreadsScope() { SetReadThreads(before); }
};


// Everything a read keeps that tells one thread count from another.
std::string KeptText(const TResultData& data, const std::string& path) {
    std::string s = QvDumpText(data, path) + data.QvdText(816);
    for (int j = 0; j < data.fjobscount; ++j) {
        const TJobData& job = *data.Job(j);
        for (int i = 0; i < job.GeometriesCount(); ++i) {
            const TStepGeometry& g = *job.Step(i);
            s += "step " + std::to_string(i) + " " + std::to_string(g.sourcebeg) + ".." + std::to_string(g.sourcelast);
            for (int k = 0; k < g.sourcelines.fcount; ++k) s += " " + std::to_string(g.sourcelines[k]);
            for (int k = 0; k < g.Description.Count(); ++k) s += "\n" + std::string(g.Description.LineView(k));
            for (int o = MinOrient; o <= MaxOrient; ++o)
                for (const TVect& v : g.SourceCoords(o).Coords) s += " " + std::to_string(v.x) + "," + std::to_string(v.y) + "," + std::to_string(v.z);
            s += "\n";
        }
        s += "scan params " + std::to_string(job.FScanParams.ParamsCount()) + " error " +
             std::to_string(job.FSignificantReadError) + "\n";
    }
    return s;
}

// Reads with the Gaussian and GAMESS readers and the orbitals, as the program does.
std::string ReadOn(int threads, const std::string& path, TJobFileType kind) {
    InstallOrbitalServices();
    TThreadsScope scope(threads);
    TResultData data;
    data.ReadFromFile(path, kind);
    return KeptText(data, path);
}


// Every Gaussian and GAMESS output of the test data reads the same on one thread
// and on four (the generated logs are compared by the golden dumps, read on four).
TEST(ReadStepsOnThreadsTest, EveryGaussianAndGamessOutputReadsAsOnOneThread) {
    QV_REQUIRE_TESTDATA("gaussian");
    int compared = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(qvtest::TestDataDir())) {
        if (!e.is_regular_file()) continue;
        const std::string path = e.path().string();
        const TJobFileType kind = WatchFileType(path);
        if (kind != jftGauss && kind != jftGamess && kind != jftGaussOrGamess) continue;
        const std::string one = ReadOn(1, path, kind);
        EXPECT_EQ(one.find("cannot be read"), std::string::npos) << path;
        EXPECT_EQ(one, ReadOn(4, path, kind)) << path;
        ++compared;
    }
    EXPECT_GT(compared, 20);
}

// A Stop of the reading that says stop after PollsLeft polls and notes a poll off the calling thread.
std::atomic<int> PollsLeft{0};
std::atomic<bool> PolledOffCaller{false};
std::thread::id Caller;
bool StopAfterPolls() {
    if (std::this_thread::get_id() != Caller) PolledOffCaller = true;
    return PollsLeft.fetch_sub(1) <= 0;
}

// Generated optimisation logs, bigger than those of the golden dumps: a chain of 40
// atoms in 150 steps, Gaussian and GAMESS.
TEST(ReadStepsOnThreadsTest, GeneratedOptimisationLogsReadAsOnOneThread) {
    QV_REQUIRE_TESTDATA("../tools/mkglog.py");
    const std::filesystem::path dir = qvtest::TempDir("readsteps");
    const std::pair<std::string, std::string> logs[] = {
        {qvtest::TestDataFile("../tools/mkglog.py").string(), (dir / "gaussian.log").string()},
        {std::string(qvtest::SourceDir()) + "/tools/mkgamesslog.py", (dir / "gamess.log").string()}};
    for (const auto& [script, log] : logs) {
        ASSERT_EQ(std::system(("python3 '" + script + "' 40 150 > '" + log + "'").c_str()), 0) << script;
        const TJobFileType kind = WatchFileType(log);
        const std::string one = ReadOn(1, log, kind);
        EXPECT_NE(one.find("steps 150"), std::string::npos) << log;
        EXPECT_EQ(one, ReadOn(4, log, kind)) << log;
        // Stopped when its steps are read: the read ends at once with EReadingStopped.
        for (int threads : {1, 4}) {
            TThreadsScope scope(threads);
            Caller = std::this_thread::get_id();
            PollsLeft = 0;
            PolledOffCaller = false;
            TResultData data;
            data.Hooks.ReadingStop = TReadingStop(StopAfterPolls);
            EXPECT_THROW(data.ReadFromFile(log, kind), EReadingStopped) << log << " " << threads;
            EXPECT_FALSE(PolledOffCaller);
        }
    }
}

// A job of steps 0..count-1 read by a reader that records its job-wide work and
// fails at the given steps.
struct TFakeRead {
    std::vector<int> order;      // job-wide work, in the order it ran
    std::vector<int> failat;     // steps that throw after their work was recorded
    void operator()(TJobData& job, int count) {
        ReadNewSteps(job, count, [this](TStepGeometry& step, int i) {
            step.Add(TVect{static_cast<double>(i), 0, 0});
            InStepOrder(step, [this, i] { order.push_back(i); });
            for (int f : failat)
                if (f == i) throw std::runtime_error("step " + std::to_string(i));
        });
    }
};

TEST(ReadStepsOnThreadsTest, JobWorkRunsInStepOrderAndAFailingStepEndsTheReadAsOnOneThread) {
    struct TCase {
        std::vector<int> failat;
        int kept;            // steps of the second read kept
        const char* error;   // what the read throws, or nullptr
    };
    const TCase cases[] = {{{}, 200, nullptr}, {{130}, 131, "step 130"}, {{170, 60, 61}, 61, "step 60"}, {{0}, 1, "step 0"}};
    for (const TCase& c : cases)
        for (int threads : {1, 5}) {
            TThreadsScope scope(threads);
            TJobData job(nullptr);
            TFakeRead read;
            read(job, 3); // steps already there stay
            read.order.clear();
            read.failat = c.failat;
            std::string error;
            try {
                read(job, 200);
            } catch (const std::runtime_error& e) {
                error = e.what();
            }
            SCOPED_TRACE(std::to_string(threads) + " threads, " + std::to_string(c.kept) + " kept");
            EXPECT_EQ(error, c.error ? c.error : "");
            ASSERT_EQ(job.GeometriesCount(), 3 + c.kept);
            std::vector<int> expected;
            for (int i = 0; i < c.kept; ++i) expected.push_back(i);
            EXPECT_EQ(read.order, expected);
            for (int i = 0; i < c.kept; ++i) EXPECT_EQ(job.Step(3 + i)->GetVect(0).x, i);
        }
}


// Stop is asked on the calling thread only; once it says stop, the other threads
// end at their next step (here they wait in a step until Stop came) and the read
// throws EReadingStopped without keeping what it read on threads.
TEST(ReadStepsOnThreadsTest, StopPolledOnTheCallingThreadEndsEveryThread) {
    constexpr int count = 20000;
    for (int threads : {1, 6}) {
        TThreadsScope scope(threads);
        Caller = std::this_thread::get_id();
        PollsLeft = 20;
        PolledOffCaller = false;
        TResultData data;
        data.Hooks.ReadingStop = TReadingStop(StopAfterPolls);
        TJobData& job = *data.NewJob();
        std::atomic<int> reads{0};
        bool threw = false;
        try {
            ReadNewSteps(job, count, [&](TStepGeometry& step, int) {
                while (std::this_thread::get_id() != Caller && PollsLeft.load() >= 0) std::this_thread::yield();
                ++reads;
                step.Add(TVect{1, 2, 3});
            });
        } catch (const EReadingStopped&) {
            threw = true;
        }
        SCOPED_TRACE(threads);
        EXPECT_TRUE(threw);
        EXPECT_FALSE(PolledOffCaller);
        EXPECT_LT(reads.load(), count);
        EXPECT_LE(job.GeometriesCount(), threads == 1 ? 20 : 0);
    }
}

} // namespace readstepstest
