/*
 * Turns a gross formula into its isotope pattern, a list of masses with probabilities. Each
 * element's atoms first become a pattern of their own; the calculator then takes these patterns as
 * positions and combines them pairwise, adding masses and multiplying probabilities, until one
 * list is left to be sorted by mass. The odometer enumerator feeds the slower calculation that
 * visits each combination, and its second mode walks through sets of rising numbers.
 */
#include "molecule/isotope_patterns.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "foundation/simple_helpers.h"
#include "molecule/isotopes.h"

namespace isopattern_detail {
// Tested on each product before equal masses are merged, so the points of a result can add up to
// slightly less than 1.
constexpr double kMinProbability = 1e-10;

// Multiplying before dividing keeps r a whole number after each step: for n = 5, k = 2 it goes 1,
// 4, 10.
double Binomial(int n, int k) {
    double r = 1;
    for (int i = 1; i <= k; ++i) r = r * (n - k + i) / i;
    return r;
}
} // namespace isopattern_detail

void MergeMassPoint(TMassPoints& pts, double m, double p) {
    for (auto& pt : pts)
        if (Equal(pt.x, m)) {
            pt.y += p;
            return;
        }
    pts.push_back(TMassPoint{m, p});
}

void SortMassPointsByX(TMassPoints& pts) {
    std::stable_sort(pts.begin(), pts.end(), [](const TMassPoint& a, const TMassPoint& b) { return a.x < b.x; });
}

// ---- TCustomEnumerator

void TCustomEnumerator::AddItemWithEnumCount(int newenumcount) {
    Items.push_back(TEnumeratorItem{newenumcount - 1, 0});
}

// With startfromzeros the last position begins at -1, so the first NextVar returns all zeros;
// without it that state is skipped.
void TCustomEnumerator::StartEnumerating(bool startfromzeros, std::int64_t& allvariantscount) {
    for (auto& it : Items) it.tmpcurvalue = 0;
    if (!Items.empty() && startfromzeros) Items.back().tmpcurvalue = -1;
    allvariantscount = Items.size() >= 63 ? INT64_MAX : (std::int64_t(1) << Items.size());
}

std::vector<int> TCustomEnumerator::GetCurVar() const {
    std::vector<int> r;
    r.reserve(Items.size());
    for (const auto& it : Items) r.push_back(it.tmpcurvalue);
    return r;
}

// The last position runs fastest; one that passes its maximum returns to 0 and carries to the
// left. Maxima 1 and 2 give 00, 01, 02, 10, 11, 12. After false the positions are back at 0, so a
// further call would begin a new round.
bool TCustomEnumerator::NextVar(std::vector<int>& res) {
    int k = int(Items.size()) - 1;
    while (k >= 0) {
        ++Items[k].tmpcurvalue;
        if (Items[k].tmpcurvalue <= Items[k].MaxValue) {
            res = GetCurVar();
            return true;
        }
        Items[k].tmpcurvalue = 0;
        --k;
    }
    res.clear();
    return false;
}

// Position i may reach n - k + i, which leaves room for larger numbers to its right: n = 4, k = 2
// gives maxima 2 and 3. With blanks the positions start at -1, meaning no number, so smaller sets
// come first.
void TCustomEnumerator::InitByNSetAndStartEnumerating(int n, int k, bool withblanks, std::int64_t& allvariantscount) {
    Items.assign(std::max(k, 0), TEnumeratorItem{});
    for (int i = 0; i < k; ++i) {
        Items[i].MaxValue = n - k + i;
        Items[i].tmpcurvalue = withblanks ? -1 : i;
    }
    if (k > 0) --Items[k - 1].tmpcurvalue;
    std::int64_t c = 1;
    for (int i = 0; i < k; ++i) c *= std::int64_t(n + 1 - i);
    for (int d = 2; d <= k; ++d) c /= d;
    allvariantscount = c;
}

// Advancing position i refills those to its right with consecutive numbers, which keeps the set
// rising and free of repeats: for n = 4, k = 2 the state 0, 3 is followed by 1, 2.
bool TCustomEnumerator::NextVarWithNSetWithBlanks(std::vector<int>& res) {
    for (int i = int(Items.size()) - 1; i >= 0; --i) {
        ++Items[i].tmpcurvalue;
        for (size_t j = i + 1; j < Items.size(); ++j) Items[j].tmpcurvalue = Items[i].tmpcurvalue + int(j - i);
        if (Items[i].tmpcurvalue <= Items[i].MaxValue) {
            res = GetCurVar();
            return true;
        }
    }
    res.clear();
    return false;
}

// ---- TCustomMassSpectrumCalculator

void TCustomMassSpectrumCalculator::AddAtom(int varscount) {
    TMassSpecCalculatorItem it;
    it.AtomVarsCount = varscount;
    it.AtomVars.assign(varscount, TMassSpecAtomVar{});
    Items.push_back(std::move(it));
}

void TCustomMassSpectrumCalculator::AddXYArrayAsAtom(const TMassPoints& xy) {
    TMassSpecCalculatorItem it;
    it.AtomVarsCount = int(xy.size());
    for (const auto& p : xy) it.AtomVars.push_back(TMassSpecAtomVar{p.x, p.y});
    Items.push_back(std::move(it));
}

// Splits more than two positions into halves, solves each and combines the two results as a pair.
// Merging at every level keeps the lists short: ten equal atoms with two isotopes have 1024
// combinations but 11 masses. outproc is asked on entry to each call, not inside the pair loops.
bool TCustomMassSpectrumCalculator::DoEnumerateGetProd(const TStopQuery& outproc, TMassPoints& res) const {
    using isopattern_detail::kMinProbability;
    // Also prevents endless recursion, since halving zero positions gives zero again.
    if (Items.empty()) throw EQuorvantaError("Mass spectrum enumerator error - 0 atoms.");
    res.clear();
    if (outproc && outproc()) return false;
    const size_t n = Items.size();
    if (n == 1) {
        for (const auto& v : Items[0].AtomVars)
            if (v.Probability >= kMinProbability) MergeMassPoint(res, v.Mass, v.Probability);
        return true;
    }
    if (n == 2) {
        // Masses are merged through a map keyed by mass; equal masses within 1e-10 join.
        std::map<double, double> acc;
        for (const auto& a : Items[0].AtomVars)
            for (const auto& b : Items[1].AtomVars) {
                double p = a.Probability * b.Probability;
                if (p < kMinProbability) continue;
                double m = a.Mass + b.Mass;
                // Rounding can make equal sums differ in their last digits, so the search starts
                // at the lower edge of the tolerance, not at the exact key.
                auto it = acc.lower_bound(m - 1e-10);
                if (it != acc.end() && Equal(it->first, m))
                    it->second += p;
                else
                    acc.emplace(m, p);
            }
        for (const auto& [m, p] : acc) res.push_back(TMassPoint{m, p});
        return true;
    }
    TCustomMassSpectrumCalculator first, second;
    size_t half = n / 2;
    first.Items.assign(Items.begin(), Items.begin() + (n - half));
    second.Items.assign(Items.begin() + (n - half), Items.end());
    TMassPoints r1, r2;
    if (!first.DoEnumerateGetProd(outproc, r1) || !second.DoEnumerateGetProd(outproc, r2)) return false;
    TCustomMassSpectrumCalculator both;
    both.AddXYArrayAsAtom(r1);
    both.AddXYArrayAsAtom(r2);
    return both.DoEnumerateGetProd(outproc, res);
}

bool TCustomMassSpectrumCalculator::OldDoEnumerateGetProd(const TStopQuery& outproc, TMassPoints& res) const {
    if (Items.empty()) throw EQuorvantaError("Mass spectrum enumerator error - 0 atoms.");
    res.clear();
    TCustomEnumerator en;
    for (const auto& it : Items) en.AddItemWithEnumCount(it.AtomVarsCount);
    std::int64_t cnt = 0;
    en.StartEnumerating(true, cnt);
    std::vector<int> state;
    long long k = 0;
    while (en.NextVar(state)) {
        if (++k % 1000 == 0 && outproc && outproc()) return false;
        double p = 1, m = 0;
        for (size_t i = 0; i < state.size(); ++i) {
            p *= Items[i].AtomVars[state[i]].Probability;
            m += Items[i].AtomVars[state[i]].Mass;
        }
        if (p < isopattern_detail::kMinProbability) continue;
        MergeMassPoint(res, m, p);
    }
    return true;
}

// ---- Patterns of formulas

bool TBruttoArrayCompact::GetMassSpectrum(const TStopQuery& outproc, TMassPoints& res) const {
    return GetMassSpectrumQuick(outproc, res);
}

// Takes a formula with exactly one entry and chooses the route by isotope count: a single point, a
// binomial distribution, or the general calculator.
bool TBruttoArrayCompact::GetMassSpectrumForOneAtomInBrutto(const TStopQuery& outproc, TMassPoints& res) const {
    EnsureIsotopesDataLoaded();
    if (FCount != 1) throw EQuorvantaError("Algorithm error.");
    const TIsotopeData& d = IsotopesData[fAtoms[0].atomtype];
    if (d.IsotopesCount == 0) throw EQuorvantaError("Algorithm error - no isotopes data.");
    const int n = fAtoms[0].atcount;
    res.clear();
    if (d.IsotopesCount == 1) {
        res.push_back(TMassPoint{n * d.Isotopes[0].mass, 1.0});
        return true;
    }
    if (d.IsotopesCount == 2) {
        const double m0 = d.Isotopes[0].mass, m1 = d.Isotopes[1].mass, p1 = d.Isotopes[1].percent;
        // k counts the atoms of the second isotope. For n = 2 and p1 = 0.25 the probabilities are
        // 0.5625, 0.375 and 0.0625.
        for (int k = 0; k <= n; ++k)
            res.push_back(TMassPoint{(n - k) * m0 + k * m1,
                                     isopattern_detail::Binomial(n, k) * std::pow(p1, k) * std::pow(1 - p1, n - k)});
        return true;
    }
    return GetMassSpectrumOld(false, outproc, res);
}

bool TBruttoArrayCompact::GetMassSpectrumQuick(const TStopQuery& outproc, TMassPoints& res) const {
    TCustomMassSpectrumCalculator calc;
    for (int i = 0; i < FCount; ++i) {
        if (fAtoms[i].atcount <= 0) continue;
        TBruttoArrayCompact one;
        one.AddElem(fAtoms[i].atomtype, fAtoms[i].atcount);
        TMassPoints pts;
        if (!one.GetMassSpectrumForOneAtomInBrutto(outproc, pts)) return false;
        calc.AddXYArrayAsAtom(pts);
    }
    if (!calc.DoEnumerateGetProd(outproc, res)) return false;
    // Needed for a formula of a single element, whose points pass through the calculator in their
    // original order.
    SortMassPointsByX(res);
    return true;
}

// Adds one position per atom, not per element, so a count of 10 gives ten equal positions with the
// element's isotopes as variants.
bool TBruttoArrayCompact::GetMassSpectrumOld(bool sortbyx, const TStopQuery& outproc, TMassPoints& res) const {
    EnsureIsotopesDataLoaded();
    TCustomMassSpectrumCalculator calc;
    for (int i = 0; i < FCount; ++i) {
        const TIsotopeData& d = IsotopesData[fAtoms[i].atomtype];
        for (int c = 0; c < fAtoms[i].atcount; ++c) {
            TMassSpecCalculatorItem it;
            it.AtomVarsCount = d.IsotopesCount;
            for (int k = 0; k < d.IsotopesCount; ++k)
                it.AtomVars.push_back(TMassSpecAtomVar{d.Isotopes[k].mass, d.Isotopes[k].percent});
            calc.Items.push_back(std::move(it));
        }
    }
    if (!calc.DoEnumerateGetProd(outproc, res)) return false;
    if (sortbyx) SortMassPointsByX(res);
    return true;
}
