/*
 * Locates the parts of Gaussian and ORCA inputs and uses the positions to turn an input into a
 * template or to change many inputs in one run. DeterminePositions chooses the finder for the
 * input kind; positions are zero-based line indexes, and both ends of a part belong to it.
 * PerformChangerAction loads each file, finds its parts, then rewrites it from the template,
 * replaces its atoms with a geometry from its output, or deletes outputs. For ORCA the coordinate
 * part takes in the closing "*" line, which the template and replacement code both rely on.
 */
#include "jobs/input_changer.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

#include "foundation/line_list.h"
#include "foundation/safe_save.h"
#include "foundation/simple_helpers.h"
#include "foundation/text_numbers.h"
#include "foundation/text_helpers.h"
#include "foundation/text_basic.h"
#include "molecule/mol_data.h"
#include "molecule/atom_lines.h"
#include "platform/notifier.h"
#include "results/file_kind.h"
#include "results/job_data.h"
#include "results/result_data.h"
#include "results/step_geometry.h"

namespace inputchanger {

bool IsBlankLine(const std::string& s) { return !StringFilled(s); }

// First blank line at or after `from`, -1 when none.
int NextBlank(const std::vector<std::string>& lines, int from) {
    for (int i = from; i < static_cast<int>(lines.size()); ++i)
        if (IsBlankLine(lines[static_cast<size_t>(i)])) return i;
    return -1;
}

int NextFilled(const std::vector<std::string>& lines, int from) {
    for (int i = from; i < static_cast<int>(lines.size()); ++i)
        if (!IsBlankLine(lines[static_cast<size_t>(i)])) return i;
    return -1;
}

// The part that begins at `beg` ends before the next blank line, or at the last line.
int PartEnd(const std::vector<std::string>& lines, int beg) {
    const int b = NextBlank(lines, beg + 1);
    return b < 0 ? static_cast<int>(lines.size()) - 1 : b - 1;
}

// The first word is not checked and words after the fourth are ignored. "C 0.0 0.0 1.2" passes,
// and so does "C -1 0.0 0.0 1.2", where the freeze code takes the place of the first number.
bool IsNumericCoordLine(std::string_view trimmed) {
    const std::vector<std::string> w = SeekStrings(trimmed);
    return w.size() >= 4 && StringCanBeDigit(w[1]) && StringCanBeDigit(w[2]) && StringCanBeDigit(w[3]);
}

// Scans the coordinate block after `after`; the block begins at its first coordinate line. Lines
// before it are passed over only up to the blank line that ends the molecule section, so numbers
// of later sections (a connectivity list after a Z-matrix) are never taken for coordinates.
void ScanCoords(const std::vector<std::string>& lines, int after, bool orca, TInputPositions& p) {
    // Set by the first placeholder line. Only then do "..." and the other placeholder lines count
    // as coordinates, which lets a template made by TemplateFromInput be located like a real
    // input.
    bool placeholders = false;
    for (int i = after + 1; i < static_cast<int>(lines.size()); ++i) {
        const std::string t = CuttenString(lines[static_cast<size_t>(i)]);
        // A blank line before any coordinate ends the search and leaves CoordBeg unset. Once the
        // block has begun, the first line that is no coordinate ends it, blank or not.
        if (t.empty() && p.CoordBeg < 0) return;
        bool coord = IsNumericCoordLine(t);
        if (t == "Atom1 X1 Y1 Z1") {
            coord = true;
            placeholders = true;
        } else if (placeholders && (t == "Atom2 X2 Y2 Z2" || t == "Atom3 X3 Y3 Z3" || t == "..."))
            coord = true;
        else if (orca && !t.empty() && t[0] == '*')
            coord = true;
        if (coord) {
            if (p.CoordBeg < 0) p.CoordBeg = i;
            p.CoordEnd = i;
        } else if (p.CoordBeg >= 0)
            return;
    }
}

// "* xyz 0 1" (also "*xyz"): the ORCA line with charge and multiplicity before Cartesian coordinates.
bool IsOrcaChargeLine(const std::string& line) {
    std::string_view t = CuttenStringView(line);
    if (t.empty() || t[0] != '*') return false;
    // With the star removed, "* xyz" and "*xyz" both give "xyz" as first word. A lone closing "*"
    // gives no word and is refused, and "* xyzfile" fails the length test. The charge and
    // multiplicity are not checked, so the template's "* xyz Ch Mu" is accepted.
    t.remove_prefix(1);
    const std::vector<std::string> w = SeekStrings(t);
    if (w.empty() || w[0].size() != 3) return false;
    return LowerAsciiChar(w[0][0]) == 'x' && LowerAsciiChar(w[0][1]) == 'y' && LowerAsciiChar(w[0][2]) == 'z';
}

std::vector<std::string> LoadLines(const std::string& path) {
    TEAnsiStringList list;
    list.LoadFromFileStand(path);
    return list.GetStringList();
}

// The base name must be followed by "." or "_": for "mol", the names "mol.out" and
// "mol_property.txt" match, while "mol2.out" does not. The size test also makes reading the next
// character valid.
bool StartsWithBaseName(const std::string& name, const std::string& base) {
    if (name.size() <= base.size() || name.compare(0, base.size(), base) != 0) return false;
    const char next = name[base.size()];
    return next == '.' || next == '_';
}

std::string LowerAscii(std::string s) {
    for (char& c : s) c = LowerAsciiChar(c);
    return s;
}

// The atom lines of the geometry the action takes from an output; false when there is none.
bool GeometryLinesFromOutput(const std::string& outfile, int action, std::vector<std::string>& atomlines,
                             std::vector<TReadNote>& notes) {
    TResultData data;
    data.ReadFromFile(outfile, WatchFileType(outfile));
    // The readers' warnings stay silent while a run reads many outputs; their hints are shown.
    std::erase_if(data.FReadNotes, [](const TReadNote& n) { return n.Warning; });
    data.TakeReadNotes(notes);
    if (data.fjobscount <= 0) return false;
    TJobData* job = nullptr;
    TStepGeometry* geom = nullptr;
    // The lowest energy is sought over the whole output, so the job found need not be the last
    // one. The other action that comes here takes the main geometry of the last job.
    if (action == caMinEnergyGeometry) {
        double energy = 0;
        int jobnum = -1, stepnum = -1;
        if (!data.FindMinOptEnergy(energy, jobnum, stepnum)) return false;
        job = data.Job(jobnum);
        job->FinishLoad();
        // A step number outside the job's geometries falls back to its main geometry.
        geom = stepnum >= 0 && stepnum < job->GeometriesCount() ? job->Step(stepnum) : job->GetMainGeometry();
    } else {
        job = data.Job(data.fjobscount - 1);
        job->FinishLoad();
        geom = job->GetMainGeometry();
    }
    if (!geom) return false;
    const std::unique_ptr<TMolData> mol(geom->GetMolData_WithoutBonds());
    if (!mol || mol->AtomsCount() == 0) return false;
    atomlines.clear();
    for (int i = 0; i < mol->AtomsCount(); ++i)
        atomlines.push_back(GetFormat3AtomCoord(mol->Atom(i).AtomType, mol->Atom(i).Pos));
    return true;
}

// The line at last is removed too, hence the + 1. The new lines may be more or fewer than the old
// ones, so positions after first are no longer valid afterwards.
void Replace(std::vector<std::string>& lines, int first, int last, const std::vector<std::string>& with) {
    lines.erase(lines.begin() + first, lines.begin() + last + 1);
    lines.insert(lines.begin() + first, with.begin(), with.end());
}

// The freeze code of an atom line "C -1 x y z" or "C 0 x y z"; empty when it has none.
std::string FreezeCode(const std::string& line) {
    const std::vector<std::string> w = SeekStrings(line);
    // Five words are required, so "C 0.0 0.0 1.2" has no code. A second word with a decimal point
    // is refused here, and one such as "--1" by TryStrToInt below.
    if (w.size() != 5 || w[1].find_first_not_of("-0123456789") != std::string::npos) return {};
    int code = 0;
    return TryStrToInt(w[1], code) ? w[1] : std::string();
}

// The new atom lines keep the freeze codes of the lines they replace, atom by atom.
void KeepFreezeCodes(const std::vector<std::string>& lines, int first, int last, std::vector<std::string>& atomlines) {
    // Lines are paired by position only, so with a different number of atoms no code can be
    // assigned and the new lines stay as they are.
    if (last - first + 1 != static_cast<int>(atomlines.size())) return;
    for (size_t i = 0; i < atomlines.size(); ++i) {
        const std::string code = FreezeCode(lines[static_cast<size_t>(first) + i]);
        if (code.empty()) continue;
        std::string& l = atomlines[i];
        // The code goes right after the element, past any leading spaces: "C  0.0 0.0 1.2" with
        // code -1 becomes "C -1  0.0 0.0 1.2".
        const size_t beg = l.find_first_not_of(' ');
        const size_t end = beg == std::string::npos ? std::string::npos : l.find(' ', beg);
        if (end == std::string::npos) continue;
        l.insert(end, " " + code);
    }
}

bool RemoveFile(const std::string& path) {
    std::error_code ec;
    // remove gives false without an error when the file does not exist, so callers count only
    // files that were really deleted.
    return std::filesystem::remove(path, ec) && !ec;
}

} // namespace inputchanger

TInputPositions DeterminePositionsInFile(const std::vector<std::string>& lines, bool showmessage) {
    using namespace inputchanger;
    TInputPositions p;
    for (int i = 0; i < static_cast<int>(lines.size()); ++i)
        if (lines[static_cast<size_t>(i)].find('#') != std::string::npos) {
            p.RouteBeg = i;
            break;
        }
    if (p.RouteBeg >= 0) {
        p.RouteEnd = PartEnd(lines, p.RouteBeg);
        p.TitleBeg = NextFilled(lines, p.RouteEnd + 1);
        if (p.TitleBeg >= 0) {
            p.TitleEnd = PartEnd(lines, p.TitleBeg);
            p.ChargeLine = NextFilled(lines, p.TitleEnd + 1);
            if (p.ChargeLine >= 0) ScanCoords(lines, p.ChargeLine, false, p);
        }
    }
    if (showmessage && !p.HasCoords()) qv::GetNotifier().ShowMessage(kInputNotRecognized);
    return p;
}

// The route starts at the first line with a "!", and the title positions are not set. With the "*
// xyz" line on 3, atoms on 4 and 5 and the closing "*" on 6, CoordBeg is 4 and CoordEnd is 6.
TInputPositions DetermineOrcaPositionsInFile(const std::vector<std::string>& lines, bool showmessage) {
    using namespace inputchanger;
    TInputPositions p;
    for (int i = 0; i < static_cast<int>(lines.size()); ++i)
        if (lines[static_cast<size_t>(i)].find('!') != std::string::npos) {
            p.RouteBeg = i;
            break;
        }
    if (p.RouteBeg >= 0) {
        p.RouteEnd = PartEnd(lines, p.RouteBeg);
        // The charge line is the "* xyz" line, so % blocks between the route and it stay where they
        // are; it may follow the route without a blank line.
        for (int i = p.RouteBeg + 1; i < static_cast<int>(lines.size()); ++i)
            if (IsOrcaChargeLine(lines[static_cast<size_t>(i)])) {
                p.ChargeLine = i;
                // Without a blank line between them, PartEnd would run on into the coordinates;
                // the route is cut to end just before the charge line.
                p.RouteEnd = std::min(p.RouteEnd, i - 1);
                break;
            }
        if (p.ChargeLine >= 0) {
            ScanCoords(lines, p.ChargeLine, true, p);
            // The block starts right after the charge line, even when ScanCoords passed over lines
            // there that it did not take for coordinates.
            if (p.HasCoords()) p.CoordBeg = p.ChargeLine + 1;
        }
    }
    if (showmessage && !p.HasCoords()) qv::GetNotifier().ShowMessage(kInputNotRecognized);
    return p;
}

TInputPositions DeterminePositions(TInputKind kind, const std::vector<std::string>& lines, bool showmessage) {
    return kind == TInputKind::Orca ? DetermineOrcaPositionsInFile(lines, showmessage)
                                    : DeterminePositionsInFile(lines, showmessage);
}

// Everything before the charge line and after the coordinates is kept; the lines between become
// placeholders. On failure the user is told by DeterminePositions and templ is left unchanged.
bool TemplateFromInput(TInputKind kind, const std::vector<std::string>& lines, std::vector<std::string>& templ) {
    const TInputPositions p = DeterminePositions(kind, lines, true);
    if (!p.HasCoords()) return false;
    const bool orca = kind == TInputKind::Orca;
    std::vector<std::string> t(lines.begin(), lines.begin() + p.ChargeLine);
    t.emplace_back(orca ? "* xyz Ch Mu" : "Charge Mult.");
    // These texts must stay identical to those ScanCoords compares with, or the template would
    // have no coordinates when it is applied.
    t.emplace_back("Atom1 X1 Y1 Z1");
    t.emplace_back("Atom2 X2 Y2 Z2");
    t.emplace_back("Atom3 X3 Y3 Z3");
    t.emplace_back("...");
    // CoordEnd was the closing star in the ORCA input, so it was cut with the atoms and has to be
    // written again.
    if (orca) t.emplace_back("*");
    t.insert(t.end(), lines.begin() + p.CoordEnd + 1, lines.end());
    templ = std::move(t);
    return true;
}

// Lists the files beside the input that carry its base name, without entering subfolders. Files
// ending in ".inp", in whatever case, are left out, so the input itself is never in the list that
// gets deleted. A folder that cannot be opened gives an empty list.
std::vector<std::string> OrcaJobFiles(const std::string& inpfile) {
    namespace fs = std::filesystem;
    std::vector<std::string> r;
    const fs::path inp(inpfile);
    const std::string base = inp.stem().string();
    fs::path dir = inp.parent_path();
    // A bare file name has no parent path, and an empty path cannot be iterated.
    if (dir.empty()) dir = ".";
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const std::string name = it->path().filename().string();
        if (!inputchanger::StartsWithBaseName(name, base)) continue;
        if (inputchanger::LowerAscii(it->path().extension().string()) == ".inp") continue;
        r.push_back(it->path().string());
    }
    std::sort(r.begin(), r.end());
    return r;
}

// Goes through the files one by one, counts what happened in the report and turns the counts into
// messages at the end. Files changed before an early return stay changed.
TChangerReport PerformChangerAction(const TChangerRun& run) {
    using namespace inputchanger;
    TChangerReport rep;
    const bool orca = run.Kind == TInputKind::Orca;
    const std::string kindext = orca ? " .inp files" : " .gjf files";
    TInputPositions tp;
    // The template is located once for the whole run and silently; the loop reports it if it has
    // no coordinates.
    if (run.Action == caRewriteFromTemplate) tp = DeterminePositions(run.Kind, run.Template, false);

    // For ORCA this deletes all files OrcaJobFiles finds for the input, otherwise just the one
    // output. Deleted therefore counts files, not jobs.
    auto deleteOutputsOf = [&](const std::string& file, const std::string& outfile) {
        if (orca) {
            for (const std::string& f : OrcaJobFiles(file))
                if (RemoveFile(f)) ++rep.Deleted;
        } else if (RemoveFile(outfile))
            ++rep.Deleted;
    };

    for (const std::string& file : run.Files) {
        std::vector<std::string> lines;
        try {
            lines = LoadLines(file);
        } catch (const std::exception& e) {
            if (orca) continue;
            // Name the file and what the run had already changed.
            std::string why = e.what();
            while (!why.empty() && why.back() == '.') why.pop_back();
            rep.Messages.push_back("The file \"" + file + "\" cannot be read: " + why +
                                   ". The run stopped there; " + std::to_string(rep.Modified) + kindext +
                                   " have been modified, " + std::to_string(rep.Deleted) +
                                   " files have been deleted.");
            return rep;
        }
        const TInputPositions p = DeterminePositions(run.Kind, lines, false);
        const std::string outfile = ReplaceExt(file, run.OutExt);
        if (!p.HasCoords()) {
            ++rep.NoCoords;
            // Deleting a Gaussian output needs nothing from its input, so it is done even when the
            // input has no coordinates.
            if (run.Action == caDeleteOutputs && !orca) {
                if (!std::filesystem::exists(outfile)) ++rep.MissingOutputs;
                else deleteOutputsOf(file, outfile);
            }
            continue;
        }
        if (run.Action == caRewriteFromTemplate) {
            // Checked before the first file is written, so an unusable template changes nothing.
            if (!tp.HasCoords()) {
                qv::GetNotifier().ShowMessage(kInputNotRecognized);
                rep.Messages.push_back(kInputNotRecognized);
                return rep;
            }
            std::vector<std::string> out(run.Template.begin(), run.Template.begin() + tp.ChargeLine);
            out.insert(out.end(), lines.begin() + p.ChargeLine, lines.begin() + p.CoordEnd + 1);
            out.insert(out.end(), run.Template.begin() + tp.CoordEnd + 1, run.Template.end());
            SafeSaveLines(file, out);
            ++rep.Modified;
            continue;
        }
        if (!std::filesystem::exists(outfile)) {
            ++rep.MissingOutputs;
            continue;
        }
        if (run.Action == caDeleteOutputs) {
            deleteOutputsOf(file, outfile);
            continue;
        }
        std::vector<std::string> atomlines;
        if (!GeometryLinesFromOutput(outfile, run.Action, atomlines, rep.Notes)) {
            ++rep.NoGeometries;
            continue;
        }
        if (orca) {
            KeepFreezeCodes(lines, p.ChargeLine + 1, p.CoordEnd - 1, atomlines);
            if (p.CoordEnd > p.ChargeLine + 1) Replace(lines, p.ChargeLine + 1, p.CoordEnd - 1, atomlines);
            else lines.insert(lines.begin() + p.CoordEnd, atomlines.begin(), atomlines.end());
        } else {
            KeepFreezeCodes(lines, p.CoordBeg, p.CoordEnd, atomlines);
            Replace(lines, p.CoordBeg, p.CoordEnd, atomlines);
        }
        // The input is saved before its outputs are deleted, because they are the source of the
        // new geometry.
        SafeSaveLines(file, lines);
        ++rep.Modified;
        if (run.DeleteOutputs) deleteOutputsOf(file, outfile);
    }

    const std::string outputmsg = "Some problems have arisen: " + std::to_string(rep.MissingOutputs) + kindext +
                                  " do not have corresponding output files, " + std::to_string(rep.NoGeometries) +
                                  " output files do not contain optimized geometries with energies.";
    const std::string coordsmsg = "Some problems have arisen: " + std::to_string(rep.NoCoords) + kindext +
                                  " do not have sections with atomic coordinates and therefore they were not processed";
    const bool outputproblems = rep.MissingOutputs > 0 || rep.NoGeometries > 0;
    std::string success = "Action performed. " + std::to_string(rep.Modified) + kindext + " have been modified";
    if (run.Action == caRewriteFromTemplate || (!orca && run.Action == caMinEnergyGeometry))
        success += ".";
    else
        success += ", " + std::to_string(rep.Deleted) + " files have been deleted.";
    // Tells whether a problem message takes the place of the success text. For ORCA each problem
    // does. For Gaussian, inputs without coordinates do, and output problems only with
    // caMinEnergyGeometry; with the other actions the success text follows the problem message.
    bool blocked = false;
    if (orca) {
        if (rep.NoCoords > 0) rep.Messages.push_back(coordsmsg);
        if (run.Action != caRewriteFromTemplate && outputproblems) rep.Messages.push_back(outputmsg);
        // Messages is still empty when the loop ends normally, since the places in the loop that
        // add to it return at once.
        blocked = !rep.Messages.empty();
    } else {
        if ((run.Action == caFinalGeometry || run.Action == caDeleteOutputs) && outputproblems)
            rep.Messages.push_back(outputmsg);
        if (rep.NoCoords > 0) {
            rep.Messages.push_back(coordsmsg);
            blocked = true;
        }
        if (run.Action == caMinEnergyGeometry && outputproblems) {
            rep.Messages.push_back(outputmsg);
            blocked = true;
        }
    }
    if (!blocked) rep.Messages.push_back(success);
    return rep;
}
