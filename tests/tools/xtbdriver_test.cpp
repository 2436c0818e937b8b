// The xtb driver: argument texts, job.inp, the scan-parameter text and its angle cleaning, the
// result-file loader, and real xtb runs on tiny molecules.
#include "test_data.h"
#include "foundation/text_numbers.h"
#include "foundation/text_basic.h"
#include "molecule/mol_data.h"
#include "molecule/current_molecule.h"
#include "platform/event_pump.h"
#include "platform/notifier.h"
#include "platform/paths.h"
#include "platform/ui/qt_process_runner.h"
#include "results/parser_list.h"
#include "foundation/safe_save.h"
#include "tools/xtb_driver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <iomanip>
#include <set>
#include <sstream>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>

#include "foundation/progress_windows.h"
#include "foundation/simple_helpers.h"

namespace xtbdriver_test {

// Scan parameters hold angles in radians while texts and job files use degrees; multiplying by Deg
// turns degrees into radians.
constexpr double Deg = std::numbers::pi / 180;

// The hydrogens mirror each other in y and the oxygen lies on the mirror plane. The gradient test
// relies on that symmetry.
TMolData XtbWater() {
    TMolData m;
    m.AddAtom(8, Vector(0, 0, 0.1173));
    m.AddAtom(1, Vector(0, 0.7572, -0.4692));
    m.AddAtom(1, Vector(0, -0.7572, -0.4692));
    return m;
}

// A chain of n carbons along x.
TMolData Chain(int n) {
    TMolData m;
    // Every second atom is shifted by 0.1, so that no three neighbours lie exactly on a line,
    // where a dihedral angle would be undefined.
    for (int i = 0; i < n; ++i) m.AddAtom(6, Vector(1.5 * i, 0.1 * (i % 2), 0));
    return m;
}

// beg and step are stored as given: lengths for a distance, radians for an angle or a dihedral.
TPESScanParam Param(TVariInfo v, bool isauto, double beg, int count, double step) {
    TPESScanParam p;
    p.vari = v;
    p.auto_ = isauto;
    p.beg = beg;
    p.stepscount = count;
    p.step = step;
    return p;
}

// The lines after the coordinate block.
std::vector<std::string> Tail(const std::vector<std::string>& lines) {
    // The first "$end" closes the coordinate block. The text must contain one, since the result
    // starts at the line after it.
    auto it = std::find(lines.begin(), lines.end(), "$end");
    return {it + 1, lines.end()};
}

// Base of the tests that look at messages. Clearing in SetUp makes the last message one of the
// test itself.
struct Quiet : ::testing::Test {
    void SetUp() override {
        qv::GetHeadlessNotifier().quiet = true;
        qv::GetHeadlessNotifier().Clear();
    }
    static std::string LastMessage() {
        const auto& m = qv::GetHeadlessNotifier().messages;
        // Returns empty text if nothing was reported, so a missing message fails the comparison
        // instead of reading from an empty list.
        return m.empty() ? std::string() : m.back().text;
    }
};

} // namespace xtbdriver_test

using namespace xtbdriver_test;

TEST(XtbCommand, TextsAndArgumentsOfEveryJobKind) {
    const std::string f = "/s";
    // One job and the command text it must give. xtb is told the number of unpaired electrons,
    // which is the multiplicity less one: multiplicity 3 becomes "--uhf 2". Nothing is run, so the
    // folder "/s" need not exist.
    struct Case {
        TXtbJobKind kind;
        int charge, mult, gfn, level;
        bool grad, molden;
        std::string text;
    } cases[] = {
        {TXtbJobKind::SinglePoint, 0, 1, 2, 0, true, false,
         "\"/s/geom.xyz\" --sp --grad --chrg 0 --uhf 0 --gfn 2 > \"/s/res.out\""},
        {TXtbJobKind::SinglePoint, -1, 3, 1, 0, false, true,
         "\"/s/geom.xyz\" --sp --molden --chrg -1 --uhf 2 --gfn 1 > \"/s/res.out\""},
        {TXtbJobKind::Frequencies, 0, 1, 2, 0, false, false,
         "\"/s/geom.xyz\" --hess --chrg 0 --uhf 0 --gfn 2 > \"/s/res.out\""},
        {TXtbJobKind::Optimization, 0, 1, 2, 1, false, false,
         "\"/s/geom.xyz\" --opt  normal --chrg 0 --uhf 0 --gfn 2 > \"/s/res.out\""},
        // An unknown level gives an empty word: three blanks after "--opt".
        {TXtbJobKind::Optimization, 0, 1, 2, 5, false, false,
         "\"/s/geom.xyz\" --opt   --chrg 0 --uhf 0 --gfn 2 > \"/s/res.out\""},
        {TXtbJobKind::InputFile, 1, 2, 2, 0, false, false,
         "\"/s/job.inp\" coord --opt  crude --chrg 1 --uhf 1 --gfn 2 > \"/s/res.out\""},
    };
    for (const Case& c : cases) {
        const TXtbCommand cmd = XtbCommand(c.kind, f, c.charge, c.mult, c.gfn, c.level, c.grad, c.molden);
        EXPECT_EQ(cmd.Text, c.text);
        // The argument list holds the same words, without the redirection and empty words.
        std::string joined;
        // The list goes to the program without a shell, where an empty word would arrive as an
        // argument of its own; so it must not contain any.
        for (const std::string& a : cmd.Arguments) {
            EXPECT_FALSE(a.empty());
            joined += (joined.empty() ? "" : " ") + a;
        }
        std::string words;
        // The expected words come from the text: cut before " > ", split at blanks, quotes taken
        // off. Splitting swallows the double blanks around the level word, so an unknown level
        // adds nothing.
        for (const std::string& w : SeekStrings(c.text.substr(0, c.text.find(" > "))))
            words += (words.empty() ? "" : " ") + CuttenStringOf(w, "\"");
        EXPECT_EQ(joined, words) << c.text;
    }
    // Levels are indexes: 0 is crude, 1 normal and 2 extreme, while 5 above has no word.
    EXPECT_EQ(XtbLevelWord(2), "extreme");
}

TEST(XtbJobInp, FixedAtomsConstraintsAndScans) {
    const TMolData water = XtbWater();
    const std::vector<std::string> all = XtbJobInpLines(water, 0, nullptr, nullptr);
    ASSERT_EQ(all.size(), 6u);
    EXPECT_EQ(all[0], "$coord");
    // Bohr, the decimal point at 6, 28 and 50, then six blanks and the symbol.
    EXPECT_EQ(all[1].substr(0, 51), "    0.00000000000000      0.00000000000000      0.2");
    // find counts from 0, so column 50 is index 49.
    EXPECT_EQ(all[1].find('.', 30), 49u);

    const std::vector<int> fixed = {0, 1, 2};
    // Atom indexes count from 0 in the program and from 1 in the file.
    EXPECT_EQ(Tail(XtbJobInpLines(water, 0, nullptr, &fixed)), (std::vector<std::string>{"$fix", "atoms: 1,2,3", "$end"}));

    // An automatic parameter keeps its present value: it is written as "auto" and gets no $scan
    // block. A scan gives first value, last value and count, with last = first + (count - 1) *
    // step: 72 steps of 5 degrees from 0 end at 355, and 3 steps of 0.1 from 1 end at 1.2.
    struct Case {
        TPESScanParam p;
        double fconst;
        std::vector<std::string> tail;
    } cases[] = {
        {Param(RangeVari(2, 6), true, 0, 1, 0), 1.0,
         {"$constrain", " force constant=1", " distance: 3,7,auto", "$end"}},
        {Param(Angle2Vari(0, 1, 2, 3), false, 0, 72, 5 * Deg), 0.5,
         {"$constrain", " force constant=0.5", " dihedral: 1,2,3,4,0", "$scan", " 1: 0,355,72", "$end"}},
        {Param(RangeVari(0, 1), false, 1.0, 3, 0.1), 0.01,
         {"$constrain", " force constant=0.01", " distance: 1,2,1", "$scan", " 1: 1,1.2,3", "$end"}},
    };
    // Seven atoms, because the first case refers to index 6.
    const TMolData chain = Chain(7);
    for (const Case& c : cases) {
        TPESScanParamsList l;
        l.Add(c.p);
        EXPECT_EQ(Tail(XtbJobInpLines(chain, c.fconst, &l, nullptr)), c.tail);
    }
    TPESScanParamsList angle;
    // 1.9106 radians are 109.47 degrees. One step is no scan, so the value is held and the block
    // has four lines, without $scan.
    angle.Add(Param(AngleVari(0, 1, 2), false, 1.9106, 1, 0));
    const std::vector<std::string> t = Tail(XtbJobInpLines(chain, 1, &angle, nullptr));
    ASSERT_EQ(t.size(), 4u);
    ASSERT_EQ(t[2].rfind(" angle: 1,2,3,", 0), 0u) << t[2];
    // The prefix " angle: 1,2,3," is 14 characters long; the number begins right after it.
    EXPECT_NEAR(StrToFloat(t[2].substr(14)), 109.47, 0.005);
}

TEST_F(Quiet, ScanTextParser) {
    TPESScanParamsList l;
    // The count of leading atom numbers decides the type: two for a distance, three for an angle,
    // four for a dihedral. Then "f" holds the present value, while "s" in either case is followed
    // by start, number of steps and step. Blank lines are skipped.
    ASSERT_TRUE(l.UpdateFromStringList({"1 2 f", "", "  ", "2 3 4 S 120 5 2.5", "1 2 3 4 s -60 72 5"}));
    ASSERT_EQ(l.FCount(), 3);
    EXPECT_EQ(l.FItems[0].vari.typ, vtRange);
    EXPECT_TRUE(l.FItems[0].auto_);
    EXPECT_EQ(l.FItems[0].stepscount, 1);
    EXPECT_EQ(l.FItems[0].beg, 0);
    EXPECT_EQ(l.FItems[1].vari.typ, vtAngle);
    // The line "2 3 4" counts atoms from 1, the parameter from 0.
    EXPECT_EQ(l.FItems[1].vari.num1, 1);
    EXPECT_EQ(l.FItems[1].vari.num3, 3);
    // Typed in degrees, stored in radians.
    EXPECT_NEAR(l.FItems[1].beg, 120 * Deg, 1e-12);
    EXPECT_EQ(l.FItems[1].stepscount, 5);
    EXPECT_NEAR(l.FItems[1].step, 2.5 * Deg, 1e-12);
    EXPECT_EQ(l.FItems[2].vari.typ, vtAngle2);
    EXPECT_FALSE(l.FItems[2].auto_);

    // In turn: no step size, a single atom, five atoms, no letter, a number after "f", and atom 0
    // where counting starts at 1.
    for (const char* bad : {"1 2 s 1.0 10", "1 s 1.0 10 0.1", "1 2 3 4 5 s 1 2 3", "1 2", "1 2 f 3", "0 2 f"}) {
        qv::GetHeadlessNotifier().Clear();
        TPESScanParamsList b;
        EXPECT_FALSE(b.UpdateFromStringList({"1 2 s 1.5 3 0.1", bad})) << bad;
        EXPECT_EQ(b.FCount(), 1) << bad; // what came before the bad line stays
        EXPECT_EQ(LastMessage(), "Incorrect scan parameters text") << bad;
    }
    TPESScanParamsList n;
    // A word in place of a number is not answered with false and a message; it comes out as an
    // exception, which callers have to expect.
    EXPECT_THROW(n.UpdateFromStringList({"1 2 s x 10 0.1"}), std::exception);
}

TEST(ScanText, DefaultLinesOfEachType) {
    TPESScanParamsList l;
    l.Add(Param(RangeVari(0, 1), false, 1.5, 0, 0));
    l.Add(Param(AngleVari(0, 1, 2), false, 104.5 * Deg, 0, 0));
    l.Add(Param(Angle2Vari(0, 1, 2, 3), true, -60 * Deg, 1, 0));
    // Although this parameter is automatic with one step, its line is still written as a scan with
    // default steps.
    std::vector<std::string> text = {"old"};
    l.UpdateStringList(text);
    // The old line is gone: the text is replaced, not extended. Distances get 20 steps of 0.1,
    // angles 20 of 5 degrees and dihedrals 72 of 5 degrees, a full turn.
    ASSERT_EQ(text.size(), 3u);
    EXPECT_EQ(text[0], "1  2  s  1.5  20  0.1");
    EXPECT_EQ(text[1], "1  2  3  s  104.5  20  5.0");
    EXPECT_EQ(text[2], "1  2  3  4  s  -60  72  5.0");
}

TEST_F(Quiet, CleanAnglesSnapsAnglesOnlyAndKeepsEachLine) {
    struct Case {
        // An angle beyond half a turn is first brought back by 360, so 200 becomes -160. Then a
        // value close to a round one moves onto it: 61.4 goes to 60, but 62 is too far away and
        // stays.
        double in, out;
    } snaps[] = {{179.2, 180}, {-179.5, -180}, {61.4, 60}, {62, 62}, {200, -160}, {-200, 160}, {0.7, 0}, {134, 135}};
    for (const Case& c : snaps) EXPECT_NEAR(CleanAngleDegrees(c.in), c.out, 1e-9) << c.in;

    // Only the start value of an angle or dihedral may change. The distance 1.234, the step counts
    // and the step sizes come back as typed, with the words now two blanks apart.
    std::vector<std::string> lines = {"1 2 3 4 s 179.2 10 2.5", "1 2 s 1.234 5 0.05", "2 3 4 f", "1 2 3 s 200 4 6"};
    ASSERT_TRUE(CleanScanAngles(lines));
    EXPECT_EQ(lines, (std::vector<std::string>{"1  2  3  4  s  180  10  2.5", "1  2  s  1.234  5  0.05", "2  3  4  f",
                                               "1  2  3  s  -160  4  6"}));
    // The first line would snap to 180 by itself. The second cannot be read, so the whole text
    // must stay as it was.
    std::vector<std::string> bad = {"1 2 3 4 s 179.2 10 2.5", "1 q"};
    const std::vector<std::string> before = bad;
    EXPECT_FALSE(CleanScanAngles(bad));
    EXPECT_EQ(bad, before);
}

TEST_F(Quiet, ResultFileLoaderWaitsForTheFile) {
    const std::filesystem::path dir = qvtest::TempDir("xtbloader");
    const std::string late = (dir / "late").string();
    // Writes the file 300 ms after the loader has begun to look for it, so a loader that looked
    // just once would fail.
    std::thread writer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        std::ofstream(late) << "$energy\n     1    -5.07   -5.07   -5.07\n$end\n";
    });
    TParserList l;
    // The result is kept and checked after join. A failed ASSERT leaves the function, and
    // destroying a thread that was not joined would end the whole program.
    const bool ok = hfSafeLoadXtbFromFile(l, late, "");
    writer.join();
    ASSERT_TRUE(ok);
    // The loaded list has the file's three lines.
    EXPECT_EQ(l.Count(), 3);

    // Never written: the second message after about five seconds.
    TParserList none;
    EXPECT_FALSE(hfSafeLoadXtbFromFile(none, (dir / "energy").string(), ""));
    EXPECT_EQ(LastMessage(), "xtb computation error: can't read the file \"" + (dir / "energy").string() +
                                 "\" which must be computed by xtb.");
}

// ------------------------------------------------------------------ runs

namespace xtbdriver_test {

// Runs the real xtb through a real process runner. The runner is a member, so it lives through the
// test body, and TearDown takes it out before it is destroyed.
struct XtbRuns : Quiet {
    qv::QtProcessRunner runner;
    void SetUp() override {
        Quiet::SetUp();
        qv::SetProcessRunner(&runner);
        TProgComputator& c = ProgComputator();
        // ProgComputator is shared between tests, so options and a replaced program left by
        // another test are reset here.
        c.Prefs = TXtbPrefs{};
        // Has to come before the check below, which asks for the program that will really be run.
        c.FExeOverride.clear();
        qv::Paths::SetCacheDir(qvtest::TempDir("xtb-cache"));
        QV_REQUIRE_PROGRAM(!c.ExeFile().empty(), "xtb (Debian package xtb)");
    }
    void TearDown() override {
        qv::SetProcessRunner(nullptr);
        qv::Paths::SetCacheDir({});
    }
    // xtb's own command-line run of the same structure: its energy.
    static double OwnEnergy(const TMolData& mol, const std::string& name) {
        const std::filesystem::path d = qvtest::TempDir(name);
        std::ofstream f(d / "m.xyz");
        // An xyz file begins with the atom count and a title line, here left empty.
        f << mol.AtomsCount() << "\n\n";
        for (int i = 0; i < mol.AtomsCount(); ++i)
            f << static_cast<int>(mol.Atom(i).AtomType) << " " << std::setprecision(12) << mol.Atom(i).Pos.x << " " << mol.Atom(i).Pos.y
              << " " << mol.Atom(i).Pos.z << "\n";
        // Closing writes out the buffered text; xtb would otherwise find an incomplete file.
        f.close();
        // One thread is enough for such small molecules. Both output streams go to out.txt, where
        // the energy is looked for.
        const std::string cmd = "cd '" + d.string() + "' && OMP_NUM_THREADS=1 xtb m.xyz --sp > out.txt 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
        // Its summary line "| TOTAL ENERGY  -5.070370761850 Eh |".
        std::ifstream out(d / "out.txt");
        std::string line;
        while (std::getline(out, line)) {
            const std::vector<std::string> w = SeekStrings(line);
            // The leading bar is word 0, so the number is word 3.
            if (w.size() >= 4 && w[1] == "TOTAL" && w[2] == "ENERGY") return StrToFloat(w[3]);
        }
        // ASSERT cannot be used in a function that returns a value; this marks the test as failed
        // and lets it go on.
        ADD_FAILURE() << "no energy from xtb in " << d;
        return 0;
    }
};

} // namespace xtbdriver_test

TEST_F(XtbRuns, SinglePointGradientsAndChargesOfWater) {
    TProgComputator& c = ProgComputator();
    const TMolData w = XtbWater();
    double e = 0;
    ASSERT_TRUE(c.ComputeEnergy(w, 0, 1, e));
    // The driver must get the same energy as a plain command-line run of the same structure.
    EXPECT_NEAR(e, OwnEnergy(w, "xtbown-water"), 1e-6);
    const std::string first = c.FScratchPath;
    EXPECT_TRUE(std::filesystem::exists(c.ScratchFile("batfile.sh")));
    // xtb's restart file would start the next run from this one's orbitals.
    EXPECT_TRUE(std::filesystem::exists(c.ScratchFile("xtbrestart")));
    // A planted file that shows whether the next job starts in an emptied folder.
    SafeSaveBytes(c.ScratchFile("left.txt"), "left by the job before");

    double e2 = 0;
    const std::unique_ptr<TVectsArray> g = c.ComputeEnergyAndGradients(w, 0, 1, e2);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->Count(), 3);
    EXPECT_NEAR(e2, e, 1e-9);
    // The folder of a job that ended is emptied for the next one.
    EXPECT_EQ(c.FScratchPath, first);
    EXPECT_FALSE(std::filesystem::exists(c.ScratchFile("left.txt")));
    // Up to five lines are asked for and two come back, so the script was written anew and not
    // added to the previous job's.
    EXPECT_EQ(LastLinesOfFile(c.ScratchFile("batfile.sh"), 5).size(), 2u);
    // The two hydrogens are mirror images.
    EXPECT_NEAR((*g)[1].y, -(*g)[2].y, 1e-8);

    const std::unique_ptr<TDoubleArray> q = c.ComputeMullCharges(w, 0, 1);
    ASSERT_TRUE(q);
    ASSERT_EQ(q->Count(), 3);
    // Oxygen draws electrons from the hydrogens, and in a neutral molecule the three charges add
    // up to zero.
    EXPECT_LT((*q)[0], 0);
    EXPECT_NEAR((*q)[0] + (*q)[1] + (*q)[2], 0, 1e-6);
    // A job run for charges also leaves its energy behind, equal to that of the first run.
    EXPECT_TRUE(c.FHasLastEnergy);
    EXPECT_NEAR(c.FLastEnergy, e, 1e-9);
}

TEST_F(XtbRuns, ImpossibleChargeOrMultiplicityIsRefusedBeforeAnyFile) {
    // Water has 10 electrons: a charge above 10 leaves fewer than none, and 10 electrons have an
    // odd multiplicity of at most 11.
    struct Case {
        int charge, mult;
        const char* message;
    };
    const Case cases[] = {
        {0, 2, "Charge 0 leaves 10 electrons: the multiplicity can be 1, 3, 5, 7, 9 or 11, not 2."},
        {0, 13, "Charge 0 leaves 10 electrons: the multiplicity can be 1, 3, 5, 7, 9 or 11, not 13."},
        {12, 1, "Charge 12 is impossible: the molecule has 10 electrons, so its charge can be at most 10."},
    };
    TProgComputator& c = ProgComputator();
    const std::string before = c.FScratchPath;
    for (const Case& k : cases) {
        double e = 0;
        EXPECT_FALSE(c.ComputeEnergy(XtbWater(), k.charge, k.mult, e)) << k.charge << " " << k.mult;
        // The refusal comes before a job folder is chosen, so the path stays as it was.
        EXPECT_EQ(c.FScratchPath, before);
        EXPECT_EQ(LastMessage(), k.message);
    }
}

TEST_F(XtbRuns, OptimisationConstraintAndScansOfWater) {
    TProgComputator& c = ProgComputator();
    const std::unique_ptr<TMMGeomsTrajectory> opt = c.DoOPtComputation(XtbWater(), 0, 1, 1);
    ASSERT_TRUE(opt);
    // At least two geometries are needed to compare the last with the first.
    ASSERT_GT(opt->FCount(), 1);
    EXPECT_TRUE(opt->Item(0).FHasEnergy);
    EXPECT_LT(opt->Item(opt->FCount() - 1).FEnergy, opt->Item(0).FEnergy);

    // The oxygen and one hydrogen are held; the other hydrogen can still move.
    const std::vector<int> fixed = {0, 1};
    const std::unique_ptr<TMMGeomsTrajectory> fix =
        c.DoScanComputation(XtbWater(), 0, 1, 1, 0, nullptr, &fixed, true, false);
    ASSERT_TRUE(fix);
    ASSERT_GT(fix->FCount(), 0);
    const TMMGeom& f = fix->Item(fix->FCount() - 1);
    EXPECT_NEAR(CoordsDist(f.Atom(0).Pos, f.Atom(1).Pos), 0.9594, 2e-3); // the fixed pair keeps its length

    TPESScanParamsList scan;
    // Asks for O-H distances of 1.0, 1.1 and 1.2, which must give one geometry each.
    scan.Add(Param(RangeVari(0, 1), false, 1.0, 3, 0.1));
    const std::unique_ptr<TMMGeomsTrajectory> s = c.DoScanComputation(XtbWater(), 0, 1, 1, 1.0, scan, false, false);
    ASSERT_TRUE(s);
    // Stops here on a wrong count, since the loop below reads three items.
    ASSERT_EQ(s->FCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(CoordsDist(s->Item(i).Atom(0).Pos, s->Item(i).Atom(1).Pos), 1.0 + 0.1 * i, 0.03);
    // The flag before the last chooses between held atoms (true) and a scan (false). Whichever is
    // chosen must be supplied: here held atoms are asked for without a list, and next a scan is
    // asked for with only held atoms given.
    EXPECT_THROW(c.DoScanComputation(XtbWater(), 0, 1, 1, 1.0, nullptr, nullptr, true, false), EQuorvantaError);
    EXPECT_THROW(c.DoScanComputation(XtbWater(), 0, 1, 1, 1.0, nullptr, &fixed, false, false), EQuorvantaError);
}

TEST_F(XtbRuns, FailedRunShowsTheEndOfItsOutput) {
    const std::filesystem::path d = qvtest::TempDir("xtbfail");
    const std::filesystem::path script = d / "fakextb";
    {
        // The inner block closes the file before it is run, so the whole script is on disk and no
        // longer open for writing.
        std::ofstream f(script);
        f << "#!/bin/sh\necho line one\necho '#ERROR! the input is broken'\nexit 3\n";
    }
    // The system refuses to start a script that lacks the right to execute.
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    TProgComputator& c = ProgComputator();
    c.FExeOverride = script.string();
    double e = 0;
    EXPECT_FALSE(c.ComputeEnergy(XtbWater(), 0, 1, e));
    const std::string m = LastMessage();
    // The message has to carry both the exit code and the program's last lines, where the reason
    // usually stands.
    EXPECT_NE(m.find("exit code 3"), std::string::npos) << m;
    EXPECT_NE(m.find("#ERROR! the input is broken"), std::string::npos) << m;
    c.FExeOverride.clear();
}

namespace xtbdriver_test {

// A stand-in xtb and a cache folder of the test's own; needs no real xtb.
struct XtbScratch : Quiet {
    qv::QtProcessRunner runner;
    std::filesystem::path cache;
    void SetUp() override {
        Quiet::SetUp();
        qv::SetProcessRunner(&runner);
        cache = qvtest::TempDir("xtb-scratch-cache");
        qv::Paths::SetCacheDir(cache);
    }
    void TearDown() override {
        // Done here and not at the end of the test, so it also happens when an ASSERT leaves the
        // test early.
        ProgComputator().FExeOverride.clear();
        qv::SetProcessRunner(nullptr);
        qv::Paths::SetCacheDir({});
    }
};

} // namespace xtbdriver_test

TEST_F(XtbScratch, ARunRemovesTheFoldersThatEndedCopiesLeft) {
    const std::filesystem::path script = qvtest::TempDir("xtbscratch") / "fakextb";
    {
        std::ofstream f(script);
        f << "#!/bin/sh\nexit 1\n";
    }
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    // Gives a process number that was in use and no longer is. A made-up number could belong to a
    // running process, whose folder must stay.
    const pid_t child = ::fork();
    // _exit leaves at once, without the exit handlers and buffered output copied from the test
    // program. The parent then waits for the child, because until then its number would still
    // count as taken.
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    // Folder names carry the number of the process that made them, which tells a later run whether
    // the owner is still there.
    const std::filesystem::path left = cache / "scratch" / ("xtb-" + std::to_string(child) + "-4");
    // The parent of the test program is another live process, so its folder stands for a second
    // copy that is still working.
    const std::filesystem::path running = cache / "scratch" / ("xtb-" + std::to_string(::getppid()) + "-0");
    std::filesystem::create_directories(left);
    std::filesystem::create_directories(running);
    TProgComputator& c = ProgComputator();
    c.FExeOverride = script.string();
    double e = 0;
    // The script just exits with 1. The job fails, but the old folders are cleared away all the
    // same.
    EXPECT_FALSE(c.ComputeEnergy(XtbWater(), 0, 1, e));
    EXPECT_FALSE(std::filesystem::exists(left));
    EXPECT_TRUE(std::filesystem::exists(running));
    // The folder of the failed job itself stays, in the same place as the others.
    EXPECT_TRUE(std::filesystem::exists(c.FScratchPath));
    EXPECT_EQ(std::filesystem::path(c.FScratchPath).parent_path(), cache / "scratch");
}

namespace xtbdriver_test {

// Presses Stop of the progress window at its first pump.
class StopAtOnce final : public qv::EventPump {
public:
    void ProcessMessages() override;
    // The program is not closing, so the run can end early here only through the button.
    bool Terminating() const override { return false; }
};

} // namespace xtbdriver_test

// Defined outside the class; the pump is called while the driver waits for the program, when the
// progress window belongs to the running job.
void xtbdriver_test::StopAtOnce::ProcessMessages() { OutProcNoPercentForm().CancelButtonClick(); }

// Each program is stopped at once, then given time to show whether it lives on, and then a real
// job follows. The first dies on the polite request; the second ignores it and has to be killed.
TEST_F(XtbRuns, StopEndsTheProgramAlsoOneThatIgnoresTheRequestAndTheNextJobRunsInAFreshFolder) {
    const std::filesystem::path d = qvtest::TempDir("xtbstop");
    // Each script would write its marker after three seconds if it were still alive.
    struct {
        const char* name;
        const char* body;
    } programs[] = {
        {"slowxtb", "#!/bin/sh\nsleep 3\necho finished > marker\n"},
        // Ignores the request to end: killed after the grace period.
        {"deafxtb", "#!/bin/sh\ntrap '' TERM\nsleep 3\necho finished > marker\n"},
    };
    TProgComputator& c = ProgComputator();
    for (const auto& p : programs) {
        SCOPED_TRACE(p.name);
        const std::filesystem::path script = d / p.name;
        {
            std::ofstream f(script);
            f << p.body;
        }
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        c.FExeOverride = script.string();
        StopAtOnce pump;
        // The pump is a local of this pass, so it is taken out right after the run.
        qv::SetEventPump(&pump);
        const bool ran = c.DoFreqComputation(XtbWater(), 0, 1);
        qv::SetEventPump(nullptr);
        EXPECT_FALSE(ran);
        EXPECT_TRUE(c.FLastStopped);
        // A stopped run must release the busy state as well, or the program would go on looking
        // occupied.
        EXPECT_FALSE(qv::BusyGuard::IsBusy());
        // Kept, because the next job changes FScratchPath.
        const std::string stopped = c.FScratchPath;
        // The program is gone: it never writes its marker.
        std::this_thread::sleep_for(std::chrono::milliseconds(3500));
        // The wait of 3.5 seconds is longer than the scripts' sleep of 3, so a survivor would have
        // written its marker into the job's folder by now.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(stopped) / "marker"));
        c.FExeOverride.clear();
        double e = 0;
        ASSERT_TRUE(c.ComputeEnergy(XtbWater(), 0, 1, e));
        // An ended job's folder is emptied and used again, but a stopped one's is not: the next
        // job moves to another folder, out of reach of anything the old one might still write.
        EXPECT_NE(c.FScratchPath, stopped);
        // The stopped run's folder went with the next job: nothing writes there any more.
        EXPECT_FALSE(std::filesystem::exists(stopped));
    }
    // No zombie child stays.
    double e = 0;
    ASSERT_TRUE(c.ComputeEnergy(XtbWater(), 0, 1, e));
    int zombies = 0;
    for (const auto& p : std::filesystem::directory_iterator("/proc")) {
        // /proc also has entries that are no processes; those without a readable stat file are
        // passed over below.
        std::ifstream st(p.path() / "stat");
        std::string stat;
        if (!std::getline(st, stat)) continue;
        // The process name stands in brackets and may itself contain blanks or brackets, so the
        // fields are counted from the last ")". In "123 (sh) Z 99" the state Z and the parent 99
        // follow it.
        const size_t close = stat.rfind(')');
        if (close == std::string::npos) continue;
        // Skips the bracket and the blank after it.
        std::istringstream rest(stat.substr(close + 2));
        char state = 0;
        int ppid = 0;
        rest >> state >> ppid;
        // State Z is a child that has ended but was not waited for; only those of this test
        // program count.
        if (ppid == ::getpid() && state == 'Z') ++zombies;
    }
    EXPECT_EQ(zombies, 0);
}

namespace xtbdriver_test {

// Keeps every text the progress window showed, at each pump of the wait.
class RecordLabels final : public qv::EventPump {
public:
    void ProcessMessages() override { labels.insert(OutProcNoPercentForm().HeadlessView().label); }
    bool Terminating() const override { return false; }
    // A set, since the same text is seen at many pumps. It keeps the texts sorted, not in the
    // order they were shown.
    std::set<std::string> labels;
};

} // namespace xtbdriver_test

// The real xtb's frequencies of an alkane: the window follows xtb's output into the Hessian as it
// comes, not only once xtb ends.
TEST_F(XtbRuns, FrequencyRunShowsTheHessianStageWhileXtbComputesIt) {
    // Dodecane, all trans: its Hessian lasts a few of the window's half-second looks at the
    // output even on a fast machine (butane's is over in a third of a second).
    std::vector<std::string> lines;
    const int carbons = 12;
    // Adds one "symbol x y z" line, the form that ReadFromStrings takes.
    auto atom = [&](const char* el, double x, double y, double z) {
        lines.push_back(std::string(el) + " " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(z));
    };
    for (int i = 0; i < carbons; ++i) {
        // Carbons zigzag between y = 0 and 0.86, which makes bonds of sqrt(1.27^2 + 0.86^2) =
        // 1.53. out points away from the chain, down from the lower carbons and up from the upper
        // ones, so C-H is sqrt(0.63^2 + 0.89^2) = 1.09.
        const double x = 1.27 * i, y = i % 2 ? 0.86 : 0.0, out = i % 2 ? 0.63 : -0.63;
        atom("C", x, y, 0);
        atom("H", x, y + out, 0.89);
        atom("H", x, y + out, -0.89);
        // The two end carbons have one neighbour and get a third hydrogen along the chain.
        if (i == 0) atom("H", x - 1.09, y, 0);
        if (i == carbons - 1) atom("H", x + 1.09, y, 0);
    }
    TMolData dodecane;
    dodecane.ReadFromStrings(lines, false, false);
    // 12 carbons, 24 hydrogens at their sides and 2 at the ends make 38.
    ASSERT_EQ(dodecane.AtomsCount(), 38);
    RecordLabels pump;
    qv::SetEventPump(&pump);
    const bool ran = ProgComputator().DoFreqComputation(dodecane, 0, 1);
    qv::SetEventPump(nullptr);
    ASSERT_TRUE(ran);
    bool hessian = false;
    // The line break is part of the search: the stage stands on a line of its own below other
    // text.
    for (const std::string& l : pump.labels) hessian |= l.find("\nHessian") != std::string::npos;
    // Collected for the failure message, so a failing run tells which stages were seen.
    std::string shown;
    for (const std::string& l : pump.labels) shown += "[" + l + "] ";
    EXPECT_TRUE(hessian) << shown;
}

TEST(XtbStage, TheLastMarkerOfTheOutputNamesTheStage) {
    // Pieces of output as they may look in the middle of a run. The marker found last wins: an SCF
    // table after "CYCLE 4" means SCF again. Text without a marker gives no stage, and a
    // displacement line cut off after "of" gives the plain "Hessian", as the rest of it has not
    // been written yet.
    const struct {
        const char* out;
        const char* stage;
    } cases[] = {
        {"", ""},
        {"  xtb version 6.5\n", ""},
        {" iter      E             dE\n   1  -5.07\n", "SCF"},
        {" iter      E\n ..... CYCLE    3 .....\n   maximum displ.:  0.02\n", "Geometry optimisation, cycle 3"},
        {" CYCLE    4 \n iter      E\n", "SCF"},
        {" CYCLE    4 \n          |                Numerical Hessian                |\n", "Hessian"},
        {"Numerical Hessian\n displacement 7 of 54\n", "Hessian: displacement 7 of 54"},
        {"Numerical Hessian\n displacement 7 of\n", "Hessian"},
    };
    for (const auto& c : cases) EXPECT_EQ(XtbStageOfOutput(c.out), c.stage) << c.out;
}
