#include "readers/quantum_espresso_reader.h"

#include <map>
#include <string>

#include "foundation/text_numbers.h"
#include "foundation/text_basic.h"
#include "molecule/chem_data.h"
#include "results/job_data.h"
#include "readers/reader_text.h"
#include "results/parser_list.h"
#include "results/file_kind_head.h"

namespace qeread {

constexpr double QEBohrToAngs = 0.529177249;
// Energies in rydberg and forces in Ry/bohr become hartree and hartree/bohr.
constexpr double RyToHartree = 0.5;

using gausstext::Cols;
using readertext::PointAt;

double Num(std::string_view text) { return StrToFloat(CuttenStringView(text)); }

int FirstPoint(const TParserList& list, int from, int to, int col, int col2 = -1) {
    for (int l = from; l <= to && l < list.Count(); ++l)
        if (PointAt(list.LineView(l), col) || (col2 > 0 && PointAt(list.LineView(l), col2))) return l;
    return -1;
}

// "ATOMIC_POSITIONS (" or the older "ATOMIC_POSITIONS {" at column 1.
int FindPositionsBlock(const TParserList& list, int b, int e) {
    for (int l = b; l <= e && l < list.Count(); ++l) {
        const std::string_view t = list.LineView(l);
        if (t.starts_with("ATOMIC_POSITIONS (") || t.starts_with("ATOMIC_POSITIONS {")) return l;
    }
    return -1;
}

int FindCellBlock(const TParserList& list, int b, int e) {
    for (int l = b; l <= e && l < list.Count(); ++l) {
        const std::string_view t = list.LineView(l);
        if (t.starts_with("CELL_PARAMETERS (") || t.starts_with("CELL_PARAMETERS {")) return l;
    }
    return -1;
}

// The element of a word that begins with one: "Fe.pbe-spn.UPF", "Fe_up", "O1", "Fe( 1.00)".
// Its leading letters when they are a symbol, else their first two or first one; 0 for none.
int ElementOfLeadingLetters(std::string_view word) {
    size_t n = 0;
    while (n < word.size() && ((word[n] >= 'A' && word[n] <= 'Z') || (word[n] >= 'a' && word[n] <= 'z'))) ++n;
    for (size_t len : {n, std::min<size_t>(n, 2), std::min<size_t>(n, 1)}) {
        if (len == 0) continue;
        const int z = AtomTypeNumSafe(std::string(word.substr(0, len)));
        if (z > 0) return z;
    }
    return 0;
}

// The elements of the species labels: the pseudopotential column of the "atomic species"
// table, else an echoed ATOMIC_SPECIES card whose file names the element.
std::map<std::string, int> SpeciesElements(const TParserList& list) {
    std::map<std::string, int> els;
    const int count = list.Count();
    const int t = list.FindCopyFromTo("atomic species   valence    mass     pseudopotential", 6, 0, count - 1);
    for (int l = t + 1; t >= 0 && l < count; ++l) {
        const auto w = SeekStrings(list.LineView(l));
        if (w.size() < 4) break;
        const int z = ElementOfLeadingLetters(w[3]);
        if (z > 0) els.emplace(w[0], z);
    }
    const int card = list.FindCopyFromTo("ATOMIC_SPECIES", 1, 0, count - 1);
    for (int l = card + 1; card >= 0 && l < count; ++l) {
        const auto w = SeekStrings(list.LineView(l));
        double mass = 0;
        if (w.size() < 3 || !TryStrToFloatStd(w[1], mass)) break;
        const int z = ElementOfLeadingLetters(w[2]);
        if (z > 0) els.emplace(w[0], z);
    }
    return els;
}

// A species label's element: an element symbol, the element its species names, else the
// label's leading letters ("Fe1", "Fe_up").
int ElementOfSpecies(const std::string& label, const std::map<std::string, int>& species) {
    const int exact = SafeGetAtomCharge(label);
    if (exact != 0) return exact;
    const auto it = species.find(label);
    return it != species.end() ? it->second : ElementOfLeadingLetters(label);
}

// Every "ATOMIC_POSITIONS" block from line `from` on.
TIntArray PositionBlocksAfter(const TParserList& list, int from) {
    TIntArray blocks;
    for (int l = FindPositionsBlock(list, from, list.Count() - 1); l >= 0; l = FindPositionsBlock(list, l + 1, list.Count() - 1))
        blocks.Add(l);
    return blocks;
}

// The atoms of a block's labels, for an output that prints no table of its atoms.
void ReadBlockSpecies(TJobData& job, const TParserList& list, int block, const std::map<std::string, int>& species) {
    for (int l = block + 1; l < list.Count(); ++l) {
        const auto w = SeekStrings(list.LineView(l));
        double x = 0;
        if (w.size() < 4 || !TryStrToFloatStd(w[1], x)) break;
        job.fatoms.Add(ElementOfSpecies(w[0], species));
    }
}

struct TQEReader {
    TJobData& job;
    const TParserList& list;
    double alat = 0;
    // The rows of the last lattice read: the cell in force for a block that prints none.
    TCrystalData cell;
    int cellbeg = -1, celllast = -1;

    // Three consecutive rows with a point at col from first; the line after must not.
    bool ThreeRows(int first, int col) const {
        if (first < 0 || first + 2 >= list.Count()) return false;
        for (int i = 0; i < 3; ++i)
            if (!PointAt(list.LineView(first + i), col)) return false;
        return !PointAt(list.LineView(first + 3), col);
    }

    void KeepCell(const TStepGeometry& g, int rows) {
        cell.Assign(*g.FCrystalData);
        cellbeg = rows;
        celllast = rows + 2;
    }

    void ReadGeom(TStepGeometry& g, int b, int e) {
        if (e >= list.Count()) e = list.Count() - 1;
        bool lattice = false;
        const int ax = list.FindCopyFromTo("crystal axes: (cart. coord. in units of", 6, b, e);
        if (ax >= 0) {
            const int r = FirstPoint(list, ax, ax + 5, 28);
            if (!ThreeRows(r, 28)) return;
            for (int i = 0; i < 3; ++i) {
                const std::string_view t = list.LineView(r + i);
                g.FCrystalData->flatticevects.vects[static_cast<size_t>(i)] =
                    TVect{Num(Cols(t, 24, 34)) * alat, Num(Cols(t, 35, 45)) * alat, Num(Cols(t, 46, 56)) * alat};
                g.AddSourceLine(r + i, list);
            }
            g.FCrystalData->flatticevectscount = 3;
            g.FCrystalData->UpdateABCParamsByLatticeVectors();
            if (!job.FQuantumEsCellParams) job.FQuantumEsCellParams = TSourceSpanRec{r, r + 2};
            lattice = true;
            KeepCell(g, r);
        } else {
            const int cp = FindCellBlock(list, b, e);
            if (cp >= 0) {
                const int r = FirstPoint(list, cp, cp + 5, 5);
                if (!ThreeRows(r, 5)) return;
                const std::string_view unit = list.LineView(cp);
                // alat (the number after "alat=" when it gives one), bohr or angstrom.
                double k = 1;
                if (Cols(unit, 18, 21) == "alat") {
                    k = alat;
                    const size_t eq = unit.find('=');
                    double v = 0;
                    if (eq != std::string_view::npos && TryStrToFloat(CuttenStringOf(unit.substr(eq + 1), " )}"), v) && v > 0)
                        k = v * QEBohrToAngs;
                } else if (unit.find("bohr") != std::string_view::npos) {
                    k = QEBohrToAngs;
                }
                for (int i = 0; i < 3; ++i) {
                    const std::string_view t = list.LineView(r + i);
                    const auto w = SeekStrings(t);
                    // Fixed columns 1-14, 15-28, 29-42; words when the numbers are wider.
                    TVect v = w.size() >= 3 ? TVect{StrToFloat(w[0]), StrToFloat(w[1]), StrToFloat(w[2])}
                                            : TVect{Num(Cols(t, 1, 14)), Num(Cols(t, 15, 28)), Num(Cols(t, 29, 42))};
                    g.FCrystalData->flatticevects.vects[static_cast<size_t>(i)] = TVect{v.x * k, v.y * k, v.z * k};
                    g.AddSourceLine(r + i, list);
                }
                g.FCrystalData->flatticevectscount = 3;
                g.FHasCrystalData = true;
                g.FCrystalData->UpdateABCParamsByLatticeVectors();
                lattice = true;
                KeepCell(g, r);
            }
        }
        // A block without a cell of its own is in the cell last printed.
        const bool inherited = !lattice && cellbeg >= 0;
        if (inherited) {
            g.FCrystalData->Assign(cell);
            lattice = true;
        }

        const int pos = list.FindCopyFromTo("atom                  positions (", 18, b, e);
        if (pos >= 0) {
            const int r = FirstPoint(list, pos, pos + 3, 43);
            if (r < 0) return;
            int l = r;
            for (; l <= e && PointAt(list.LineView(l), 43); ++l) {
                const std::string_view t = list.LineView(l);
                g.Add(TVect{Num(Cols(t, 39, 50)) * alat, Num(Cols(t, 51, 62)) * alat, Num(Cols(t, 63, 74)) * alat});
                g.AddSourceLine(l, list);
            }
            g.Tag = 1;
        } else {
            const int ap = FindPositionsBlock(list, b, e);
            if (ap >= 0) {
                const std::string_view unit = list.LineView(ap);
                const bool isalat = Cols(unit, 19, 22) == "alat";
                const bool crystal = unit.find("crystal") != std::string_view::npos;
                const bool bohr = unit.find("bohr") != std::string_view::npos;
                int r = FirstPoint(list, ap, ap + 3, 11, 16);
                // Wider labels move the point; a row is a label and three numbers then.
                for (int l = ap + 1; r < 0 && l <= ap + 3 && l < list.Count(); ++l) {
                    const auto w = SeekStrings(list.LineView(l));
                    double v = 0;
                    if (w.size() >= 4 && !TryStrToFloatStd(w[0], v) && TryStrToFloatStd(w[1], v)) r = l;
                }
                if (r < 0) return;
                const TRotMatrix m = g.GetRotMatrixFromLatticeVects();
                for (int l = r; l < list.Count() && list.LineView(l).find('.') != std::string_view::npos; ++l) {
                    const auto w = SeekStrings(list.LineView(l));
                    if (w.size() < 4) throw EQuorvantaError("Invalid position line (" + std::string(list.LineView(l)) + ").");
                    TVect p{StrToFloat(w[1]), StrToFloat(w[2]), StrToFloat(w[3])};
                    if (crystal) p = RotateVect(p, m);
                    else if (isalat) p = TVect{p.x * alat, p.y * alat, p.z * alat};
                    else if (bohr) p = TVect{p.x * QEBohrToAngs, p.y * QEBohrToAngs, p.z * QEBohrToAngs};
                    g.Add(p);
                    g.AddSourceLine(l, list);
                }
                g.Tag = 0;
            }
        }
        g.FHasCrystalData = true;

        // A hybrid functional's run prints a "!" line for every pass of its exchange loop and the
        // converged total as "!!": that is the structure's energy. Other runs print one "!" line.
        const int hybrid = list.FindCopyFromTo("!!   total energy", 1, b, e);
        const int en = hybrid >= 0 ? hybrid : list.FindCopyFromTo("!    total energy", 1, b, e);
        if (en >= 0) {
            double v = 0;
            g.FHasEnergy = TryStrToFloat(CuttenStringView(Cols(list.LineView(en), 33, 49)), v);
            if (g.FHasEnergy) g.FEnergy = v * RyToHartree;
            int last = list.FindCopyFromTo(hybrid >= 0 ? "EXX self-consistency reached" : "convergence has been", 6,
                                           en + 1, en + 20);
            if (last < 0) last = en + 13;
            if (last >= list.Count()) last = list.Count() - 1;
            for (int l = en; l <= last; ++l) {
                g.Description.Add(list.LineView(l));
                g.AddSourceLine(l, list);
            }
        }

        const int fo = list.FindCopyFromTo("Forces acting on atoms (", 6, b, e);
        if (fo >= 0) {
            const int r = FirstPoint(list, fo, fo + 5, 39);
            const int n = job.fatoms.fcount;
            if (r >= 0 && r + n - 1 < list.Count()) {
                TVectsArray grads;
                for (int i = 0; i < n; ++i) {
                    const std::string_view t = list.LineView(r + i);
                    const double k = -RyToHartree;
                    grads.Add(TVect{Num(Cols(t, 34, 47)) * k, Num(Cols(t, 48, 61)) * k, Num(Cols(t, 62, 75)) * k});
                    g.AddSourceLine(r + i, list);
                }
                g.FGradients.GradsCount = 1;
                g.FGradients.Grads[0] = grads;
                g.SetUsualGradient();
            }
        }
        if (inherited) g.AddSourceLineStrip(list, cellbeg, celllast);
        if (!lattice) g.FHasCrystalData = false;
    }
};

} // namespace qeread

void ReadFromQuantumEspressoList(TJobData& job, const TParserList& list, int /*begline*/, int /*lastline*/) {
    using namespace qeread;
    const int count = list.Count();
    const int al = list.FindCopyFromTo("lattice parameter (alat)", 6, 0, count - 1);
    if (al < 0) {
        job.FNothingReadReason = "The Quantum ESPRESSO output gives no lattice parameter.";
        return;
    }
    TQEReader r{job, list, Num(Cols(list.LineView(al), 33, 45)) * QEBohrToAngs, {}, -1, -1};
    job.AddSourceLine(list, al);

    int marker = -1;
    constexpr int MolecularDynamicsRun = 2; // the marker of a dynamics run
    const int markerline = list.FindCopiesFromTo({{"Geometry Optimization", 11},
                                                   {"Damped Dynamics Calculation", 6},
                                                   {"Molecular Dynamics Calculation", 6},
                                                   {"Wentzcovitch Damped Cell Dynamics Minimization", 6},
                                                   {"Parrinello-Rahman Damped Cell Dynamics Minimization", 6}},
                                                  0, count - 1, marker);
    job.ftype = markerline >= 0 ? jtopt : jtsingle;

    const std::map<std::string, int> species = SpeciesElements(list);
    const int at = list.FindCopyFromTo("atom                  positions (", 18, 0, count - 1);
    if (at >= 0) {
        int first = -1;
        for (int l = at; l <= at + 3 && l < count; ++l)
            if (PointAt(list.LineView(l), 43)) {
                first = l;
                break;
            }
        for (int l = first; first >= 0 && l < count && PointAt(list.LineView(l), 43); ++l) {
            const auto w = SeekStrings(list.LineView(l));
            job.fatoms.Add(w.size() >= 2 ? ElementOfSpecies(w[1], species) : 0);
        }
    }
    // The blocks printed after the start: one per ionic step of a run (and the final block).
    const TIntArray blocks = PositionBlocksAfter(list, std::max(at, al));
    if (job.fatoms.fcount == 0 && blocks.fcount > 0) ReadBlockSpecies(job, list, blocks.GetItem(0), species);
    // A run without a marker of its own (FIRE) prints its blocks all the same: more than one,
    // or its final block.
    int run = markerline;
    const bool finalblock = list.FindCopyFromTo("Begin final coordinates", 1, 0, count - 1) >= 0;
    if (run < 0 && (blocks.fcount > 1 || (blocks.fcount == 1 && finalblock))) {
        run = blocks.GetItem(0) - 1;
        job.ftype = jtopt;
    }

    if (run < 0) {
        r.ReadGeom(*job.fMainGeometry, 0, count - 1);
    } else {
        TMainGeometry& sg = *job.fStartGeometry;
        r.ReadGeom(sg, 0, run);
        sg.Name = sg.Tag == 1 ? "Starting geometry (alat units)" : "Starting geometry";
        // The first point of a relaxation is computed at the start: it is the first step, as in
        // other programs (a dynamics run's steps are its moves).
        if (marker != MolecularDynamicsRun && sg.fcount > 0) r.ReadGeom(*job.AddStep(), 0, run);
        int endmark = -1;
        int runend = list.FindCopiesFromTo({{"Geometry Optimization", 18},
                                            {"End of damped dynamics", 6},
                                            {"convergence achieved", 6},
                                            {"Begin final coordinates", 1}},
                                           run, count - 1, endmark);
        if (runend < 0) runend = count - 1;
        static constexpr TColumnMarker stepmarks[3] = {{"number of bfgs steps    =", 6}, {"iteration =", 28}, {"it =", 26}};
        TIntArray nums;
        TIntArray steps = list.FindAllCopiesFromTo(TMarkerSet(stepmarks), run, runend, nums);
        // Without step lines each printed block opens a step.
        if (steps.fcount == 0)
            for (int i = 0; i < blocks.fcount; ++i)
                if (blocks.GetItem(i) > run && blocks.GetItem(i) < runend) steps.Add(blocks.GetItem(i));
        int laststep = -1;
        for (int i = 0; i < steps.fcount; ++i) {
            list.PollReadingStop();
            const int b = steps.GetItem(i), e = i + 1 < steps.fcount ? steps.GetItem(i + 1) : runend;
            TStepGeometry* st = job.AddStep();
            r.ReadGeom(*st, b, e);
            if (st->fcount == 0) {
                readertext::DropLastStep(job);
            } else {
                laststep = i;
            }
        }
        TMainGeometry& mg = *job.fMainGeometry;
        r.ReadGeom(mg, runend, count - 1);
        mg.Name = mg.Tag == 1 ? "Optimized geometry (alat units)" : "Optimized geometry";
        // A run that prints no final structure (dynamics, a run cut short) ends in its last step.
        if (mg.fcount == 0 && laststep >= 0) {
            const int b = steps.GetItem(laststep);
            r.ReadGeom(mg, b, laststep + 1 < steps.fcount ? steps.GetItem(laststep + 1) : runend);
            mg.Name = "Last step";
        }
        if (job.FQuantumEsCellParams && sg.FHasCrystalData) {
            auto copycell = [&](TStepGeometry& g) {
                if (g.FHasCrystalData) return;
                g.FCrystalData->Assign(*sg.FCrystalData);
                g.FHasCrystalData = true;
                g.AddSourceLineStrip(list, job.FQuantumEsCellParams->Beg, job.FQuantumEsCellParams->Last);
            };
            for (int i = 0; i < job.GeometriesCount(); ++i) copycell(*job.Step(i));
            if (mg.fcount > 0) copycell(mg);
        }
    }
    job.fStartGeometry->WatchExisting();
    job.fMainGeometry->WatchExisting();
    job.WatchCorrect();
    job.UnderAssignCoords();
    job.SupplyBonds();
    if (run >= 0) {
        job.SetStandScanBorders();
        job.UpdateOptGeometriesNames();
    }
    static constexpr const char* runnames[5] = {nullptr, "Damped Dynamics Calculation", "Molecular Dynamics Calculation",
                                                "Wentzcovitch Damped Cell Dynamics Minimization",
                                                "Parrinello-Rahman Damped Cell Dynamics Minimization"};
    job.fname = run >= 0 && marker >= 1 && marker <= 4 ? runnames[marker] : JobTypeNames[job.ftype];
    job.AddReadErrorStringToName();
}

bool FileIsQEspressoOutput(const TFileHead& head) {
    return filetype_detail::HeadHoldsAt(head, {{"Quantum ESPRESSO", 46}}, 0, 14) ||
           filetype_detail::HeadHoldsAt(head, {{"Program PWSCF", 6}}, 0, 14);
}

namespace {

// A pw.x output named like an input ("relax2.in").
std::optional<TJobFileType> QEspressoUnderInputName(const TFileToRecognise& file) {
    const std::string& ext = file.Ext();
    const bool inputname = ext == ".inp" || ext == ".com" || ext == ".nw" || ext == ".in";
    if (!inputname || !file.Head() || !FileIsQEspressoOutput(*file.Head())) return std::nullopt;
    return jftQuantumEspresso;
}

} // namespace

TFileKind QuantumEspressoFileKind() {
    return {.kind = jftQuantumEspresso,
            .signature = FileIsQEspressoOutput,
            .rank = 4970,
            .recognition = {{100, QEspressoUnderInputName}},
            .jobReader = ReadFromQuantumEspressoList};
}
