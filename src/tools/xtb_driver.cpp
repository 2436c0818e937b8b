/*
 * Runs the external program xtb on a molecule and reads its results back. A job passes through
 * PrepareJob, which checks the input and provides an empty scratch folder, then the geometry or
 * input file is written there, RunJob starts xtb and waits, and LoadResult opens the file that xtb
 * left. The flags FLastRunEnded and FLastStopped link one job to the next: they decide whether the
 * folder can be reused and whether a result file can be read at once. The upper part holds the
 * helpers without such state: scan-parameter texts, command lines, input lines and the reading of
 * xtb's output.
 */
#include "tools/xtb_driver.h"

#include "foundation/number_format.h"
#include "foundation/exec_program.h"
#include "foundation/safe_save.h"
#include "foundation/simple_helpers.h"
#include "foundation/text_numbers.h"
#include "foundation/text_basic.h"
#include "molecule/current_molecule.h"
#include "platform/clock.h"
#include "platform/event_pump.h"
#include "platform/notifier.h"
#include "platform/paths.h"
#include "readers/molecule_text.h"
#include "readers/multi_xyz_reader.h"
#include "readers/xtb_file.h"
#include "results/parser_list.h"
#include "results/result_data.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <thread>

namespace progcomp {

constexpr double RadToDeg = 180.0 / std::numbers::pi;
constexpr const char* StopLabel = "xtb is computing (Stop ends it)";
// EmptyScratch spares the file of this name, so RunJob need not write an unchanged script again.
constexpr const char* ScriptName = "batfile.sh";

// The end of a file that is being written (at most the last 64 KiB).
std::string FileTail(const std::string& filename) {
    // Opened at its end so that tellg gives the size at this moment.
    std::ifstream in(filename, std::ios::binary | std::ios::ate);
    if (!in) return {};
    const std::streamoff size = in.tellg();
    const std::streamoff from = std::max<std::streamoff>(0, size - 65536);
    in.seekg(from);
    std::string s(static_cast<size_t>(size - from), '\0');
    in.read(s.data(), static_cast<std::streamsize>(s.size()));
    // Cut to what was really read, in case the file became shorter after its size was taken.
    s.resize(static_cast<size_t>(in.gcount()));
    return s;
}

std::string Num(double v) { return FloatToStr(v); }

void BadScanText() {
    qv::GetNotifier().ShowMessage("Incorrect scan parameters text", qv::MessageKind::Error);
}

std::string Quoted(const std::string& folder, const std::string& name) {
    return "\"" + (std::filesystem::path(folder) / name).string() + "\"";
}

} // namespace progcomp

// ------------------------------------------------------------------ scan-parameter texts

bool TPESScanParamsList::UpdateFromStringList(const std::vector<std::string>& strlist) {
    // Each filled line is "atoms s start count step" for a scan or "atoms f" for a fixed value.
    // For example, "1 2 s 1.5 20 0.1" scans the distance between atoms 1 and 2 from 1.5 in 20
    // points, 0.1 apart. Items are added to those already in the list, and the ones read before a
    // bad line stay in it when false is returned.
    for (const std::string& raw : strlist) {
        std::string s = raw;
        // Lower case lets "S" and "F" work as well.
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
        if (!StringFilled(s)) continue;
        // The first "s" splits the line; "f" is looked for only when there is none. What stands
        // before the letter is atoms, what follows is numbers.
        size_t m = s.find('s');
        const bool scan = m != std::string::npos;
        if (!scan) m = s.find('f');
        if (m == std::string::npos) {
            progcomp::BadScanText();
            return false;
        }
        const std::vector<std::string> atoms = SeekStrings(s.substr(0, m));
        const std::vector<std::string> rest = SeekStrings(s.substr(m + 1));
        // Two to four atoms are needed, with exactly three numbers after "s" and nothing after
        // "f".
        if (atoms.size() < 2 || atoms.size() > 4 || rest.size() != (scan ? 3u : 0u)) {
            progcomp::BadScanText();
            return false;
        }
        TPESScanParam p;
        int nums[4] = {0, 0, 0, 0};
        for (size_t i = 0; i < atoms.size(); ++i) {
            if (!TryStrToIntStd(atoms[i], nums[i]) || nums[i] < 1) {
                progcomp::BadScanText();
                return false;
            }
        }
        // The number of atoms picks the kind of coordinate: two make a distance, three an angle,
        // four a dihedral angle.
        p.vari.typ = atoms.size() == 2 ? vtRange : atoms.size() == 3 ? vtAngle : vtAngle2;
        // Atoms count from 1 in the text and from 0 in the list; ScanParamLine and XtbJobInpLines
        // add the 1 again.
        for (size_t i = 0; i < atoms.size(); ++i) p.vari.SetNum(static_cast<int>(i), nums[i] - 1);
        if (scan) {
            // Angles are typed in degrees and kept in radians. "1 2 3 s 90 20 5" is stored with a
            // start of about 1.571 and a step of about 0.0873.
            const double coef = p.vari.GetRadToGradCoefIfNeeded();
            p.beg = StrToFloat(rest[0]) / coef;
            p.stepscount = StrToInt(rest[1]);
            p.step = StrToFloat(rest[2]) / coef;
            p.auto_ = false;
        } else {
            // The start value 0 is only a filler: with auto_ set, the job input says "auto" in its
            // place. A count of 1 keeps XtbJobInpLines from writing a scan block.
            p.beg = 0;
            p.auto_ = true;
            p.stepscount = 1;
            p.step = 0;
        }
        Add(p);
    }
    return true;
}

// The reverse of UpdateFromStringList for one item. With defaults set, the item's own count and
// step are replaced by standard ones and a fixed item is written as a scan too; without it, the
// item is written as it is.
std::string ScanParamLine(const TPESScanParam& p, bool defaults) {
    const int n = p.vari.typ == vtRange ? 2 : p.vari.typ == vtAngle ? 3 : 4;
    std::string s;
    for (int i = 0; i < n; ++i) s += (i ? "  " : "") + std::to_string(p.vari.Num(i) + 1);
    if (!defaults && p.auto_) return s + "  f";
    const double coef = p.vari.GetRadToGradCoefIfNeeded();
    s += "  s  " + progcomp::Num(p.beg * coef);
    if (defaults) {
        // The count includes the starting point, so 72 points of 5 degrees cover a full turn
        // without repeating it: from 0 they end at 0 + 71 * 5 = 355.
        if (p.vari.typ == vtRange) s += "  20  0.1";
        else if (p.vari.typ == vtAngle) s += "  20  5.0";
        else s += "  72  5.0";
    } else {
        s += "  " + std::to_string(p.stepscount) + "  " + progcomp::Num(p.step * coef);
    }
    return s;
}

void TPESScanParamsList::UpdateStringList(std::vector<std::string>& strlist) const {
    strlist.clear();
    for (const TPESScanParam& p : FItems) strlist.push_back(ScanParamLine(p, true));
}

// Brings an angle into -180..180 and then snaps it to a common value less than 1.5 degrees away.
// 359.2 first becomes -0.8 and then 0, 181 becomes -179 and then -180, while 52 stays 52.
double CleanAngleDegrees(double deg) {
    while (deg > 180) deg -= 360;
    while (deg < -180) deg += 360;
    for (double v : {0.0, 45.0, 60.0, 90.0, 120.0, 135.0, 180.0, -45.0, -60.0, -90.0, -120.0, -135.0, -180.0})
        if (std::fabs(deg - v) < 1.5) deg = v;
    return deg;
}

// Rounds the start angles in scan texts by reading the lines, changing the values and writing the
// lines anew. Counts and steps are kept. If a line is rejected, false is returned before lines is
// touched.
bool CleanScanAngles(std::vector<std::string>& lines) {
    TPESScanParamsList list;
    if (!list.UpdateFromStringList(lines)) return false;
    for (TPESScanParam& p : list.FItems) {
        // Distances are no angles, and fixed items have no start value of their own.
        if (p.vari.typ == vtRange || p.auto_) continue;
        p.beg = CleanAngleDegrees(p.beg * progcomp::RadToDeg) / progcomp::RadToDeg;
    }
    lines.clear();
    for (const TPESScanParam& p : list.FItems) lines.push_back(ScanParamLine(p, false));
    return true;
}

// ------------------------------------------------------------------ job texts

std::string XtbLevelWord(int optcrit) {
    switch (optcrit) {
    case 0: return "crude";
    case 1: return "normal";
    case 2: return "extreme";
    // The empty word is dropped from the arguments by XtbCommand, so xtb then runs at its own
    // default level.
    default: return "";
    }
}

// Builds the same command twice: Arguments for starting the process directly, and Text for the
// shell script, with quoted paths and the output redirected to res.out. The two must be kept in
// step when an option is added. optcrit counts only for the two kinds with "--opt", grad and
// molden only for the single point.
TXtbCommand XtbCommand(TXtbJobKind kind, const std::string& folder, int charge, int mult, int gfn, int optcrit,
                       bool grad, bool molden) {
    using progcomp::Quoted;
    TXtbCommand c;
    auto arg = [&c](const std::string& a) {
        // An empty string would otherwise reach xtb as an argument of its own.
        if (!a.empty()) c.Arguments.push_back(a);
    };
    const std::string geom = (std::filesystem::path(folder) / "geom.xyz").string();
    const std::string L = XtbLevelWord(optcrit);
    switch (kind) {
    case TXtbJobKind::SinglePoint:
        arg(geom);
        arg("--sp");
        c.Text = Quoted(folder, "geom.xyz") + " --sp ";
        if (grad) arg("--grad"), c.Text += "--grad ";
        if (molden) arg("--molden"), c.Text += "--molden ";
        break;
    case TXtbJobKind::Frequencies:
        arg(geom);
        arg("--hess");
        c.Text = Quoted(folder, "geom.xyz") + " --hess ";
        break;
    case TXtbJobKind::Optimization:
        arg(geom);
        arg("--opt");
        arg(L);
        c.Text = Quoted(folder, "geom.xyz") + " --opt " + " " + L + " ";
        break;
    case TXtbJobKind::InputFile:
        arg((std::filesystem::path(folder) / "job.inp").string());
        arg("coord");
        arg("--opt");
        arg(L);
        c.Text = Quoted(folder, "job.inp") + " " + "coord --opt " + " " + L + " ";
        break;
    }
    // xtb wants the number of unpaired electrons, which is the multiplicity less one: a singlet
    // gives 0, a triplet 2.
    const std::string ch = std::to_string(charge), u = std::to_string(mult - 1), g = std::to_string(gfn);
    for (const std::string& a : {std::string("--chrg"), ch, std::string("--uhf"), u, std::string("--gfn"), g})
        arg(a);
    c.Text += "--chrg " + ch + " " + "--uhf " + u + " " + "--gfn " + g + " > " + Quoted(folder, "res.out");
    return c;
}

// Writes the geometry and then at most one kind of restriction. A filled list of fixed atoms takes
// precedence over params, and of params only the first item is used. Atom numbers go out counted
// from 1.
std::vector<std::string> XtbJobInpLines(const TMolData& mol, double fconst, const TPESScanParamsList* params,
                                        const std::vector<int>* fixedatoms) {
    std::vector<std::string> l;
    SaveToTurbomoleStrings(mol, l);
    if (fixedatoms && !fixedatoms->empty()) {
        l.push_back("$fix");
        std::string s = "atoms: ";
        for (size_t i = 0; i < fixedatoms->size(); ++i) s += (i ? "," : "") + std::to_string((*fixedatoms)[i] + 1);
        l.push_back(s);
    } else if (params && params->FCount() > 0) {
        const TPESScanParam& p = params->FItems[0];
        const double coef = p.vari.GetRadToGradCoefIfNeeded();
        const int n = p.vari.typ == vtRange ? 2 : p.vari.typ == vtAngle ? 3 : 4;
        l.push_back("$constrain");
        l.push_back(" force constant=" + progcomp::Num(fconst));
        std::string s = p.vari.typ == vtRange ? " distance" : p.vari.typ == vtAngle ? " angle" : " dihedral";
        s += ": ";
        for (int i = 0; i < n; ++i) s += (i ? "," : "") + std::to_string(p.vari.Num(i) + 1);
        // With "auto" xtb holds the value that the geometry already has; otherwise the start value
        // is given, angles in degrees.
        s += p.auto_ ? ",auto" : "," + progcomp::Num(p.beg * coef);
        l.push_back(s);
        if (p.stepscount > 1) {
            l.push_back("$scan");
            // xtb takes the start, the end and the number of points. The end is start + (count -
            // 1) * step, so 1.5 with 20 points of 0.1 ends at 1.5 + 19 * 0.1 = 3.4. The "1" refers
            // to the first constraint, the one written just above.
            l.push_back(" 1: " + progcomp::Num(p.beg * coef) + "," +
                        progcomp::Num((p.beg + (p.stepscount - 1) * p.step) * coef) + "," +
                        std::to_string(p.stepscount));
        }
    }
    l.push_back("$end");
    return l;
}

// ------------------------------------------------------------------ result files

std::vector<std::string> LastLinesOfFile(const std::string& filename, int count) {
    // Empty lines at the end are dropped before counting, so that they do not use up the count. A
    // file that can't be opened gives an empty list.
    std::vector<std::string> all;
    std::ifstream in(filename, std::ios::binary);
    std::string s;
    while (std::getline(in, s)) {
        // The file is read in binary mode, so the "\r" of a Windows line end is still there.
        if (!s.empty() && s.back() == '\r') s.pop_back();
        all.push_back(s);
    }
    while (!all.empty() && !StringFilled(all.back())) all.pop_back();
    if (static_cast<int>(all.size()) > count) all.erase(all.begin(), all.end() - count);
    return all;
}

// Turns the output so far into a short text for the progress display, or an empty one when no
// marker is found. RunJob passes it only the tail of res.out, so a marker further back no longer
// counts.
std::string XtbStageOfOutput(std::string_view out) {
    // The stage whose marker comes last.
    const size_t scf = out.rfind(" iter      E");
    const size_t cycle = out.rfind(" CYCLE ");
    const size_t hess = out.rfind("Numerical Hessian");
    const size_t displ = out.rfind("displacement");
    // True if marker a was found and stands behind b; a missing b counts as standing before
    // everything.
    auto after = [](size_t a, size_t b) { return a != std::string_view::npos && (b == std::string_view::npos || a > b); };
    // The Hessian is the current stage only while no SCF or optimisation cycle has been printed
    // after its heading.
    if (hess != std::string_view::npos && !after(scf, hess) && !after(cycle, hess)) {
        // "displacement k of n" (or "k/n") when the program prints its progress.
        if (after(displ, hess)) {
            const std::string_view line = out.substr(displ, out.find('\n', displ) - displ);
            std::vector<std::string> w = SeekStrings(std::string(line));
            int k = 0, n = 0;
            // "displacement 5 of 18" is split into four words and gives "Hessian: displacement 5
            // of 18". With other wording the plain "Hessian" below is returned.
            if (w.size() >= 4 && w[2] == "of" && TryStrToIntStd(w[1], k) && TryStrToIntStd(w[3], n))
                return "Hessian: displacement " + w[1] + " of " + w[3];
        }
        return "Hessian";
    }
    if (after(cycle, scf)) {
        // The words are taken from the marker to the end of its line, so the second one is the
        // cycle number.
        const std::vector<std::string> w = SeekStrings(std::string(out.substr(cycle, out.find('\n', cycle) - cycle)));
        return w.size() >= 2 ? "Geometry optimisation, cycle " + w[1] : "Geometry optimisation";
    }
    if (scf != std::string_view::npos) return "SCF";
    return {};
}

// Reads a result file that may still be in the making. It waits until two looks in a row, at least
// 10 ms apart, find the same size, so that a half-written file is not parsed. After 5 seconds
// without that, it shows an error and returns false with list unchanged.
bool hfSafeLoadXtbFromFile(TParserList& list, const std::string& filename, const std::string& openedfileforcheck) {
    namespace fs = std::filesystem;
    const std::uint32_t start = qv::GetTickCount();
    std::error_code ec;
    // This value stands for "no file"; the first look can therefore never count as a stable size.
    std::uintmax_t lastsize = static_cast<std::uintmax_t>(-1);
    for (;;) {
        const std::uintmax_t size = fs::is_regular_file(filename, ec) ? fs::file_size(filename, ec) : std::uintmax_t(-1);
        if (size != std::uintmax_t(-1) && !ec && size == lastsize) break;
        lastsize = ec ? std::uintmax_t(-1) : size;
        // The unsigned difference stays right even when the tick counter wraps round to 0 during
        // the wait.
        if (qv::GetTickCount() - start > 5000) {
            std::string msg;
            const fs::path folder = fs::path(openedfileforcheck).parent_path();
            // An "energy" file beside the file opened earlier is taken as the sign that the
            // results clash with that folder, and the message says so.
            if (!openedfileforcheck.empty() && fs::exists(folder / "energy", ec))
                msg = "xtb computation error: probably a file was previously opened from the folder \"" +
                      folder.string() +
                      "\", and this cases problems with xtb. Close Quorvanta, then run it via click on its icon, "
                      "then press Ctrl+R, then repeat the xtb computation.";
            else
                msg = "xtb computation error: can't read the file \"" + filename + "\" which must be computed by xtb.";
            qv::GetNotifier().ShowMessage(msg, qv::MessageKind::Error);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Keeps the windows responding while this loop blocks the caller.
        qv::GetEventPump().ProcessMessages();
    }
    list.LoadFromFile(filename);
    return true;
}

// ------------------------------------------------------------------ the driver

std::string TProgComputator::ExeFile() const {
    // The override comes first and is returned unchecked, then the copy in the program's data
    // folder if the process runner accepts it, then an installed xtb. An empty result means that
    // none was found, which PrepareJob reports.
    if (!FExeOverride.empty()) return FExeOverride;
    const std::filesystem::path own = qv::Paths::FindDataFile("Calc/xtb/xtb");
    if (!own.empty() && !qv::GetProcessRunner().FindProgram(own.string()).empty()) return own.string();
    return qv::GetProcessRunner().FindProgram("xtb");
}

std::string TProgComputator::ScratchFile(const std::string& name) const {
    return (std::filesystem::path(FScratchPath) / name).string();
}

bool TProgComputator::CheckCorrectChars(const std::string& openedfile) {
    // Remembered whatever the check below yields, because LoadResult needs it for the error text
    // of hfSafeLoadXtbFromFile.
    FLastFileFromProg = openedfile;
    const std::string exe = ExeFile();
    // Looks for bytes outside ASCII. The cast matters where char is signed: the byte 0xC3, which
    // begins a UTF-8 "é", would compare as -61 instead of 195.
    if (std::any_of(exe.begin(), exe.end(), [](char c) { return static_cast<unsigned char>(c) > 127; })) {
        qv::GetNotifier().ShowMessage(
            "The xtb script can't be run, because the Quorvanta folder contains characters which are not recognized "
            "by xtb program. Please reinstall Quorvanta into \"/opt/quorvanta\" folder for using this feature.",
            qv::MessageKind::Error);
        return false;
    }
    return true;
}

// Must come before any file of the job is written, since it may change FScratchPath and it clears
// out old files. The checks run first, so a refused job leaves the results of the previous one in
// place.
bool TProgComputator::PrepareJob(const TMolData& moldata, int charge, int mult) {
    if (Prefs.CheckElMultPossible && !moldata.CheckElMultCombinationPossible(charge, mult, true)) return false;
    if (ExeFile().empty()) {
        qv::GetNotifier().ShowMessage(
            "The program xtb was not found: put it into the folder Calc/xtb/ of Quorvanta or install it (Debian "
            "package \"xtb\").",
            qv::MessageKind::Error);
        return false;
    }
    if (EmptyScratch()) return true;
    // The folder of the last job goes unless its xtb may still be writing there, and so do
    // the folders that ended copies of the program left.
    std::error_code ec;
    if (!FScratchPath.empty() && FLastRunEnded) std::filesystem::remove_all(FScratchPath, ec);
    qv::Paths::RemoveEndedScratchDirs("xtb");
    FScratchPath = qv::Paths::NewScratchDir("xtb").string();
    // A new folder has no script yet, and the remembered text belongs to the old one.
    FScriptText.clear();
    return true;
}

// Tries to make the last folder usable again by deleting everything but the script. False tells
// PrepareJob to take a new folder. Removing old results matters because LoadResult goes by the
// presence of a file and would otherwise pick up one from an earlier job.
bool TProgComputator::EmptyScratch() {
    namespace fs = std::filesystem;
    // After a stopped run the folder is not reused, even if the program has ended.
    if (FScratchPath.empty() || !FLastRunEnded || FLastStopped) return false;
    // A folder of the scratch place of now only (the place can change).
    if (fs::path(FScratchPath).parent_path() != qv::Paths::CacheDir() / "scratch") return false;
    std::error_code ec;
    // The names are collected first, because deleting entries while the iterator runs could make
    // it skip or repeat some.
    std::vector<fs::path> files;
    for (fs::directory_iterator it(FScratchPath, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename() != progcomp::ScriptName) files.push_back(it->path());
    if (ec) return false;
    for (const fs::path& f : files)
        if (fs::remove_all(f, ec) == static_cast<std::uintmax_t>(-1) || ec) return false;
    return true;
}

// Runs xtb in the scratch folder and returns true only if it ended by itself and successfully. A
// failure is reported here, so callers just pass it on; a stopped run returns false without a
// message.
bool TProgComputator::RunJob(const TXtbCommand& cmd, bool showoutproc) {
    const std::string exe = ExeFile();
    // The script for running the job by hand; the same command keeps the one written.
    const std::string script = "cd \"" + FScratchPath + "\"\n\"" + exe + "\" " + cmd.Text + "\n";
    std::error_code ec;
    if (script != FScriptText || !std::filesystem::exists(ScratchFile(progcomp::ScriptName), ec)) {
        SafeSaveBytes(ScratchFile(progcomp::ScriptName), script);
        FScriptText = script;
    }
    // The process gets the separate arguments and not cmd.Text, so no shell is involved and its
    // output file has to be named here.
    qv::ProcessStart start;
    start.program = exe;
    start.arguments = cmd.Arguments;
    start.workingFolder = FScratchPath;
    start.outputFile = ScratchFile("res.out");
    // xtb's Fortran runtime holds its output back in blocks of kilobytes unless told not to: the
    // stage read from res.out would stay at the SCF through the whole Hessian.
    start.environment = {"OMP_NUM_THREADS=" + std::to_string(std::max(1, Prefs.ThreadsCount)),
                         "OMP_STACKSIZE=500m", "GFORTRAN_UNBUFFERED_PRECONNECTED=y"};
    TExecuteEnd end;
    // Reset before the start, so that nothing left from the previous job describes this one while
    // it runs.
    FLastStopped = false;
    FLastRunEnded = false;
    try {
        const std::string out = start.outputFile;
        ExecuteAndWait(start, showoutproc, progcomp::StopLabel + std::string("\n") + FScratchPath, &end,
                       [out] { return XtbStageOfOutput(progcomp::FileTail(out)); });
    } catch (const EQuorvantaError& e) {
        // The failed call counts as ended, which lets the next PrepareJob empty or remove this
        // folder.
        FLastRunEnded = true;
        qv::GetNotifier().ShowMessage(e.what(), qv::MessageKind::Error);
        return false;
    }
    // A stopped run has ended too: Stop ends the program.
    FLastRunEnded = end.Ended || end.Stopped;
    if (!end.Ended) {
        // Covers every run that did not end by itself. The next job then gets a new folder, and
        // LoadResult waits for a steady file size instead of reading at once.
        FLastStopped = true;
        return false;
    }
    if (!end.Succeeded()) {
        std::string msg = std::string("xtb could not complete the computation (") +
                          (end.Crashed ? "the program ended abnormally"
                                       : "the program ended with exit code " + std::to_string(end.ExitCode)) +
                          "). The last lines of its output " + ScratchFile("res.out") + ":";
        // The reason for a failure usually stands at the end of the output, so it is put into the
        // message.
        for (const std::string& s : LastLinesOfFile(ScratchFile("res.out"), 12)) msg += "\n" + s;
        qv::GetNotifier().ShowMessage(msg, qv::MessageKind::Error);
        return false;
    }
    return true;
}

// The results stay in the scratch folder until the next PrepareJob, so they must be read before
// another job is started. The 0 passed as the optimisation level has no effect on a single point.
bool TProgComputator::DoSPComputation(const TMolData& moldata, int charge, int mult, bool grad, bool molden) {
    if (!PrepareJob(moldata, charge, mult)) return false;
    SaveToxtbXYZFile(moldata, ScratchFile("geom.xyz"));
    return RunJob(XtbCommand(TXtbJobKind::SinglePoint, FScratchPath, charge, mult, Prefs.gfnNum, 0, grad, molden),
                  false);
}

bool TProgComputator::DoSPComputation(TMolecule& mol, int charge, int mult, bool grad, bool molden) {
    const std::unique_ptr<TMolData> data = mol.GetCurMolData();
    return DoSPComputation(*data, charge, mult, grad, molden);
}

// After a run that ended by itself the file is complete and is read without delay. In the other
// cases, including a missing file, the waiting reader takes over, which can block for about 5
// seconds before it reports the error.
bool TProgComputator::LoadResult(TParserList& list, const std::string& name) {
    const std::string file = ScratchFile(name);
    std::error_code ec;
    if (FLastRunEnded && !FLastStopped && std::filesystem::is_regular_file(file, ec)) {
        list.LoadFromFile(file);
        return true;
    }
    return hfSafeLoadXtbFromFile(list, file, FLastFileFromProg);
}

bool TProgComputator::ReadEnergy(double& energy) {
    TParserList l;
    if (!LoadResult(l, "energy")) return false;
    // Lines count from 0, so this is the second one, below the heading; the energy is taken from
    // its last word.
    const std::vector<std::string> w = SeekStrings(l.GetLine(1));
    return !w.empty() && TryStrToFloatStd(w.back(), energy);
}

bool TProgComputator::ComputeEnergy(const TMolData& moldata, int charge, int mult, double& energy) {
    if (!DoSPComputation(moldata, charge, mult, true, false)) return false;
    return ReadEnergy(energy);
}

bool TProgComputator::ComputeEnergy(TMolecule& mol, int charge, int mult, double& energy) {
    const std::unique_ptr<TMolData> data = mol.GetCurMolData();
    return ComputeEnergy(*data, charge, mult, energy);
}

// Returns one vector per atom, in the order of moldata, or null if any step fails. The energy
// comes from a second file and is read last, so it is not touched when the gradients can't be
// read.
std::unique_ptr<TVectsArray> TProgComputator::ComputeEnergyAndGradients(const TMolData& moldata, int charge, int mult,
                                                                        double& energy) {
    if (!DoSPComputation(moldata, charge, mult, true, false)) return nullptr;
    TParserList l;
    if (!LoadResult(l, "gradient")) return nullptr;
    const int n = moldata.AtomsCount();
    auto res = std::make_unique<TVectsArray>();
    for (int i = 0; i < n; ++i) {
        const std::vector<std::string> w = SeekStrings(l.GetLine(n + 2 + i));
        TVect v{};
        if (w.size() < 3 || !TryStrToFloat(w[0], v.x) || !TryStrToFloat(w[1], v.y) || !TryStrToFloat(w[2], v.z))
            return nullptr;
        res->Add(v);
    }
    if (!ReadEnergy(energy)) return nullptr;
    return res;
}

// Takes one charge from each filled line of the file, and gives null if one of them is no number.
// The same run also yields the energy, which is kept so that it need not be computed again.
std::unique_ptr<TDoubleArray> TProgComputator::ComputeMullCharges(const TMolData& moldata, int charge, int mult) {
    if (!DoSPComputation(moldata, charge, mult, true, false)) return nullptr;
    TParserList l;
    if (!LoadResult(l, "charges")) return nullptr;
    auto res = std::make_unique<TDoubleArray>();
    for (int i = 0; i < l.Count(); ++i) {
        if (!StringFilled(l.GetLine(i))) continue;
        double v = 0;
        if (!TryStrToFloat(CuttenString(l.GetLine(i)), v)) return nullptr;
        res->Add(v);
    }
    // The energy is an extra here: if it can't be read, the charges are still returned and the
    // flag stays false.
    FHasLastEnergy = false;
    double e = 0;
    if (ReadEnergy(e)) {
        FLastEnergy = e;
        FHasLastEnergy = true;
    }
    return res;
}

std::unique_ptr<TDoubleArray> TProgComputator::ComputeMullCharges(TMolecule& mol, int charge, int mult) {
    const std::unique_ptr<TMolData> data = mol.GetCurMolData();
    return ComputeMullCharges(*data, charge, mult);
}

// Only tells whether the run succeeded; the frequencies themselves remain in xtb's files in the
// scratch folder.
bool TProgComputator::DoFreqComputation(const TMolData& moldata, int charge, int mult) {
    if (!PrepareJob(moldata, charge, mult)) return false;
    SaveToxtbXYZFile(moldata, ScratchFile("geom.xyz"));
    return RunJob(XtbCommand(TXtbJobKind::Frequencies, FScratchPath, charge, mult, Prefs.gfnNum, 0, false, false),
                  true);
}

// Null means that the file could not be loaded. A file that loads but can't be parsed, or holds no
// job, gives an empty trajectory instead, so callers must check for both.
std::unique_ptr<TMMGeomsTrajectory> TProgComputator::ReadTrajectory(const std::string& name) {
    TParserList l;
    if (!LoadResult(l, name)) return nullptr;
    auto traj = std::make_unique<TMMGeomsTrajectory>();
    TResultData tmp;
    try {
        AddMultXYZFromList(tmp, l, false);
    } catch (const std::exception&) {
        return traj;
    }
    if (tmp.fjobscount == 0) return traj;
    const TJobData* job = tmp.Job(0);
    // The atoms come from the job and the positions from the frame; the shorter of the two ends
    // the loop. The energy flag is copied along with the value, since a frame may have none.
    auto addframe = [&](const TStepGeometry& g) {
        auto m = std::make_unique<TMMGeom>();
        for (int i = 0; i < g.Count() && i < job->fatoms.Count(); ++i) m->AddAtom(job->fatoms.GetItem(i), g[i]);
        m->FHasEnergy = g.FHasEnergy;
        m->FEnergy = g.FEnergy;
        traj->Add(std::move(m));
    };
    // A file with several frames has them as steps; a single geometry may be present only as the
    // main one.
    if (job->GeometriesCount() > 0) {
        for (int k = 0; k < job->GeometriesCount(); ++k) addframe(*job->PeekStep(k));
    } else if (job->fMainGeometry) {
        addframe(*job->fMainGeometry);
    }
    return traj;
}

// Gives the whole course of the optimisation, with the frames in the order of the log. Null stands
// for a refused, failed or stopped run.
std::unique_ptr<TMMGeomsTrajectory> TProgComputator::DoOPtComputation(const TMolData& moldata, int charge, int mult,
                                                                      int optcrit) {
    if (!PrepareJob(moldata, charge, mult)) return nullptr;
    SaveToxtbXYZFile(moldata, ScratchFile("geom.xyz"));
    if (!RunJob(XtbCommand(TXtbJobKind::Optimization, FScratchPath, charge, mult, Prefs.gfnNum, optcrit, false,
                           false),
                true))
        return nullptr;
    return ReadTrajectory("xtbopt.log");
}

// Runs an optimisation with fixed atoms, or with one constrained or scanned coordinate. If
// fixedatoms is given, it alone decides and params is ignored. Wrong combinations throw before the
// scratch folder is touched, while failures of the run give null.
std::unique_ptr<TMMGeomsTrajectory> TProgComputator::DoScanComputation(const TMolData& moldata, int charge, int mult,
                                                                       int optcrit, double fconst,
                                                                       const TPESScanParamsList* params,
                                                                       const std::vector<int>* fixedatoms,
                                                                       bool readoptonly, bool showoutproc) {
    if (fixedatoms ? fixedatoms->empty() : (!params || params->FCount() != 1)) throw EQuorvantaError("Error");
    // With fixed atoms no scan block is written into job.inp, so there is no scan log to read and
    // only the optimisation log can be asked for.
    if (fixedatoms && !readoptonly) throw EQuorvantaError("Error!");
    if (!PrepareJob(moldata, charge, mult)) return nullptr;
    SafeSaveLines(ScratchFile("job.inp"), XtbJobInpLines(moldata, fconst, params, fixedatoms), "\n");
    if (!RunJob(XtbCommand(TXtbJobKind::InputFile, FScratchPath, charge, mult, Prefs.gfnNum, optcrit, false, false),
                showoutproc))
        return nullptr;
    // The optimisation log holds the steps of the optimisation, the scan log the points of the
    // scan.
    return ReadTrajectory(readoptonly ? "xtbopt.log" : "xtbscan.log");
}

// All callers share this object and with it one scratch folder and one set of last-run flags, so a
// job's results should be read before the next job begins.
TProgComputator& ProgComputator() {
    static TProgComputator comp;
    return comp;
}
