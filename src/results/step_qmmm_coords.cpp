// The molecular-mechanics coordinates of a GAMESS QM/MM or EFP output.
#include "results/step_geometry.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/simple_helpers.h"
#include "results/job_data.h"
#include "results/parser_list.h"
#include "results/reader_numbers.h"

namespace stepgeom {
bool HoldsAt(std::string_view s, std::string_view text, int col) {
    return col >= 1 && s.size() >= static_cast<size_t>(col) - 1 + text.size() &&
           s.compare(static_cast<size_t>(col) - 1, text.size(), text) == 0;
}

double ColumnsNumber(std::string_view s, int col, int len) {
    double v;
    std::string_view t = resnum::Columns(s, col, col + len - 1);
    if (!resnum::TryStrictFloat(t, v)) throw EQuorvantaError("'" + std::string(t) + "' is not a valid floating point value");
    return v;
}
} // namespace stepgeom

bool TStepGeometry::FindReadQMMMCoordsFromGamessList(const TParserList& list, int firstline, int lastline) {
    if (!FParentJob) return false;
    TJobData& job = *FParentJob;
    static const std::string headers[5] = {"Cartesian Coordinates of Atoms in Bulk Model",
                                           "COORDINATES OF FRAGMENT MULTIPOLE CENTERS",
                                           "MULTIPOLE COORDINATES, ELECTRONIC AND NUCLEAR CHARGES",
                                           "MULTIPOLE COORDINATES, ELECTRONIC AND NUCLEAR CHARGES",
                                           "Cartesian Coordinates of Atoms in Bulk Model"};
    static const int cols[5] = {13, 2, 19, 13, 12};
    int type = -1;
    const int header = list.FindCopiesFromTo(std::span<const std::string>(headers, 5), std::span<const int>(cols, 5), 5,
                                             firstline, lastline, type);
    if (header < 0 || type != job.FQMMMCoordType) return false;
    const std::string_view hl = list.GetLine(header);
    bool angs = false;
    if (type == 0 || type == 1 || type == 4) {
        const int unitcol = type == 0 ? 59 : type == 1 ? 45 : 58;
        std::string u(resnum::Columns(hl, unitcol, unitcol + 3));
        for (char& c : u)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        angs = u == "angs";
    }
    static const int pointcols[5] = {16, 21, 14, 14, 16};
    const int pc = pointcols[type];
    auto hasPoint = [&](int l) {
        std::string_view s = list.GetLine(l);
        return static_cast<int>(s.size()) >= pc && s[static_cast<size_t>(pc - 1)] == '.';
    };
    int first = -1;
    for (int l = header + 1; l <= header + 10; ++l)
        if (hasPoint(l)) {
            first = l;
            break;
        }
    if (first < 0) return false;
    int last = first;
    if (type == 1) {
        const int blank = list.FindFreeString(first, list.Count());
        last = blank - 1;
    } else {
        while (last + 1 < list.Count() && hasPoint(last + 1)) ++last;
    }
    const bool wide = type == 1 && static_cast<int>(list.GetLine(first).size()) >= 57 && list.GetLine(first)[56] == '.';
    const double k = angs ? 1.0 : 0.529177249;
    std::vector<TVect> coords;
    for (int l = first; l <= last; ++l) {
        std::string_view s = list.GetLine(l);
        TVect v{};
        if (type == 0 || type == 4) {
            v = {stepgeom::ColumnsNumber(s, 11, 12), stepgeom::ColumnsNumber(s, 23, 12), stepgeom::ColumnsNumber(s, 35, 12)};
        } else if (type == 2 || type == 3) {
            v = {stepgeom::ColumnsNumber(s, 10, 15), stepgeom::ColumnsNumber(s, 25, 15), stepgeom::ColumnsNumber(s, 40, 15)};
        } else {
            double probe;
            if (!resnum::TryStrictFloat(resnum::Columns(s, 17, 31), probe)) continue;
            if (wide)
                v = {stepgeom::ColumnsNumber(s, 17, 18), stepgeom::ColumnsNumber(s, 35, 18), stepgeom::ColumnsNumber(s, 53, 18)};
            else
                v = {stepgeom::ColumnsNumber(s, 17, 15), stepgeom::ColumnsNumber(s, 32, 15), stepgeom::ColumnsNumber(s, 47, 15)};
        }
        coords.push_back(MultVect(v, k));
        AddSourceLine(l, list);
    }
    const int mm = job.FOrientsCount - 2;
    const int all = job.FOrientsCount - 1;
    if (mm < MinOrient || mm > MaxOrient || all < MinOrient || all > MaxOrient) return false;
    TSourceCoordsRec& mmc = SourceCoords(mm);
    mmc.Coords = coords;
    mmc.Existing = true;
    TSourceCoordsRec& allc = SourceCoords(all);
    allc.Coords = SourceCoords(0).Coords;
    allc.Coords.insert(allc.Coords.end(), coords.begin(), coords.end());
    allc.Existing = true;
    mmc.AutoCalculateBonds = true;
    allc.AutoCalculateBonds = true;
    if (static_cast<int>(coords.size()) != job.SourceAtoms(mm).atoms.fcount) {
        mmc.Existing = false;
        allc.Existing = false;
    }
    return false;
}
