// Text dumps of ADF's TAPE41 (grids) and TAPE21 (one geometry).
#include "orbitals/adf_tape41.h"

#include <cmath>
#include <memory>

#include "foundation/number_format.h"
#include "foundation/simple_helpers.h"
#include "foundation/text_numbers.h"
#include "foundation/text_basic.h"
#include "molecule/chem_data.h"
#include "orbitals/volume_grid.h"
#include "results/job_data.h"
#include "results/result_data.h"
#include "results/file_kind_registry.h"

namespace tape41 {

constexpr double AngstromPerBohr = 0.529177249;

// The position in this list is the case number in Read and in its has18, has19 and has21 tests, so
// new markers belong at the end. A line matches by its beginning, with case and trailing blanks
// counting, and the first match in list order wins.
constexpr const char* Markers[] = {"Start_point", "nr of points x", "nr of points y", "nr of points z",
                                   "x-vector", "y-vector", "z-vector", "nr of orbitals", "3", "xyznuc", "qtch",
                                   "Occupations", "SCF", "LocOrb", "Density", "Coulpot", "Kinetic Energy Density",
                                   "XCPot", "xyz  ", "Grid ", "atomtype", "fragment and atomtype index", "labels"};
constexpr int MarkerCount = int(sizeof(Markers) / sizeof(Markers[0]));

int MarkerOf(std::string_view line) {
    for (int m = 0; m < MarkerCount; ++m)
        if (line.substr(0, std::string_view(Markers[m]).size()) == Markers[m]) return m;
    return -1;
}

// Read collects the marked sections into the fields, makes a job for each grid as it meets one,
// and lets Finish give the atoms to those jobs. A section is a marker line, a line whose first ten
// characters hold the count, and then the values; the getters take the marker's line and a value
// number from 0.
class TDumpReader {
public:
    TDumpReader(TResultData& data, const TParserList& list) : data(data), list(list) {}

    void Read();

private:
    TResultData& data;
    const TParserList& list;
    int firstjob = 0;
    double origin[3] = {};
    int counts[3] = {};
    double steps[3] = {};
    bool skewed = false;
    int norbitals = 0;
    std::vector<double> occupations;
    bool hasoccupations = false;
    std::vector<int> elements;
    std::vector<TVect> coords;
    // Once set, the elements come from atom type names, and a later list of nuclear charges no
    // longer replaces them.
    bool atomsfromtypes = false;
    std::vector<int> typeelements;
    int orbnum = 0;

    [[noreturn]] void Fail(const std::string& what, int line) const {
        throw EQuorvantaError(what + " (line " + std::to_string(line + 1) + ").");
    }
    int GetDigitsCount(int marker) const {
        const std::string_view l = list.LineView(marker + 1);
        int v;
        if (!TryStrToInt(l.substr(0, 10), v)) Fail("'" + std::string(l.substr(0, 10)) + "' is not a valid integer value", marker + 1);
        return v;
    }
    // Values stand three to a line in fixed columns, whose width is 28 when the fifth character of
    // the first value line is a point and 26 otherwise. With width 28, value 7 is on the third
    // value line from column 28. The check on start is needed because substr throws when it begins
    // beyond the end of the line.
    double GetFloatVal(int marker, int n) const {
        const std::string_view first = list.LineView(marker + 2);
        const int w = first.size() > 4 && first[4] == '.' ? 28 : 26;
        const int line = marker + 2 + n / 3;
        const std::string_view l = list.LineView(line);
        const size_t start = size_t(n % 3) * size_t(w);
        const std::string_view f = start < l.size() ? l.substr(start, size_t(w)) : std::string_view();
        double v;
        if (!TryStrToFloat(f, v)) Fail("'" + std::string(CuttenStringView(f)) + "' is not a valid floating point value", line);
        return v;
    }
    // Unlike GetFloatVal this picks the value by its order in the line, not by column, and turns
    // unreadable text into 0 instead of stopping the read.
    double GetFloatValSafe(int marker, int n) const {
        double v;
        return TryStrToFloat(GetSubStringViewByNumInString(list.LineView(marker + 2 + n / 3), n % 3), v) ? v : 0.0;
    }
    // Integers stand eight to a line, so value 10 is the third item of the second value line.
    int GetIntVal(int marker, int n) const {
        const int line = marker + 2 + n / 8;
        const std::string_view w = GetSubStringViewByNumInString(list.LineView(line), n % 8);
        int v;
        if (!TryStrToInt(w, v)) Fail("'" + std::string(w) + "' is not a valid integer value", line);
        return v;
    }
    void ReadCoords(int marker) {
        const int c = GetDigitsCount(marker);
        coords.clear();
        for (int a = 0; a < c / 3; ++a)
            coords.push_back({GetFloatVal(marker, 3 * a) * AngstromPerBohr, GetFloatVal(marker, 3 * a + 1) * AngstromPerBohr,
                              GetFloatVal(marker, 3 * a + 2) * AngstromPerBohr});
    }
    // The orbital named on the line after an orbital marker; false when the line names none.
    bool T41KHeader(std::string_view line, int& num) const {
        const std::string t = CuttenString(line);
        int v;
        if (TryStrToInt(t, v)) {
            num = v - 1;
            return true;
        }
        if (t.find("k=") == std::string::npos) return false;
        num = 0;
        // In a "k=" line the orbital number follows the last point and ends at the last digit
        // after it: ".12a" gives 12 and so num 11. Without a point or a readable number num stays
        // 0.
        const size_t dot = t.rfind('.');
        if (dot == std::string::npos) return true;
        size_t last = std::string::npos;
        for (size_t i = dot + 1; i < t.size(); ++i)
            if (IsDigitChar(t[i])) last = i;
        if (last != std::string::npos && TryStrToInt(t.substr(dot + 1, last - dot), v)) num = v - 1;
        return true;
    }
    void ReadNewCube(int marker, const std::string& name) {
        // A grid beyond the memory, or beyond the rest of the file at three values a line, is
        // refused before it is made.
        std::string message;
        if (!GridSizeFits(counts[0], counts[1], counts[2], message)) throw EQuorvantaError(message);
        const double points = double(counts[0]) * double(counts[1]) * double(counts[2]);
        if (points > 3.0 * double(list.Count() - marker))
            Fail("The grid of " + std::to_string(counts[0]) + " x " + std::to_string(counts[1]) + " x " +
                     std::to_string(counts[2]) + " points holds more values than the lines after it",
                 marker);
        // The job exists before its values are read, so a bad value leaves a job without its grid
        // behind. AddTape41CubesFromList relies on this order when it drops the jobs added since
        // it started.
        TJobData& job = *data.NewJob();
        auto g = std::make_unique<TSurfGeometry>(&job);
        g->SetCubeCoords(origin[0], origin[1], origin[2], steps[0], steps[1], steps[2], counts[0], counts[1], counts[2]);
        g->Tag = orbnum;
        const int nx = counts[0], ny = counts[1];
        const int total = int(g->PointsCount());
        for (int n = 0; n < total; ++n) {
            // x runs fastest, then y, then z. With nx = 4 and ny = 3, value 17 goes to i = 1, j =
            // 1, k = 1, since 1 + 4 + 12 = 17.
            const int i = n % nx, j = (n / nx) % ny, k = n / nx / ny;
            g->V(i, j, k) = GetFloatVal(marker, n);
        }
        job.fname = name;
        job.fMainGeometry = std::move(g);
    }
    void Finish(bool t21);
};

void TDumpReader::Read() {
    firstjob = data.fjobscount;
    const int last = list.Count() - 1;
    std::vector<std::pair<int, int>> marks;  // line, marker
    for (int i = 0; i <= last; ++i) {
        const int m = MarkerOf(list.LineView(i));
        if (m >= 0) marks.push_back({i, m});
    }
    bool has18 = false, has19 = false, has21 = false;
    for (auto& [l, m] : marks) {
        has18 |= m == 18;
        has19 |= m == 19;
        has21 |= m == 21;
    }
    bool t21 = false;
    // Coordinates and atom type indices without a "Grid " marker mean a single geometry. The other
    // marks are then dropped so that their sections are not parsed, and t21 is set if that removed
    // at least one. In other dumps, fewer than 11 marks end the read with nothing added.
    if (has18 && has21 && !has19) {
        std::vector<std::pair<int, int>> kept;
        for (auto& lm : marks)
            if (lm.second == 18 || lm.second == 20 || lm.second == 21) kept.push_back(lm);
        t21 = kept.size() < marks.size();
        marks = kept;
    } else if (marks.size() < 11) {
        return;
    }
    // Sections are handled in file order, and a grid uses the origin, counts and steps read so
    // far. Likewise the type names must precede the type indices, and the orbital count must
    // precede the occupations.
    for (size_t q = 0; q < marks.size(); ++q) {
        const int line = marks[q].first, m = marks[q].second;
        switch (m) {
        case 0:
            for (int a = 0; a < 3; ++a) origin[a] = GetFloatVal(line, a) * AngstromPerBohr;
            break;
        case 1:
        case 2:
        case 3:
            counts[m - 1] = GetIntVal(line, 0);
            break;
        case 4:
        case 5:
        case 6:
            for (int a = 0; a < 3; ++a) {
                const double v = GetFloatVal(line, a);
                // The grid is built from one step per axis, so just the diagonal component of each
                // vector is kept. Any other component above 1e-10 marks the dump as skewed, and
                // Finish then flags its grids as not read properly.
                if (a == m - 4)
                    steps[a] = v * AngstromPerBohr;
                else if (std::fabs(v) > 1e-10)
                    skewed = true;
            }
            break;
        case 7:
            norbitals = GetIntVal(line, 0);
            break;
        case 8: {
            const int c = GetDigitsCount(line);
            // The values are read for the check alone: one that is not a number stops the whole
            // dump through Fail.
            for (int n = 0; n < c; ++n) GetFloatVal(line, n);
            break;
        }
        case 9:
        case 18:
            ReadCoords(line);
            break;
        case 10:
            if (!atomsfromtypes) {
                const int c = GetDigitsCount(line);
                elements.clear();
                for (int n = 0; n < c && line + 2 + n / 3 < list.Count(); ++n)
                    elements.push_back(int(std::lround(GetFloatValSafe(line, n))));
            }
            break;
        case 11:
            occupations.clear();
            for (int n = 0; n < norbitals; ++n) occupations.push_back(GetFloatVal(line, n));
            hasoccupations = true;
            break;
        case 12:
        case 13: {
            int num;
            if (!T41KHeader(list.LineView(line + 1), num)) break;
            orbnum = num;
            std::string name = CuttenString(list.LineView(line)) + " " + std::to_string(num + 1);
            // num counts from 0 and is -1 when the file names orbital 0, so both ends are checked
            // before indexing. Occupations are added to SCF orbitals and not to localized ones.
            if (m == 12 && hasoccupations && num >= 0 && num < int(occupations.size()))
                name += " (occ.=" + FloatToStr(occupations[size_t(num)]) + ")";
            // The orbital's own line stands between the marker and the count, so the section is
            // taken to start one line later. That is also why three source lines are kept here and
            // two for the density and potential grids.
            ReadNewCube(line + 1, name);
            TGeometry& g = *data.Job(data.fjobscount - 1)->fMainGeometry;
            for (int s = 0; s < 3; ++s) g.AddSourceLine(line + s, list);
            break;
        }
        case 14:
        case 15:
        case 16:
        case 17: {
            ReadNewCube(line, CuttenString(list.LineView(line)));
            TGeometry& g = *data.Job(data.fjobscount - 1)->fMainGeometry;
            for (int s = 0; s < 2; ++s) g.AddSourceLine(line + s, list);
            break;
        }
        case 20: {
            const int c = GetDigitsCount(line);
            typeelements.clear();
            // The count is in characters, 160 to a name, and each name takes two lines, of which
            // the first is read. Names that are not elements become 0, keeping the list in step
            // with the indices.
            for (int p = 0; p < c / 160 && line + 2 + 2 * p < list.Count(); ++p)
                typeelements.push_back(std::max(0, AtomTypeNumSafe(CuttenString(list.LineView(line + 2 + 2 * p)))));
            break;
        }
        case 21: {
            const int c = GetDigitsCount(line);
            elements.clear();
            for (int p = 0; p < c / 2; ++p) {
                // The section holds two lists of equal length, and the second one gives the atom
                // types, counted from 1. With a count of 6 there are three atoms, whose types are
                // values 3, 4 and 5.
                const int t = GetIntVal(line, c / 2 + p) - 1;
                elements.push_back(t >= 0 && t < int(typeelements.size()) ? typeelements[size_t(t)] : 0);
            }
            atomsfromtypes = true;
            break;
        }
        case 22: {
            // The labels are accepted when the line above is "Geometry"; under another heading
            // they are passed over.
            if (line > 0 && CuttenString(list.LineView(line - 1)) != "Geometry") break;
            const int c = GetDigitsCount(line);
            elements.clear();
            for (int p = 0; p < c / 160 && line + 2 + 2 * p < list.Count(); ++p)
                elements.push_back(std::max(0, AtomTypeNumSafe(CuttenString(list.LineView(line + 2 + 2 * p)))));
            atomsfromtypes = true;
            break;
        }
        default:
            break;
        }
    }
    Finish(t21);
}

void TDumpReader::Finish(bool t21) {
    // Elements and coordinates come from separate sections, so their lengths may differ; the
    // surplus of the longer list is ignored.
    const size_t n = std::min(elements.size(), coords.size());
    auto setatoms = [&](TJobData& job, TStepGeometry& g) {
        job.fatoms.Clear();
        g.TVectsArray::Clear();
        for (size_t a = 0; a < n; ++a) {
            job.fatoms.Add(job.ElementOrDummy(elements[a]));
            g.Add(coords[a]);
        }
    };
    if (t21) {
        TJobData& job = *data.NewJob();
        job.ftype = jtsingle;
        job.fname = "Single point (T21)";
        setatoms(job, *job.fMainGeometry);
        job.fMainGeometry->WatchExisting();
        job.WatchCorrect();
        job.UnderAssignCoords();
        job.SupplyBonds();
        return;
    }
    // Atoms are given out at the end because their sections may follow the grids in the file.
    // Starting at firstjob leaves jobs from earlier reads alone, and the cast below holds because
    // the jobs from there on were made by ReadNewCube.
    for (int j = firstjob; j < data.fjobscount; ++j) {
        TJobData& job = *data.Job(j);
        auto* g = static_cast<TSurfGeometry*>(job.fMainGeometry.get());
        job.ftype = jtcube;
        if (skewed) job.FSignificantReadError = true;
        setatoms(job, *g);
        g->FAtomsPointers.Assign(job.fatoms);
        g->sourcebeg = 0;
        g->sourcelast = list.Count() - 1;
        g->existing = true;
        job.WatchCorrect();
        job.UnderAssignCoords();
        job.SupplyBonds();
        // Tested after the steps above so that the flag is final, and before the geometry takes
        // over the job's name, so that both carry the remark.
        if (job.FSignificantReadError) job.fname += " (can't read properly)";
        g->Name = job.fname;
    }
}

} // namespace tape41

// Adds to the jobs already in data. The line range is ignored and the whole list is read; a list
// of seven lines or fewer adds nothing. An EQuorvantaError is not passed on but kept in data as
// the reason.
void AddTape41CubesFromList(TResultData& data, const TParserList& list, int /*begline*/, int /*lastline*/) {
    if (list.Count() <= 7) return;
    const int before = data.fjobscount;
    tape41::TDumpReader reader(data, list);
    try {
        reader.Read();
    } catch (const EQuorvantaError& e) {
        // A dump that stops with an error keeps none of the grids it began.
        while (data.fjobscount > before) data.DropLastJob();
        data.NoteNothingReadReason(e.what());
    }
}

void ReadTape41CubesFromList(TResultData& data, const TParserList& list) {
    data.Clear();
    AddTape41CubesFromList(data, list, 0, list.Count() - 1);
}

// Both extensions share one reader, since Read tells grids from a single geometry by the markers
// it finds.
TFileKind Tape41FileKind() {
    return {.kind = jftt41cube, .extensions = {".t41", ".t21"}, .containerReader = AddTape41CubesFromList};
}
