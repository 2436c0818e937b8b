/*
 * Reads a MolDraw text into a job: the geometry under a COORD line, then modes and charges if
 * their headings exist. ReadMol finds the headings by whole-line match and hands each line number
 * to its reader. The coordinates have to come first, because the mode and charge readers take the
 * atom count from job.fatoms to size their blocks. The last functions accept .mol and .mdl files
 * whose head passes the check.
 */
#include "readers/moldraw_reader.h"

#include <string>
#include <string_view>
#include <vector>

#include "foundation/simple_helpers.h"
#include "foundation/text_numbers.h"
#include "foundation/text_basic.h"
#include "results/job_data.h"
#include "results/parser_list.h"
#include "results/reader_numbers.h"
#include "results/file_kind_head.h"

namespace moldrawread {

// The whole line must match, including case and trailing blanks; ReadMol therefore tries "CHARGE "
// and then "CHARGE".
int ExactLine(const TParserList& list, std::string_view text, int lastline) {
    for (int l = 0; l <= lastline; ++l)
        if (list.LineView(l) == text) return l;
    return -1;
}

// The geometry after "COORD": atomic number, x, y, z until a number of 0 or below.
void ReadMoldrawCoords(TJobData& job, const TParserList& list, int coord, int lastline) {
    TMainGeometry& mg = *job.fMainGeometry;
    int l = coord + 1;
    bool ended = true;
    for (; l <= lastline; ++l) {
        const auto w = SeekStrings(list.LineView(l));
        int z = 0;
        double x = 0, y = 0, zz = 0;
        if (w.size() < 4 || !TryStrToIntStd(w[0], z) || !TryStrToFloatStd(w[1], x) || !TryStrToFloatStd(w[2], y) ||
            !TryStrToFloatStd(w[3], zz)) {
            // An unreadable line keeps the atoms read so far but leaves the source span unset. A
            // number of 0 or below, or the end of the text, counts as a proper end.
            ended = false;
            break;
        }
        if (z <= 0) break;
        job.fatoms.Add(job.ElementOrDummy(z));
        mg.Add(TVect{x, y, zz});
        mg.AddSourceLine(l, list);
    }
    if (ended && l > coord + 1) {
        mg.sourcebeg = coord + 1;
        mg.sourcelast = l - 1;
    }
}

// Last three words of a line as a vector; raises the conversion error.
TVect LastThree(std::string_view line) {
    const auto w = SeekStrings(line);
    if (w.size() < 3) throw EQuorvantaError("Invalid displacement line (" + std::string(line) + ").");
    const size_t n = w.size();
    return TVect{StrToFloat(w[n - 3]), StrToFloat(w[n - 2]), StrToFloat(w[n - 1])};
}

void ReadMoldrawModes(TJobData& job, const TParserList& list, int v, int lastline) {
    const auto head = SeekStrings(list.LineView(v + 1));
    const int count = head.empty() ? 0 : StrToInt(head[0]);
    const int natoms = job.fatoms.fcount;
    for (int a = 0; a < count; ++a) {
        const long long first = v + 2 + static_cast<long long>(a) * (natoms + 5);
        const long long lastatom = first + 4 + natoms;
        if (first > lastline || lastatom > lastline) {
            job.FNonSignificantReadError = true; // the file ends before its modes do
            break;
        }
        const int f = static_cast<int>(first);
        TFreqGeometry* m = job.AddMode();
        double freq = 0;
        // The frequency is the last word of the first heading line; if it is unreadable the mode
        // stays, with 0 and a marked name.
        if (TryStrToFloat(LastString(list.LineView(f)), freq)) {
            m->FFreq = freq;
            m->Name = "Frequency " + resnum::FloatToStrG15(freq);
        } else {
            m->FFreq = 0;
            m->Name = "Frequency ???";
        }
        for (int k = 0; k < 5; ++k) {
            m->Description.Add(list.LineView(f + k));
            m->AddSourceLine(f + k, list);
        }
        for (int i = 0; i < natoms; ++i) m->Add(LastThree(list.LineView(f + 5 + i)));
        m->sourcebeg = f;
        m->sourcelast = static_cast<int>(lastatom);
    }
    job.UpdateFreqsNames();
}

void ReadMoldrawCharges(TJobData& job, const TParserList& list, int c, int lastline) {
    const int natoms = job.fatoms.fcount;
    // Charges need one line per atom up to c + natoms; a shorter table adds nothing.
    if (natoms == 0 || c + natoms > lastline) return;
    TDoubleArray q;
    for (int i = 0; i < natoms; ++i) q.Add(StrToFloat(LastString(list.LineView(c + 1 + i))));
    job.fMainGeometry->AddPropFromArray("Atomic charges", q);
}

} // namespace moldrawread

// Ignores the range passed in and reads the whole list into a cleared job.
void ReadMol(TJobData& job, const TParserList& list, int /*begline*/, int /*lastline*/) {
    using namespace moldrawread;
    job.Clear();
    const int last = list.Count() - 1;
    job.FSourceSpan = TSourceSpanRec{0, last};
    job.fdescription.Add(list.LineView(1));
    const int v = ExactLine(list, "VIBRATIONS", last);
    job.ftype = v >= 0 ? jtfreq : jtsingle;
    const int coord = ExactLine(list, "COORD", last);
    if (coord < 0) return;
    ReadMoldrawCoords(job, list, coord, last);
    TMainGeometry& mg = *job.fMainGeometry;
    mg.WatchExisting();
    if (v >= 0) ReadMoldrawModes(job, list, v, last);
    int c = ExactLine(list, "CHARGE ", last);
    if (c < 0) c = ExactLine(list, "CHARGE", last);
    if (c >= 0) ReadMoldrawCharges(job, list, c, last);
    // Set before the error text is appended, since assigning the name later would discard it.
    job.fname = JobTypeNames[job.ftype];
    job.UnderAssignCoords();
    job.SupplyBonds();
    job.WatchCorrect();
    job.AddReadErrorStringToName();
}

bool FileIsMoldrawMol(const TFileHead& head) { return filetype_detail::HeadHoldsAt(head, {{"COORD", 1}}, 0, 5); }

namespace {

std::optional<TJobFileType> MoldrawByContent(const TFileToRecognise& file) {
    // The extension is tested first, so the head is fetched just for these two.
    if ((file.Ext() != ".mol" && file.Ext() != ".mdl") || !FileIsMoldrawMol(*file.Head())) return std::nullopt;
    return jftMoldraw;
}

} // namespace

TFileKind MoldrawFileKind() {
    return {.kind = jftMoldraw, .recognition = {{3000, MoldrawByContent}}, .jobReader = ReadMol};
}
