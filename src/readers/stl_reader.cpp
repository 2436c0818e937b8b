#include "readers/stl_reader.h"

#include <memory>
#include <string>

#include "foundation/text_numbers.h"
#include "foundation/text_basic.h"
#include "foundation/stl_triangles.h"
#include "results/job_data.h"
#include "results/parser_list.h"
#include "results/reader_settings.h"
#include "results/job_splitting.h"

namespace stlread {

// A corner: exactly three numbers written with a decimal point after "vertex".
bool ReadCorner(const std::vector<std::string>& w, TVect& pos) {
    if (w.size() != 4) return false;
    double v[3];
    for (int i = 0; i < 3; ++i) {
        const std::string& s = w[static_cast<size_t>(i + 1)];
        if (s.find('.') == std::string::npos || !TryStrToFloatStd(s, v[i])) return false;
    }
    pos = TVect{v[0], v[1], v[2]};
    return true;
}

} // namespace stlread

void ReadFromstlList(TJobData& job, const TParserList& list, int /*begline*/, int /*lastline*/) {
    job.ftype = jtsingle;
    TMainGeometry& mg = *job.fMainGeometry;
    job.fname = "STL surface";
    mg.Name = "STL surface";
    mg.FstlSurface = std::make_unique<TStlSurface>();
    TStlSurface& surf = *mg.FstlSurface;
    bool infacet = false;
    TVect corners[3];
    int ncorners = 0;
    for (int l = 0; l < list.Count(); ++l) {
        std::string s(list.LineView(l));
        for (char& c : s) c = LowerAsciiChar(c);
        const auto w = SeekStrings(s);
        if (w.empty()) continue;
        if (!infacet) {
            if (w[0] == "facet") infacet = true;
            continue;
        }
        if (w[0] != "vertex" || !stlread::ReadCorner(w, corners[ncorners])) continue;
        if (++ncorners == 3) {
            surf.AddTriangle(corners[0], corners[1], corners[2]);
            ncorners = 0;
            infacet = false;
        }
    }
    const double coef = ReaderSettings.StlAngsTommCoef;
    if (coef > 0) surf.MultAllVects(1.0 / coef);
    // A file without triangles (a binary STL file too) is no result.
    mg.existing = surf.FCount() > 0;
    if (surf.FCount() == 0) job.FNothingReadReason = "No triangles were found in this STL file (only ASCII STL files are read).";
    job.UnderAssignCoords();
    job.WatchCorrect();
    job.FRole = TJobRole::Surface;
}

TFileKind StlFileKind() {
    return {.kind = jftSTLSurf, .extensions = {".stl"}, .jobReader = ReadFromstlList, .split = ReadRangeKeep};
}
