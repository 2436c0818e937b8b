#include "results/mesh_data.h"

#include <string>
#include <string_view>
#include <vector>

#include "foundation/geometry.h"
#include "foundation/text_numbers.h"
#include "foundation/text_basic.h"
#include "results/parser_list.h"

namespace offdata {

// The words of every line that holds any once comments are cut.
std::vector<std::vector<std::string>> ContentLines(const TParserList& list) {
    std::vector<std::vector<std::string>> res;
    for (int l = 0; l < list.Count(); ++l) {
        std::string_view s = list.LineView(l);
        const size_t hash = s.find('#');
        if (hash != std::string_view::npos) s = s.substr(0, hash);
        auto w = SeekStrings(s);
        if (!w.empty()) res.push_back(std::move(w));
    }
    return res;
}

// The keyword of the first line ("OFF", "COFF", "NOFF", "STOFF" ...), which may run into the counts.
bool StripOffKeyword(std::vector<std::string>& w) {
    if (w.empty()) return false;
    const size_t p = w[0].find("OFF");
    if (p == std::string::npos) return false;
    for (size_t i = 0; i < p; ++i)
        if (!(w[0][i] >= 'A' && w[0][i] <= 'Z')) return false;
    const std::string rest = w[0].substr(p + 3);
    if (rest.empty())
        w.erase(w.begin());
    else
        w[0] = rest;
    return true;
}

} // namespace offdata

void TOffData::LoadFromList(const TParserList& list) {
    using namespace offdata;
    Clear();
    auto lines = ContentLines(list);
    size_t c = 0;
    if (!lines.empty() && StripOffKeyword(lines[0]) && lines[0].empty()) c = 1;
    int nv = 0, nf = 0;
    if (c >= lines.size() || lines[c].size() != 3 || !TryStrToIntStd(lines[c][0], nv) ||
        !TryStrToIntStd(lines[c][1], nf) || nv <= 0 || nf < 0 || lines.size() - c - 1 < static_cast<size_t>(nv)) {
        FSignificantReadError = true;
        return;
    }
    size_t l = c + 1;
    FVertices.SetCapacity(nv + nf);
    for (int i = 0; i < nv; ++i, ++l) {
        const auto& w = lines[l];
        if (w.size() < 3) {
            FSignificantReadError = true;
            return;
        }
        FVertices.Add(TVect{StrToFloat(w[0]), StrToFloat(w[1]), StrToFloat(w[2])});
    }
    // Faces follow the vertices; a count beyond the lines left or a corner
    // outside the vertices fails the read.
    if (lines.size() - l < static_cast<size_t>(nf)) {
        FSignificantReadError = true;
        return;
    }
    SetFacesCount(nf);
    int mincorners = 9;
    for (int f = 0; f < nf; ++f, ++l) {
        const auto& w = lines[l];
        int k = 0;
        if (!TryStrToIntStd(w[0], k) || k < 1 || k > 8 || static_cast<int>(w.size()) < k + 1) {
            FSignificantReadError = true;
            return;
        }
        TOffFaceRec& face = FFaces[static_cast<size_t>(f)];
        face.vertcount = k;
        for (int j = 0; j < k; ++j) {
            const int v = StrToInt(w[static_cast<size_t>(j + 1)]);
            if (v < 0 || v >= nv) {
                FSignificantReadError = true;
                return;
            }
            face.vertnums[j] = v;
        }
        if (k < mincorners) mincorners = k;
        if (k >= 3) {
            TVect sum{0, 0, 0};
            for (int j = 0; j < k; ++j) sum = SumVects(sum, FVertices.GetVect(face.vertnums[j]));
            face.centvert = FVertices.fcount;
            FVertices.Add(MultVect(sum, 1.0 / k));
        }
    }
    const int total = FVertices.fcount;
    TVect centre{0, 0, 0};
    for (int i = 0; i < total; ++i) centre = SumVects(centre, FVertices.GetVect(i));
    centre = MultVect(centre, 1.0 / total);
    FNormals.SetCapacity(total);
    if (mincorners != 3) {
        for (int i = 0; i < total; ++i) FNormals.Add(TVect{0, 0, 0});
        FHasPlanes = false;
        return;
    }
    std::vector<TVect> sums(static_cast<size_t>(total), TVect{0, 0, 0});
    std::vector<int> counts(static_cast<size_t>(total), 0);
    std::vector<bool> fixed(static_cast<size_t>(total), false);
    for (int f = 0; f < nf; ++f) {
        const TOffFaceRec& face = FFaces[static_cast<size_t>(f)];
        const TVect a = FVertices.GetVect(face.vertnums[0]), b = FVertices.GetVect(face.vertnums[1]),
                    cc = FVertices.GetVect(face.vertnums[2]);
        const TVect n = NormalizedVect(VectMult(SubstrVects(b, a), SubstrVects(cc, a)));
        for (int j = 0; j < face.vertcount; ++j) {
            const auto v = static_cast<size_t>(face.vertnums[j]);
            sums[v] = SumVects(sums[v], n);
            ++counts[v];
        }
        const auto cv = static_cast<size_t>(*face.centvert); // every face has 3 corners or more here
        sums[cv] = n;
        counts[cv] = 1;
        fixed[cv] = true;
    }
    for (int i = 0; i < total; ++i) {
        const auto k = static_cast<size_t>(i);
        if (counts[k] == 0) {
            FNormals.Add(TVect{0, 0, 0});
            continue;
        }
        TVect n = MultVect(sums[k], 1.0 / counts[k]);
        if (!fixed[k] && ScalMult(n, SubstrVects(FVertices.GetVect(i), centre)) < 0) n = MultVect(n, -1);
        FNormals.Add(n);
    }
    FHasPlanes = true;
}
