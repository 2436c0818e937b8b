// One structure of a Dalton output: coordinates (optimisation geometries, the
// wide and narrow "Cartesian Coordinates" tables, the echoed molecule input),
// SCF iterations, the final energy line, the dipole block, coupled-cluster
// summaries, chemical shieldings, the molecular gradient and NMR shieldings.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "molecule/chem_data.h"
#include "readers/dalton_reader.h"
#include "readers/reader_text.h"
#include "results/job_data.h"

namespace daltonstep {

using gamtext::Ch;
using gamtext::Cols;

// Angstrom per bohr, the factor for the coordinate tables printed in atomic units.
constexpr double Bohr = 0.529177249;

// Raises the conversion error on a bad field, unlike gamtext::Float and SafeStrToFloat elsewhere
// here, so a damaged coordinate stops the reading instead of becoming a wrong atom position.
inline double Strict(std::string_view s, int c, int w) { return StrToFloat(CuttenStringView(Cols(s, c, w))); }

// What is copied here matters beyond display: UpdateDataFromConspectDalton later takes the energy
// from the lines in Description, so an energy line that is not copied is not found.
void Copy(TStepGeometry& step, const TParserList& list, int l) {
    step.Description.Add(std::string(list.LineView(l)));
    step.AddSourceLine(l, list);
}

// The dipole block whose Debye values stand from column 38 under "Debye" at column 47.
void ReadDipoleColumns(TStepGeometry& step, const TParserList& list, int h) {
    auto line = [&](int l) { return list.LineView(l); };
    const int d = list.FindCopyFromTo("Debye", 47, h, h + 10);
    if (d < 0) return;
    Copy(step, list, d);
    // The x row is recognised by a decimal point in column 29; y and z are taken from the two
    // lines right below it, which is why v + 2 must still lie inside the list.
    const int v = list.FindCopyFromTo(".", 29, d, d + 10);
    if (v < 0 || v + 2 > list.Count() - 1) return;
    int blank = -1;
    for (int l = v + 1; l <= v + 4 && blank < 0; ++l)
        if (!StringFilled(line(l))) blank = l;
    if (blank >= 0)
        for (int l = v; l < blank; ++l) Copy(step, list, l);
    TVect dip{};
    // The conversion stops at the first bad field and can leave dip half filled, so FDipole is
    // assigned further down only when x, y and z were all read.
    const bool ok = gamtext::Float(line(v), 38, 16, dip.x) && gamtext::Float(line(v + 1), 38, 16, dip.y) &&
                    gamtext::Float(line(v + 2), 38, 16, dip.z);
    step.FHasDipole = ok;
    if (ok) step.FDipole = dip;
}

// The block of Dalton 2013 and later: a row per axis ("x  au  Debye  C m") under the
// header "au  Debye  C m", or "All dipole components are zero by symmetry".
void ReadDipoleTable(TStepGeometry& step, const TParserList& list, int h, int lastline) {
    const int to = std::min(h + 8, lastline);
    for (int l = h + 1; l <= to; ++l) {
        const std::string_view s = list.LineView(l);
        // Zero by symmetry is a known dipole, not a missing one, so the flag is set together with
        // the zero vector.
        if (s.find("All dipole components are zero by symmetry") != std::string_view::npos) {
            Copy(step, list, l);
            step.FHasDipole = true;
            step.FDipole = TVect{0, 0, 0};
            return;
        }
        const std::vector<std::string> w = SeekStrings(s);
        // Header and filler lines are passed over until a row starting with "x" has the y and z
        // rows within the range as well.
        if (w.size() < 4 || w[0] != "x" || l + 2 > lastline) continue;
        double v[3] = {0, 0, 0};
        for (int k = 0; k < 3; ++k) {
            const std::vector<std::string> r = SeekStrings(list.LineView(l + k));
            // Word 0 must be the axis letter, x, y, z for k = 0, 1, 2, and word 2 is the Debye
            // value after the one in au. A row that breaks this order ends the reading before the
            // dipole is set.
            if (r.size() < 3 || r[0] != std::string(1, char('x' + k)) || !TryStrToFloat(r[2], v[k])) return;
            Copy(step, list, l + k);
        }
        step.FHasDipole = true;
        step.FDipole = TVect{v[0], v[1], v[2]};
        return;
    }
}

// "Molecular geometry (au)": the structure the program used, which a run with symmetry
// prints in place of "Cartesian Coordinates": a symbol (and a symmetry label such as
// "_1"), then x, y, z in bohr. Read only when it lists the job's atoms in their order.
bool ReadMolecularGeometry(TStepGeometry& step, const TParserList& list, int begline, int lastline, int N) {
    const int h = list.FindCopyFromTo("Molecular geometry (au)", 30, begline, lastline);
    if (h < 0 || N <= 0) return false;
    // The search starts two lines below the title, past its underline, and accepts the first row
    // with a decimal point.
    const int first = readertext::FirstContaining(list, '.', h + 2, std::min(h + 4, lastline));
    if (first < 0 || first + N - 1 > lastline) return false;
    const TIntArray* atoms = step.FParentJob ? &step.FParentJob->fatoms : nullptr;
    TVectsArray c;
    for (int i = 0; i < N; ++i) {
        // Coordinates are counted from the end of the row, so the optional symmetry label does not
        // shift them: "H _1 x y z" and "O x y z" both give the last three words.
        const std::vector<std::string> w = SeekStrings(list.LineView(first + i));
        double x = 0, y = 0, z = 0;
        if (w.size() < 4 || !TryStrToFloat(w[w.size() - 3], x) || !TryStrToFloat(w[w.size() - 2], y) ||
            !TryStrToFloat(w.back(), z) || !atoms || AtomTypeNumSafe(w[0]) != atoms->GetItem(i))
            return false;
        // Rows gather in a local array first, so a listing rejected at a later row leaves the step
        // untouched and the caller can go on to the echoed input.
        c.Add({x * Bohr, y * Bohr, z * Bohr});
    }
    step.TVectsArray::Clear();
    for (int i = 0; i < N; ++i) step.Add(c.GetVect(i));
    step.AddSourceLineStrip(list, first, first + N - 1);
    return true;
}

} // namespace daltonstep

void FindReadFromDaltonList(TStepGeometry& step, const TParserList& list, int begline, int lastline, bool optgeom) {
    using namespace daltonstep;
    begline = std::max(0, begline);
    lastline = std::min(lastline, list.Count() - 1);
    // The tables are not measured: N rows are taken from the first one found, so the job's atoms
    // must be known before its structures are read.
    const int N = step.FParentJob ? step.FParentJob->fatoms.fcount : 0;
    step.SetCapacity(N);
    auto line = [&](int l) { return list.LineView(l); };
    // The line from which the properties are searched, set by whichever layout is read. A layout
    // that is announced but has no coordinates returns early, and its properties are then not read
    // either.
    int props = -1;
    if (optgeom) {
        int num = -1;
        const int h = list.FindCopiesFromTo({{"geometry (au)", 34}, {"Cartesian coordinates (au)", 25}, {"geometry (au)", 38},
                                             {"geometry (au)", 40}},
                                            begline, lastline, num);
        if (h < 0) return;
        const int first = list.FindCopyFromTo(".", 14, h, h + 10);
        if (first < 0) return;
        const TVectsArray c = list.ExtractCoordsColumn(first, first + N - 1, 8, 17, 32, 17, 56, 17);
        step.TVectsArray::Clear();
        step.SetCapacity(N);
        for (int i = 0; i < c.fcount; ++i) {
            const TVect v = c.GetVect(i);
            step.Add({v.x * Bohr, v.y * Bohr, v.z * Bohr});
        }
        step.AddSourceLineStrip(list, first, first + N - 1);
        props = first + N;
    } else {
        int h = list.FindCopyFromTo("Cartesian Coordinates", 3, begline, lastline);
        if (h >= 0) {
            const int first = list.FindCopyFromTo(".", 25, h, h + 10);
            if (first < 0) return;
            // A decimal point in column 48 belongs to the y field (columns 44 to 58) of the wide
            // table, which has one line per atom. Without it the table is the narrow one, with one
            // coordinate per line.
            if (Ch(line(first), 48) == '.') {
                for (int i = 0; i < N; ++i) {
                    const std::string_view s = line(first + i);
                    step.Add({Strict(s, 21, 15) * Bohr, Strict(s, 44, 15) * Bohr, Strict(s, 67, 15) * Bohr});
                }
                step.AddSourceLineStrip(list, first, first + N - 1);
                props = h;
            } else {
                for (int i = 0; i < N; ++i) {
                    const int a = first + 4 * i;
                    // A table cut off by the end of the range gives fewer atoms instead of
                    // coordinates from the lines that follow it.
                    if (a + 2 > lastline) break;
                    step.Add({Strict(line(a), 18, 18) * Bohr, Strict(line(a + 1), 18, 18) * Bohr,
                              Strict(line(a + 2), 18, 18) * Bohr});
                    step.AddSourceLineStrip(list, a, a + 2);
                }
                // This is not beyond the last atom's lines, as the table starts below h, so
                // nothing printed after the table is skipped.
                props = h + 4 * (N - 1);
            }
        } else if (ReadMolecularGeometry(step, list, begline, lastline, N)) {
            // Its properties follow the input listing, before the geometry block.
            const int c = list.FindCopyFromTo("Content of the ", 4, begline, lastline);
            props = c >= 0 ? c : begline;
        } else {
            // The molecule echoed with the input (also inside a ".dal" listing).
            const int c = list.FindCopyFromTo("Content of the ", 4, begline, lastline);
            if (c < 0) return;
            int num = -1;
            h = list.FindCopiesFromTo({{"Atomtypes=", 1}, {"AtomTypes=", 1}}, c, c + 20, num);
            if (h < 0) return;
            const int end = list.FindFreeString(h, list.Count() - 1);
            const TIntArray groups = list.FindAllCopiesFromTo("Charge=", 1, h, end);
            for (int g = 0; g < groups.fcount; ++g) {
                const int to = g + 1 < groups.fcount ? groups[g + 1] - 1 : end - 1;
                for (int l = groups[g] + 1; l <= to; ++l) {
                    const std::vector<std::string> w = SeekStrings(line(l));
                    // The message counts lines from 1, the list from 0.
                    if (w.size() < 4) throw EQuorvantaError("Not all coordinates are given in line " + std::to_string(l + 1) + ".");
                    step.Add({StrToFloat(w[1]), StrToFloat(w[2]), StrToFloat(w[3])});
                    step.AddSourceLine(l, list);
                }
            }
            props = h + N - 1;
        }
    }
    FindReadPropFromDaltonList(step, list, props, lastline);
}

void FindReadPropFromDaltonList(TStepGeometry& step, const TParserList& list, int begline, int lastline) {
    using namespace daltonstep;
    begline = std::max(0, begline);
    lastline = std::min(lastline, list.Count() - 1);
    const int N = step.FParentJob ? step.FParentJob->fatoms.fcount : 0;
    auto line = [&](int l) { return list.LineView(l); };
    // Moves down to the final energy line once that is found, so the dipole, coupled-cluster,
    // shielding and gradient searches do not pick up blocks printed above it.
    int cursor = begline;
    // SCF iterations.
    {
        int num = -1;
        const int h = list.FindCopiesFromTo({{"Iter     Total energy", 2}, {"Iter      Total energy", 2}}, begline, lastline, num);
        // The columns of the first layout: iteration number at 4, energy from 5 over 20
        // characters, decimal point at 12. The second header, one blank wider, has its own set
        // below.
        int encol = 5, enw = 20, point = 12, numcol = 4;
        if (num == 1) {
            encol = 6;
            enw = 22;
            point = 15;
            numcol = 5;
        } else {
            const int from = h >= 0 ? h : begline;
            // The first header also goes with a narrower print, recognised by a decimal point in
            // column 11 within the next 20 lines.
            if (list.FindCopyFromTo(".", 11, from, std::min(from + 20, lastline)) >= 0) {
                enw = 16;
                point = 11;
            }
        }
        const int first = h >= 0 ? list.FindCopyFromTo("1", numcol, h, h + 50) : -1;
        TDoubleArray energies;
        if (first >= 0 && Ch(line(first), point) == '.') {
            int end = -1;
            // The table ends at "converged in" or at two blank lines in a row; a single blank line
            // does not end it. The loop stops one line early because it looks at l + 1.
            for (int l = first + 1; l <= lastline - 1 && end < 0; ++l) {
                if (Cols(line(l), 7, 12) == "converged in") end = l;
                else if (!StringFilled(line(l)) && !StringFilled(line(l + 1))) end = l;
            }
            if (end >= 0)
                for (int l = first; l <= end; ++l)
                    if (Ch(line(l), point) == '.') {
                        // An energy that does not convert is stored as 0, so the iteration still
                        // counts as a cycle.
                        energies.Add(SafeStrToFloat(CuttenStringView(Cols(line(l), encol, enw)), 0));
                        step.AddSourceLine(l, list);
                    }
            step.SetSCFCycles(&energies);
        }
    }
    // The final energy line.
    {
        int num = -1;
        // The first "energy:" in one of these columns decides: if its line does not say "Final" at
        // column 6, nothing is copied and the cursor stays.
        const int e = list.FindCopiesFromTo({{"energy:", 15}, {"energy:", 16}, {"energy:", 18}}, cursor, lastline, num);
        if (e >= 0 && Cols(line(e), 6, 5) == "Final") {
            Copy(step, list, e);
            cursor = e;
        }
    }
    // The MP2 total of SIRIUS ("@   = MP2 second order energy   :  -73.4463732669"), printed
    // before the final SCF line.
    {
        // Searched upwards, which gives the last total, and down to begline instead of the cursor,
        // because this line stands above the final energy line that the cursor has already
        // reached.
        const int m = list.FindCopyFromToUD("= MP2 second order energy", 5, lastline, begline);
        if (m >= 0) Copy(step, list, m);
    }
    // The last dipole block of the step.
    {
        int num = -1;
        const int h = list.FindCopiesFromToUD(
            {{"Dipole moment components", 26}, {"Total Molecular Dipole Moment", 23}, {"Dipole moment components", 30}},
            lastline, cursor, num);
        if (h >= 0) {
            step.Description.Add("");
            Copy(step, list, h);
            // The third marker, the title at column 30, announces the table with a row per axis;
            // the other two lead to the fixed column block.
            if (num == 2)
                ReadDipoleTable(step, list, h, lastline);
            else
                ReadDipoleColumns(step, list, h);
            if (step.FHasDipole) {
                char buf[64];
                std::snprintf(buf, sizeof buf, "%.8f", step.FDipole.VectRad());
                step.Description.Add(std::string(42, ' ') + "[" + buf + "]");
            }
            step.Description.Add("");
        }
    }
    // Coupled-cluster summaries.
    {
        const TIntArray headers = list.FindAllCopiesFromTo("SUMMARY OF COUPLED CLUSTER CALCULATION", 22, cursor, lastline);
        for (int h : headers) {
            step.Description.Add(std::string(line(h)));
            int start = -1;
            // The title stands in a frame of lines with "*" in column 2; the summary starts at the
            // first line without one, looked for no further than ten lines down.
            for (int l = h; l <= std::min(h + 10, lastline) && start < 0; ++l)
                if (Ch(line(l), 2) != '*') start = l;
            if (start < 0) continue;
            int end = list.FindCopyFromTo("*", 2, start, std::min(start + 30, lastline));
            bool onlyenergies = false;
            // With no closing "*" line within 30 lines the summary is a long one. Its end is then
            // sought to the end of the range, and just the lines with "energy:" at column 25 are
            // copied, to keep the description short.
            if (end < 0) {
                end = list.FindCopyFromTo("*", 2, start, lastline);
                onlyenergies = true;
                if (end < 0) continue;
            }
            for (int l = start + 1; l < end; ++l) {
                const std::string_view s = line(l);
                if (!StringFilled(s)) continue;
                if (onlyenergies && Cols(s, 25, 7) != "energy:") continue;
                Copy(step, list, l);
            }
        }
    }
    // Chemical shieldings summary.
    {
        const int s = list.FindCopyFromToUD("Summary of chemical shieldings", 24, lastline, cursor);
        const int a = s >= 0 ? list.FindCopyFromTo("atom   shielding", 4, s + 1, s + 10) : -1;
        const int first = a >= 0 ? list.FindCopyFromTo(".", 15, a + 1, a + 5) : -1;
        // FProps.back() is the new record only if AddProp succeeded, so the values are filled
        // under this condition.
        if (first >= 0 && step.AddProp("Chemical shieldings")) {
            TAtomPropRec& p = step.FProps.back();
            p.isNMR = true;
            // Row i belongs to atom i; the second bound keeps the writing inside the array that
            // the record provides.
            for (int i = 0; i < N && i < static_cast<int>(p.values.size()); ++i)
                p.values[static_cast<size_t>(i)] = SafeStrToFloat(CuttenStringView(Cols(line(first + i), 10, 10)), 0);
            step.AddSourceLineStrip(list, first, first + N - 1);
        }
    }
    // Molecular gradient (the forces are its negative).
    {
        int num = -1;
        const int h = list.FindCopiesFromTo({{"Molecular gradient", 26}, {"Molecular gradient", 29}}, cursor, lastline, num);
        const int first = h >= 0 ? list.FindCopyFromTo(".", 14, h + 1, h + 10) : -1;
        if (first >= 0) {
            const TVectsArray g = list.ExtractCoordsColumn(first, first + N - 1, 8, 17, 32, 17, 56, 17);
            // Called before the reference is taken, because CurGrad selects the set that is
            // filled.
            step.SetUsualGradient();
            TVectsArray& grads = step.FGradients.Grads[step.FGradients.CurGrad];
            grads.Clear();
            grads.SetCapacity(g.fcount);
            for (int i = 0; i < g.fcount; ++i) {
                const TVect v = g.GetVect(i);
                grads.Add({-v.x, -v.y, -v.z});
            }
            step.AddSourceLineStrip(list, first, first + N - 1);
        }
    }
    // NMR shieldings.
    {
        const int h = list.FindCopyFromTo("CHEMICAL SHIELDINGS", 37, cursor, lastline);
        const TIntArray blocks = h >= 0 ? list.FindAllCopiesFromTo("Chemical shielding for", 3, h, lastline) : TIntArray();
        // Blocks are matched to atoms by position alone, so their number must equal N; otherwise
        // values could land on the wrong atoms.
        if (blocks.fcount == N && N > 0) {
            std::vector<double> values;
            bool complete = true;
            for (int q = 0; q < blocks.fcount && complete; ++q) {
                const int c = list.FindCopyFromTo("Shielding constant:", 3, blocks[q] + 1, blocks[q] + 10);
                if (c < 0) {
                    complete = false;
                    break;
                }
                const std::vector<std::string> w = SeekStrings(line(c));
                // In "Shielding constant:  320.5" the number is word 2, counted from 0. A missing
                // or unreadable number gives 0 and keeps the later atoms in place.
                values.push_back(w.size() > 2 ? SafeStrToFloat(w[2], 0) : 0);
                step.AddSourceLine(c, list);
            }
            if (complete && step.AddProp("NMR chemical shieldings")) {
                TAtomPropRec& p = step.FProps.back();
                for (size_t i = 0; i < values.size() && i < p.values.size(); ++i) p.values[i] = values[i];
            }
        }
    }
    // Last on purpose: it searches the description that the blocks above have filled.
    UpdateDataFromConspectDalton(step);
}

// Weighs up to three energies found in Description, each later one replacing the earlier: the
// final energy line, the MP2 total, then the last coupled-cluster "Total" line. The searches run
// upwards from the end, so the last line of a kind counts, and the order in which the lines were
// copied does not matter between kinds.
void UpdateDataFromConspectDalton(TStepGeometry& step) {
    const TParserList& d = step.Description;
    // Only the line is lowered, so the text sought must be given in lower case.
    auto lowercontains = [](std::string_view s, std::string_view what) {
        return gamtext::Lower(s).find(what) != std::string::npos;
    };
    double v = 0;
    const int f = d.FindCopyFromToUD("Final", 6, d.Count() - 1, 0);
    if (f >= 0 && lowercontains(d.LineView(f), "energy")) {
        // The number is read from columns 29 to 50; if it does not convert, the step counts as
        // having no energy unless a later candidate supplies one.
        step.FHasEnergy = gamtext::Float(d.LineView(f), 29, 22, v);
        if (step.FHasEnergy) step.FEnergy = v;
    }
    // MP2 on top of the SCF: its total is the step's energy; a final MCSCF or CI energy stays.
    const int mp2 = d.FindCopyFromToUD("= MP2 second order energy", 5, d.Count() - 1, 0);
    if (mp2 >= 0 && (f < 0 || LineHoldsAt(d.LineView(f), "Final HF energy", 6)) &&
        readertext::NumberAfter(d.LineView(mp2), ":", v)) {
        step.FHasEnergy = true;
        step.FEnergy = v;
    }
    int t = d.FindCopyFromToUD("Total", 13, d.Count() - 1, 0);
    if (t >= 0 && d.LineView(t).find("MCCSD") != std::string_view::npos)
        t = t > 0 ? d.FindCopyFromToUD("Total", 13, t - 1, 0) : -1;
    if (t >= 0 && lowercontains(d.LineView(t), "energy")) {
        step.FHasEnergy = gamtext::Float(d.LineView(t), 43, 22, v);
        if (step.FHasEnergy) step.FEnergy = v;
    }
}
