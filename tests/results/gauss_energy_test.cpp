// Which energy a Gaussian structure and job get: the highest level of theory
// the job completed, in its final form, shown with the line it comes from.
#include <gtest/gtest.h>

#include <string>

#include "source_lines.h"
#include "test_data.h"
#include "readers/gaussian_reader.h"
#include "results/result_data.h"

namespace {

struct TEnergyStep {
    TResultData data;
    TJobData* job = data.NewJob();
    TStepGeometry* step = job->AddStep();
};

// The step's energy and that its description and source references hold line `line`.
void ExpectEnergyFromLine(const TStepGeometry& g, const TParserList& list, int line, double energy) {
    ASSERT_TRUE(g.FHasEnergy);
    EXPECT_NEAR(g.FEnergy, energy, 1e-9);
    bool described = false, sourced = false;
    for (int i = 0; i < g.Description.Count(); ++i) described |= g.Description.LineView(i) == list.GetLine(line);
    for (int k = 0; k < g.sourcelines.fcount; ++k) sourced |= GetTextLine(g.sourcelines, k).linenum == line;
    EXPECT_TRUE(described) << "not in the description: " << list.GetLine(line);
    EXPECT_TRUE(sourced) << "no source reference: " << list.GetLine(line);
}

// The last line of `list` holding `text`.
int LastLineHolding(const TParserList& list, const std::string& text) {
    for (int i = list.Count() - 1; i >= 0; --i)
        if (list.GetLine(i).find(text) != std::string_view::npos) return i;
    return -1;
}

using qvtest::FinalStructure;

const char* const ScfLine = " SCF Done:  E(RHF) =  -74.9643287914     A.U. after    7 cycles";
const char* const Mp2Line = " E2 =    -0.3795333610D-01 EUMP2 =    -0.75002282127453D+02";
const char* const Mp3Line = " E3=       -0.10518803D-01        EUMP3=      -0.75012800931D+02";
const char* const Mp4DqLine = " E4(DQ)=   -0.31002164D-02        UMP4(DQ)=   -0.75015901147D+02";
const char* const Mp4SdqLine = " E4(SDQ)=  -0.32127249D-02        UMP4(SDQ)=  -0.75016013656D+02";
const char* const Mp4SdtqLine = " E4(SDTQ)= -0.32671217E-02        UMP4(SDTQ)= -0.75016068053E+02";

} // namespace

TEST(GaussEnergyRuleTest, HighestLevelOfTheoryOfTheStructure) {
    struct Case {
        const char* what;
        std::initializer_list<std::string> lines;
        int source; // index of the line that gives the energy
        double energy;
    };
    const Case cases[] = {
        {"MP4(SDTQ) after the lower orders", {ScfLine, Mp2Line, Mp3Line, Mp4DqLine, Mp4SdqLine, Mp4SdtqLine}, 5,
         -75.016068053},
        {"MP4(SDQ) job", {ScfLine, Mp2Line, Mp3Line, Mp4DqLine, Mp4SdqLine}, 4, -75.016013656},
        {"MP4(DQ) job", {ScfLine, Mp2Line, Mp3Line, Mp4DqLine}, 3, -75.015901147},
        {"MP5 after MP4",
         {ScfLine, Mp2Line, Mp3Line, Mp4DqLine, Mp4SdqLine, Mp4SdtqLine, " E5TT     =  -0.15604492D-04",
          " EMP5DD         =  -0.12245548992D-02", " DEMP5 =  -0.11048815907D-02 MP5 =  -0.75017172935D+02"},
         8, -75.017172935},
        {"MP5 printed as the MP4 orders are",
         {ScfLine, Mp2Line, Mp3Line, Mp4DqLine, Mp4SdqLine, Mp4SdtqLine,
          " E5=       -0.41234567D-03        UMP5=      -0.75016480399D+02"},
         6, -75.016480399},
        {"QCISD(T) over the MP4 series",
         {ScfLine, Mp2Line, Mp3Line, Mp4SdqLine, Mp4SdtqLine, " DE(Corr)= -0.53354848E-01 E(CORR)=     -75.017683639",
          " QCISD(T)= -0.75017812345D+02"},
         6, -75.017812345},
        {"CCSD: the converged amplitudes",
         {ScfLine, Mp2Line, Mp3Line, Mp4SdqLine, " DE(Corr)= -0.48169987E-01 E(Corr)=     -75.012498778",
          " DE(Corr)= -0.53354848E-01 E(CORR)=     -75.017683639     Delta=-3.61D-08",
          " Wavefunction amplitudes converged. E(Corr)=     -75.017683639    "},
         6, -75.017683639},
        {"CCSD without a converged line: the last iteration's total",
         {ScfLine, Mp2Line, Mp3Line, Mp4SdqLine, " DE(Corr)= -0.15538921     E(Corr)=     -40.350735216",
          " DE(Corr)= -0.16153513     E(CORR)=     -40.356881138     Delta=-7.18D-08", " Largest amplitude= 2.43D-02"},
         5, -40.356881138},
        {"CCSD(T), then the archive entry wrapped at a field",
         {ScfLine, Mp2Line, Mp3Line, " Wavefunction amplitudes converged. E(Corr)=     -75.017683639    ",
          " CCSD(T)= -0.75017760422D+02", " 1\\1\\GINC-NODE\\SP\\RCCSD(T)-FC\\STO-3G\\H2O1\\USER\\04-Apr-2018\\0\\\\#P",
          " CCSD(T)=-75.0177604\\RMSD=2.787e-10\\PG=C02V [C2(O1),SGV(H2)]\\\\@"},
         4, -75.017760422},
        {"IPCM: the SCF repeated in the solvent",
         {" First iteration - Do gas phase", " SCF Done:  E(RHF) =  -74.9643288676     A.U. after    7 cycles",
          " Reaction Field using a Density IsoSurface Boundary", " Tomasi Approximation I",
          " SCF Done:  E(RHF) =  -74.9889132637     A.U. after   10 cycles", " Tomasi Approximation I",
          " Self polarization converged in  15 iterations.",
          " SCF Done:  E(RHF) =  -74.9913922715     A.U. after    5 cycles"},
         7, -74.9913922715},
        {"Counterpoise: the corrected total of the whole system, after the fragments' runs",
         {ScfLine, Mp2Line, " SCF Done:  E(RHF) =  -37.4821643957     A.U. after    9 cycles",
          " E2 =    -0.1012345678D+00 EUMP2 =    -0.37583398963500D+02",
          " SCF Done:  E(RHF) =  -37.4811643957     A.U. after    9 cycles",
          " E2 =    -0.1011345678D+00 EUMP2 =    -0.37582298963500D+02",
          " Counterpoise: corrected energy =     -75.001182127453",
          " Counterpoise: BSSE energy =       0.001100000000"},
         6, -75.001182127453},
        {"SCF of a displaced point, no solvent: the structure's own SCF stays",
         {" SCF Done:  E(RB3LYP) =  -155.0341     A.U. after   10 cycles",
          " SCF Done:  E(RB3LYP) =  -155.0339     A.U. after    4 cycles"},
         0, -155.0341},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TEnergyStep f;
        TParserList l;
        for (const std::string& s : c.lines) l.Add(s);
        FindReadEnergyFromGaussList(*f.step, l, 0, l.Count() - 1);
        ExpectEnergyFromLine(*f.step, l, c.source, c.energy);
    }
}

TEST(GaussEnergyRuleTest, LowerOrdersAreDescribedAsBefore) {
    // An MP4 line enters the description when it gives the energy, in its place after MP3.
    TEnergyStep f;
    TParserList l;
    for (const char* s : {ScfLine, Mp2Line, Mp3Line, Mp4DqLine, Mp4SdqLine}) l.Add(s);
    FindReadEnergyFromGaussList(*f.step, l, 0, l.Count() - 1);
    std::vector<std::string> described;
    for (int i = 0; i < f.step->Description.Count(); ++i)
        if (!f.step->Description.LineView(i).empty()) described.emplace_back(f.step->Description.LineView(i));
    EXPECT_EQ(described, (std::vector<std::string>{ScfLine, Mp2Line, Mp3Line, Mp4SdqLine}));

    // Coupled cluster overrides the series: its MP4 by-products stay out of the description.
    TEnergyStep g;
    l.Add(" CCSD(T)= -0.75017760422D+02");
    FindReadEnergyFromGaussList(*g.step, l, 0, l.Count() - 1);
    for (int i = 0; i < g.step->Description.Count(); ++i)
        EXPECT_EQ(g.step->Description.LineView(i).find("E4("), std::string_view::npos);
}

// Every real output: the final structure of each job has the energy of the highest level
// the job completed there, from the line the program printed it on. Excited-state totals
// (TD, EOM-CCSD) stay the structure's energy as before.
TEST(GaussEnergyRuleTest, EveryRealJobTakesItsHighestLevel) {
    QV_REQUIRE_TESTDATA("gaussian/cclib__basicGaussian09--water_mp5.log");
    struct Case {
        const char* file;
        int job;
        const char* line; // the text of the line that gives the energy
        double energy;
        bool single = true; // the job states one energy (an optimisation's is its steps')
    };
    const char* const B3lypGopt = " SCF Done:  E(RB3LYP) =  -382.308266602";
    const Case cases[] = {
        {"gaussian/avo1__methane.g03", 0, " SCF Done:  E(RHF) =  -40.1721595326", -40.1721595326},
        {"gaussian/cclib__basicGaussian09--C_bigbasis.out", 0, " SCF Done:  E(RHF) =  -37.6045424575", -37.6045424575},
        {"gaussian/cclib__basicGaussian09--Mo4OCl4-sp.log", 0, " SCF Done:  E(RB3LYP) =  -202.713622575", -202.713622575},
        {"gaussian/cclib__basicGaussian09--dvb_un_sp.log", 0, " SCF Done:  E(UB3LYP) =  -382.081395204", -382.081395204},
        {"gaussian/cclib__basicGaussian09--water_mp5.log", 0, " DEMP5 =  -0.11048815907D-02 MP5 =  -0.75017172935D+02",
         -75.017172935},
        {"gaussian/cclib__basicGaussian16--dvb_gopt.out", 0, B3lypGopt, -382.308266602, false},
        {"gaussian/cclib__basicGaussian16--dvb_ir.out", 0, B3lypGopt, -382.308266602},
        {"gaussian/cclib__basicGaussian16--dvb_nmr.log", 0, " SCF Done:  E(RB3LYP) =  -382.308241783", -382.308241783},
        {"gaussian/cclib__basicGaussian16--dvb_raman.out", 0, " SCF Done:  E(RB3LYP) =  -382.308266561", -382.308266561},
        {"gaussian/cclib__basicGaussian16--dvb_scan_relaxed.log", 0, " SCF Done:  E(RB3LYP) =  -382.308266289",
         -382.308266289, false},
        {"gaussian/cclib__basicGaussian16--dvb_sp.out", 0, B3lypGopt, -382.308266602},
        {"gaussian/cclib__basicGaussian16--dvb_td.out", 0, " Total Energy, E(TD-HF/TD-DFT) =  -382.112205281", -382.112205281},
        {"gaussian/cclib__basicGaussian16--water_ccsdt.log", 0, " CCSD(T)= -0.75017760422D+02", -75.017760422},
        {"gaussian/cclib__dvb_bomd.out", 0, " SCF Done:  E(RB3LYP) =  -382.218765208", -382.218765208, false},
        {"gaussian/cclib__dvb_eomccsd.log", 0, " Total Energy, E(EOM-CCSD) =  -380.388940686", -380.388940686},
        {"gaussian/cclib__dvb_scan_unrelaxed.log", 0, " SCF Done:  E(RB3LYP) =  -382.294279146", -382.294279146},
        {"gaussian/cclib__water_hf_solvent_ipcm.log", 0, " SCF Done:  E(RHF) =  -74.9913922715", -74.9913922715},
        {"gaussian/cclib__water_hf_solvent_pcm.log", 0, " SCF Done:  E(RHF) =  -74.9663496977", -74.9663496977},
        {"gaussian/custodian__linear_bend.out", 0, " SCF Done:  E(RB3LYP) =  -917.244126751", -917.244126751},
        {"gaussian/obabel__methane-pointgroup.g09", 0, " SCF Done:  E(RB3LYP) =  -40.5337482518     A.U. after    9",
         -40.5337482518, false},
        {"gaussian/obabel__methane-pointgroup.g09", 1, " SCF Done:  E(RB3LYP) =  -40.5337482518     A.U. after    1",
         -40.5337482518},
        {"gaussian/obabel__methane-pointgroup.g09", 2, " CCSD(T)= -0.40359749253D+02", -40.359749253},
        {"gaussian/obabel__methane-pointgroup.g09", 3,
         " E4(SDQ)=  -0.26760144D-02        UMP4(SDQ)=  -0.40389655695D+02", -40.389655695},
        // The last step of CBS-QB3 carries the total of the run.
        {"gaussian/obabel__methane-pointgroup.g09", 4, " CBS-QB3 (0 K)=             -40.409988", -40.409988},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " job " + std::to_string(c.job + 1));
        const std::string path = qvtest::TestDataFile(c.file).string();
        TResultData data;
        data.ReadFromFile(path, WatchFileType(path));
        ASSERT_GT(data.fjobscount, c.job);
        const TJobData& job = *data.Job(c.job);
        TParserList l;
        l.LoadFromFile(path);
        const int line = LastLineHolding(l, c.line);
        ASSERT_GE(line, 0);
        ExpectEnergyFromLine(FinalStructure(job), l, line, c.energy);
        // The job's energy agrees, whether it comes from the archive entry (7 decimals) or the structure.
        double e = 0;
        if (!c.single) continue;
        ASSERT_TRUE(job.GetEnergy(e));
        EXPECT_NEAR(e, c.energy, 5e-8);
    }
}

// A counterpoise optimisation: each step takes the corrected total of the whole system that
// follows its fragments' runs, not the first SCF or MP2 total (the whole system's, uncorrected).
TEST(GaussEnergyRuleTest, CounterpoiseOptimisationStepsTakeTheirCorrectedTotals) {
    const std::string path = qvtest::FixtureFile("gaussian/counterpoise-mp2-opt.log").string();
    TResultData data;
    data.ReadFromFile(path, WatchFileType(path));
    ASSERT_EQ(data.fjobscount, 1);
    const TJobData& job = *data.Job(0);
    ASSERT_EQ(job.GeometriesCount(), 2);
    TParserList l;
    l.LoadFromFile(path);
    ExpectEnergyFromLine(*job.Step(0), l, LastLineHolding(l, "corrected energy =   -4670.405044444567"),
                         -4670.405044444567);
    ExpectEnergyFromLine(FinalStructure(job), l, LastLineHolding(l, "Counterpoise: corrected energy ="),
                         -4670.408680229182);
}

TEST(GaussEnergyRuleTest, SolvatedScfKeepsItsOwnCycles) {
    // IPCM repeats the SCF until the reaction field converges: the cycles shown are the last SCF's.
    QV_REQUIRE_TESTDATA("gaussian/cclib__water_hf_solvent_ipcm.log");
    const std::string path = qvtest::TestDataFile("gaussian/cclib__water_hf_solvent_ipcm.log").string();
    TResultData data;
    data.ReadFromFile(path, WatchFileType(path));
    ASSERT_EQ(data.fjobscount, 1);
    const TStepGeometry& g = *data.Job(0)->GetMainGeometry();
    ASSERT_EQ(g.FSCFCycles->CyclesCount(), 5);
    EXPECT_NEAR(g.FSCFCycles->Cycles.back().Energy.value_or(0), -74.9913922714779, 1e-10);
}
