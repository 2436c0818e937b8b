#include "readers/crystal_reader.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <numbers>
#include <string>
#include <vector>

#include "foundation/text_numbers.h"
#include "foundation/text_basic.h"
#include "molecule/mol_data.h"
#include "molecule/chem_data.h"
#include "readers/crystal_cell_reader.h"
#include "results/job_data.h"
#include "readers/reader_text.h"
#include "results/parser_list.h"
#include "results/file_kind_head.h"
#include "results/job_splitting.h"
#include "results/load_messages.h"

namespace crystalread {

constexpr double CrystalDegToRad = std::numbers::pi / 180.0;

using gausstext::Cols;
using readertext::PointAt;

double GetDigit(std::string_view text) { return SafeStrToFloat(CuttenStringView(text), 0); }

// Logical lines: a line cut by an inserted process message (" PR..." up to its end) goes
// on in the next line.
class TCrystalCursor {
public:
    explicit TCrystalCursor(const TParserList& list) : FList(list) {}
    void PrepareLine(int line) { FCur = line - 1; }
    int Line() const { return FStart; }
    std::string GetNextLine() {
        ++FCur;
        FStart = FCur;
        std::string text(FList.LineView(FCur));
        while (FCur + 1 < FList.Count()) {
            const size_t p = MessageStart(text);
            if (p == std::string::npos) break;
            text = text.substr(0, p) + std::string(FList.LineView(++FCur));
        }
        return text;
    }

private:
    // " PR" followed by a letter (an element symbol PR is followed by a blank).
    static size_t MessageStart(const std::string& text) {
        for (size_t p = text.find(" PR"); p != std::string::npos; p = text.find(" PR", p + 1))
            if (p + 3 < text.size() && text[p + 3] >= 'A' && text[p + 3] <= 'Z') return p;
        return std::string::npos;
    }
    const TParserList& FList;
    int FCur = -1;
    int FStart = -1;
};

int FirstPointLine(const TParserList& list, int from, int to, int col) {
    for (int l = std::max(0, from); l <= to && l < list.Count(); ++l)
        if (PointAt(list.LineView(l), col)) return l;
    return -1;
}

int CrystalElement(std::string_view two) {
    std::string t = CuttenString(two);
    if (t.size() == 2 && (t[0] == 'x' || t[0] == 'X') && (t[1] == 'x' || t[1] == 'X')) return 0;
    const int z = SafeGetAtomCharge(t);
    return z > 0 && z <= 105 ? z : 0;
}

struct TCrystalReader {
    TJobData& job;
    const TParserList& list;
    TCrystalCursor cursor;
    int natoms = 0;

    void ReadAtoms(int table, int echo) {
        TSourceAtomsRec& o0 = job.SourceAtoms(0);
        o0.orientname = "ATOMS IN THE ASYMMETRIC UNIT";
        int p = 19, first = FirstPointLine(list, table + 1, table + 10, 19);
        if (first < 0) p = 22, first = FirstPointLine(list, table + 1, table + 10, 22);
        if (first >= 0) {
            cursor.PrepareLine(first);
            while (true) {
                const std::string row = cursor.GetNextLine();
                if (!PointAt(row, p)) break;
                o0.atoms.Add(CrystalElement(Cols(row, p - 7, p - 6)));
                if (cursor.Line() + 1 >= list.Count()) break;
            }
        }
        o0.existing = o0.atoms.fcount > 0;
        natoms = o0.atoms.fcount;
        TSourceAtomsRec& o1 = job.SourceAtoms(1);
        o1.orientname = "Input coordinates";
        if (echo >= 0) {
            const int r = FirstPointLine(list, echo + 1, echo + 10, 15);
            if (r >= 0) {
                cursor.PrepareLine(r);
                while (true) {
                    const std::string row = cursor.GetNextLine();
                    if (!PointAt(row, 15)) break;
                    o1.atoms.Add(job.ElementOrDummy(CrystalConventionalAtomicNumber(SafeStrToInt(CuttenString(Cols(row, 6, 8)), 0))));
                    if (cursor.Line() + 1 >= list.Count()) break;
                }
            }
        }
        o1.existing = o1.atoms.fcount > 0;
        job.FHasOrients = true;
    }

    static void SetCell(TStepGeometry& g, const TCrystABCParams& cell) {
        g.FHasCrystalData = true;
        g.FCrystalData->fhasabc = true;
        g.FCrystalData->fcellabc = cell;
        g.FCrystalData->flatticevectscount = 3;
        const TRotMatrix m = cell.ComputeFracToCartMatrix();
        g.FCrystalData->flatticevects.vects = {RotateVect(TVect{1, 0, 0}, m), RotateVect(TVect{0, 1, 0}, m),
                                              RotateVect(TVect{0, 0, 1}, m)};
        g.FCrystalData->fCrystalOrient = 0;
    }

    static bool ExtractEnergy(std::string_view line, double& energy) {
        const size_t dot = line.find('.');
        if (dot == std::string_view::npos || dot < 2) return false;
        const size_t b = dot - 2;
        size_t e = line.find(' ', dot);
        if (e == std::string_view::npos) e = line.size();
        return TryStrToFloat(line.substr(b, e - b), energy);
    }

    // The structure of the table at h with its cell; returns the line of its last row, -1
    // when it does not read. A slab prints z in angstrom ("Z(ANGSTROM)").
    int ReadGeometry(TStepGeometry& g, int h) {
        int p = 19, first = FirstPointLine(list, h, h + 10, 19);
        if (first < 0) p = 22, first = FirstPointLine(list, h, h + 10, 22);
        if (first < 0) return -1;
        const std::string_view head = list.LineView(h);
        if (head.find("X(ANGSTROM)") != std::string_view::npos || head.find("Y(ANGSTROM)") != std::string_view::npos)
            return ReadLowDimGeometry(g, h, first);
        const bool zangs = head.find("Z(ANGSTROM)") != std::string_view::npos;
        const int pc = list.FindCopyFromTo("PRIMITIVE CELL", 2, std::max(0, h - 20), h);
        if (pc < 0) return -1;
        const int cl = FirstPointLine(list, pc, pc + 4, 7);
        if (cl < 0) return -1;
        const std::string_view c = list.LineView(cl);
        const TCrystABCParams cell{StrToFloat(CuttenStringView(Cols(c, 1, 15))),
                                   StrToFloat(CuttenStringView(Cols(c, 16, 30))),
                                   StrToFloat(CuttenStringView(Cols(c, 31, 45))),
                                   StrToFloat(CuttenStringView(Cols(c, 48, 58))) * CrystalDegToRad,
                                   StrToFloat(CuttenStringView(Cols(c, 59, 69))) * CrystalDegToRad,
                                   StrToFloat(CuttenStringView(Cols(c, 70, 80))) * CrystalDegToRad};
        g.AddSourceLine(cl, list);
        TMolData mol;
        cursor.PrepareLine(first);
        int last = first;
        for (int k = 0; k < natoms && cursor.Line() + 1 < list.Count(); ++k) {
            const std::string row = cursor.GetNextLine();
            double z = GetDigit(Cols(row, p + 37, p + 56));
            if (zangs && cell.c != 0) z /= cell.c;
            mol.AddAtom(0, TVect{GetDigit(Cols(row, p - 3, p + 16)), GetDigit(Cols(row, p + 17, p + 36)), z});
            g.AddSourceLine(cursor.Line(), list);
            last = cursor.Line();
        }
        mol.RecountFractionalToCartesian(cell);
        TVectsArray coords;
        for (int i = 0; i < mol.FAtomsCount; ++i) coords.Add(mol.FAtoms[static_cast<size_t>(i)].Pos);
        g.SetSourceCoords(0, coords);
        g.FOrientNotApplied = true;
        SetCell(g, cell);
        return last;
    }

    // The total printed after a structure's last row: up to 31 lines after it, or up to
    // energylast when given (a step of an optimisation prints it further down, before the
    // next step). -1 when none.
    int EnergyLineAfter(int last, int energylast = -1) const {
        return list.FindCopyFromTo("TOTAL ENERGY", 2, last, std::max(last + 31, energylast));
    }

    // The total of the first SCF to end after line `from` and not after `to`, when it
    // converged; -1 otherwise. A structure's own SCF is the first after its table: later
    // ones are of other structures (the displaced ones of the frequencies).
    int ConvergedScfTotal(int from, int to) const {
        const int end = list.FindCopyFromTo("== SCF ENDED - ", 2, from, to);
        if (end < 0 || list.LineView(end).find("CONVERGENCE") == std::string_view::npos) return -1;
        return list.FindCopyFromTo("TOTAL ENERGY", 2, end + 1, std::min(end + 10, list.Count() - 1));
    }

    // The energy of line e, shown with the structure.
    void SetEnergy(TStepGeometry& g, int e) {
        double en = 0;
        if (e < 0 || !ExtractEnergy(list.LineView(e), en)) return;
        g.FHasEnergy = true;
        g.FEnergy = en;
        g.Description.Add(list.LineView(e));
        g.AddSourceLine(e, list);
    }

    // A structure the SCF was run on: the total after its rows, else that of its own SCF,
    // looked for up to line scflast.
    void ReadScfStructureEnergy(TStepGeometry& g, int last, int scflast) {
        if (last < 0) return;
        const int e = EnergyLineAfter(last);
        SetEnergy(g, e >= 0 ? e : ConvergedScfTotal(last + 1, scflast));
    }

    // The point's "MAX GRADIENT" and "RMS GRADIENT" lines (hartree/bohr) between from and to.
    void SetGradients(TStepGeometry& g, int from, int to) {
        to = std::min(to, list.Count() - 1);
        if (from < 0 || from > to) return;
        const int mx = list.FindCopyFromTo("MAX GRADIENT", 2, from, to);
        const int rm = mx < 0 ? -1 : list.FindCopyFromTo("RMS GRADIENT", 2, mx + 1, std::min(mx + 3, to));
        if (rm < 0) return;
        const std::vector<std::string> wm = SeekStrings(list.LineView(mx)), wr = SeekStrings(list.LineView(rm));
        double maxg = 0, rmsg = 0;
        if (wm.size() < 3 || wr.size() < 3 || !TryStrToFloat(wm[2], maxg) || !TryStrToFloat(wr[2], rmsg)) return;
        g.FHasMaxRMSGradient = true;
        g.FMaxGradient = maxg;
        g.FRMSGradient = rmsg;
        for (const int l : {mx, rm}) {
            g.Description.Add(list.LineView(l));
            g.AddSourceLine(l, list);
        }
    }

    // A molecule ("X(ANGSTROM) Y(ANGSTROM) Z(ANGSTROM)", no cell) or a polymer or nanotube
    // ("X/A Y(ANGSTROM) Z(ANGSTROM)", periodic along a only): Cartesian angstrom but for a
    // fractional x, which the primitive cell above the table scales. Rows end in the three
    // coordinates, then the distance from the axis ("R(ANGS)") when the header names it.
    int ReadLowDimGeometry(TStepGeometry& g, int h, int first) {
        const std::string_view head = list.LineView(h);
        const bool fracx = head.find("X/A") != std::string_view::npos;
        const bool radius = head.find("R(ANGS)") != std::string_view::npos;
        double a = 0;
        TCrystABCParams cell{};
        if (fracx) {
            const int pc = list.FindCopyFromTo("PRIMITIVE CELL", 2, std::max(0, h - 20), h);
            const int cl = pc < 0 ? -1 : FirstPointLine(list, pc, pc + 4, 7);
            if (cl < 0) return -1;
            const std::vector<std::string> w = SeekStrings(list.LineView(cl));
            if (w.size() < 6) return -1;
            cell = TCrystABCParams{GetDigit(w[0]), GetDigit(w[1]), GetDigit(w[2]), GetDigit(w[3]) * CrystalDegToRad,
                                   GetDigit(w[4]) * CrystalDegToRad, GetDigit(w[5]) * CrystalDegToRad};
            a = cell.a;
            g.AddSourceLine(cl, list);
        }
        TVectsArray coords;
        cursor.PrepareLine(first);
        int last = first;
        for (int k = 0; k < natoms && cursor.Line() + 1 < list.Count(); ++k) {
            const std::vector<std::string> w = SeekStrings(cursor.GetNextLine());
            const size_t n = w.size() - (radius && !w.empty() ? 1 : 0);
            if (n < 4) break;
            const double x = GetDigit(w[n - 3]);
            coords.Add(TVect{fracx ? x * a : x, GetDigit(w[n - 2]), GetDigit(w[n - 1])});
            g.AddSourceLine(cursor.Line(), list);
            last = cursor.Line();
        }
        if (coords.fcount != natoms) return -1;
        g.SetSourceCoords(0, coords);
        g.FOrientNotApplied = true;
        if (fracx) SetCell(g, cell);
        return last;
    }

    void ReadInpGeometry(TStepGeometry& g, int e) {
        const int first = FirstPointLine(list, e, e + 10, 15);
        const int lp = list.FindCopyFromTo("LATTICE PARAMETERS", 2, std::max(0, e - 20), e);
        const int cl = lp < 0 ? -1 : FirstPointLine(list, lp, lp + 4, 7);
        if (first < 0 || cl < 0) return;
        const std::string_view c = list.LineView(cl);
        const TCrystABCParams cell{GetDigit(Cols(c, 1, 12)),
                                   GetDigit(Cols(c, 13, 24)),
                                   GetDigit(Cols(c, 25, 36)),
                                   GetDigit(Cols(c, 37, 48)) * CrystalDegToRad,
                                   GetDigit(Cols(c, 49, 60)) * CrystalDegToRad,
                                   GetDigit(Cols(c, 61, 72)) * CrystalDegToRad};
        const int n = job.SourceAtoms(1).atoms.fcount;
        TMolData mol;
        cursor.PrepareLine(first);
        for (int k = 0; k < n && cursor.Line() + 1 < list.Count(); ++k) {
            const std::string row = cursor.GetNextLine();
            mol.AddAtom(0, TVect{GetDigit(Cols(row, 12, 31)), GetDigit(Cols(row, 32, 51)), GetDigit(Cols(row, 52, 71))});
            g.AddSourceLine(cursor.Line(), list);
        }
        mol.RecountFractionalToCartesian(cell);
        TVectsArray coords;
        for (int i = 0; i < mol.FAtomsCount; ++i) coords.Add(mol.FAtoms[static_cast<size_t>(i)].Pos);
        g.SetSourceCoords(1, coords);
        g.SourceCoords(1).AutoCalculateBonds = true;
        g.FOrientNotApplied = true;
    }

    void ReadModes(int nm) {
        int from = nm;
        const int count = list.Count();
        if (natoms == 0) return;
        while (true) {
            const int fr = list.FindCopyFromTo("FREQ(CM**-1)", 2, from, from + 10);
            if (fr < 0) return;
            const int r = FirstPointLine(list, fr, fr + 5, 20);
            if (r < 0) return;
            // Points beyond the mode columns of the row are no modes.
            const int width = static_cast<int>(list.LineView(r).size());
            const int nmodes = std::min(CharsCountInString(list.LineView(r), '.') - 1, (width - 14) / 10 + 1);
            if (nmodes < 1) return;
            const int lastrow = r + 3 * natoms - 1;
            if (lastrow >= count) return;
            for (int s = 0; s < nmodes; ++s) {
                TFreqGeometry* m = job.AddMode();
                for (int k = 0; k < natoms; ++k) {
                    TVect d;
                    double* f[3] = {&d.x, &d.y, &d.z};
                    for (int i = 0; i < 3; ++i) {
                        const int l = r + 3 * k + i;
                        *f[i] = GetDigit(Cols(list.LineView(l), 15 + 10 * s, 24 + 10 * s));
                        m->AddSourceLine(l, 15 + 10 * s, 24 + 10 * s);
                    }
                    m->Add(d);
                }
            }
            from = std::max(lastrow, fr + 1);
        }
    }

    void ReadModesTable(int header) {
        const int first = FirstPointLine(list, header, header + 10, 32);
        if (first < 0) return;
        for (int l = first; l < list.Count() && PointAt(list.LineView(l), 32); ++l) {
            const std::string_view row = list.LineView(l);
            int a = 0, b = 0;
            if (Cols(row, 6, 6) == "-") {
                a = SafeStrToInt(CuttenString(Cols(row, 2, 5)), 0);
                b = SafeStrToInt(CuttenString(Cols(row, 7, 10)), 0);
            }
            double freq = 0, inten = 0;
            const bool hasfreq = TryStrToFloat(CuttenStringView(Cols(row, 26, 36)), freq);
            const bool hasinten = TryStrToFloat(CuttenStringView(Cols(row, 60, 68)), inten);
            const std::string sym = CuttenString(Cols(row, 50, 52));
            // Rows that name modes beyond those read are passed over.
            for (int i = std::max(a, 1); i <= b && i <= job.FrequenciesCount(); ++i) {
                TFreqGeometry* m = job.Mode(i - 1);
                m->FFreq = hasfreq ? std::optional(freq) : std::nullopt;
                m->FSym = sym;
                m->FIRInten = hasinten ? std::optional(inten) : std::nullopt;
                m->AddSourceLine(l, list);
            }
        }
    }
};

// A step of an optimisation: its marker, the table of its structure and the last line
// before the next marker.
struct TCrystalStep {
    int marker = -1;
    int table = -1;
    int last = -1;
    bool zangs = false; // the table gives z in angstrom
};

// The header of a table of atoms: "ATOM" at column 6, then the names of the coordinates, spaced
// as the version prints them: fractional (a crystal), z in angstrom (a slab), x fractional (a
// polymer or nanotube, then the distance from its axis) or all in angstrom (a molecule).
enum class TAtomTable { None, Fractional, SlabZAngstrom, Polymer, Molecule };

TAtomTable AtomTableOfHeader(std::string_view line) {
    if (line.size() < 9 || line.substr(5, 4) != "ATOM") return TAtomTable::None;
    std::vector<std::string_view> names = filetype_detail::Fields(line.substr(9));
    if (!names.empty() && names.back() == "R(ANGS)") names.pop_back();
    if (names.size() != 3) return TAtomTable::None;
    const auto is = [&](std::string_view x, std::string_view y, std::string_view z) {
        return names[0] == x && names[1] == y && names[2] == z;
    };
    if (is("X/A", "Y/B", "Z/C")) return TAtomTable::Fractional;
    if (is("X/A", "Y/B", "Z(ANGSTROM)")) return TAtomTable::SlabZAngstrom;
    if (is("X/A", "Y(ANGSTROM)", "Z(ANGSTROM)")) return TAtomTable::Polymer;
    if (is("X(ANGSTROM)", "Y(ANGSTROM)", "Z(ANGSTROM)")) return TAtomTable::Molecule;
    return TAtomTable::None;
}

// The first header of a table of atoms in lines from..to; -1 for none.
int FindAtomTable(const TParserList& list, int from, int to, TAtomTable& table) {
    to = std::min(to, list.Count() - 1);
    for (int l = list.FindCopyFromTo("ATOM", 6, from, to); l >= 0; l = list.FindCopyFromTo("ATOM", 6, l + 1, to)) {
        table = AtomTableOfHeader(list.LineView(l));
        if (table != TAtomTable::None) return l;
    }
    return -1;
}

// The table of atoms whose header stands within 10 lines after line `from`; -1 for none.
// zangs: the table gives z in angstrom.
int TableAfter(const TParserList& list, int from, bool& zangs) {
    TAtomTable table = TAtomTable::None;
    const int l = FindAtomTable(list, from, from + 10, table);
    zangs = table == TAtomTable::SlabZAngstrom;
    return l;
}

// The points from the optimisation's marker on that print their structure (the first point,
// at the start, prints none): of coordinates, of the cell, or of both.
std::vector<TCrystalStep> FindSteps(const TParserList& list, int opt) {
    static constexpr std::string_view stepmarks[3] = {"COORDINATE AND CELL OPTIMIZATION", "COORDINATE OPTIMIZATION",
                                                      "CELL OPTIMIZATION"};
    static constexpr int stepcols[3] = {2, 2, 2};
    TIntArray nums;
    const TIntArray markers = list.FindAllCopiesFromTo(stepmarks, stepcols, 3, opt, list.Count() - 1, nums);
    std::vector<TCrystalStep> steps;
    for (int i = 0; i < markers.fcount; ++i) {
        list.PollReadingStop();
        bool zangs = false;
        const int m = markers.GetItem(i);
        const int t = TableAfter(list, m, zangs);
        const int last = i + 1 < markers.fcount ? markers.GetItem(i + 1) - 1 : list.Count() - 1;
        if (t >= 0) steps.push_back({m, t, last, zangs});
    }
    return steps;
}

// A converged optimisation ("OPT END - CONVERGED") ends in its optimised structure: the final
// table printed after it, else that of its last point (lasttable), with the energy it ends at.
void ReadOptimizedGeometry(TCrystalReader& r, int lasttable) {
    const TParserList& list = r.list;
    const int end = list.FindSubString("OPT END - CONVERGED", lasttable, list.Count() - 1);
    if (end < 0) return;
    const int finalline = list.FindCopyFromTo("FINAL OPTIMIZED GEOMETRY", 2, end, list.Count() - 1);
    bool zangs = false;
    const int finaltable = finalline < 0 ? -1 : TableAfter(list, finalline, zangs);
    TMainGeometry& mg = *r.job.fMainGeometry;
    if (r.ReadGeometry(mg, finaltable >= 0 ? finaltable : lasttable) < 0) return;
    r.SetEnergy(mg, end);
    mg.WatchExisting();
    mg.Name = "Optimized geometry";
}

} // namespace crystalread

void ReadFromCrystalList(TJobData& job, const TParserList& list, int /*begline*/, int /*lastline*/) {
    using namespace crystalread;
    const int count = list.Count();
    int found = -1;
    const int echo = list.FindCopiesFromTo({{"ATOM AT. N.              COORDINATES", 2}, {"ATOM N.AT.  SHELL", 4}}, 0,
                                           count - 1, found);
    // The primitive cell's table; a molecule, polymer or nanotube prints its atoms in angstrom.
    TAtomTable tablekind = TAtomTable::None;
    const int table = FindAtomTable(list, 0, count - 1, tablekind);
    if (table < 0) {
        job.FNothingReadReason = "The CRYSTAL output has no table of the primitive cell.";
        return;
    }
    TCrystalReader r{job, list, TCrystalCursor(list)};
    r.ReadAtoms(table, echo);
    const int n = r.natoms;
    const int opt = list.FindCopiesFromTo({{"STARTING GEOMETRY OPTIMIZATION", 2}, {"OPTIMIZATION STARTS", 32}}, table + n,
                                          count - 1, found);
    const int modes = list.FindCopyFromTo("NORMAL MODES", 2, table + n, count - 1);
    job.ftype = opt >= 0 ? (modes >= 0 ? jtoptfreq : jtopt) : (modes >= 0 ? jtfreq : jtsingle);
    const int modestable =
        modes < 0 ? -1 : list.FindCopyFromToUD("MODES         EIGV          FREQUENCIES     IRREP  IR   INTENS", 5, modes, 0);

    if (opt >= 0) {
        const std::vector<TCrystalStep> steps = FindSteps(list, opt);
        TMainGeometry& sg = *job.fStartGeometry;
        // The start's own SCF (the first point's) ends before the first point printed with its
        // structure.
        const int firstlast = steps.empty() ? count - 1 : steps.front().marker - 1;
        const int startrows = r.ReadGeometry(sg, table);
        r.ReadScfStructureEnergy(sg, startrows, firstlast);
        if (echo >= 0) r.ReadInpGeometry(sg, echo);
        sg.WatchExisting();
        sg.Name = "Starting geometry";
        // The first point is computed at the start: it is the first step, as in other programs.
        if (startrows >= 0) {
            TStepGeometry& g = *job.AddStep();
            r.ReadScfStructureEnergy(g, r.ReadGeometry(g, table), firstlast);
            r.SetGradients(g, startrows + 1, firstlast);
        }
        for (const TCrystalStep& s : steps) {
            list.PollReadingStop();
            if (s.zangs) job.FSignificantReadError = true;
            TStepGeometry& g = *job.AddStep();
            const int last = r.ReadGeometry(g, s.table);
            if (last < 0) continue;
            r.SetEnergy(g, r.EnergyLineAfter(last, s.last));
            r.SetGradients(g, last + 1, s.last);
        }
        ReadOptimizedGeometry(r, steps.empty() ? table : steps.back().table);
    } else {
        TMainGeometry& mg = *job.fMainGeometry;
        r.ReadScfStructureEnergy(mg, r.ReadGeometry(mg, table), count - 1);
        if (echo >= 0) r.ReadInpGeometry(mg, echo);
        mg.WatchExisting();
    }
    if (modes >= 0) {
        r.ReadModes(modes);
        if (modestable >= 0) r.ReadModesTable(modestable);
        job.UpdateFreqsNames();
    }
    job.fname = JobTypeNames[job.ftype];
    job.ApplyOrient(job.GetFirstOrient());
    if (job.JobTypeHasOpt()) {
        job.SetStandScanBorders();
        job.UpdateOptGeometriesNames();
    }
    job.SupplyBonds();
    job.WatchCorrect();
    job.AddReadErrorStringToName();
    // Atomic number 0 is CRYSTAL's ghost atom (a vacancy that keeps its basis), printed XX.
    NoteDummyAtoms(job, {"XX"});
}

namespace crystalread {

// The program's banner: its name and version alone in the box of stars (" *  CRYSTAL14  *").
bool IsBannerLine(std::string_view line) {
    line = CuttenStringView(line);
    if (line.size() < 4 || line.substr(0, 1) != "*" || line.back() != '*') return false;
    const std::string_view name = CuttenStringView(line.substr(1, line.size() - 2));
    return name.size() == 9 && name.substr(0, 7) == "CRYSTAL" && std::isdigit(static_cast<unsigned char>(name[7])) &&
           std::isdigit(static_cast<unsigned char>(name[8]));
}

// A keyword of an input: capitals, then capitals, digits or underscores ("FREQCALC", "END").
bool IsKeywordField(std::string_view field) {
    const auto keywordchar = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; };
    return !field.empty() && field[0] >= 'A' && field[0] <= 'Z' && std::all_of(field.begin(), field.end(), keywordchar);
}

// The start of a CRYSTAL input: after its title, the kind of geometry first on its line, then a
// line of integers (the flags or the symmetry group) or a keyword.
bool HeadHoldsInputStart(const TFileHead& head) {
    static constexpr std::string_view geometries[] = {"CRYSTAL", "SLAB", "POLYMER", "HELIX", "MOLECULE", "EXTERNAL",
                                                      "DLVINPUT"};
    for (int i = 0; i + 1 < head.Count(); ++i) {
        const std::vector<std::string_view> line = filetype_detail::Fields(head.Line(i));
        if (line.empty() || std::find(std::begin(geometries), std::end(geometries), line[0]) == std::end(geometries))
            continue;
        const std::vector<std::string_view> next = filetype_detail::Fields(head.Line(i + 1));
        if (filetype_detail::AllFields(head.Line(i + 1), filetype_detail::IsIntegerField) ||
            (next.size() == 1 && IsKeywordField(next[0])))
            return true;
    }
    return false;
}

// A long input echoed before the banner fills the head: its start there, the banner after it.
std::optional<TJobFileType> CrystalByInputEcho(const TFileToRecognise& file) {
    if (!HeadHoldsInputStart(*file.Head())) return std::nullopt;
    if (!filetype_detail::FileHoldsLine(file.Path(), IsBannerLine)) return std::nullopt;
    return jftCrystal;
}

} // namespace crystalread

bool FileIsCrystalOutput(const TFileHead& head) {
    return filetype_detail::HeadHoldsAt(head, {{"CRYSTAL", 1}, {"CRYSTAL", 35}, {"CRYSTAL", 34}});
}

TFileKind CrystalFileKind() {
    return {.kind = jftCrystal,
            .signature = FileIsCrystalOutput,
            .rank = 4910,
            .recognition = {{4910, crystalread::CrystalByInputEcho}},
            .jobReader = ReadFromCrystalList,
            .jobEnded = [](const TParserList& list, int begline, int lastline) {
                return HoldsEndLine(list, {{"EEEEEEEEEE TERMINATION", 2}, {"ERROR ****", 2}}, begline, lastline);
            }};
}
