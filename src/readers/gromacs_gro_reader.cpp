#include "readers/gromacs_gro_reader.h"

#include "foundation/text_numbers.h"
#include "foundation/text_basic.h"
#include "molecule/chem_data.h"
#include "results/parser_list.h"
#include "results/result_data.h"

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

} // namespace gromacsgro

void ReadGroAtomLine(std::string_view line, int& element, TVect& pos) {
    element = DecodeAtType(gromacsgro::SecondWord(line));
    auto nums = ExtractFloatDigitsFromStringNoFlPoint(line);
    auto num = [&](int k) { return nums && k < nums->fcount ? nums->GetItem(k) * 10 : 0.0; };
    pos = Vector(num(0), num(1), num(2));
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
        for (int i = 0; i < n; ++i) {
            int el;
            TVect p;
            ReadGroAtomLine(list.GetLine(title + 2 + i), el, p);
            atoms.Add(el);
            coords.Add(p);
        }
        const std::string caption(list.GetLine(title));
        const int box = title + 2 + n;
        TJobData* job = data.AddSimpleStructureJob(caption, atoms, coords);
        TMainGeometry& g = *job->fMainGeometry;
        g.AddSourceLineStrip(list, title, std::min(box, count - 1));
        g.Description.Add(caption);
        const auto w = SeekStrings(list.GetLine(box));
        double b[3];
        bool cell = w.size() == 3;
        for (int k = 0; cell && k < 3; ++k)
            cell = TryStrToFloat(w[static_cast<size_t>(k)], b[k]) && std::abs(b[k]) > 1e-10;
        if (cell) {
            g.FHasCrystalData = true;
            g.FCrystalData.fhasabc = false;
            g.FCrystalData.flatticevectscount = 3;
            g.FCrystalData.flatticevects.vects = {Vector(10 * b[0], 0, 0), Vector(0, 10 * b[1], 0),
                                                  Vector(0, 0, 10 * b[2])};
        }
        title = box + 1;
    }
    // Titles carry times ("t= 1.0"), not energies: no caption energies here.
    data.fName = "Multiple XYZ files";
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
    for (int i = 0; i < n; ++i) {
        int el;
        TVect p;
        ReadGroAtomLine(list.GetLine(2 + i), el, p);
        job.fatoms.Add(el);
        g.TVectsArray::Add(p);
    }
    g.Name = title;
    g.Description.Add(title);
    g.AddSourceLineStrip(list, 0, std::min(n + 2, list.Count() - 1));
    g.WatchExisting();
    job.WatchCorrect();
    job.UnderAssignCoords();
    job.SupplyBonds();
}
