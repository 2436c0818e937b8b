#pragma once
// The driver of the semi-empirical program xtb: single points, gradients, charges, molden
// orbitals, optimisations, frequencies, fixed atoms, one constrained coordinate and relaxed
// scans. Each job runs in an empty scratch folder with xtb's output in "res.out" (the folder
// of the job before, emptied, when its xtb ended by itself); the driver reads xtb's result
// files back.
#include "foundation/arrays.h"
#include "molecule/geometric_parameters.h"
#include "results/mm_structure_series.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TMolData;
class TMolecule;
class TParserList;

// One coordinate of a constrained optimisation or relaxed scan: atoms 0-based, values in
// angstrom or radians.
struct TPESScanParam {
    TVariInfo vari;
    bool auto_ = false; // held at the value the structure has
    double beg = 0;
    int stepscount = 1;
    double step = 0;
};

class TPESScanParamsList {
public:
    std::vector<TPESScanParam> FItems;
    int FCount() const { return static_cast<int>(FItems.size()); }
    void Add(const TPESScanParam& p) { FItems.push_back(p); }
    // Appends the coordinates of a scan-parameter text (one per line: 2-4 atom numbers, then
    // "s start count step" or "f"); false after "Incorrect scan parameters text" at the first
    // bad line (what was appended before it stays).
    bool UpdateFromStringList(const std::vector<std::string>& strlist);
    // The text of the list with the default count and step of each type.
    void UpdateStringList(std::vector<std::string>& strlist) const;
};

// The line of one coordinate: atoms joined by two blanks, "s", the start value in angstrom or
// degrees, then count and step (given, or the defaults of the type when default_ is set).
std::string ScanParamLine(const TPESScanParam& p, bool defaults);
// "Clean angles": angles and dihedrals brought into [-180, 180] and snapped to the nearby
// round values; each line keeps its kind, count and step. False (text unchanged) after the
// parser's message on a bad text.
bool CleanScanAngles(std::vector<std::string>& lines);
// An angle in degrees brought into [-180, 180] and snapped to a round value within 1.5 degrees.
double CleanAngleDegrees(double deg);

enum class TXtbJobKind { SinglePoint, Frequencies, Optimization, InputFile };

// The convergence word of a level: "crude", "normal", "extreme", else empty.
std::string XtbLevelWord(int optcrit);

// xtb's arguments for a job in folder, and the same as one text (the batch file's form, with
// the output redirected to "res.out").
struct TXtbCommand {
    std::vector<std::string> Arguments;
    std::string Text;
};
TXtbCommand XtbCommand(TXtbJobKind kind, const std::string& folder, int charge, int mult, int gfn, int optcrit,
                       bool grad, bool molden);

// The lines of "job.inp": the coordinates in bohr, then "$fix" with the fixed atoms or
// "$constrain" (and "$scan") with the one coordinate of params, then "$end".
std::vector<std::string> XtbJobInpLines(const TMolData& mol, double fconst, const TPESScanParamsList* params,
                                        const std::vector<int>* fixedatoms);

// Settings of the computations (the main window copies them from the options).
struct TXtbPrefs {
    int gfnNum = 2;
    bool CheckElMultPossible = true;
    int ThreadsCount = 1; // OMP_NUM_THREADS of xtb
};

// Loads a result file once xtb's process has ended and the file exists with a stable size
// (10 ms polls, 5000 ms at most); false after a message when it does not appear.
bool hfSafeLoadXtbFromFile(TParserList& list, const std::string& filename, const std::string& openedfileforcheck);

class TProgComputator {
public:
    TXtbPrefs Prefs;
    std::string FLastFileFromProg;
    bool FHasLastEnergy = false;
    double FLastEnergy = 0;
    // Folder of the last job (kept until the next job; read the files you need before it).
    std::string FScratchPath;
    // Where xtb is looked for first (a program path; empty: the "Calc/xtb/" folder of the data).
    std::string FExeOverride;
    // The last run was stopped by the user.
    bool FLastStopped = false;

    // The xtb program: the program's "Calc/xtb/xtb", else "xtb" in PATH; empty when absent.
    std::string ExeFile() const;
    // False after the message when xtb's path holds non-ASCII characters; records the open file.
    bool CheckCorrectChars(const std::string& openedfile = {});

    bool DoSPComputation(const TMolData& moldata, int charge, int mult, bool grad, bool molden);
    bool DoSPComputation(TMolecule& mol, int charge, int mult, bool grad, bool molden);
    bool ComputeEnergy(const TMolData& moldata, int charge, int mult, double& energy);
    bool ComputeEnergy(TMolecule& mol, int charge, int mult, double& energy);
    std::unique_ptr<TVectsArray> ComputeEnergyAndGradients(const TMolData& moldata, int charge, int mult,
                                                           double& energy);
    std::unique_ptr<TDoubleArray> ComputeMullCharges(TMolecule& mol, int charge, int mult);
    std::unique_ptr<TDoubleArray> ComputeMullCharges(const TMolData& moldata, int charge, int mult);
    bool DoFreqComputation(const TMolData& moldata, int charge, int mult);
    std::unique_ptr<TMMGeomsTrajectory> DoOPtComputation(const TMolData& moldata, int charge, int mult, int optcrit);
    std::unique_ptr<TMMGeomsTrajectory> DoScanComputation(const TMolData& moldata, int charge, int mult, int optcrit,
                                                          double fconst, const TPESScanParamsList* params,
                                                          const std::vector<int>* fixedatoms, bool readoptonly,
                                                          bool showoutproc);
    std::unique_ptr<TMMGeomsTrajectory> DoScanComputation(const TMolData& moldata, int charge, int mult, int optcrit,
                                                          double fconst, const TPESScanParamsList& params,
                                                          bool readoptonly, bool showoutproc) {
        return DoScanComputation(moldata, charge, mult, optcrit, fconst, &params, nullptr, readoptonly, showoutproc);
    }

    // A file of the last job's folder.
    std::string ScratchFile(const std::string& name) const;

private:
    // Checks, an empty folder; false when the job must not run.
    bool PrepareJob(const TMolData& moldata, int charge, int mult);
    // Empties the last job's folder for the next job when that job's xtb ended by itself (the
    // script stays); false when the folder cannot be used again.
    bool EmptyScratch();
    // Runs xtb; true when it ended by itself with success (a failure shows its output's end).
    bool RunJob(const TXtbCommand& cmd, bool showoutproc);
    // A result file of the last job: read at once when its xtb ended by itself (the file is
    // whole), else waited for (hfSafeLoadXtbFromFile).
    bool LoadResult(TParserList& list, const std::string& name);
    bool ReadEnergy(double& energy);
    std::unique_ptr<TMMGeomsTrajectory> ReadTrajectory(const std::string& name);
    bool FLastRunEnded = true;
    // What the folder's script holds (empty: none written there yet).
    std::string FScriptText;
};

TProgComputator& ProgComputator();

// The last lines of a text file (at most count).
std::vector<std::string> LastLinesOfFile(const std::string& filename, int count);
// What xtb is doing by its output so far: "SCF", "Geometry optimisation, cycle N", "Hessian"
// (with "displacement k of n" where xtb prints it), or empty before any of them.
std::string XtbStageOfOutput(std::string_view out);
