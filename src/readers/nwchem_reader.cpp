// One task of an NWChem output: title, atoms, the single-point, start, step
// and final structures (also QM/MM with two atom sets and crystal cells),
// normal modes with IR intensities and TDDFT roots.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "molecule/chem_data.h"
#include "readers/nwchem_reader.h"
#include "readers/nwchem_reader_detail.h"
#include "readers/reader_text.h"
#include "results/job_data.h"
#include "results/result_data.h"
#include "results/job_splitting.h"
#include "results/load_messages.h"
#include "results/rank_labels.h"
#include "results/file_kind_head.h"

namespace nwjob {

// Finds the module banner that opens the task's input echo, then takes the title from a fixed
// distance below it. If no banner is found, the job keeps no title. The banner line is recorded as
// a source line, except when the directory listing is the sole anchor.
void TNWChemJobReader::ReadTitle() {
    int num = -1;
    int head = list.FindCopiesFromTo({{"NWChem Input Module", 33}, {"NWCHEM Input Module", 33},
                                      {"Directory information", 12}},
                                     begline, lastline, num);
    if (head < 0) return;
    // num is the position of the matched marker in the list above, so 2 means "Directory
    // information". The input banner may still follow it, so it is looked for in the next 55 lines
    // and preferred, because the title's offset depends on which of the two anchors is used.
    bool directory = num == 2;
    if (directory) {
        int n2 = -1;
        const int in = list.FindCopiesFromTo({{"NWChem Input Module", 33}, {"NWCHEM Input Module", 33}}, head + 1,
                                             std::min(head + 55, lastline), n2);
        if (in >= 0) {
            head = in;
            directory = false;
        }
    }
    if (!directory) job.AddSourceLine(list, head);
    const int P = head + (directory ? 6 : 4);
    const std::string_view p = Line(P);
    // An underline reaching column 41 marks a title, but module headings are underlined as well,
    // so a line with " Module" at one of the three columns is refused. Then the title is taken
    // from 4 lines below the first DFT or SCF heading within 50 lines.
    if (gamtext::At(list, P + 1, "---", 41) && !LineHoldsAt(p, " Module", 44) && !LineHoldsAt(p, " Module", 52) &&
        !LineHoldsAt(p, " Module", 46)) {
        Describe(P);
    } else {
        int n2 = -1;
        const int m = list.FindCopiesFromTo({{"NWChem DFT Module", 34}, {"NWChem SCF Module", 34}}, P,
                                            std::min(P + 50, lastline), n2);
        if (m >= 0 && m + 4 <= lastline && StringFilled(Line(m + 4))) Describe(m + 4);
    }
}

// Whether the echo of the input sets the charge or the multiplicity after its first task: a
// "charge" directive, "mult" in a dft block, or a spin ("doublet", "nopen", "uhf" ...) in an scf
// block.
bool EchoResetsChargeMult(const TParserList& list) {
    static const std::vector<std::string> scfspins = {"singlet", "doublet", "triplet", "quartet", "quintet", "sextet",
                                                      "septet",  "octet",   "nopen",   "rhf",     "rohf",    "uhf"};
    // The echo is looked for in the whole list and not in the task's lines, so the answer is the
    // same for each task of one output. Without an echo nothing is known to be reset.
    const int echo = list.FindCopyFromTo("============================== echo of input deck", 1, 0, list.Count() - 1);
    if (echo < 0) return false;
    // Becomes true at the first "task" line. Settings above it belong to the first task and don't
    // count as a reset.
    bool tasks = false;
    std::string block;
    for (int l = echo + 1; l < list.Count() && !list.LineView(l).starts_with("====="); ++l) {
        const std::string word = gamtext::Lower(GetSubStringViewByNumInString(list.LineView(l), 0));
        if (word == "task") tasks = true;
        // Just scf and dft blocks are tracked, and one opens only while no other is open. After a
        // first "task scf", the lines "dft", "mult 3", "end" give true at "mult", while a "mult"
        // outside a dft block is ignored.
        if (block.empty() && (word == "scf" || word == "dft")) block = word;
        else if (word == "end") block.clear();
        else if (tasks && ((block.empty() && word == "charge") || (block == "dft" && word == "mult") ||
                           (block == "scf" && std::find(scfspins.begin(), scfspins.end(), word) != scfspins.end())))
            return true;
    }
    return false;
}

// The first summary of the task's SCF or DFT module: the DFT's "Charge :" and "Spin
// multiplicity:", or the SCF's charge with its open shells (RHF, ROHF: high spin) or its alpha
// and beta electrons (UHF). A task that prints none (a plot, "print low") goes on with the task
// before it unless the echo of the input shows them set again.
void TNWChemJobReader::ReadChargeMult() {
    int num = -1;
    const int c = list.FindCopiesFromTo({{"Charge           :", 11}, {"charge          =", 3}}, begline, lastline, num);
    if (c < 0) {
        // The previous job's value is copied as it stands, so it may itself have been carried over
        // from an earlier task, and it stays unset if that job had none.
        if (const TJobData* prev = job.PreviousJob(); prev && !EchoResetsChargeMult(list))
            job.FChargeMult = prev->FChargeMult;
        return;
    }
    if (num == 0) {
        // The search ends at the line after the charge, so a multiplicity printed further down, by
        // a later module, can't be paired with this charge.
        job.FChargeMult = readertext::ChargeMultAfter(list, {"Charge           :", 11}, {"Spin multiplicity:", 11},
                                                      c, std::min(c + 1, lastline));
        return;
    }
    const std::optional<int> charge = readertext::WholeNumberAfter(Line(c), "charge          =");
    // The electron and shell counts are accepted within four lines of the charge on either side,
    // clamped to the task. This keeps them in the same summary as the charge.
    const int from = std::max(begline, c - 4), to = std::min(lastline, c + 4);
    const int alpha = FindIn("alpha electrons =", 3, from, to), beta = FindIn("beta  electrons =", 3, from, to);
    const int open = FindIn("open shells     =", 3, from, to);
    std::optional<int> mult;
    if (alpha >= 0 && beta >= 0) {
        const std::optional<int> a = readertext::WholeNumberAfter(Line(alpha), "=");
        const std::optional<int> b = readertext::WholeNumberAfter(Line(beta), "=");
        // Multiplicity is the number of unpaired electrons plus one: 5 alpha and 3 beta electrons
        // give |5 - 3| + 1 = 3. The absolute value also covers more beta than alpha electrons.
        if (a && b) mult = std::abs(*a - *b) + 1;
    } else if (open >= 0) {
        // Open shells are taken as all parallel, so 2 of them give a triplet (3) and 0 a singlet
        // (1).
        if (const std::optional<int> n = readertext::WholeNumberAfter(Line(open), "=")) mult = *n + 1;
    }
    // Charge and multiplicity are stored together or not at all, so a half-read summary leaves the
    // record as it was.
    if (charge && mult) job.FChargeMult = TChargeMultRec{*charge, *mult};
}

// Collects the line ranges of counterpoise corrections, from the banner to the corrected energy.
// FindStructureHeader steps over them, so structures printed inside are not taken for structures
// of the task.
void TNWChemJobReader::FindCounterpoiseCorrections() {
    TIntArray nums;
    const TIntArray banners = list.FindAllCopiesFromTo(
        TMarkerSet(std::vector<TColumnMarker>{{"BSSE Energy Correction", 31}, {"BSSE Hessian Correction", 31}}), begline,
        lastline, nums);
    for (int b : banners) {
        const int corrected = Find("Corrected energy =", 8, b);
        // A correction with no corrected energy after it runs to the end of the task, which hides
        // the structures printed after its banner as well.
        counterpoise.emplace_back(b, corrected < 0 ? lastline : corrected);
    }
}

// Returns the first header outside the counterpoise ranges, with its marker index in num. A hit
// inside a range restarts the search one line below it. One pass is enough because the ranges are
// stored in the order of their banners, and a failed search (-1) falls in no later range.
int TNWChemJobReader::FindStructureHeader(const TMarkerSet& headers, int from, int to, int& num) const {
    int h = list.FindCopiesFromTo(headers, from, to, num);
    for (const auto& [first, last] : counterpoise)
        if (h >= first && h <= last) h = list.FindCopiesFromTo(headers, last + 1, to, num);
    return h;
}

// Fixes the atom list that the later readers rely on: the first structure header chooses the table
// layout (kind), and the rows of that table give the elements and N1. Returns false with header
// below 0 if there is no header, and with a header but a reason set if its table can't be read.
// Read tells the two cases apart by header.
bool TNWChemJobReader::ReadAtoms() {
    static const TMarkerSet headers(std::vector<TColumnMarker>{{"Output coordinates in", 2},
                                                               {"initial QMMM geometry", 28},
                                                               {"Atom information", 31},
                                                               {"ENERGY GRADIENTS", 30},
                                                               {"ENERGY GRADIENTS", 32},
                                                               {"initial position of ions:", 2},
                                                               {"ATOMIC COORDINATES (A.U.)", 13}});
    header = FindStructureHeader(headers, begline, lastline, kind);
    if (header < 0) return false;
    // Kinds 3 and 4 are the two columns of the gradient heading. If an "Atom information" table
    // follows, it replaces the gradient table as the source of the symbols, and kind changes with
    // it because the columns differ.
    if (kind == 3 || kind == 4) {
        const int ai = Find("Atom information", 31, header + 2);
        if (ai >= 0) {
            header = ai;
            kind = 2;
        }
    }
    TSourceAtomsRec& o = job.SourceAtoms(0);
    int start = -1, count = 0;
    switch (kind) {
    case 0:
        start = TableStart(header, 29);
        if (start >= 0) {
            const int blank = list.FindFreeString(start, lastline);
            // The table ends before the first blank line, or with the task if there is none. A
            // start at 100 and a blank line at 103 give 3 atoms; with no blank line and lastline
            // 102 the count is 3 too.
            count = (blank < 0 || blank > lastline ? lastline + 1 : blank) - start;
            for (int l = start; l < start + count; ++l)
                o.atoms.Add(job.ElementOrDummy(RoundedElement(Chars(Line(l), 26, 33))));
        }
        break;
    case 1:
        start = TableStart(header, 35);
        if (start >= 0) {
            count = TableLength(start, 35);
            for (int l = start; l < start + count; ++l)
                o.atoms.Add(job.ElementOrDummy(RoundedElement(Chars(Line(l), 55, 60))));
        }
        break;
    case 2:
    case 3:
    case 4: {
        // The decimal point used to recognise a row sits at column 18 in the atom information and
        // at column 15 in the gradient table, and the symbol is shifted by one column as well.
        const int c = kind == 2 ? 18 : 15;
        start = TableStart(header, c);
        if (start >= 0) {
            count = TableLength(start, c);
            for (int l = start; l < start + count; ++l)
                o.atoms.Add(SymbolElement(kind == 2 ? Chars(Line(l), 4, 6) : Chars(Line(l), 5, 7)));
        }
        break;
    }
    case 6: {
        // The element table stands above the coordinates here, so the search runs upwards from the
        // header to the start of the task and then goes down to the first row with its point at
        // column 9.
        const int radii = list.FindCopyFromToUD("atomic radii =", 2, header, begline);
        if (radii >= 0) start = Find(".", 9, radii + 1);
        if (start >= 0) {
            count = TableLength(start, 9);
            for (int l = start; l < start + count; ++l)
                o.atoms.Add(job.ElementOrDummy(RoundedElement(Chars(Line(l), 7, 12))));
        }
        break;
    }
    default:
        break;
    }
    if (start < 0 || count <= 0) {
        job.FNothingReadReason = "The atoms of this NWChem task could not be found.";
        return false;
    }
    // From here on N1 is the expected length of the main atom set: FindReadGeom checks tables
    // against it or reads exactly that many rows.
    N1 = count;
    o.existing = true;
    o.orientname = kind == 0 ? "Geometry" : kind == 1 ? "QMMM geometry" : "Geometry (Bohr)";
    job.fatoms.Assign(o.atoms);
    // Ghost atoms ("Bq", "bqH") and unknown tags are dummies; the load message names them.
    std::vector<std::string> dummies;
    for (int i = 0; i < count && i < o.atoms.fcount; ++i)
        if (o.atoms.GetItem(i) == 0) dummies.push_back(AtomTag(Line(start + i)));
    NoteDummyAtoms(job, dummies);
    // A QM/MM task may print a second set that includes the Bq charges. It becomes orientation 1
    // with N2 atoms. Without that table N2 isn't set here, and the readers below treat the task as
    // having one set.
    if (kind == 1) {
        const int q = Find("QMMM geometry with Bq charges", 24, header);
        const int qs = q >= 0 ? TableStart(q, 35) : -1;
        if (qs >= 0) {
            N2 = TableLength(qs, 35);
            TSourceAtomsRec& o1 = job.SourceAtoms(1);
            o1.existing = true;
            o1.orientname = "QMMM geometry with Bq charges";
            for (int l = qs; l < qs + N2; ++l)
                o1.atoms.Add(job.ElementOrDummy(RoundedElement(Chars(Line(l), 55, 60))));
            TIntArray& nums = job.StandOrientAtomNums(1);
            nums.Clear();
            // The list of orientation 1 gets the indices 0 to N1 - 1, however long the second set
            // is: with N1 = 3 it holds 0, 1, 2.
            for (int i = 0; i < N1; ++i) nums.Add(i);
        }
    }
    return true;
}

// Used when the task prints no structure header at all. It copies the atoms and main geometry of
// the job before this one and then reads the properties from this task's own lines. The name and
// the reason are set first, so they remain when the copy is refused.
bool TNWChemJobReader::TakePreviousGeometry() {
    job.fname = std::string(JobTypeNames[jtsingle]) + " (no geometry printed)";
    job.fCorrect = true;
    job.FNothingReadReason = "This NWChem output prints no geometry.";
    TResultData* data = job.FParentData;
    // The job must already be the last of at least two in the parent, since its predecessor is
    // taken by position as the last but one.
    if (!data || data->fjobscount < 2 || data->Job(data->fjobscount - 1) != &job) return false;
    const TJobData& prev = *data->Job(data->fjobscount - 2);
    const TStepGeometry* pg = prev.GetMainGeometry();
    if (!pg || !pg->existing || pg->fcount == 0) return false;
    TSourceAtomsRec& o = job.SourceAtoms(0);
    o.atoms.Assign(prev.SourceAtoms(0).atoms.fcount > 0 ? prev.SourceAtoms(0).atoms : prev.fatoms);
    // Atoms and coordinates come from different records of the previous job, so their counts must
    // agree before they are paired.
    if (o.atoms.fcount != pg->fcount) return false;
    o.existing = true;
    o.orientname = prev.SourceAtoms(0).orientname.empty() ? "Geometry" : prev.SourceAtoms(0).orientname;
    job.fatoms.Assign(o.atoms);
    TMainGeometry& main = *job.fMainGeometry;
    main.SetSourceCoords(0, *pg);
    // The coordinates are source coordinates, so they are marked as not yet oriented. ApplyOrient
    // below has to run before the bonds are supplied.
    main.FOrientNotApplied = true;
    RunStepReaders(main, begline, lastline);
    main.Name = "Geometry from previous job";
    main.existing = true;
    job.ApplyOrient(0);
    job.SupplyBonds();
    job.WatchCorrect();
    return true;
}

// Stores one coordinate table as source coordinates of the given orientation and notes its lines.
// The pointer is passed by reference: a null one is replaced by a newly added step, which the
// caller then goes on filling.
bool TNWChemJobReader::StoreCoords(TStepGeometry*& geometry, int orient, const TVectsArray& coords, int first,
                                   int count) {
    if (!geometry) geometry = job.AddStep();
    geometry->SetSourceCoords(orient, coords);
    geometry->FOrientNotApplied = true;
    geometry->AddSourceLineStrip(list, first, first + count - 1);
    return true;
}

// Reads the first structure between beg and last. coordbeg, if not negative, moves just the search
// for the table, while the step readers still get the lines from beg. With a null geometry a step
// is added once its coordinates have been extracted, so a missing or unfit table leaves no empty
// step.
bool TNWChemJobReader::FindReadGeom(TStepGeometry* geometry, int beg, int last, int coordbeg) {
    static const TMarkerSet headers(std::vector<TColumnMarker>{{"Output coordinates in", 2},
                                                               {"Atom information", 31},
                                                               {"ENERGY GRADIENTS", 30},
                                                               {"ENERGY GRADIENTS", 32},
                                                               {"initial position of ions:", 2},
                                                               {"ATOMIC COORDINATES (A.U.)", 13}});
    list.PollReadingStop();
    last = std::min(last, lastline);
    int num = -1;
    // num counts in this shorter list, not in that of ReadAtoms: the QM/MM heading is left out, so
    // "Atom information" is 1 here but kind 2 there.
    const int h = FindStructureHeader(headers, coordbeg >= 0 ? coordbeg : beg, last, num);
    if (h < 0) return false;
    bool stored = false;
    try {
        switch (num) {
        case 0: {
            const bool bohr = Chars(Line(h), 24, 27) == "a.u.";
            const int s = FindIn(".", 29, h + 1, std::min(h + 7, last));
            // A table with a different number of rows than N1 is not this task's atom set, and the
            // structure counts as not found.
            if (s < 0 || TableLength(s, 29) != N1) break;
            TVectsArray c = list.ExtractCoordsColumn(s, s + N1 - 1, 34, 15, 49, 15, 64, 15);
            // The three numbers are cut by fixed columns, each 15 wide from 34, 49 and 64, so
            // values that touch each other still come apart.
            if (bohr) c.MultVects(BohrOutput);
            stored = StoreCoords(geometry, 0, c, s, N1);
            // A periodic task prints its cell after the coordinates.
            const int lp = FindIn("Lattice Parameters", 7, s + N1, s + N1 + 30);
            const int ab = lp >= 0 ? FindIn("a=", 7, lp + 1, lp + 10) : -1;
            if (ab >= 0 && ab + 1 <= last) {
                const std::string_view l1 = Line(ab), l2 = Line(ab + 1);
                auto num11 = [&](std::string_view l, int col, int w) {
                    return StrToFloat(CuttenStringView(Cols(l, col, w)));
                };
                TCrystalData& cd = *geometry->FCrystalData;
                // Cell lengths are converted from bohr, and the angles below from degrees to
                // radians: 90 becomes about 1.5708. The lengths stand on one line and the angles
                // on the next.
                cd.fcellabc.a = num11(l1, 10, 11) * BohrAtomic;
                cd.fcellabc.b = num11(l1, 24, 11) * BohrAtomic;
                cd.fcellabc.c = num11(l1, 39, 11) * BohrAtomic;
                cd.fcellabc.alpha = num11(l2, 13, 8) * M_PI / 180;
                cd.fcellabc.beta = num11(l2, 27, 8) * M_PI / 180;
                cd.fcellabc.gamma = num11(l2, 42, 8) * M_PI / 180;
                cd.fhasabc = true;
                geometry->FHasCrystalData = true;
                geometry->AddSourceLine(ab, list);
                geometry->AddSourceLine(ab + 1, list);
                // Called after all six cell values are in place, since it acts on the finished
                // set.
                cd.CellABCChanged();
            }
            // With a second atom set its table follows the first one. It is optional: if it is
            // missing or doesn't have N2 rows, the step keeps its first set alone.
            if (N2 > 0 && geometry) {
                const int h2 = FindIn("Output coordinates in", 2, s + N1, last);
                const int s2 = h2 >= 0 ? FindIn(".", 29, h2 + 1, h2 + 7) : -1;
                if (s2 >= 0 && TableLength(s2, 29) == N2) {
                    TVectsArray c2 = list.ExtractCoordsColumn(s2, s2 + N2 - 1, 34, 15, 49, 15, 64, 15);
                    if (Chars(Line(h2), 24, 27) == "a.u.") c2.MultVects(BohrOutput);
                    StoreCoords(geometry, 1, c2, s2, N2);
                }
            }
            break;
        }
        case 1: {
            const int s = FindIn(".", 18, h + 1, std::min(h + 7, last));
            if (s < 0 || s + N1 - 1 > lastline) break;
            TVectsArray c;
            for (int l = s; l < s + N1; ++l) {
                std::string t(Line(l));
                // The numbers carry Fortran exponents, which the conversion needs with an E:
                // "0.1D+01" becomes "0.1E+01". It is done on a copy because Line gives a view of
                // the list's text.
                std::replace(t.begin(), t.end(), 'D', 'E');
                c.Add({StrToFloat(CuttenStringView(Cols(t, 15, 15))) * BohrOutput,
                       StrToFloat(CuttenStringView(Cols(t, 30, 15))) * BohrOutput,
                       StrToFloat(CuttenStringView(Cols(t, 45, 15))) * BohrOutput});
            }
            stored = StoreCoords(geometry, 0, c, s, N1);
            break;
        }
        case 2:
        case 3: {
            const int s = FindIn(".", 15, h + 1, std::min(h + 7, last));
            if (s < 0) break;
            const int len = TableLength(s, 15);
            // In a task with two atom sets the gradient table lists the larger one, so its length
            // is checked against N2 and it is stored as orientation 1.
            const int orient = N2 > 0 ? 1 : 0;
            if (len != (N2 > 0 ? N2 : N1)) break;
            TVectsArray c = list.ExtractCoordsColumn(s, s + len - 1, 11, 11, 22, 11, 33, 11);
            c.MultVects(BohrOutput);
            stored = StoreCoords(geometry, orient, c, s, len);
            // A decimal point at column 49 of the first row shows that gradient columns follow the
            // coordinates. Without it just the coordinates are kept.
            if (Ch(Line(s), 49) == '.') {
                const TVectsArray g = list.ExtractCoordsColumn(s, s + len - 1, 45, 11, 56, 11, 67, 11);
                // The pointer can't be null here even if the caller passed null, because
                // StoreCoords has put the new step into it.
                geometry->SetUsualGradient();
                geometry->FGradients.Grads[0].Clear();
                geometry->FGradients.Grads[0].SetCapacity(g.fcount);  // no spare room per step
                for (int i = 0; i < g.fcount; ++i) {
                    const TVect v = g.GetVect(i);
                    // The sign is reversed on storing: a printed component of 0.02 is kept as
                    // -0.02.
                    geometry->FGradients.Grads[0].Add({-v.x, -v.y, -v.z});
                }
            }
            break;
        }
        case 5:
            break;
        case 4: {
            const int s = FindIn(".", 12, h + 1, std::min(h + 7, last));
            if (s < 0 || s + N1 - 1 > lastline) break;
            TVectsArray c = list.ExtractCoordsColumn(s, s + N1 - 1, 7, 14, 21, 14, 35, 14);
            c.MultVects(BohrAtomic);
            stored = StoreCoords(geometry, 0, c, s, N1);
            break;
        }
        default:
            break;
        }
    } catch (const std::bad_alloc&) {
        // Running out of memory is not a bad table and goes on to the caller. This handler has to
        // stand before the next one, which would catch bad_alloc too.
        throw;
    } catch (const std::exception&) {
        // A table whose numbers fail: the structure is dropped, the job goes on.
        job.FSignificantReadError = true;
        // stored tells whether the failure came after the coordinates were in, for example in the
        // cell or gradient numbers. Then the half-filled geometry is emptied; before that point
        // there is nothing to undo.
        if (stored && geometry) geometry->Clear();
        return false;
    }
    // The step readers run last, on a geometry that already has its coordinates, and over the
    // whole range from beg and not just from the table.
    if (stored) RunStepReaders(*geometry, beg, last);
    return stored;
}

// Reads a QM/MM structure from the tables of the initial geometry, whose numbers are taken without
// unit conversion. The first set is required; the set with the Bq charges is added if its table is
// found and fits in the task.
bool TNWChemJobReader::FindReadQMMMGeom(TStepGeometry& geometry, int beg, int last) {
    const int h = FindIn("initial QMMM geometry", 28, beg, last);
    const int s = h >= 0 ? FindIn(".", 35, h, h + 10) : -1;
    if (s < 0 || s + N1 - 1 > lastline) return false;
    // StoreCoords wants a pointer it may replace. This one is never null, so no step is added and
    // the given geometry is filled.
    TStepGeometry* g = &geometry;
    try {
        StoreCoords(g, 0, list.ExtractCoordsColumn(s, s + N1 - 1, 31, 8, 39, 8, 47, 8), s, N1);
        if (N2 > 0) {
            const int q = FindIn("QMMM geometry with Bq charges", 24, beg, last);
            const int qs = q >= 0 ? FindIn(".", 35, q, q + 10) : -1;
            if (qs >= 0 && qs + N2 - 1 <= lastline)
                StoreCoords(g, 1, list.ExtractCoordsColumn(qs, qs + N2 - 1, 31, 8, 39, 8, 47, 8), qs, N2);
        }
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        job.FSignificantReadError = true;
        return false;
    }
    RunStepReaders(geometry, beg, last);
    return true;
}

// Collects the lines where optimisation steps begin and reads one structure from each stretch
// between them. If there are none, it returns with the job type unchanged, and ReadStructures goes
// on to the other cases.
void TNWChemJobReader::ReadSteps(std::vector<int>& starts) {
    TIntArray nums;
    const TIntArray found = list.FindAllCopiesFromTo(
        TMarkerSet(std::vector<TColumnMarker>{{"Step ", 11}, {"------------------- New geometry -------------------", 3}}),
        begline, lastline, nums);
    for (int s : found) starts.push_back(s);
    if (starts.empty() && kind == 1 && list.FindCopyFromTo("optimize", 46, begline, lastline) >= 0) {
        const TIntArray times = list.FindAllCopiesFromTo("|  Time  |", 18, begline, lastline);
        starts.push_back(begline);
        for (int i = 0; i + 1 < times.fcount; ++i) starts.push_back(times[i]);
    }
    if (starts.empty()) return;
    job.ftype = jtopt;
    int optend = Find("Optimization converged", 7, starts.back());
    // Without a convergence line the last step runs to the end of the task, and the final
    // structure below is not looked for.
    if (optend < 0) optend = lastline;
    for (size_t i = 0; i < starts.size(); ++i)
        FindReadGeom(nullptr, starts[i], i + 1 < starts.size() ? starts[i + 1] : optend, -1);
    job.SetStandScanBorders();
    // A structure printed after convergence is the final one and goes to the main geometry, not to
    // the steps.
    if (optend < lastline) FindReadGeom(job.fMainGeometry.get(), optend, lastline, -1);
    job.UpdateOptGeometriesNames();
}

// The block an MD step ends with: time, energies, temperatures and dipole. The
// potential energy is the step's energy.
void TNWChemJobReader::ReadDynamicsBlock(TStepGeometry& g, int block) {
    const int last = std::min(block + 9, lastline);
    g.Description.Add("");
    // The first two lines are taken even if blank; after them the first blank line ends the block,
    // which is at most ten lines long.
    for (int l = block; l <= last && (l < block + 2 || StringFilled(Line(l))); ++l) {
        const std::string_view s = Line(l);
        g.Description.Add(std::string(s));
        g.AddSourceLine(l, list);
        double v = 0;
        if (LineHoldsAt(s, "Time elapsed (fs)", 3) && readertext::NumberAfter(s, ":", v)) {
            g.FHasBOMDTimeFS = true;
            g.FBOMDTimeFS = v;
        }
        if (LineHoldsAt(s, "Pot. energy (a.u.):", 3) && TryStrToFloat(LastString(s), v)) {
            g.FHasEnergy = true;
            g.FEnergy = v;
        }
    }
}

// A Born-Oppenheimer MD run: every step prints its gradient table (coordinates in
// bohr) and then its "QMD Run Information" block; one step per block, read from
// the lines after the block before it. The input structure is the start.
bool TNWChemJobReader::ReadDynamics() {
    const TIntArray blocks = list.FindAllCopiesFromTo("QMD Run Information", 13, begline, lastline);
    // Searches upwards, so it returns the gradient table nearest above the line and no further up
    // than limit.
    const auto gradientsAbove = [&](int line, int limit) {
        int num = -1;
        return list.FindCopiesFromToUD({{"ENERGY GRADIENTS", 30}, {"ENERGY GRADIENTS", 32}}, line, limit, num);
    };
    // Without the steps' structures the run reads as a single point.
    if (blocks.fcount == 0 || gradientsAbove(blocks[0], begline) < 0) return false;
    job.ftype = jtBOMD;
    int from = begline;
    for (int k = 0; k < blocks.fcount; ++k) {
        const int block = blocks[k];
        const int grad = gradientsAbove(block, from);
        // A block without a gradient table above it gives no step, and from stays where it was.
        if (grad < 0) continue;
        if (k == 0) {
            // The gradient of the start comes before the first step's calculation.
            const int start = gradientsAbove(grad - 1, from);
            if (start >= 0) {
                // The range ends N1 + 3 lines below the gradient heading, so the first step's
                // lines stay out of the start: with the heading at 120 and 3 atoms it ends at 126.
                if (FindReadGeom(job.fStartGeometry.get(), begline, start + 3 + N1, -1))
                    job.fStartGeometry->Name = "Starting geometry";
                from = start + 1;
            }
        }
        // grad is passed as the place to look for coordinates, so other structure tables between
        // from and the gradients are passed over, while properties are read from the whole
        // stretch. A step that was read is the last in the list, and the block is added to it.
        if (FindReadGeom(nullptr, from, block - 1, grad)) ReadDynamicsBlock(*job.Step(job.GeometriesCount() - 1), block);
        from = block + 1;
    }
    if (job.GeometriesCount() > 0) {
        job.SetStandScanBorders();
        job.fScanBorders[0].name = "BOMD steps";
        job.UpdateOptGeometriesNames();
    }
    return true;
}

// The steps of an optimisation, its start, or the single structure of the task.
void TNWChemJobReader::ReadStructures() {
    // The steps are tried first, because their starts decide what the lines above the first one
    // mean: the starting geometry if there are steps, otherwise dynamics or a single structure.
    std::vector<int> starts;
    ReadSteps(starts);
    if (kind != 1) {
        if (!starts.empty()) {
            if (FindReadGeom(job.fStartGeometry.get(), begline, starts.front(), -1))
                job.fStartGeometry->Name = "Starting geometry";
        } else if (!ReadDynamics() && FindReadGeom(job.fMainGeometry.get(), begline, lastline, header)) {
            job.fMainGeometry->Name = "Single point geometry";
        }
    } else if (!starts.empty()) {
        const int q = Find("QMMM geometry with Bq charges", 24, begline);
        // The range reaches ten lines below the later of the two headings, enough to find the
        // first row of both tables.
        if (FindReadQMMMGeom(*job.fStartGeometry, begline, std::max(header, q) + 10))
            job.fStartGeometry->Name = "Starting geometry";
    } else if (FindReadGeom(job.fMainGeometry.get(), begline, lastline, -1) ||
               FindReadQMMMGeom(*job.fMainGeometry, begline, lastline)) {
        // The ordinary tables are tried first, and the initial QM/MM tables serve when none of
        // them can be read.
        job.fMainGeometry->Name = "Single point geometry";
    }
}

// Runs the readers in the order they depend on each other: the counterpoise ranges before the
// first header search, the atoms before any structure, and the structures before modes and roots,
// which depend on the job type they set.
void TNWChemJobReader::Read() {
    ReadTitle();
    ReadChargeMult();
    // Searched upwards from the end, so the last times line of the range is the one described.
    const int tt = list.FindCopyFromToUD("Task  times  cpu:", 2, lastline, begline);
    if (tt >= 0) {
        job.fdescription.Add("");
        Describe(tt);
    }
    job.ftype = jtsingle;
    FindCounterpoiseCorrections();
    if (!ReadAtoms()) {
        // The previous geometry stands in only when there was no header. A header whose table
        // failed keeps the reason set by ReadAtoms, and the job ends there.
        if (header < 0) TakePreviousGeometry();
        return;
    }
    // A string or a minimum energy path reads its own points (and start).
    if (kind == 1 || !(ReadStringPath() || ReadMinimumEnergyPath())) ReadStructures();
    if (job.ftype == jtsingle || job.ftype == jtopt) ReadModes();
    if (job.ftype == jtsingle) ReadTDDFT();
    // A path name set by a reader takes precedence over the general name of the job type.
    job.fname = pathname.empty() ? JobTypeNames[job.ftype] : pathname;
    job.fStartGeometry->WatchExisting();
    job.fMainGeometry->WatchExisting();
    job.FHasOrients = N2 > 0;
    // The stored coordinates still await their orientation, so this comes before the bonds and the
    // final check.
    job.ApplyOrient(0);
    if (job.JobHasFreq()) job.StandCheckZeroFreqsCount();
    job.SupplyBonds();
    job.WatchCorrect();
    job.AddReadErrorStringToName();
}

} // namespace nwjob

void ReadFromNWChemList(TJobData& job, const TParserList& list, int begline, int lastline) {
    nwjob::TNWChemJobReader(job, list, begline, lastline).Read();
}

namespace nwchemsplit {

// The lines after the last task's times hold a task the output ends in: a module of its own
// began ("NWChem DFT Module"; every task reads its input first) and the run's times are missing.
bool TaskCutShort(const TParserList& list, int from, int lastline) {
    // The run's total times are printed at its regular end, so with them no task was cut short.
    if (list.FindCopyFromTo("Total times  cpu:", 2, from, lastline) >= 0) return false;
    for (int l = from; l <= lastline; ++l) {
        const std::string_view s = CuttenStringView(list.LineView(l));
        if (s.starts_with("NWChem ") && s.ends_with(" Module") && s != "NWChem Input Module") return true;
    }
    return false;
}

// One job per task, each ending at its "Task  times  cpu:" line; the lines after the last
// task make a job when they hold a structure or properties, or a task the output ends in.
void SplitTaskLines(TResultData& data, const TParserList& list, int begline, int lastline, TJobListReader reader) {
    auto bounds = AllLinesWith(list, "Task  times  cpu:", 2, begline, lastline);
    if (bounds.empty()) {
        // With no times line at all the whole range becomes a single job.
        bounds.push_back(lastline);
    } else {
        const int from = bounds.back();
        if (list.FindCopyFromTo("Output coordinates in", 2, from, lastline) >= 0 ||
            list.FindCopyFromTo("Nuclear Dipole moment", 13, from, lastline) >= 0 ||
            list.FindCopyFromTo("Time for solution", 9, from, lastline) >= 0 ||
            list.FindCopyFromTo("atom               coordinates", 5, from, lastline) >= 0 ||
            list.FindCopyFromTo("Atom information", 31, from, lastline) >= 0 || TaskCutShort(list, from, lastline))
            if (bounds.back() != lastline) bounds.push_back(lastline);
    }
    for (size_t p = 0; p < bounds.size(); ++p) {
        // A task without a structure of its own or of the task before it is left out.
        const TJobData* job = data.ReadNewJob(reader, list, p == 0 ? 0 : bounds[p - 1] + 1, bounds[p]);
        // An empty job is dropped before the next one is read, since TakePreviousGeometry takes
        // the job just before its own as the source.
        if (!job->JobHasAnything()) data.DropLastJob();
    }
}

// A parallel run's lines are read as its main process printed them. Their numbers then
// differ from the file's, so the Source view does not show it.
void SplitTasks(TResultData& data, const TParserList& list, int begline, int lastline, TJobListReader reader) {
    TParserList own;
    if (!LinesOfOneProcess(list, begline, lastline, own)) {
        SplitTaskLines(data, list, begline, lastline, reader);
        return;
    }
    data.FDoNotShowSource = true;
    // The extracted list has its own numbering, so the bounds restart at 0 and end at its last
    // line.
    SplitTaskLines(data, own, 0, own.Count() - 1, reader);
}

} // namespace nwchemsplit

bool FileIsNWChemOutput(const TFileHead& head) {
    if (filetype_detail::HeadHoldsAt(head, {{"== echo of input deck ==", 29},
                                            {"Northwest Computational Chemistry Package", 15},
                                            {"Northwest Computational Chemistry Package", 14},
                                            {"Processor list", 1},
                                            {"map size mismatch; abort", 1}}))
        return true;
    // A parallel run may label every line with the number of its process.
    const int banner = filetype_detail::HeadFindAnywhere(head, "Northwest Computational Chemistry Package");
    // A label shifts the text, so the fixed columns above fail and the banner is looked for at any
    // position. The line must then carry a label; a banner that is merely mentioned somewhere is
    // not enough.
    return banner >= 0 && RankLabelOf(head.Line(banner)).has_value();
}

TFileKind NWChemFileKind() {
    return {.kind = jftNWChem,
            .signature = FileIsNWChemOutput,
            .rank = 4810,
            .jobReader = ReadFromNWChemList,
            .split = nwchemsplit::SplitTasks,
            // A task ends with its times; a path or dynamics task with those of the run.
            .jobEnded = [](const TParserList& list, int begline, int lastline) {
                return HoldsEndLine(list, {{"Task  times  cpu:", 2}, {"Total times  cpu:", 2}}, begline, lastline);
            }};
}
