#include "results/normal_mode.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "foundation/text_basic.h"
#include "molecule/isotopes.h"
#include "render/display_scheme.h"
#include "results/job_data.h"
#include "results/reader_numbers.h"

const char* const FreqDescript[7] = {"Symmetry    ", "Frequency   ", "Red. mass   ", "Frc consts  ",
                                     "IR Inten    ", "Raman Activ ", "Depolar: "};

TStepGeometry* TFreqGeometry::GetParentGeometry() const {
    if (FParentGeometry) return FParentGeometry;
    return FParentJob ? FParentJob->GetMainGeometry() : nullptr;
}

double TFreqGeometry::GetBondDisplacement2(int atom1, int atom2) const {
    const TStepGeometry* g = GetParentGeometry();
    if (!g || atom1 < 0 || atom2 < 0 || atom1 >= fcount || atom2 >= fcount) return 0;
    const auto& coords = g->SourceCoords(0).Coords;
    if (atom1 >= static_cast<int>(coords.size()) || atom2 >= static_cast<int>(coords.size())) return 0;
    TVect d = SubstrVects(GetVect(atom2), GetVect(atom1));
    TVect b = SubstrVects(coords[static_cast<size_t>(atom2)], coords[static_cast<size_t>(atom1)]);
    double p = ScalMult(d, b) / Safe(b.VectRad());
    return p * p;
}

double TFreqGeometry::GetSumBondsDisplacement2() const {
    const TStepGeometry* g = GetParentGeometry();
    if (!g) return 0;
    double s = 0;
    for (int b = 0; b < g->FBondsCount; ++b)
        s += GetBondDisplacement2(g->FBonds[static_cast<size_t>(b)].atom1, g->FBonds[static_cast<size_t>(b)].atom2);
    return s;
}

namespace freqgeom {
bool Blank17(const std::string& s) {
    for (size_t i = 0; i < 17 && i < s.size(); ++i)
        if (static_cast<unsigned char>(s[i]) > 32) return false;
    return true;
}

char CharAt(const std::string& s, int col) { return col >= 1 && col <= static_cast<int>(s.size()) ? s[col - 1] : '\0'; }

bool HoldsAt(const std::string& s, const char* text, int col) {
    std::string t(text);
    return col >= 1 && s.size() >= static_cast<size_t>(col) - 1 + t.size() && s.compare(col - 1, t.size(), t) == 0;
}

double Tolerant(const std::string& w, bool& ok) {
    double v = 0;
    ok = resnum::TryTolerantFloat(w, v);
    return ok ? v : 0;
}
} // namespace freqgeom

void TFreqGeometry::ReadFreqsFromGaussList(const TParserList& list, int begline, int lastline,
                                           const TIntArray& atoms, int colnum, int& linescount) {
    TGeometry::Clear();
    sourcebeg = begline;
    sourcelast = lastline;
    const int a = 23 * colnum;
    int header = -1;
    for (int l = begline; l <= begline + 12; ++l) {
        std::string s(list.GetLine(l));
        if (freqgeom::HoldsAt(s, "Atom AN", 2) || freqgeom::HoldsAt(s, "Atom  AN", 3) ||
            freqgeom::HoldsAt(s, "Atom AN", 3)) {
            header = l;
            break;
        }
    }
    const int firstatom = header >= 0 ? header + 1 : begline + 9;
    const int n = atoms.fcount;
    // Frozen atoms leave blank rows or gaps in the atom numbers.
    bool frozen = false;
    {
        int cur = firstatom;
        for (int i = 0; i < n; ++i) {
            std::string s(list.GetLine(cur));
            if (atoms.GetItem(i) <= 0 && freqgeom::CharAt(s, 10) != '0') continue;
            if (freqgeom::Blank17(std::string(list.GetLine(firstatom + i)))) {
                frozen = true;
                break;
            }
            ++cur;
        }
    }
    const std::string firstline(list.GetLine(firstatom));
    const bool newer = firstline.find('.') != std::string::npos && firstline.find('.') == 16;
    int cur = firstatom;
    for (int i = 0; i < n; ++i) {
        std::string s(list.GetLine(cur));
        if (atoms.GetItem(i) <= 0 && freqgeom::CharAt(s, 10) != '0') {
            Add(TVect{0, 0, 0});
            continue;
        }
        if (frozen) {
            if (freqgeom::Blank17(s)) {
                Add(TVect{0, 0, 0});
                continue;
            }
            auto w = SeekStrings(s);
            int num = 0;
            if (!w.empty() && resnum::TryStrictInt(w[0], num) && num > i + 1) {
                Add(TVect{0, 0, 0});
                continue;
            }
        }
        if (freqgeom::Blank17(s)) {
            if (FParentJob) FParentJob->FSignificantReadError = true;
            break;
        }
        auto w = SeekStrings(s);
        TVect v{0, 0, 0};
        bool ok;
        size_t base = static_cast<size_t>(3 * colnum + 2);
        if (base < w.size()) v.x = freqgeom::Tolerant(w[base], ok);
        if (base + 1 < w.size()) v.y = freqgeom::Tolerant(w[base + 1], ok);
        if (base + 2 < w.size()) v.z = freqgeom::Tolerant(w[base + 2], ok);
        Add(v);
        if (newer)
            AddSourceLine(cur, a + 11, a + 33);
        else
            AddSourceLine(cur, a + 9, a + 31);
        ++cur;
    }
    linescount = cur - firstatom;
    // Label lines: symmetry first, then the labelled values.
    for (int l = begline + 1; l <= firstatom - 2; ++l) {
        std::string s(list.GetLine(l));
        std::string label(resnum::Columns(s, 2, 13));
        std::string rest = s;
        for (size_t k = 0; k < 15 && k < rest.size(); ++k) rest[k] = ' ';
        auto w = SeekStrings(rest);
        std::string v = colnum < static_cast<int>(w.size()) ? w[static_cast<size_t>(colnum)] : std::string();
        bool ok = false;
        if (l == begline + 1) {
            label = FreqDescript[0];
            FSym = v;
        } else if (label.rfind("Frequencies", 0) == 0) {
            FFreq = freqgeom::Tolerant(v, ok);
            label = FreqDescript[1];
        } else if (label.rfind("IR Inten", 0) == 0) {
            FIRInten = freqgeom::Tolerant(v, ok);
            FHasIRInten = true;
            label = FreqDescript[4];
        } else if (label.rfind("Raman Activ", 0) == 0) {
            double x = freqgeom::Tolerant(v, ok);
            FHasRamAct = ok;
            if (ok) FRamAct = x;
            label = FreqDescript[5];
        } else if (label.rfind("Dip. str.", 0) == 0) {
            double x = freqgeom::Tolerant(v, ok);
            FHasDipStr = ok;
            if (ok) FDipStr = x;
        } else if (label.rfind("Rot. str.", 0) == 0) {
            double x = freqgeom::Tolerant(v, ok);
            FHasRotStr = ok;
            if (ok) FRotStr = x;
        }
        int last = a + 28;
        if (l == begline + 1 && static_cast<int>(s.size()) < last) last = static_cast<int>(s.size());
        AddSourceLine(l, a + 16, last);
        Description.Add(label + v);
    }
    if (header >= 0) {
        if (newer)
            AddSourceLine(header, a + 17, a + 32);
        else
            AddSourceLine(header, a + 15, a + 30);
    }
    Name = "Frequency " + resnum::FormatFixed(FFreq, 2) + " (" + FSym + ")";
}

namespace freqgeom {
fColor ElementColor(const TScheme& scheme, int element) {
    if (element < 0 || element > 105) return fColor{};
    return scheme.atomsinfo[static_cast<size_t>(element)].Surf.GetAveCol();
}

fColor Scaled(const fColor& c, double k) { return fColor{c.red * k, c.green * k, c.blue * k}; }

fColor Sum(const fColor& a, const fColor& b) { return fColor{a.red + b.red, a.green + b.green, a.blue + b.blue}; }

const fColor PureRed{1, 0, 0};
} // namespace freqgeom

IntColor TFreqGeometry::GetColor(int mode, const TScheme& scheme) const {
    if (fcount == 0 || mode < 0 || mode > 4) return 0;
    const TIntArray* atoms = FParentJob ? &FParentJob->SourceAtoms(0).atoms : nullptr;
    auto element = [atoms](int i) { return atoms && i < atoms->fcount ? atoms->GetItem(i) : 0; };
    // Modes 0 to 2 weight each atom's colour by its squared displacement times 1, sqrt(mass) or mass.
    auto atomweighted = [&](int m, bool& red) {
        if (m != 0) EnsureIsotopesDataLoaded();
        double f = 0, w = 0;
        std::vector<double> ws(static_cast<size_t>(fcount));
        for (int i = 0; i < fcount; ++i) {
            const int el = element(i);
            const double mass = el >= 0 && el <= 105 ? IsotopesData[static_cast<size_t>(el)].AverMass() : 0;
            const double fi = m == 0 ? 1.0 : m == 1 ? std::sqrt(std::max(0.0, mass)) : mass;
            ws[static_cast<size_t>(i)] = fi * GetVect(i).VectRad2();
            f += fi;
            w += ws[static_cast<size_t>(i)];
        }
        fColor c{};
        red = Equal(w / Safe(f), 0.0);
        if (red) return freqgeom::PureRed;
        const double sf = w / Safe(f);
        for (int i = 0; i < fcount; ++i)
            c = freqgeom::Sum(c, freqgeom::Scaled(freqgeom::ElementColor(scheme, element(i)), ws[static_cast<size_t>(i)] / sf));
        return freqgeom::Scaled(c, 1.0 / Safe(f));
    };
    bool red = false;
    if (mode <= 2) return FColorToInt(atomweighted(mode, red));
    if (mode == 3) {
        const TStepGeometry* g = GetParentGeometry();
        if (!g || g->FBondsCount == 0) return 0;
        double d = 0;
        std::vector<double> e(static_cast<size_t>(g->FBondsCount));
        for (int b = 0; b < g->FBondsCount; ++b) {
            const TBondRec& r = g->FBonds[static_cast<size_t>(b)];
            e[static_cast<size_t>(b)] = GetBondDisplacement2(r.atom1, r.atom2);
            d += e[static_cast<size_t>(b)];
        }
        if (Equal(d / g->FBondsCount, 0.0)) return FColorToInt(freqgeom::PureRed);
        fColor c{};
        for (int b = 0; b < g->FBondsCount; ++b) {
            const TBondRec& r = g->FBonds[static_cast<size_t>(b)];
            const fColor mid = freqgeom::Scaled(
                freqgeom::Sum(freqgeom::ElementColor(scheme, element(r.atom1)), freqgeom::ElementColor(scheme, element(r.atom2))), 0.5);
            c = freqgeom::Sum(c, freqgeom::Scaled(mid, e[static_cast<size_t>(b)]));
        }
        return FColorToInt(freqgeom::Scaled(c, 1.0 / d));
    }
    const fColor high = atomweighted(1, red).GetHighColor();
    const double k = GetSumBondsDisplacement2() / Safe(FParentJob ? FParentJob->GetMaxFreqDisp2() : 0.0);
    return FColorToInt(freqgeom::Scaled(high, k));
}
