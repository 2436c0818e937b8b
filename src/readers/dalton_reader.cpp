// A Dalton output as one job: atoms (coordinate table, basis summary or the
// echoed molecule input), description, single point or optimisation with its
// final geometry, normal coordinates and the frequency table.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "molecule/chem_data.h"
#include "readers/dalton_reader.h"
#include "readers/reader_text.h"
#include "results/job_data.h"
#include "results/result_data.h"
#include "results/job_splitting.h"
#include "results/file_kind_head.h"

namespace daltonjob {

using gamtext::Ch;
using gamtext::Cols;

// Element of a label such as "C", "H1" or "C#2"; 0 when it names none.
int GetAtomFromStr(std::string_view label) {
    std::string s(CuttenStringView(label));
    // The suffix from '#' on is cut before the lookup, so "C#2" is looked up as "C". A label
    // without '#', such as "H1", goes to the lookup whole.
    const size_t hash = s.find('#');
    if (hash != std::string::npos) s.erase(hash);
    const int e = SafeGetAtomCharge(s);
    return e < 0 ? 0 : e;
}

// Reads one job from an inclusive range of lines into the job it was given. It keeps references
// only, so the job and the list must outlive it. Read is the entry point and fixes the order of
// the other methods, which rely on header and on the atoms already being in job.fatoms.
struct TDaltonJobReader {
    TJobData& job;
    const TParserList& list;
    int begline;
    int lastline;
    // Line where the atom section begins, -1 until Read or ReadD2Atoms finds it. It bounds the
    // searches for atom types from above and starts those for geometries and the description.
    int header = -1;

    // The range is clamped to the list, so a begline below 0 becomes 0 and a lastline past the end
    // becomes the last line.
    TDaltonJobReader(TJobData& j, const TParserList& l, int b, int e)
        : job(j), list(l), begline(std::max(0, b)), lastline(std::min(e, l.Count() - 1)) {}

    std::string_view Line(int i) const { return list.LineView(i); }
    int Find(std::string_view s, int col, int from) const { return list.FindCopyFromTo(s, col, from, lastline); }

    // One structure through the step reader; a number that does not convert
    // drops what it read and marks the job.
    bool ReadStep(TStepGeometry& g, int from, int to, bool optgeom) {
        // This stands outside the try block, so an exception leaving it reaches the caller instead
        // of being recorded as a misread structure.
        list.PollReadingStop();
        try {
            FindReadFromDaltonList(g, list, from, to, optgeom);
        } catch (const std::bad_alloc&) {
            // std::bad_alloc derives from std::exception, so this handler must come first.
            // Otherwise running out of memory would be taken for a number that does not convert.
            throw;
        } catch (const std::exception&) {
            g.Clear();
            job.FSignificantReadError = true;
            return false;
        }
        // A structure without atoms also returns false, but without marking the job as misread.
        return g.fcount > 0;
    }

    void ReadAtoms();
    void ReadChargeMult();
    TIntArray BasisSummaryCharges() const;
    TIntArray AtomTypeCharges() const;
    void CorrectFromAtomTypes();
    bool ReadD2Atoms();
    void ReadDescription();
    void ReadModes(int from);
    void Read();
};

void TDaltonJobReader::ReadAtoms() {
    // The first coordinate row is recognised by a decimal point in column 25, at most ten lines
    // below the header.
    const int first = list.FindCopyFromTo(".", 25, header, std::min(header + 10, lastline));
    if (first < 0) return;
    // A second point in column 48 means that several coordinates share the line, so each atom
    // takes one line with its label in columns 1-4. Without it an atom takes four lines and its
    // label stands in columns 7-10 of the first.
    if (Ch(Line(first), 48) == '.') {
        const int absent = list.FindCharAbsense('.', 25, first, lastline);
        if (absent < 0) return;
        for (int l = first; l < absent; ++l) job.fatoms.Add(GetAtomFromStr(Cols(Line(l), 1, 4)));
    } else {
        for (int l = first; l <= lastline && Ch(Line(l), 25) == '.'; l += 4)
            job.fatoms.Add(GetAtomFromStr(Cols(Line(l), 7, 4)));
    }
}

// The basis summary: a row per atom type with its atom count (columns 10-15) and its
// nuclear charge, the first word after the count ("8.0000", in earlier versions "8").
TIntArray TDaltonJobReader::BasisSummaryCharges() const {
    TIntArray charges;
    int num = -1;
    const int b = list.FindCopiesFromTo({{"label    atoms   charge   prim    cont     basis", 3},
                                         {"label    atoms   charge   prim   cont     basis", 3}},
                                        begline, header, num);
    if (b < 0) return charges;
    // Rows begin two lines below the column titles. The table ends at the first line whose first
    // word after column 15 is not a number below 1000 in magnitude. The negated comparison also
    // stops on NaN, which must not reach lround.
    for (int l = b + 2; l <= lastline; ++l) {
        const std::string_view s = Line(l);
        const std::vector<std::string> after = SeekStrings(s.size() > 15 ? s.substr(15) : std::string_view());
        double charge = 0;
        if (after.empty() || !TryStrToFloat(after[0], charge) || !(std::fabs(charge) < 1000)) break;
        int count = 0;
        // A row whose count does not convert adds no charges, but the rows after it are still
        // read.
        if (!gamtext::Int(s, 10, 6, count)) count = 0;
        // The limit lets the list grow to one more than the atoms. With 3 atoms and a larger table
        // it stops at 4, so the caller sees a mismatch; stopping at 3 would pass for a full match.
        for (int k = 0; k < count && charges.fcount <= job.fatoms.fcount; ++k)
            charges.Add(static_cast<int>(std::lround(charge)));
    }
    return charges;
}

// The atomic types of the molecule input: "Nuclear charge:" and the number of centres of each.
TIntArray TDaltonJobReader::AtomTypeCharges() const {
    TIntArray charges;
    const TIntArray types = list.FindAllCopiesFromTo("Atomic type no.", 3, begline, header);
    for (int t : types) {
        // The charge is sought within four lines of the type's title, and the number of centres
        // within two lines of the charge, so values of a later type are not easily taken for this
        // one.
        const int c = list.FindCopyFromTo("Nuclear charge:", 3, t + 1, std::min(t + 4, header));
        const int n = c >= 0 ? list.FindCopyFromTo("Number of symmetry independent centers:", 3, c + 1, c + 2) : -1;
        double charge = 0, count = 0;
        // One incomplete or implausible type discards the whole result, since charges are assigned
        // by position and a gap would shift the rest. The bounds are tested before the casts to
        // int, and their negated form rejects NaN too.
        if (n < 0 || !readertext::NumberAfter(Line(c), ":", charge) || !readertext::NumberAfter(Line(n), ":", count) ||
            !(std::fabs(charge) < 1000) || !(count >= 0 && count <= job.fatoms.fcount))
            return {};
        // With 3 atoms, two charges collected and a type of 2 centres, the sum of 4 exceeds the
        // atoms and nothing is returned.
        if (charges.fcount + static_cast<int>(count) > job.fatoms.fcount) return {};
        for (int k = 0; k < static_cast<int>(count); ++k) charges.Add(static_cast<int>(std::lround(charge)));
    }
    return charges;
}

// The elements are the nuclear charges of the atom types when these cover every atom: a
// label ("H1", "C2") need not name its element.
void TDaltonJobReader::CorrectFromAtomTypes() {
    TIntArray charges = BasisSummaryCharges();
    // The molecule input is consulted only when the basis summary does not give exactly one charge
    // per atom. If neither does, the elements taken from the labels stay.
    if (charges.fcount != job.fatoms.fcount) charges = AtomTypeCharges();
    if (charges.fcount != job.fatoms.fcount) return;
    // Charges are matched to atoms by position, which relies on the atom types being listed in the
    // same order as the coordinate table.
    for (int i = 0; i < charges.fcount; ++i) job.fatoms.SetItem(i, job.ElementOrDummy(charges[i]));
}

bool TDaltonJobReader::ReadD2Atoms() {
    const int c = Find("Content of the ", 4, begline);
    if (c < 0) return false;
    int num = -1;
    const int a = list.FindCopiesFromTo({{"Atomtypes=", 1}, {"AtomTypes=", 1}}, c, std::min(c + 40, lastline), num);
    if (a < 0) return false;
    // Set only once the atom types are found. Read calls this method when there is no coordinate
    // table, and the later searches then start from the echoed input.
    header = c;
    // The echoed input ends at the first blank line, or after lastline when there is none; end
    // itself is exclusive.
    const int blank = list.FindFreeString(a, lastline);
    const int end = blank < 0 ? lastline + 1 : blank;
    int charge = 0;
    bool ingroup = false;
    for (int l = a + 1; l < end; ++l) {
        const std::string_view s = Line(l);
        if (LineHoldsAt(s, "Charge=", 1)) {
            // The charge is the text between '=' and the first point, so "Charge=8.0 Atoms=2"
            // gives 8.
            const size_t eq = s.find('='), dot = s.find('.');
            const std::string text(eq != std::string_view::npos && dot != std::string_view::npos && dot > eq
                                       ? s.substr(eq + 1, dot - eq - 1)
                                       : s.substr(eq + 1));
            charge = StrToInt(CuttenString(text));
            ingroup = true;
            continue;
        }
        // Each line below a "Charge=" line counts as one atom of that charge. Lines before the
        // first such line are skipped, as no charge is known yet.
        if (ingroup) job.fatoms.Add(job.ElementOrDummy(charge));
    }
    return job.fatoms.fcount > 0;
}

void TDaltonJobReader::ReadDescription() {
    static const std::string starts1[1] = {"Wave function specification"};
    static const std::string ends1[1] = {"Reference state symmetry"};
    static const std::string starts2[1] = {"Orbital specifications"};
    static const std::string ends2[1] = {"Occupied SCF orbitals"};
    static const int cols[1] = {6}, counts[1] = {13}, from[1] = {5}, to[1] = {18}, back[1] = {0};
    TConspectBlocks b1{starts1, ends1, cols, cols, counts, from, to, back, 1};
    TConspectBlocks b2{starts2, ends2, cols, cols, counts, from, to, back, 1};
    int f = header, l = lastline;
    if (!job.SearchConspectFromToE(list, b1, 1, true, f, l)) return;
    // The search goes on from l as the call above leaves it, so these lines and the orbital block
    // are sought after the wave function block.
    const TIntArray thisis = list.FindAllCopiesFromTo("This is a", 6, l, std::min(l + 10, lastline));
    for (int t : thisis) {
        job.fdescription.Add(std::string(Line(t)));
        job.AddSourceLine(list, t);
    }
    // The orbital block is optional: it is sought within 30 lines, and the result of the search is
    // not checked.
    int f2 = l, l2 = std::min(l + 30, lastline);
    job.SearchConspectFromToE(list, b2, 0, true, f2, l2);
}

void TDaltonJobReader::ReadModes(int from) {
    const int v = Find("Vibrational Frequencies and", 3, from);
    if (v < 0) return;
    // The type set earlier decides the new one, so Read must settle whether the job is an
    // optimisation before calling this method.
    job.ftype = job.ftype == jtopt ? jtoptfreq : jtfreq;
    const int N = job.fatoms.fcount;
    const int nc = Find("Normal Coordinates (bohrs", 3, v);
    int row = nc >= 0 ? list.FindCopyFromTo(".", 18, nc, std::min(nc + 10, lastline)) : -1;
    while (row >= 0 && N > 0) {
        list.PollReadingStop();
        const std::string_view first = Line(row);
        // Modes are printed side by side in blocks. Every value holds one decimal point, so the
        // points in the first row give the number of modes in this block.
        const int modes = static_cast<int>(std::count(first.begin(), first.end(), '.'));
        for (int q = 0; q < modes; ++q) {
            // Value columns are 12 wide from column 13 on: mode 0 takes columns 13-24, mode 1
            // takes 25-36.
            const int col = 13 + 12 * q;
            TFreqGeometry* m = job.AddMode();
            m->SetCapacity(N);
            auto value = [&](int l) { return StrToFloat(CuttenStringView(Cols(Line(l), col, 12))); };
            // An atom takes four lines, x, y and z and then a separator, so atom i starts at row +
            // 4 * i. With 3 atoms the last z is at row + 10, which is also where the source
            // section ends.
            for (int i = 0; i < N; ++i) m->Add({value(row + 4 * i), value(row + 4 * i + 1), value(row + 4 * i + 2)});
            m->AddSourceSection(list, row, row + 4 * N - 2, col, col + 11);
        }
        // The closing rule is sought from the line after the last z, at row + 11 for 3 atoms. The
        // next block must start within ten lines of it, else row becomes -1 and the loop ends.
        const int dash = list.FindCopyFromTo("-------", 3, row + 4 * N - 4 + 3, std::min(row + 4 * N - 4 + 7, lastline));
        row = dash >= 0 ? list.FindCopyFromTo(".", 18, dash + 1, std::min(dash + 10, lastline)) : -1;
    }
    // The frequency table.
    const int th = list.FindCopyFromTo("mode   irrep        frequency", 3, v, std::min(v + 10, lastline));
    const int start = list.FindCopyFromTo(".", 22, v, std::min(v + 15, lastline));
    if (start < 0) return;
    int end = -1;
    // The table ends where two successive lines lack the point in column 22, so a single
    // separating line inside it does not cut it short. The bound stays below lastline because the
    // next line is read as well.
    for (int l = start + 1; l < lastline && end < 0; ++l)
        if (Ch(Line(l), 22) != '.' && Ch(Line(l + 1), 22) != '.') end = l;
    if (end < 0) return;
    const bool ir = th >= 0 && LineHoldsAt(Line(th), "IR intensity", 45);
    for (int l = start; l < end; ++l) {
        const std::string_view s = Line(l);
        if (Ch(s, 22) != '.') continue;
        const int number = StrToInt(CuttenString(std::string(Cols(s, 1, 4))));
        // Table rows are tied to modes by their printed number, which starts at 1. A number
        // without a mode in the job is skipped.
        if (number < 1 || number > job.FrequenciesCount()) continue;
        const int index = number - 1;
        TFreqGeometry* m = job.Mode(index);
        m->AddSourceLine(l, list);
        if (th >= 0) {
            // Each mode's description gets the four heading lines of the table and then its own
            // row.
            for (int k = th; k <= th + 3; ++k) m->Description.Add(std::string(Line(k)));
            m->Description.Add(std::string(s));
        }
        m->FFreq = StrToFloat(CuttenStringView(Cols(s, 13, 12)));
        const std::string sym(CuttenStringView(Cols(s, 8, 6)));
        if (!sym.empty()) m->FSym = sym;
        // An 'i' directly after the value field marks an imaginary frequency, which is stored as a
        // negative number: 512.34i becomes -512.34.
        if (Ch(s, 25) == 'i') m->FFreq = -m->Freq();
        if (ir) {
            double x = 0;
            // An intensity that does not convert is left unset rather than stored as 0, which
            // would read as a real value.
            m->FIRInten = gamtext::Float(s, 38, 10, x) ? std::optional(x) : std::nullopt;
        }
    }
    job.UpdateFreqsNames();
}

// The wave function's summary ("Total charge of the molecule", "Spin multiplicity and 2 M_S"),
// else the SCF's ("Total charge of molecule:", "Spin multiplicity:").
void TDaltonJobReader::ReadChargeMult() {
    job.FChargeMult = readertext::ChargeMultAfter(list, {"Total charge of the molecule", 6},
                                                  {"Spin multiplicity and 2 M_S", 6}, begline, lastline);
    if (!job.FChargeMult)
        job.FChargeMult = readertext::ChargeMultAfter(list, {"Total charge of molecule:", 6},
                                                      {"Spin multiplicity:", 6}, begline, lastline);
}

void TDaltonJobReader::Read() {
    // The coordinate table is preferred; the echoed molecule input serves only when it is missing.
    // Without atoms from either, the reason is recorded and nothing else is read.
    header = Find("Cartesian Coordinates", 3, begline);
    if (header >= 0) {
        ReadAtoms();
        CorrectFromAtomTypes();
    } else if (!ReadD2Atoms()) {
        job.FNothingReadReason = "No atoms were found in this Dalton output.";
        return;
    }
    // The default, which a section marker below turns into an optimisation and ReadModes into a
    // frequency job.
    job.ftype = jtsingle;
    ReadDescription();
    int num = -1;
    const int firstsec = list.FindCopiesFromTo(
        {{"Optimization Control Center", 24}, {"Geometry after step", 29}, {"Optimization Control Center", 28}}, header,
        lastline, num);
    TIntArray sections;
    if (firstsec >= 0) {
        // num indexes this table, so its entries must keep the order of the search above. Only the
        // marker found is then collected, so the sections are not mixed from different markers.
        static const TColumnMarker marks[3] = {{"Optimization Control Center", 24}, {"Geometry after step", 29},
                                               {"Optimization Control Center", 28}};
        sections = list.FindAllCopiesFromTo(marks[num].text, marks[num].firstchar, firstsec, lastline);
    }
    if (sections.fcount > 0) {
        job.ftype = jtopt;
        if (ReadStep(*job.fStartGeometry, header, sections[0], false))
            job.fStartGeometry->Name = "Starting geometry (bohr)";
    } else if (ReadStep(*job.fMainGeometry, header, lastline, false)) {
        job.fMainGeometry->Name = "Single point geometry (bohr)";
    }
    // After an optimisation the modes are sought from the last section on, so frequencies printed
    // before it are not taken.
    ReadModes(sections.fcount > 0 ? sections[sections.fcount - 1] : header);
    ReadChargeMult();
    if (sections.fcount > 0) {
        const int lastsec = sections[sections.fcount - 1];
        int n2 = -1;
        const int fin = list.FindCopiesFromTo({{"Final geometry", 28}, {"Final geometry", 32}}, lastsec,
                                              std::min(lastsec + 20, lastline), n2);
        // When a final geometry follows the last section within 20 lines, that section is the
        // result and not a step. Five sections then give four steps and the main geometry; without
        // it all five are steps.
        const int steps = fin >= 0 ? sections.fcount - 1 : sections.fcount;
        for (int i = 0; i < steps; ++i) {
            TStepGeometry* g = job.AddStep();
            const int to = i + 1 < sections.fcount ? sections[i + 1] : lastline;
            if (!ReadStep(*g, sections[i], to, true)) {
                // The step was added before it was read, so a failed one must be removed at once,
                // while it is still the last.
                readertext::DropLastStep(job);
                continue;
            }
            g->sourcebeg = sections[i];
            g->sourcelast = to;
        }
        job.SetStandScanBorders();
        // The read starts at the last section and not at the "Final geometry" line. The name is
        // set only when atoms were read.
        if (fin >= 0 && ReadStep(*job.fMainGeometry, lastsec, lastline, true))
            job.fMainGeometry->Name = "Optimized geometry (bohr)";
        job.UpdateOptGeometriesNames();
    }
    readertext::FinishProgramJob(job);
}

} // namespace daltonjob

void ReadFromDaltonList(TJobData& job, const TParserList& list, int begline, int lastline) {
    daltonjob::TDaltonJobReader(job, list, begline, lastline).Read();
}

bool FileIsDaltonOutput(const TFileHead& head) {
    return filetype_detail::HeadHoldsAt(head, {{"DALTON", 18}, {"DALTON", 20}, {"Dalton", 22}});
}

TFileKind DaltonFileKind() {
    return {.kind = jftDalton,
            .signature = FileIsDaltonOutput,
            .rank = 4870,
            .jobReader = ReadFromDaltonList,
            .split = ReadWholeListKeepMisread,
            .jobEnded = [](const TParserList& list, int begline, int lastline) {
                // A run aborted with a severe error counts as ended too, not just one that printed
                // its closing CPU time.
                return HoldsEndLine(list, {{">>>> Total CPU  time used in DALTON:", 2},
                                           {"Total CPU  time used in DALTON:", 3},
                                           {"--- SEVERE ERROR, PROGRAM WILL BE ABORTED ---", 2}},
                                    begline, lastline);
            }};
}
