// One computed structure of a Gaussian output: coordinates in up to two
// orientations, energy, excited states, populations, forces, convergence
// table, IRC summary and the values read back from the step's description.
#include <cmath>
#include <vector>

#include "foundation/number_format.h"
#include "foundation/text_basic.h"
#include "readers/gaussian_reader.h"
#include "results/gaussian_columns.h"
#include "results/step_threads.h"

namespace gaussstep {

using gausstext::At;
using gausstext::Ch;
using gausstext::Cols;

// Debye per atomic unit of dipole: one factor for every dipole the step reads.
constexpr double DebyePerAu = 2.541765;

// Copies the text into the step's description and also records the line as a source line, so a
// quoted line keeps its link to the output.
void AddDescrLine(TStepGeometry& step, const TParserList& list, int line) {
    step.Description.Add(list.GetLine(line));
    step.AddSourceLine(line, list);
}

bool FirstWordIsOne(std::string_view line) { return GetSubStringViewByNumInString(line, 0) == "1"; }

// First row of an orientation-like table: header + 5, or the first line with
// "1" at column 5 or 7 within the given window.
int FindFirstCoordRow(const TParserList& list, int header, int from, int to) {
    if (FirstWordIsOne(list.GetLine(header + 5))) return header + 5;
    int foundnum = -1;
    return list.FindCopiesFromTo({{"1", 5}, {"1", 7}}, from, to, foundnum);
}

// The variable block of a rigid scan printed before an orientation table.
void ReadVariableBlock(TStepGeometry& step, const TParserList& list, int orientline) {
    int foundnum = -1;
    // A Z-matrix table of the atoms may stand between the block and the orientation table.
    const int n = step.FParentJob ? step.FParentJob->SourceAtoms(0).atoms.fcount : 0;
    // The window above the table has 30 lines plus one for each atom. For 12 atoms and orientline
    // 500 it starts at 458; near the top of the list it is cut at 0 below.
    const int from = orientline - 20 - n - 10;
    const int vb = list.FindCopiesFromTo({{"Variable   Value     No. Steps Step-Size", 2}, {"Variable Step   Value", 2}},
                                         from > 0 ? from : 0, orientline, foundnum);
    if (vb < 0) return;
    AddDescrLine(step, list, vb);
    AddDescrLine(step, list, vb + 1);
    // The two header styles put the decimal point of the values in different columns, and that
    // point is what tells a parameter row from the other lines.
    const int col = foundnum == 0 ? 15 : 20;
    int r0 = -1;
    for (int l = vb + 1; l <= orientline; ++l)
        if (Ch(list.GetLine(l), col) == '.') {
            r0 = l;
            break;
        }
    if (r0 >= 0) {
        int r1 = r0;
        while (r1 + 1 <= orientline && Ch(list.GetLine(r1 + 1), col) == '.') ++r1;
        for (int l = r0; l <= r1; ++l) AddDescrLine(step, list, l);
        // The first step with a variable block names the job's scan parameters.
        if (TJobData* job = step.FParentJob)
            InStepOrder(step, [job, count = r1 - r0 + 1] {
                // Names that are already there stay. Otherwise the row count decides: r0 = 40 and
                // r1 = 42 give V1, V2 and V3.
                if (job->FScanParams.ParamsCount() != 0) return;
                for (int k = 1; k <= count; ++k) job->FScanParams.AddParam("V" + std::to_string(k));
            });
    }
    step.Description.Add("");
}

// The last three words of a row with at least four words, without allocating.
bool LastThreeWords(std::string_view line, std::string_view (&w)[3]) {
    const char* const first = line.data();
    const char* e = first + line.size();
    for (int found = 0;; ++found) {
        while (e > first && IsBlankChar(e[-1])) --e;
        if (e == first) return false;
        if (found == 3) return true;  // a fourth word exists
        const char* b = e - 1;
        while (b > first && !IsBlankChar(b[-1])) --b;
        w[2 - found] = std::string_view(b, static_cast<size_t>(e - b));
        e = b;
    }
}

// Not strict: a word that is not a number stands as 0 and clears *allread.
bool ReadXYZWords(std::string_view line, TVect& v, bool strict, bool* allread = nullptr) {
    // False means too few words and leaves v alone. An unreadable number is reported through
    // allread instead, and the other two components are kept. Strict reading hands each word to
    // StrToFloat and puts no zero in its place.
    std::string_view w[3];
    if (!LastThreeWords(line, w)) return false;
    double c[3] = {0, 0, 0};
    for (int k = 0; k < 3; ++k) {
        if (strict) {
            c[k] = StrToFloat(w[k]);
        } else if (!TryStrToFloat(w[k], c[k])) {
            c[k] = 0;
            if (allread) *allread = false;
        }
    }
    v = {c[0], c[1], c[2]};
    return true;
}

} // namespace gaussstep

void ReadCoordsFromGaussList(TStepGeometry& step, const TParserList& list, int orientline, int orient) {
    using namespace gaussstep;
    // FindFirstCoordRow looks at header + 5 without a check of its own, so that line must exist.
    if (orientline + 5 > list.Count() - 1) return;
    TJobData& job = *step.FParentJob;
    const int n = job.SourceAtoms(orient).atoms.fcount;
    ReadVariableBlock(step, list, orientline);
    const int first = FindFirstCoordRow(list, orientline, orientline, orientline + 20);
    if (first < 0) return;
    // The last atom row is first + n - 1: with first = 90 and n = 10 a list of 100 lines is just
    // long enough.
    if (list.Count() < first + n) return;
    step.SetSourceCoordsCount(orient, n);
    TSourceCoordsRec& sc = step.SourceCoords(orient);
    bool allread = true;
    for (int i = 0; i < n; ++i) {
        TVect v{};
        // A row with too few words ends the table: the orientation is marked as not existing, and
        // neither its source lines nor the lattice are taken. An unreadable number in a full row
        // only clears allread.
        if (!ReadXYZWords(list.GetLine(first + i), v, false, &allread)) {
            sc.Existing = false;
            return;
        }
        sc.Coords[static_cast<size_t>(i)] = v;
    }
    if (!allread) {
        // A corrupted coordinate marks its step and the job; the rest is read on.
        step.FCoordsReadError = true;
        InStepOrder(step, [&job] { job.FSignificantReadError = true; });
    }
    step.AddSourceLineStrip(list, first, first + n - 1);

    if (!job.FSupplCrystalData) return;
    step.FHasCrystalData = true;
    const int nv = job.FSupplCrystalData->LatticeVectsCount;
    // Lattice vectors follow directly below the atoms: with first = 200 and n = 8 they start at
    // row 208. At most three are stored, and a row with too few words ends the loop while the
    // vectors already read stay.
    step.FCrystalData->flatticevectscount = nv;
    for (int q = 0; q < nv && q < 3; ++q) {
        TVect v{};
        if (!ReadXYZWords(list.GetLine(first + n + q), v, true)) break;
        step.FCrystalData->flatticevects.vects[static_cast<size_t>(q)] = v;
        step.AddSourceLine(first + n + q, list);
    }
    const int br = list.FindCopyFromToUD("Before rotation:", 28, first, first - n - 30 > 0 ? first - n - 30 : 0);
    if (br < 0) return;
    int row = br + 5;
    if (!FirstWordIsOne(list.GetLine(row))) {
        int foundnum = -1;
        row = list.FindCopiesFromTo({{"1", 5}, {"1", 7}}, br - 4, br + 4, foundnum);
        if (row < 0) return;
    }
    std::vector<std::string_view> w = SeekStringViews(list.GetLine(row));
    // The origin is the shift of the first atom between the two tables: 1.5 after and 1.0 before
    // in x give 0.5. Hence the need for at least one atom and for a row of more than three words,
    // whose last three are the position.
    if (w.size() > 3 && n > 0) {
        const size_t m = w.size();
        TVect before{StrToFloat(w[m - 3]), StrToFloat(w[m - 2]), StrToFloat(w[m - 1])};
        const TVect& a = sc.Coords[0];
        step.FCrystalData->fLatticeOrigin = {a.x - before.x, a.y - before.y, a.z - before.z};
    }
}

// Fills the step's vector sets in a fixed order: derivative coupling, unscaled gradient
// difference, then the forces under the name Energy gradient. The atoms come from orientation
// FGradOrient. The counter is reset first, so sets of an earlier call are overwritten.
void FindReadGradFromGaussList(TStepGeometry& step, const TParserList& list, int begline, int lastline) {
    using namespace gaussstep;
    TJobData& job = *step.FParentJob;
    const TIntArray& atoms = job.SourceAtoms(job.FGradOrient).atoms;
    const int n = atoms.fcount;
    TGradientsRec& g = step.FGradients;
    g.GradsCount = 0;
    auto addset = [&](const std::string& name, TVectsArray&& vects) -> int {
        if (g.GradsCount >= TGradientsRec::MaxGrads) return -1;
        const int k = g.GradsCount++;
        g.Grads[k] = std::move(vects);
        g.GradNames[k] = name;
        return k;
    };
    const int dc = list.FindCopyFromTo("Derivative Coupling", 2, begline, lastline);
    if (dc >= 0 && n > 0) {
        int r = -1;
        // The first row is known by a decimal point in column 11, looked for up to five lines
        // below the title and not past lastline.
        for (int l = dc; l <= dc + 5 && l <= lastline; ++l)
            if (Ch(list.GetLine(l), 11) == '.') {
                r = l;
                break;
            }
        if (r >= 0) {
            addset("Derivative Coupling", list.ExtractCoordsColumn(r, r + n - 1, 2, 20, 22, 20, 42, 20));
            step.AddSourceLineStrip(list, r, r + n - 1);
            const int ud = list.FindCopyFromTo("Unscaled Gradient Difference", 2, r, lastline);
            if (ud >= 0) {
                int r2 = -1;
                for (int l = ud; l <= ud + 5 && l <= lastline; ++l)
                    if (Ch(list.GetLine(l), 11) == '.') {
                        r2 = l;
                        break;
                    }
                if (r2 >= 0) {
                    addset("Unscaled Gradient Difference", list.ExtractCoordsColumn(r2, r2 + n - 1, 2, 20, 22, 20, 42, 20));
                    step.AddSourceLineStrip(list, r2, r2 + n - 1);
                }
            }
        }
    }
    const int fh = list.FindCopyFromTo("Forces (Hartrees/Bohr)", 38, begline, lastline);
    if (fh < 0 || n <= 0) return;
    int foundnum = -1;
    const int first = list.FindCopiesFromTo({{"1", 5}, {"1", 7}}, fh, fh + 5, foundnum);
    if (first < 0) return;
    TVectsArray v;
    v.SetCount(n);
    int row = first;
    TVect prev{0, 0, 0};
    for (int i = 0; i < n; ++i) {
        // Atoms with a number of 0 or less have no row in the force table: they get a zero vector
        // and row stays put. For atoms 6, 0, 1 the third atom is read from first + 1.
        if (atoms[i] <= 0) {
            v[i] = {0, 0, 0};
            continue;
        }
        const std::string_view s = list.GetLine(row);
        // A row with n in this column takes the vector of the atom read before it, or zero for the
        // first one, and is not recorded as a source line.
        if (Ch(s, 38) == 'n') {
            v[i] = prev;
        } else {
            v[i] = {gausstext::ColsFloatOr0(s, 24, 38), gausstext::ColsFloatOr0(s, 39, 53),
                    gausstext::ColsFloatOr0(s, 54, 68)};
            step.AddSourceLine(row, list);
        }
        prev = v[i];
        ++row;
    }
    const int cf = list.FindCopyFromTo("Cartesian Forces:", 2, first + n, first + n + 5);
    if (cf >= 0) AddDescrLine(step, list, cf);
    const int k = addset("Energy gradient", std::move(v));
    // The forces become the current set even when coupling sets stand before them; with two of
    // those k is 2.
    if (k >= 0) g.CurGrad = k;
}

void FindReadRMSMaxForceDescrFromGaussList(TStepGeometry& step, const TParserList& list, int begline,
                                           int lastline) {
    using namespace gaussstep;
    static const TMarkerSet items(std::initializer_list<TColumnMarker>{
        {"Item               Value     Threshold  Converged?", 10},
        {"Item               Value     Threshold  Pt", 10},
        {"ITEM               VALUE     THRESHOLD  CONVERGED?", 10}});
    TIntArray nums;
    TIntArray found = list.FindAllCopiesFromTo(items, begline, lastline, nums);
    int lastcopied = -1;
    for (int k = 0; k < found.fcount; ++k) {
        const int l = found[k];
        // A table is its header and four rows. A header found inside lines already copied is
        // skipped, so they are not quoted twice: a table at 300 covers 300 to 304, and a hit at
        // 303 is passed over.
        if (l <= lastcopied) continue;
        for (int j = l; j <= l + 4 && j < list.Count(); ++j) AddDescrLine(step, list, j);
        lastcopied = l + 4 < list.Count() - 1 ? l + 4 : list.Count() - 1;
    }
    if (lastcopied < 0) return;
    int foundnum = -1;
    const int p = list.FindCopiesFromTo({{"Predicted change in Energy=", 2}, {"PREDICTED CHANGE IN ENERGY", 2}},
                                        lastcopied, lastcopied + 3, foundnum);
    if (p >= 0) AddDescrLine(step, list, p);
}

// Works on the collected description and not on the output, so it must run after the readers that
// fill it. Each group of values is stored as a whole or not at all, and its FHas flag tells which.
void UpdateDataFromConspectGauss(TStepGeometry& step) {
    using namespace gaussstep;
    const TParserList& d = step.Description;
    const int last = d.Count() - 1;
    const int mf = d.FindCopyFromTo("Maximum Force", 2, 0, last);
    if (mf >= 0 && mf < last) {
        double mx = 0, rms = 0;
        bool ok = gausstext::ColsFloat(d.GetLine(mf), 15, 34, mx);
        if (ok) ok = gausstext::ColsFloat(d.GetLine(mf + 1), 15, 34, rms);
        if (ok) {
            step.FMaxGradient = mx;
            step.FRMSGradient = rms;
        }
        step.FHasMaxRMSGradient = ok;
    }
    int foundnum = -1;
    const int dm = d.FindCopiesFromTo({{"Dipole moment (", 2}, {"Dipole moment=", 2}}, 0, last, foundnum);
    if (dm >= 0 && foundnum == 0) {
        const std::string_view s = d.GetLine(dm + 1);
        double x = 0, y = 0, z = 0, t = 0;
        bool ok;
        // A point in column 22 marks the wide layout with fields of 19 columns; the other layout
        // has fields of 10. The numbers are stored unconverted here.
        if (Ch(s, 22) == '.')
            ok = TryStrToFloat(CuttenStringView(Cols(s, 8, 26)), x) && TryStrToFloat(CuttenStringView(Cols(s, 34, 52)), y) &&
                 TryStrToFloat(CuttenStringView(Cols(s, 60, 78)), z) && TryStrToFloat(CuttenStringView(Cols(s, 86, 104)), t);
        else
            ok = TryStrToFloat(CuttenStringView(Cols(s, 8, 17)), x) && TryStrToFloat(CuttenStringView(Cols(s, 25, 34)), y) &&
                 TryStrToFloat(CuttenStringView(Cols(s, 42, 51)), z) && TryStrToFloat(CuttenStringView(Cols(s, 59, 68)), t);
        if (ok) {
            step.FDipole = {x, y, z};
            step.FDipoleVal = t;
        }
        step.FHasDipole = ok;
    } else if (dm >= 0) {
        const std::string_view s = d.GetLine(dm);
        std::vector<std::string_view> w = SeekStringViews(Cols(s, 16, static_cast<int>(s.size())));
        double c[3] = {0, 0, 0};
        bool ok = w.size() >= 3;
        for (int k = 0; ok && k < 3; ++k) ok = TryStrToFloatFree(w[static_cast<size_t>(k)], c[k]);
        if (ok) {
            // Printed in atomic units: stored in debye, like the other dipole lines.
            step.FDipole = {c[0] * DebyePerAu, c[1] * DebyePerAu, c[2] * DebyePerAu};
            step.FDipoleVal = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]) * DebyePerAu;
            // The new text is built from a copy before the line is replaced, since s and w are
            // views into the old one; neither is used afterwards. A dipole of 0, 0, 1 atomic units
            // gets {2.5418 D} added.
            step.Description.SetString(dm, std::string(s) + "     {" + Format("%.4f", {step.FDipoleVal}) + " D}");
        }
        step.FHasDipole = ok;
    }
    if (!step.FHasDipole) {
        const int dl = d.FindCopyFromTo("Dipole        =", 2, 0, last);
        if (dl >= 0) {
            // Exponents printed with D become readable: 0.1D+01 is lowered to 0.1d+01 and then
            // turned into 0.1E+01. These components are in atomic units too, hence the factor
            // below.
            std::string s = gausstext::Lower(d.GetLine(dl));
            ReplaceCharsInStringV(s, 'd', 'E');
            double x = 0, y = 0, z = 0;
            const bool ok = gausstext::ColsFloat(s, 17, 31, x) && gausstext::ColsFloat(s, 32, 46, y) &&
                            gausstext::ColsFloat(s, 47, 61, z);
            step.FHasDipole = ok;
            if (ok) {
                step.FDipole = {x * DebyePerAu, y * DebyePerAu, z * DebyePerAu};
                step.FDipoleVal = std::sqrt(x * x + y * y + z * z) * DebyePerAu;
            }
        }
    }
    const int tf = d.FindCopyFromTo("Time (fs)", 2, 0, last);
    if (tf >= 0) {
        std::string_view s = d.GetLine(tf);
        std::vector<std::string_view> w = SeekStringViews(s);
        double v = 0;
        step.FHasBOMDTimeFS = !w.empty() && TryStrToFloat(w.back(), v);
        if (step.FHasBOMDTimeFS) step.FBOMDTimeFS = v;
    }
    const int ek = d.FindCopyFromTo("EKin =", 2, 0, last);
    if (ek >= 0) {
        std::string_view s = d.GetLine(ek);
        double a = 0, b = 0, c = 0;
        const bool ok = gausstext::ColsFloat(s, 8, 23, a) && gausstext::ColsFloat(s, 32, 47, b) &&
                        gausstext::ColsFloat(s, 56, 71, c);
        if (ok) {
            step.FBOMDKinEnergy = a;
            step.FBOMDPotEnergy = b;
            step.FBOMDTotEnergy = c;
        }
        step.FHasBOMDKinPotEnergy = ok;
    }
}

// Reads one step from begline to lastline. curlast moves past each coordinate table and past the
// excited states, so that later searches do not hit the lines above. The step must have a parent
// job.
void FindReadFromGaussList(TStepGeometry& step, const TParserList& list, int begline, int lastline,
                           bool g09ircformat) {
    using namespace gaussstep;
    step.Clear();
    TJobData& job = *step.FParentJob;
    // Room for the usual source references: two coordinate tables and the forces.
    step.sourcelines.SetCapacity(3 * job.SourceAtoms(0).atoms.fcount + 64);
    int curlast = begline;
    int header = -1;
    // Orientation 1 goes first and orientation 0 is searched below it; header ends as the last
    // table found. With h = 500 and 12 atoms the search goes on at 517.
    for (int orient : {1, 0}) {
        const TSourceAtomsRec& sa = job.SourceAtoms(orient);
        if (!sa.existing) continue;
        int h = list.FindCutten(sa.orientstring, curlast, lastline);
        if (h < 0 && g09ircformat) h = list.FindCopyFromTo("Cartesian Coordinates (Ang)", 17, curlast, lastline);
        if (h < 0) continue;
        header = h;
        ReadCoordsFromGaussList(step, list, h, orient);
        curlast = h + sa.atoms.fcount + 5;
    }
    FindReadEnergyFromGaussList(step, list, curlast, lastline);
    // Tried only when the energy reader found nothing; the value is looked for in the 20 lines
    // above the last coordinate header.
    if (!step.FHasEnergy && g09ircformat && header >= 0) {
        const int ce = list.FindCopyFromTo("Corrected End Point Energy", 4, header - 20, header);
        if (ce >= 0) {
            double v = 0;
            step.FHasEnergy = gausstext::ColsFloat(list.GetLine(ce), 32, 44, v);
            if (step.FHasEnergy) {
                step.FEnergy = v;
                AddDescrLine(step, list, ce);
            }
        }
    }
    // Copies of the range are handed over, so curlast moves only when excited states were found.
    int tdbeg = curlast, tdlast = lastline;
    if (FindReadTDDFTFromGaussList(step, list, tdbeg, tdlast)) curlast = tdlast;
    FindReadPopFromGaussList(step, list, curlast, lastline);
    if (job.SourceAtoms(job.FGradOrient).existing) FindReadGradFromGaussList(step, list, curlast, lastline);
    FindReadRMSMaxForceDescrFromGaussList(step, list, curlast, lastline);
    int foundnum = -1;
    const int si = list.FindCopiesFromTo({{"Summary information for step", 2}, {"Start point information", 2}}, curlast,
                                         lastline, foundnum);
    if (si >= 0) {
        const int cc = list.FindCopyFromTo("Cartesian coordinates:", 2, si + 1, si + 20);
        // The summary stops before its coordinate table: si = 700 and cc = 712 copy 700 to 711,
        // and without that heading 700 to 708 are copied.
        const int end = cc >= 0 ? cc - 1 : si + 8;
        step.Description.Add("");
        for (int l = si; l <= end && l < list.Count(); ++l) AddDescrLine(step, list, l);
    }
    step.CheckBadExcitationsWithDeexShowWarning();
    UpdateDataFromConspectGauss(step);
    step.sourcebeg = begline;
    step.sourcelast = lastline;
}

void FindReadFromGaussList(TMainGeometry& geom, const TParserList& list, int begline, int lastline,
                           bool g09ircformat) {
    // The cast picks the overload for a plain step; without it the call would pick this function
    // again and recurse without end.
    FindReadFromGaussList(static_cast<TStepGeometry&>(geom), list, begline, lastline, g09ircformat);
    geom.WatchExisting();
}
