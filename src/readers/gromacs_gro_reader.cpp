#include "readers/gromacs_gro_reader.h"

#include "foundation/text_numbers.h"
#include "foundation/text_basic.h"
#include "molecule/chem_data.h"
#include "results/damaged_lines.h"
#include "results/load_messages.h"
#include "results/parser_list.h"
#include "results/result_data.h"
#include "results/job_splitting.h"

int DecodeAtType(std::string_view name) {
    if (name.empty()) return 0;
    std::string sym(1, name[0]);
    if (name.size() > 1 && name[1] >= 'a' && name[1] <= 'z') sym += name[1];
    int el = 0;
    if (!TryGetAtomCharge(sym, el) || el < 0 || el > 105) return 0;
    return el;
}

namespace gromacsgro {

// The second word of a line.
std::string_view SecondWord(std::string_view s) {
    size_t i = 0;
    for (int k = 0; k < 2; ++k) {
        while (i < s.size() && static_cast<unsigned char>(s[i]) <= 32) ++i;
        const size_t b = i;
        while (i < s.size() && static_cast<unsigned char>(s[i]) > 32) ++i;
        if (k == 1) return s.substr(b, i - b);
    }
    return {};
}

bool Blank(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) > 32) return false;
    return true;
}

// The first three plain decimals of an atom line (digits around a point, with a sign); false
// when there are fewer, or when anything but blanks stands before or among them. The fixed
// columns put the positions from column 21 on; a shorter line is taken from its first decimal.
bool TryGroPositions(std::string_view line, double (&v)[3]) {
    size_t end = 0;
    for (int k = 0; k < 3; ++k) {
        const size_t p = line.find('.', end);
        if (p == std::string_view::npos) return false;
        size_t b = p;
        while (b > 0 && IsDigitChar(line[b - 1])) --b;
        if (b > 0 && (line[b - 1] == '-' || line[b - 1] == '+')) --b;
        size_t e = p + 1;
        while (e < line.size() && IsDigitChar(line[e])) ++e;
        const size_t gapfrom = k > 0 ? end : std::min<size_t>(20, b);
        if (b < gapfrom || !Blank(line.substr(gapfrom, b - gapfrom))) return false;
        if (!TryStrToFloatStd(line.substr(b, e - b), v[k])) return false;
        end = e;
    }
    return true;
}

// A box line: three lengths, or nine numbers of a triclinic box (in nm).
bool TryGroBox(std::string_view line, double (&b)[3], bool& rectangular) {
    const auto w = SeekStrings(line);
    if (w.size() != 3 && w.size() != 9) return false;
    double v = 0;
    for (size_t k = 0; k < w.size(); ++k) {
        if (!TryStrToFloatStd(w[k], v)) return false;
        if (k < 3) b[k] = v;
    }
    rectangular = w.size() == 3;
    return true;
}

// The residue name (columns 6-10) and atom name (11-15) of a full atom line; the name is word 2
// on a shorter line.
std::string GroResidueName(std::string_view line) {
    return line.size() >= 15 ? CuttenString(line.substr(5, 5)) : std::string();
}

std::string GroAtomName(std::string_view line) {
    return line.size() >= 15 ? CuttenString(line.substr(10, 5)) : std::string(SecondWord(line));
}

} // namespace gromacsgro

int GroElement(std::string_view line) {
    using namespace gromacsgro;
    const std::string name = GroAtomName(line);
    if (name.size() == 2 && name == GroResidueName(line)) {
        const int ion = AtomTypeNumSafe(name);
        if (ion > 0 && ion <= 105) return ion;
    }
    return DecodeAtType(SecondWord(line));
}

bool ReadGroAtomLine(std::string_view line, int& element, TVect& pos) {
    element = GroElement(line);
    double v[3] = {0, 0, 0};
    const bool read = gromacsgro::TryGroPositions(line, v);
    pos = read ? Vector(v[0] * 10, v[1] * 10, v[2] * 10) : Vector(0, 0, 0);
    return read;
}

void AddMultXYZFromGromacsList(TResultData& data, const TParserList& list, int, int) {
    const int count = list.Count();
    int title = 0;
    while (title + 2 < count - 1) {
        int n = StrToInt(CuttenStringView(list.GetLine(title + 1)));
        if (n < 0) break;
        // A cut file: the atoms that are there, not atoms made up at the origin.
        n = std::min(n, count - title - 2);
        TIntArray atoms;
        TVectsArray coords;
        atoms.SetCapacity(n);
        coords.SetCapacity(n);
        std::vector<int> damaged;
        std::vector<std::string> dummies;
        for (int i = 0; i < n; ++i) {
            int el;
            TVect p;
            const std::string_view line = list.LineView(title + 2 + i);
            // An atom whose position does not convert stays (at the origin, marked).
            if (!ReadGroAtomLine(line, el, p)) damaged.push_back(title + 2 + i);
            if (el == 0) dummies.push_back(gromacsgro::GroAtomName(line));
            atoms.Add(el);
            coords.Add(p);
        }
        const std::string caption(list.GetLine(title));
        const int box = title + 2 + n;
        double b[3] = {0, 0, 0};
        bool rectangular = false;
        if (box < count && !gromacsgro::TryGroBox(list.LineView(box), b, rectangular)) damaged.push_back(box);
        TJobData* job = data.AddSimpleStructureJob(caption, atoms, coords);
        NoteDummyAtoms(*job, dummies);
        TMainGeometry& g = *job->fMainGeometry;
        g.AddSourceLineStrip(list, title, std::min(box, count - 1));
        g.Description.Add(caption);
        if (!damaged.empty()) {
            for (int l : damaged) NoteDamagedLine(*job, list, l);
            g.FCoordsReadError = true;
            job->fCorrect = false;
            job->AddReadErrorStringToName();
        }
        if (rectangular && std::abs(b[0]) > 1e-10 && std::abs(b[1]) > 1e-10 && std::abs(b[2]) > 1e-10) {
            g.FHasCrystalData = true;
            g.FCrystalData->fhasabc = false;
            g.FCrystalData->flatticevectscount = 3;
            g.FCrystalData->flatticevects.vects = {Vector(10 * b[0], 0, 0), Vector(0, 10 * b[1], 0),
                                                  Vector(0, 0, 10 * b[2])};
        }
        title = box + 1;
    }
    // Titles carry times ("t= 1.0"), not energies: no caption energies here. The container keeps no
    // name of its own: the file read names it and the results window.
    if (data.fjobscount > 1) data.FShowAsUpNode = true;
}

void ReadFromGromacsGroList(TJobData& job, const TParserList& list) {
    const std::string title(list.GetLine(0));
    int n = 0;
    if (!TryStrToInt(CuttenStringView(list.GetLine(1)), n) || n < 0) n = 0;
    n = std::min(n, std::max(0, list.Count() - 2));
    job.fname = title;
    job.fatoms.Clear();
    job.fatoms.SetCapacity(n);
    TMainGeometry& g = *job.fMainGeometry;
    g.Clear();
    g.SetCapacity(n);
    std::vector<std::string> dummies;
    for (int i = 0; i < n; ++i) {
        int el;
        TVect p;
        const std::string_view line = list.LineView(2 + i);
        if (!ReadGroAtomLine(line, el, p)) {
            NoteDamagedLine(job, list, 2 + i);
            g.FCoordsReadError = true;
        }
        if (el == 0) dummies.push_back(gromacsgro::GroAtomName(line));
        job.fatoms.Add(el);
        g.TVectsArray::Add(p);
    }
    NoteDummyAtoms(job, dummies);
    g.Name = title;
    g.Description.Add(title);
    g.AddSourceLineStrip(list, 0, std::min(n + 2, list.Count() - 1));
    g.WatchExisting();
    job.WatchCorrect();
    job.UnderAssignCoords();
    job.SupplyBonds();
}

TFileKind GromacsGroFileKind() {
    return {.kind = jftGromacsgro, .extensions = {".gro"}, .containerReader = AddMultXYZFromGromacsList};
}
