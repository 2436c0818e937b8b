#include "molecule/ged_structure.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/simple_helpers.h"
#include "platform/random.h"

void TGEDStruct::AssignZmat(const TZmat& zmat) {
    FItemsCount = zmat.FItemsCount;
    fItems.assign(zmat.fItems.begin(), zmat.fItems.begin() + FItemsCount);
    FParamsCount = zmat.FParamsCount;
    fParams.assign(static_cast<size_t>(FParamsCount), TGEDParam{});
    for (int m = 0; m < FParamsCount; ++m) {
        fParams[m].par = zmat.fParams[m];
        fParams[m].par.Value = zmat.GetParamValue(m);
        fParams[m].groupedwith = m;
    }
    TMolData mol = zmat.GetMolecule();
    FAtoms.assign(FItemsCount, 0);
    FCoords.assign(FItemsCount, TVect{});
    for (int i = 0; i < FItemsCount; ++i) {
        int a = fItems[i].AtomNum;
        if (a >= 0 && a < mol.FAtomsCount) {
            FAtoms[i] = mol.FAtoms[a].AtomType;
            FCoords[i] = mol.FAtoms[a].Pos;
        }
    }
    FTerms.clear();
    FTermsCount = 0;
}

namespace gedstruct_detail {

struct TLineFailure {};

} // namespace gedstruct_detail

bool TGEDStruct::RecountZmatCoords() {
    using gedstruct_detail::TLineFailure;
    FCoords.resize(static_cast<size_t>(std::max(FItemsCount, 2)));
    const auto param = [this](int line, int j) -> const TZmatParam& {
        const int m = fItems[line].ParamNums[j];
        if (m < 0 || m >= FParamsCount) throw TLineFailure{};
        return fParams[m].par;
    };
    const auto ref = [this](int line, int j) {
        const int l = fItems[line].Atoms[j];
        if (l < 0 || l >= line) throw TLineFailure{};
        return FCoords[l];
    };
    const auto finite = [](double v) {
        if (!std::isfinite(v)) throw TLineFailure{};
        return v;
    };
    try {
        // Line 0 at the origin, line 1 on the +x axis, whatever the line count.
        FCoords[0] = TVect{0, 0, 0};
        double d1 = 0;
        if (FItemsCount > 1) {
            const int m = fItems[1].ParamNums[0];
            if (m >= 0 && m < FParamsCount) d1 = fParams[m].par.Value;
        }
        FCoords[1] = TVect{d1, 0, 0};
        for (int p = 0; p < FItemsCount; ++p) {
            const TZmatItem& it = fItems[p];
            if (it.ParamsCartesian) {
                FCoords[p] = TVect{param(p, 0).Value, param(p, 1).Value, param(p, 2).Value};
                continue;
            }
            if (p < 2) continue;
            const TVect A = ref(p, 0), B = ref(p, 1);
            TVect C;
            double t = 0;
            TParamCode thirdcode = pcangle2;
            const double r = param(p, 0).Value;
            const TZmatParam& angle = param(p, 1);
            if (p == 2) {
                C = TVect{0, 10, 0};
                t = std::numbers::pi / 2;
            } else {
                C = ref(p, 2);
                t = param(p, 2).Value;
                thirdcode = param(p, 2).code;
            }
            double alpha = angle.Value;
            if (angle.code == pcrange) {
                // The angle given as the distance s to B: law of cosines.
                const double R = CoordsDist(A, B), s = angle.Value;
                const double c = finite((r * r + R * R - s * s) / (2 * r * R));
                if (c < -1 || c > 1) throw TLineFailure{};
                alpha = std::acos(c);
            }
            const TVect v = NormalizedVect(SubstrVects(B, A)), w = NormalizedVect(SubstrVects(C, A));
            const TVect n = NormalizedVect(VectMult(v, w)), m = NormalizedVect(VectMult(n, v));
            double k = std::cos(alpha), l = 0, q = 0;
            if (thirdcode == pcangle2) {
                l = std::sin(alpha) * std::cos(t);
                q = std::sin(alpha) * std::sin(t);
            } else {
                // A second bond angle, to C.
                const double vw = ScalMult(v, w);
                l = finite((std::cos(t) - k * vw) / std::sqrt(1 - vw * vw));
                const double rest = 1 - k * k - l * l;
                q = rest > 0 ? std::sqrt(rest) : 0;
            }
            if (!it.lastCode) q = -q;
            FCoords[p] = SumVects(A, MultVect(SumVects(SumVects(MultVect(v, k), MultVect(m, l)), MultVect(n, q)), r));
            finite(FCoords[p].x + FCoords[p].y + FCoords[p].z);
        }
    } catch (const TLineFailure&) {
        return false;
    }
    return true;
}

void TGEDStruct::CountTerms() { RecountZmatCoords(); }

void TGEDStruct::CountTermsByCoords(double mindiff) { CountTermsByCoords(mindiff, false, false); }

void TGEDStruct::CountTermsByCoords(double mindiff, bool arbpairs, bool sortbydist) {
    CountTermsByCoords(mindiff, arbpairs, sortbydist, TPercentOutProc());
}

bool TGEDStruct::CountTermsByCoords(double mindiff, bool arbpairs, bool sortbydist, const TPercentOutProc& progress) {
    return GroupTerms(mindiff, arbpairs, sortbydist, progress, nullptr);
}

void TGEDStruct::CountTermsByConstruction(double mindiff) {
    // Distances that depend on the same parameters stay equal when the parameters change; others
    // that only happen to be equal part.
    TGEDStruct changed = *this;
    for (TGEDParam& p : changed.fParams)
        if (!p.par.inzmat) p.par.Value += (qv::GetRandom().Next() - 0.5) * 0.01;
    const bool placed = changed.RecountZmatCoords();
    GroupTerms(mindiff, false, false, TPercentOutProc(), placed ? &changed.FCoords : nullptr);
}

bool TGEDStruct::GroupTerms(double mindiff, bool arbpairs, bool sortbydist, const TPercentOutProc& progress,
                            const std::vector<TVect>* shape) {
    // Candidates: every pair of lines, the element with the larger index first.
    std::vector<TGEDTerm> cand;
    std::vector<double> dist, shapedist, sum;
    int n = std::min(FItemsCount, static_cast<int>(std::min(FAtoms.size(), FCoords.size())));
    if (shape) n = std::min(n, static_cast<int>(shape->size()));
    cand.reserve(static_cast<size_t>(n) * static_cast<size_t>(std::max(n - 1, 0)) / 2);
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) {
            TGEDTerm t;
            t.n1 = i;
            t.n2 = j;
            t.at1 = FAtoms[i];
            t.at2 = FAtoms[j];
            if (t.at1 < t.at2) {
                std::swap(t.n1, t.n2);
                std::swap(t.at1, t.at2);
            }
            t.value = CoordsDist(FCoords[i], FCoords[j]);
            t.num = t.at1 == 0 || t.at2 == 0 ? 0 : 1; // dummy atoms take no part
            cand.push_back(t);
            dist.push_back(t.value);
            shapedist.push_back(shape ? CoordsDist((*shape)[i], (*shape)[j]) : t.value);
            sum.push_back(t.value);
        }
    // Merging compares the original distances (and those of the other shape).
    for (size_t q = 0; q < cand.size(); ++q) {
        if (progress && (q & 255) == 0 && progress(static_cast<double>(q) / static_cast<double>(cand.size()))) {
            FTerms.clear();
            FTermsCount = 0;
            return false;
        }
        for (size_t r = q + 1; r < cand.size(); ++r) {
            if (cand[q].num <= 0) break;
            if (cand[r].num <= 0 || cand[q].at1 != cand[r].at1 || cand[q].at2 != cand[r].at2) continue;
            if (!(std::fabs(dist[q] - dist[r]) < mindiff) || !(std::fabs(shapedist[q] - shapedist[r]) < mindiff)) continue;
            size_t keep = q, gone = r;
            if (arbpairs && !(qv::GetRandom().Next() > 0.5)) std::swap(keep, gone);
            cand[keep].num += cand[gone].num;
            sum[keep] += sum[gone];
            cand[gone].num = 0;
        }
    }
    FTerms.clear();
    for (size_t c = 0; c < cand.size(); ++c)
        if (cand[c].num > 0) {
            cand[c].value = sum[c] / cand[c].num;
            FTerms.push_back(cand[c]);
        }
    FTermsCount = static_cast<int>(FTerms.size());
    const auto better = [sortbydist](const TGEDTerm& a, const TGEDTerm& b) {
        if (sortbydist) return a.value < b.value;
        if (a.at1 != b.at1) return a.at1 > b.at1;
        if (a.at2 != b.at2) return a.at2 > b.at2;
        return a.value < b.value;
    };
    // Selection sort: a later term replaces the best only when strictly better.
    for (int i = 0; i + 1 < FTermsCount; ++i) {
        if (progress && (i & 255) == 0 && progress(static_cast<double>(i) / FTermsCount)) {
            FTerms.clear();
            FTermsCount = 0;
            return false;
        }
        int best = i;
        for (int j = i + 1; j < FTermsCount; ++j)
            if (better(FTerms[j], FTerms[best])) best = j;
        if (best != i) std::swap(FTerms[i], FTerms[best]);
    }
    return true;
}

double TGEDStruct::GetStParamValue(int paramnum) const {
    const TZmatParam& p = fParams[paramnum].par;
    return p.code == pcrange ? p.Value : p.Value * 180 / std::numbers::pi;
}

void TGEDStruct::AddItem(const TZmatItem& newitem) {
    fItems.resize(static_cast<size_t>(FItemsCount));
    fItems.push_back(newitem);
    ++FItemsCount;
    FAtoms.resize(static_cast<size_t>(FItemsCount), 0);
    FCoords.resize(static_cast<size_t>(FItemsCount), TVect{});
}

void TGEDStruct::AddParam(const TZmatParam& newparam) {
    fParams.resize(static_cast<size_t>(FParamsCount));
    fParams.push_back(TGEDParam{newparam, -1});
    ++FParamsCount;
}

void TGEDStruct::SetItemsCount(int newcount) {
    FItemsCount = std::max(newcount, 0);
    fItems.resize(static_cast<size_t>(FItemsCount));
    FAtoms.resize(static_cast<size_t>(FItemsCount), 0);
    FCoords.resize(static_cast<size_t>(FItemsCount), TVect{});
}

void TGEDStruct::SetParamsCount(int newcount) {
    FParamsCount = std::max(newcount, 0);
    fParams.resize(static_cast<size_t>(FParamsCount));
}

void TGEDStruct::Clear() {
    SetItemsCount(0);
    SetParamsCount(0);
    FTerms.clear();
    FTermsCount = 0;
}

std::string GetTermName(int at1, int at2, bool fixedsize) {
    int hi = std::max(at1, at2), lo = std::min(at1, at2);
    std::string s = AtomTypeName(hi) + AtomTypeName(lo);
    if (fixedsize && s.size() < 4) s.resize(4, ' ');
    return s;
}

void TGEDTermsInfo::SetBrutto(const TBrutto& brutto) {
    FBrutto = brutto;
    FBrutto.Atoms.resize(static_cast<size_t>(FBrutto.Count));
    const int n = FBrutto.Count;
    for (int q = 0; q < n; ++q) {
        const TBruttoItem& a = FBrutto.Atoms[q];
        for (int w = a.Count != 1 ? q : q + 1; w < n; ++w) {
            const TBruttoItem& b = FBrutto.Atoms[w];
            if (a.Atom == 0 || b.Atom == 0) continue;
            TGEDTermType t;
            const bool qfirst = a.Atom <= b.Atom;
            t.At1 = qfirst ? a.Atom : b.Atom;
            t.At2 = qfirst ? b.Atom : a.Atom;
            t.AtNum1 = qfirst ? q : w;
            t.AtNum2 = qfirst ? w : q;
            t.BrNum1 = q;
            t.BrNum2 = w;
            t.Name = GetTermName(t.At1, t.At2, false);
            t.GFuncs.assign(static_cast<size_t>(std::max(FSCount, 0)), 0.0);
            FTerms.push_back(std::move(t));
        }
    }
    FTermsCount = static_cast<int>(FTerms.size());
}

void TGEDTermsInfo::SetBruttoFromAtomsArray(const std::vector<int>& atoms) {
    TBrutto b;
    for (int a : atoms) {
        auto it = std::find_if(b.Atoms.begin(), b.Atoms.end(), [a](const TBruttoItem& x) { return x.Atom == a; });
        if (it != b.Atoms.end())
            ++it->Count;
        else
            b.Atoms.push_back(TBruttoItem{a, 1});
    }
    b.Count = static_cast<int>(b.Atoms.size());
    SetBrutto(b);
}

void TGEDTermsInfo::SetSRange(int scount, double sbeg, double sstep) {
    FSCount = std::max(scount, 0);
    FSBeg = sbeg;
    FSStep = sstep;
    FAtomic.assign(static_cast<size_t>(FSCount), 0.0);
    for (TGEDTermType& t : FTerms) t.GFuncs.assign(static_cast<size_t>(FSCount), 0.0);
}

void TGEDTermsInfo::Clear() {
    SetSRange(0, 0, 0);
    FTerms.clear();
    FTermsCount = 0;
    FBrutto = TBrutto{};
}
