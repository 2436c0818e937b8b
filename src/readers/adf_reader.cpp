// One run of an ADF or AMS output: run type, description, the first structure and its
// atoms (with the fragment order), the final structure, the bonding-energy summary and the
// normal modes. Geometry updates are read in adf_geometry_updates.cpp.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "foundation/number_format.h"
#include "molecule/chem_data.h"
#include "readers/adf_job_state.h"
#include "results/job_data.h"
#include "results/result_data.h"
#include "results/job_splitting.h"
#include "results/file_kind_head.h"

namespace adfjob {

// Reads one run from a range of lines into the job: FindHeader locates the run and its form,
// ReadRunType decides the job type, and ReadMainGeomAndAtoms reads the first structure and sets N,
// the atom count on which the later tables depend. Read fixes this order, passes optimisations and
// scans to ReadSteps, and lets ReadModes add vibrations and adjust the type. The functions at the
// end recognise such files, split them into runs and start a reader for each run. The state they
// share is in the reader object: header, headertype, band, N and atomorder.
bool TADFJobReader::FindHeader() {
    // The index found becomes headertype. ReadRunType has a case for each of 0 to 4 and handles
    // the "ADF 202" entries together, so the order must not change.
    static const TMarkerSet headers(std::vector<TColumnMarker>{{"R U N   T Y P E", 44},
                                                               {"R U N   T Y P E", 39},
                                                               {"R U N   T Y P E", 42},
                                                               {"R U N   T Y P E", 43},
                                                               {"R U N   T Y P E", 48},
                                                               {"ADF 202", 28},
                                                               {"ADF 202", 27},
                                                               {"ADF 202", 25},
                                                               {"ADF 202", 26}});
    header = list.FindCopiesFromTo(headers, begline, lastline, headertype);
    if (header >= 0) return true;
    // Such output has no run header. header stays -1 here, so code for band must start from
    // begline instead.
    if (Find("G E O M E T R Y   U P D A T E S", 2, begline) >= 0) {
        headertype = -1;
        band = true;
        return true;
    }
    return false;
}

// Collects the description from above the header, where the model parameters and the run time
// stand, and from the timing table near the end of the run.
void TADFJobReader::ReadDescription() {
    if (!band) job.AddSourceLine(list, header);
    if (!band) {
        // Searches upwards from the header, at most 70 lines.
        const int model = list.FindCopyFromToUD("M O D E L   P A R A M E T E R S", 2, header, std::max(0, header - 70));
        if (model >= 0) {
            const int rt = list.FindCopyFromToUD("RunTime:", 15, model, std::max(0, model - 30));
            if (rt >= 0) {
                for (int l = rt; l < model && StringFilled(Line(l)); ++l) Describe(l);
                job.fdescription.Add("");
            }
            int end = -1;
            // The block ends at the first two blank lines in a row, looked for from 10 to 25 lines
            // below its heading; single blank lines inside it are kept. If no such pair is found,
            // nothing is copied.
            for (int l = model + 10; l <= model + 25 && l < list.Count() - 1 && end < 0; ++l)
                if (!StringFilled(Line(l)) && !StringFilled(Line(l + 1))) end = l;
            if (end >= 0)
                for (int l = model; l < end; ++l) Describe(l);
        }
    }
    // Searching from the end upwards gives the last timing table of the run.
    const int ts = list.FindCopyFromToUD("Timing Statistics", 2, lastline, begline);
    if (ts >= 0) {
        const int tu = FindIn("Total Used", 2, ts, ts + 10);
        if (tu >= 0) {
            job.fdescription.Add("");
            job.fdescription.Add("");
            Describe(tu);
        }
    }
}

// Takes the type from the header line itself for the older headers and from the lines below it for
// the others. A header whose words are not recognised keeps jtelse.
void TADFJobReader::ReadRunType() {
    job.ftype = jtelse;
    std::string name;
    if (band) {
        job.ftype = Find("Coordinates in Geometry Cycle", 3, begline) >= 0 ? jtopt : jtsingle;
    } else {
        const std::string_view h = Line(header);
        switch (headertype) {
        case 0:
            if (Chars(h, 62, 73) == "SINGLE POINT") job.ftype = jtsingle;
            else if (Chars(h, 62, 72) == "FREQUENCIES") job.ftype = jtfreq;
            break;
        case 1:
            job.ftype = jtopt;
            break;
        case 2:
            job.ftype = jtopt;
            name = "Transition state";
            break;
        case 3:
            if (Chars(h, 61, 74) == "LINEAR TRANSIT") {
                job.ftype = jtscan;
                name = "Linear transit";
            }
            break;
        case 4:
            if (Chars(h, 66, 68) == "IRC") {
                job.ftype = jtirc;
                name = "IRC";
            }
            break;
        default: {
            int num = -1;
            // These headers carry no run type, so its title is looked for in the next 20 lines.
            // num indexes the types array, whose entries must follow the order of these markers;
            // without a title the run counts as a single point.
            list.FindCopiesFromTo({{"SINGLE POINT CALCULATION", 10},
                                   {"GEOMETRY OPTIMIZATION", 11},
                                   {"Potential Energy Surface Scan", 10},
                                   {"TRANSITION STATE SEARCH", 11},
                                   {"INTRINSIC REACTION COORDINATE", 14}},
                                  header, std::min(header + 20, lastline), num);
            static const tjobtype types[5] = {jtsingle, jtopt, jtscan, jtopt, jtirc};
            job.ftype = num >= 0 ? types[num] : jtsingle;
            // Handled as an optimisation everywhere else; the flag lets Read give the job its own
            // name at the end.
            tssearch = num == 3;
            break;
        }
        }
    }
    job.fname = JobTypeNames[job.ftype];
    if (!name.empty()) job.fname = name;
}

// Reads the atom table below line h in one of three layouts and sets the elements, N and source
// slot 0. If no rows are found, N stays 0 and Read skips the steps and the modes. A coordinate
// that does not convert is not caught here.
void TADFJobReader::ReadMainGeomAndAtoms(TStepGeometry& g, int h) {
    g.Clear();
    TIntArray elements;
    TVectsArray coords;
    int first = -1, last = -1;
    enum { Band, Classic, Symbols } layout = Band;
    if (band) {
        first = FindIn(".", 11, h + 1, h + 10);
        if (first >= 0) {
            const int absent = list.FindCharAbsense('.', 11, first, lastline);
            // The last row is the one before the first line without the point: absent = 120 gives
            // 119. With no such line the table runs to lastline.
            last = (absent < 0 ? lastline + 1 : absent) - 1;
        }
    } else {
        // The classic table numbers its atoms, so its first row has a 1 at column 5. Only when
        // that fails is the layout with symbols tried, by its decimal point.
        first = FindIn("1", 5, h + 1, h + 10);
        layout = Classic;
        if (first < 0) {
            first = FindIn(".", 21, h + 1, h + 10);
            layout = Symbols;
        }
        if (first >= 0) {
            const int blank = list.FindFreeString(first, lastline);
            last = (blank < 0 ? lastline + 1 : std::min(blank, lastline + 1)) - 1;
        }
    }
    if (first < 0 || last < first) return;
    for (int l = first; l <= last; ++l) {
        const std::string_view s = Line(l);
        int e = 0;
        TVect v{};
        if (layout == Band) {
            const std::vector<std::string> w = SeekStrings(s);
            // An unknown symbol becomes 0 and is left to ElementOrDummy, so the row still counts
            // as an atom and the numbering holds.
            if (w.empty() || !TryGetAtomCharge(w[0], e)) e = 0;
            v = {Strict(s, 5, 20), Strict(s, 21, 36), Strict(s, 37, 52)};
        } else if (layout == Classic) {
            const double charge = Strict(s, 54, 59);
            // The range is checked before the cast because converting NaN or a huge double to int
            // is undefined in C++. A charge of 6.0 gives element 6, and a value out of range gives
            // -1.
            e = std::isfinite(charge) && std::fabs(charge) < 1000 ? static_cast<int>(std::trunc(charge)) : -1;
            v = {Strict(s, 20, 29), Strict(s, 30, 39), Strict(s, 40, 49)};
        } else {
            if (!TryGetAtomCharge(std::string(CuttenStringView(Chars(s, 13, 14))), e)) e = 0;
            v = {Strict(s, 15, 29), Strict(s, 30, 44), Strict(s, 45, 59)};
        }
        elements.Add(job.ElementOrDummy(e));
        coords.Add(v);
    }
    TSourceAtomsRec& o = job.SourceAtoms(0);
    o.atoms.Assign(elements);
    o.existing = true;
    job.fatoms.Assign(elements);
    // From here on every coordinate and displacement table is read as N rows.
    N = elements.fcount;
    for (int i = 0; i < coords.fcount; ++i) g.Add(coords.GetVect(i));
    g.SetSourceCoords(0, coords);
    g.AddSourceLineStrip(list, first, last);
    g.FOrientNotApplied = true;
    // The atoms' order in the fragment list.
    int num = -1;
    const int frag = list.FindCopiesFromTo({{"Atoms in this Fragment", 24}, {"Atoms in this Fragment", 48}}, last + 1,
                                           std::min(last + 10, lastline), num);
    if (frag >= 0) {
        // The second marker column belongs to a wider table, which moves the columns of the point
        // and of the atom number.
        const bool wide = num == 1;
        const int fs = FindIn(".", wide ? 75 : 46, frag, frag + 4);
        if (fs >= 0) {
            const int blank = list.FindFreeString(fs, lastline);
            const int fe = (blank < 0 ? lastline + 1 : std::min(blank, lastline + 1)) - 1;
            // The order is used only when the list has a row for each atom. Otherwise atomorder
            // stays empty.
            if (fe - fs + 1 == N) {
                atomorder.Clear();
                for (int l = fs; l <= fe; ++l) {
                    int v = 0;
                    if (!gamtext::Int(Line(l), wide ? 53 : 23, 6, v)) break;
                    // Printed numbers start at 1 and indexes at 0: atom 5 is stored as 4.
                    atomorder.Add(v - 1);
                    job.AddSourceLine(l, wide ? 53 : 23, wide ? 58 : 28);
                }
            }
        }
    }
    // Lattice vectors of a periodic run.
    if (FindIn("VEC", 2, last + 1, last + 3) >= 0) {
        // One "VEC" line per lattice vector, so their count is the number of periodic directions.
        // More than three are ignored.
        const TIntArray vecs = list.FindAllCopiesFromTo("VEC", 2, last + 1, std::min(last + 10, lastline));
        if (vecs.fcount >= 1 && vecs.fcount <= 3) {
            TCrystalData& cd = *g.FCrystalData;
            cd.flatticevectscount = vecs.fcount;
            for (int k = 0; k < vecs.fcount; ++k) {
                const std::string_view s = Line(vecs[k]);
                cd.flatticevects.vects[static_cast<size_t>(k)] = {Tolerant(s, 6, 21), Tolerant(s, 22, 37), Tolerant(s, 38, 53)};
                g.AddSourceLine(vecs[k], list);
            }
            g.FHasCrystalData = true;
        }
    }
}


// Finds the frequency heading after cur, updates the job type, takes the structure again if it is
// reprinted, and adds one mode per frequency. Forms 0 and 1 print the modes side by side in
// columns, forms 2 and 3 one below the other.
void TADFJobReader::ReadModes(int cur) {
    int form = -1;
    const int h = list.FindCopiesFromTo({{"F R E Q U E N C I E S", 48},
                                         {"F R E Q U E N C Y    A N A L Y S I S", 41},
                                         {"Mobile Block Hessian Modes", 2},
                                         {"Normal Mode Frequencies", 2}},
                                        cur + 1, lastline, form);
    if (h < 0) return;
    // Only these two types change: an optimisation with frequencies becomes jtoptfreq and a single
    // point jtfreq. Scans and IRC runs keep theirs.
    if (job.ftype == jtopt) job.ftype = jtoptfreq;
    else if (job.ftype == jtsingle) job.ftype = jtfreq;
    job.fname = JobTypeNames[job.ftype];
    TMainGeometry& main = *job.fMainGeometry;
    // The displacements belong to the structure printed with them, so it replaces the main one,
    // including its source lines. The input orientation is read here as well.
    if (ReadLaterStructure(main, h + 1, lastline, true, true, false)) main.existing = true;
    if (N <= 0) return;
    const int blockstart = form >= 2 ? h : Find("Vibrations and Normal Modes", 2, h);
    if (blockstart < 0) return;
    // Starting five lines lower passes over a rule that is part of the heading.
    int blockend = Find("=============", 2, blockstart + 5);
    if (blockend < 0) blockend = lastline;
    int lastmodeline = blockstart;
    if (form >= 2) {
        TIntArray formnums;
        const TIntArray lines = list.FindAllCopiesFromTo(
            TMarkerSet(std::vector<TColumnMarker>{{"Frequency (cm-1):", 17}, {"Frequency (cm-1):", 19}}), blockstart,
            blockend, formnums);
        bool newer = false;
        for (int k = 0; k < lines.fcount; ++k) {
            const int l = lines[k];
            // The column of the first frequency line decides the layout for all modes of the
            // block.
            if (k == 0) newer = LineHoldsAt(Line(l), "Frequency (cm-1):", 19);
            list.PollReadingStop();
            TFreqGeometry* m = job.AddMode();
            const std::string_view s = Line(l);
            const std::string text(CuttenStringView(newer ? Chars(s, 36, 50) : Chars(s, 34, 48)));
            double f = 0;
            const bool ok = TryStrToFloat(text, f);
            // A mode is added even if its frequency does not convert, so the count of modes still
            // agrees with the rows of the frequency list below.
            m->FFreq = ok ? f : 0;
            m->Name = ok ? "Frequency " + FloatToStr(f) : "Frequency ???";
            double v = 0;
            m->FIRInten = TryStrToFloat(CuttenStringView(Chars(s, 74, 87)), v) ? std::optional(v) : std::nullopt;
            m->AddSourceLine(l, list);
            // The newer layout has one more line between the frequency and the displacements.
            const int r = l + (newer ? 2 : 1);
            for (int i = 0; i < N; ++i) {
                const std::string_view d = Line(r + i);
                if (newer) m->Add({Tolerant(d, 13, 27), Tolerant(d, 28, 38), Tolerant(d, 39, 49)});
                else m->Add({Tolerant(d, 11, 22), Tolerant(d, 23, 34), Tolerant(d, 35, 46)});
            }
            m->AddSourceLineStrip(list, r, r + N - 1);
            lastmodeline = r + N - 1;
        }
    } else {
        const TIntArray dashes = list.FindAllCopiesFromTo("------------------------", 15, blockstart, blockend);
        for (int d : dashes) {
            list.PollReadingStop();
            // The words only tell how many modes stand side by side; the values are read by
            // column.
            const std::vector<std::string> freqs = SeekStrings(Line(d - 1));
            for (int k = 0; k < static_cast<int>(freqs.size()); ++k) {
                TFreqGeometry* m = job.AddMode();
                // Each mode takes 30 columns: for k = 1 the frequency is at 51 to 60 and x, y, z
                // at 45 to 52, 53 to 60 and 61 to 68.
                const std::string text(CuttenStringView(Chars(Line(d - 1), 21 + 30 * k, 30 + 30 * k)));
                double f = 0;
                const bool ok = TryStrToFloat(text, f);
                m->FFreq = ok ? f : 0;
                m->Name = ok ? "Frequency " + FloatToStr(f) : "Frequency ???";
                m->AddSourceLine(d - 1, 21 + 30 * k, 30 + 30 * k);
                for (int i = 0; i < N; ++i) {
                    const std::string_view s = Line(d + 1 + i);
                    m->Add({Tolerant(s, 15 + 30 * k, 22 + 30 * k), Tolerant(s, 23 + 30 * k, 30 + 30 * k),
                            Tolerant(s, 31 + 30 * k, 38 + 30 * k)});
                }
                m->AddSourceSection(list, d + 1, d + N, 15 + 30 * k, 38 + 30 * k);
            }
            lastmodeline = d + N;
        }
    }
    // The list comes after the modes, so the search starts at the last displacement row.
    const int all = Find("List of All Frequencies:", 2, lastmodeline);
    const int r = all >= 0 ? FindIn(".", 18, all, all + 15) : -1;
    if (r >= 0) {
        const int absent = list.FindCharAbsense('.', 18, r, lastline);
        const int rows = (absent < 0 ? lastline + 1 : absent) - r;
        // Row i is given to mode i, which is right only if both counts agree and the intensity
        // column has its point at 58. The values then replace those read with the modes.
        if (rows == job.FrequenciesCount() && Ch(Line(r), 58) == '.')
            for (int i = 0; i < rows; ++i) {
                TFreqGeometry* m = job.Mode(i);
                double v = 0;
                m->FIRInten = TryStrToFloat(CuttenStringView(Chars(Line(r + i), 48, 64)), v) ? std::optional(v) : std::nullopt;
                if (m->FIRInten) m->AddSourceLine(r + i, 48, 64);
            }
    }
}

// Numerical frequencies evaluate the undisplaced structure first: the energy printed with
// the first gradients of the force constants, before the first displaced structure
// ("G E O M E T R Y   U P D A T E"), is the structure's.
void TADFJobReader::ReadReferenceEnergy(TStepGeometry& g, int from) {
    const int fc = Find("F O R C E   C O N S T A N T S", 2, from);
    if (fc < 0) return;
    // If no displaced structure follows, the search for the energy goes on to lastline.
    const int update = Find("G E O M E T R Y   U P D A T E", 2, fc);
    const int e = FindIn("Energy:", 2, fc, update < 0 ? lastline : update);
    double v = 0;
    // Without a readable number g is left as it was.
    if (e < 0 || !readertext::NumberAfter(Line(e), "Energy:", v)) return;
    g.FEnergy = v;
    g.FHasEnergy = true;
    g.Description.Add(std::string(Line(e)));
    g.AddSourceLine(e, list);
}

// "Net Charge:" and, in an unrestricted run, "Spin polar:" below it; a restricted run of an
// even count of electrons is a singlet.
void TADFJobReader::ReadChargeMult() {
    const int c = Find("Net Charge:", 2, begline);
    const std::optional<int> charge = c < 0 ? std::nullopt : readertext::WholeNumberAfter(Line(c), "Net Charge:");
    if (!charge) return;
    if (c + 1 <= lastline && LineHoldsAt(Line(c + 1), "Spin polar:", 2)) {
        // Multiplicity is the count of unpaired electrons plus one, whatever the sign: 2 gives 3
        // and -1 gives 2.
        if (const std::optional<int> polar = readertext::WholeNumberAfter(Line(c + 1), "Spin polar:"))
            job.FChargeMult = TChargeMultRec{*charge, std::abs(*polar) + 1};
        // A spin line marks an unrestricted run, so even if its number is unreadable no singlet is
        // assumed.
        return;
    }
    // Electrons are the sum of the atomic numbers less the charge: 8 + 1 + 1 with charge 0 gives
    // 10, a singlet. With charge 1 it gives 9, and no multiplicity is set.
    int electrons = -*charge;
    for (int i = 0; i < job.fatoms.fcount; ++i) electrons += job.fatoms[i];
    if (electrons % 2 == 0) job.FChargeMult = TChargeMultRec{*charge, 1};
}

// Runs the parts in the order they depend on each other: header, type, atoms, steps, modes.
// Without a header only the reason is stored and the job gets no structure.
void TADFJobReader::Read() {
    if (!FindHeader()) {
        job.FNothingReadReason = "No ADF run header was found in this part of the file.";
        return;
    }
    ReadDescription();
    ReadRunType();
    // Fixed before ReadModes can change the type, so the later tests still refer to the run as its
    // header described it.
    const bool steps = job.ftype == jtopt || job.ftype == jtscan || job.ftype == jtirc;
    int cur = band ? begline : header;
    int h = -1;
    if (band) {
        h = Find("G E O M E T R Y    I N    X - Y - Z    F O R M A T", 2, begline);
    } else {
        int n = -1;
        h = list.FindCopiesFromTo({{"X Y Z                    CHARGE", 35}, {"Symbol   x (", 9}}, header + 1, lastline, n);
    }
    if (h >= 0) {
        TMainGeometry& g = steps ? *job.fStartGeometry : *job.fMainGeometry;
        list.PollReadingStop();
        ReadMainGeomAndAtoms(g, h);
        g.Name = steps ? "Initial geometry" : "Single point geometry";
        // Runs with steps get their properties structure by structure in ReadSteps, and frequency
        // runs get them in ReadModes together with the reprinted structure.
        if (!steps && job.ftype != jtfreq) FindReadPropFromADFList(g, list, h, lastline, atomorder);
        if (job.ftype == jtsingle) FindReadEnergy(g, h, lastline);
        // Moves past the atom table. Its "Symbol   x (" heading is also an update marker, so a
        // search from h would count the initial structure as a step. With h = 200 and 12 atoms the
        // search starts at 214.
        cur = h + N + 2;
    }
    if (steps && N > 0) ReadSteps(cur);
    if (N > 0) ReadModes(cur);
    // After the modes: they may take the structure again from its reprint.
    if (h >= 0 && job.ftype == jtfreq && !steps && !job.fMainGeometry->FHasEnergy)
        ReadReferenceEnergy(*job.fMainGeometry, h);
    ReadChargeMult();
    // Set when a structure was also printed in the input orientation; only then do the two atom
    // lists need names to tell them apart.
    if (job.FHasOrients) {
        job.SourceAtoms(0).orientname = "Standard orientation";
        job.SourceAtoms(1).orientname = "Input orientation";
        job.SetCorrespondingStandOrientNums();
    }
    job.fStartGeometry->WatchExisting();
    job.fMainGeometry->WatchExisting();
    job.ApplyOrient(0);
    job.SupplyBonds();
    job.WatchCorrect();
    // Must follow ReadModes, which sets the name again from the job type. The error text is added
    // after that, since a later change of name would remove it.
    if (tssearch) job.fname = "Transition state search";
    job.AddReadErrorStringToName();
}

} // namespace adfjob

// Entry point for one run. The reader object exists only for this call, so no state passes from
// one run to the next.
void ReadFromADFList(TJobData& job, const TParserList& list, int begline, int lastline) {
    adfjob::TADFJobReader(job, list, begline, lastline).Read();
}

// Judges by the head of the file alone. The program titles are tried first; the words "(INPUT
// FILE)" count only together with "title".
bool FileIsADFOutput(const TFileHead& head) {
    if (filetype_detail::HeadHoldsAt(head, {{"A D F", 39}, {"D I R A C", 37}, {"A M S", 39}})) return true;
    if (filetype_detail::HeadFindAnywhere(head, "Amsterdam Density Functional") >= 0) return true;
    if (filetype_detail::HeadFindAnywhere(head, "(INPUT FILE)", 0, 2) >= 0 &&
        filetype_detail::HeadFindAnywhereAnyCase(head, "title", 1, 4) >= 0)
        return true;
    return filetype_detail::HeadHoldsAt(head,
                       {{"Parallel Execution: Process Information", 2}, {"Rank   Node Name", 2}});
}

// Ties the parts together for the general file reader: the signature recognises the file, split
// cuts it into ranges of lines, and jobReader reads each range as one job.
TFileKind ADFFileKind() {
    // One job per run type ("R U N   T Y P E" at one of its columns); the only job is dropped
    // when empty.
    const TJobSplitter split = [](TResultData& data, const TParserList& list, int begline, int lastline,
                                  TJobListReader reader) {
        SplitAtMarkerLines(
            data, list, begline, lastline, reader,
            {{"R U N   T Y P E", 44}, {"R U N   T Y P E", 39}, {"R U N   T Y P E", 42}, {"R U N   T Y P E", 43}});
    };
    return {.kind = jftADF,
            .signature = FileIsADFOutput,
            .rank = 4820,
            .jobReader = ReadFromADFList,
            .split = split,
            .jobEnded = [](const TParserList& list, int begline, int lastline) {
                // A job counts as ended when its own range holds the termination line.
                return HoldsEndLine(list, {{"NORMAL TERMINATION", 2}}, begline, lastline);
            }};
}
