#pragma once
// What the job splitting and the reader of PSI4 outputs both look for: the SCF runs (a
// structure table followed by its SCF), the optimiser's steps, finite-difference
// displacements, the composite drivers (cbs(), n-body) and vibrational analyses, and the
// run whose structure stands for a calculation.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/geometry.h"
#include "results/job_data.h"

class TParserList;

namespace psi4out {

// "Center              X" at column 8: the header of a structure table.
bool TableHeader(std::string_view line);
// "@DF-RKS iter   3:  -382.3103779591 ...": the energy of one SCF iteration (not the
// guesses "iter SAD:" and "iter   0:").
bool ScfIterationEnergy(std::string_view line, double& e);
// "@RKS Final Energy:  -382.3082243932" (also "@DF-RHF", "@MCSCF" ...).
bool FinalEnergyLine(std::string_view line, double& e);
// The optimiser's banner that opens each of its steps: "OPTKING 2.0: for geometry
// optimizations" (at column 22 with three tabs before it, or further right).
bool OptimiserBanner(std::string_view line);
// The end of an optimisation, converged or given up.
bool OptimisationEnd(std::string_view line);
// "//    Loading displacement 3 of 13   //": displacement k of n.
bool DisplacementLine(std::string_view line, int& k, int& n);
// Later versions run each displaced structure as a computation of its own between these two frames.
bool FindifComputations(std::string_view line);
bool FindifResults(std::string_view line);
// cbs(): its setup, the banner of its results and the total of its table.
bool CbsSetup(std::string_view line);
bool CbsResults(std::string_view line);
bool CbsTotalLine(std::string_view line, double& e);
// The n-body driver (counterpoise corrections and the like): its start ("N-Body Interaction
// Abacus", later "ManyBody Setup") and its table of energies.
bool NBodyStart(std::string_view line);
bool NBodyEnd(std::string_view line);
// The results of a vibrational analysis: the frequency table of earlier versions or the
// harmonic analysis of later ones.
bool VibrationalAnalysis(std::string_view line);
// frequency() of some versions computes a gradient first to decide the projections of its
// displacements; that structure belongs to the frequencies that follow.
bool ProjectionCheck(std::string_view line);

// One SCF of the output: the first line of its structure block and its table.
struct TScfRun {
    int begin = -1;  // "==> Geometry <==" before the table, else the table's title
    int table = -1;  // the "Center              X" line
};

// The runs of first..last: every table that an SCF iteration or a final energy follows
// before the next table (the tables of gradient and response modules are no runs, nor the
// one-atom tables of the atomic computations of a SAD guess).
std::vector<TScfRun> ScfRuns(const TParserList& list, int first, int last);
// The runs of first..last; when no SCF follows any table (an excerpt, a run cut short), the
// first table as the only one.
std::vector<TScfRun> StructureRuns(const TParserList& list, int first, int last);

// The charge and multiplicity of the molecule block after the table of `run` ("Charge       = 0",
// "Multiplicity = 1"), before its SCF iterations and the next table; nothing without both.
std::optional<TChargeMultRec> RunChargeMult(const TParserList& list, const TScfRun& run, int last);

// A rule of dashes (at least 20) alone on its line, as around banners and the echoed input.
bool RuleLine(std::string_view line);

// The factor to ångström of the table whose header is at `table`: later versions print some
// tables in bohr and say so in the title.
double TableToAngstrom(const TParserList& list, int table);

// One row of a structure table.
struct TTableAtom {
    std::string symbol;  // the element's symbol, without a ghost mark
    bool ghost = false;  // "C(Gh)" or "Gh(C)": a ghost keeps its basis functions and has no nucleus
    TVect position{};    // in the unit of the table
    int line = -1;
};
// The rows of the table whose header is at `table`, up to the first blank line (lines of
// dashes between fragments are skipped); a row with fewer than four words ends the table.
std::vector<TTableAtom> TableAtoms(const TParserList& list, int table, int last);

// The run whose structure stands for the calculation of the lines first..last, of its
// runs `runs`: the last one of an optimisation; of an n-body calculation the last one with
// the most real atoms (the whole complex); of a finite-difference calculation the structure
// without displacement: when the setup counts the reference among the displacements
// ("Number of geometries (including reference) is 11."), the first one under the FINDIF banner
// of later versions and the last one loaded by earlier ones; else the one nearest to all the
// displaced ones (of two as near, the more symmetric); else the first. -1 without runs.
int MainRun(const TParserList& list, const std::vector<TScfRun>& runs, int first, int last);

} // namespace psi4out
