/*
 * Stores the contracted shells of one job and converts their coefficients between two forms, with
 * and without the primitive norm. A reader fills one form, and CalculateCoefs or
 * UnderCalculateCoefs derives the other; where the contraction's norm is left open,
 * NormalizeOrigCoefs has to run first. Shells listed once per symmetry-unique atom are spread over
 * the atoms by DublicateUnique. When order data is present it matches FFuncs by index, so a change
 * to the shell list must update or drop it.
 */
#include "orbitals/basis_set.h"

#include <algorithm>
#include <cmath>

#include "results/job_data.h"
#include "results/parser_list.h"

namespace basisdata {

// (2l - 1)!! / 2^l: the overlap factor of two axis primitives of type l.
constexpr double ContractionK[6] = {1, 0.5, 0.75, 1.875, 6.5625, 29.53125};

// The inverse norm of a shell's contracted axis component, its
// coefficients already multiplied by the primitive normalisation.
double ContractionFactor(const TBasisShell& s) {
    // The type indexes ContractionK and must lie in 0 to 5.
    const int l = s.PrimType;
    double sum = 0;
    // Only pairs with j <= i are visited, as the overlap is symmetric; the weight 2 stands for the
    // mirrored pair. Each term is the overlap integral without its factor pi^1.5, which is applied
    // once at the end.
    for (int i = 0; i < s.primscount; ++i)
        for (int j = 0; j <= i; ++j) {
            const double b = s.prims[size_t(i)].exponent + s.prims[size_t(j)].exponent;
            const double w = i == j ? 1 : 2;
            sum += w * s.prims[size_t(i)].origcoef * s.prims[size_t(j)].origcoef * ContractionK[l] /
                   (std::pow(b, l) * b * std::sqrt(b));
        }
    // Written as a negated comparison so that NaN is caught along with tiny and negative sums. The
    // result 0 makes the caller zero the shell's coefficients.
    if (!(sum >= 1e-10)) return 0;
    const double pi15 = std::sqrt(M_PI) * M_PI;
    return 1 / std::sqrt(pi15 * sum);
}

} // namespace basisdata

// FParentJob is kept, so a reader can still mark the job after clearing.
void TBasisData::Clear() {
    FFuncs.clear();
    FGaussiansOrderData.clear();
    FHasGaussiansOrderData = false;
    Existing = false;
    HadReadProblems = false;
    FHasIFuncs = false;
}

std::string TBasisData::GetInternalFuncError() const {
    std::string m;
    GetInternalFuncError(m);
    return m;
}

bool TBasisData::GetInternalFuncError(std::string& message) const {
    message.clear();
    if (!FHasIFuncs) return false;
    message = "I functions are not supported yet.";
    return true;
}

// The reference holds only until the next shell is appended, which may move the vector. A negative
// count gives a shell without primitives.
TBasisShell& TBasisData::AddFunc(int primscount) {
    TBasisShell& s = FFuncs.emplace_back();
    s.primscount = std::max(0, primscount);
    s.prims.assign(size_t(s.primscount), TBasisPrim{});
    return s;
}

TBasisShell& TBasisData::AddFunc(int primscount, int gaussiansordercount) {
    TBasisShell& s = AddFunc(primscount);
    // Resizing to the shell count makes back() the new shell's entry, and gives shells added by
    // the one-argument form an empty one.
    FGaussiansOrderData.resize(FFuncs.size());
    TGaussiansOrderRec& o = FGaussiansOrderData.back();
    o.GaussiansCount = std::max(0, gaussiansordercount);
    o.Gaussians.assign(size_t(o.GaussiansCount), TOrbitalType{});
    return s;
}

void TBasisData::Assign(const TBasisData& other) {
    if (&other == this) return;
    FParentJob = other.FParentJob;
    FFuncs = other.FFuncs;
    FHasGaussiansOrderData = other.FHasGaussiansOrderData;
    if (other.FHasGaussiansOrderData)
        FGaussiansOrderData = other.FGaussiansOrderData;
    else
        FGaussiansOrderData.clear();
    FAlphaOccupiedCount = other.FAlphaOccupiedCount;
    FBetaOccupiedCount = other.FBetaOccupiedCount;
    FHasEcp = other.FHasEcp;
    FHasIFuncs = other.FHasIFuncs;
    Existing = other.Existing;
    HadReadProblems = other.HadReadProblems;
    FOutputType = other.FOutputType;
    FAssignedGaussInternal = other.FAssignedGaussInternal;
    FSourceBeg = other.FSourceBeg;
    FSourceLast = other.FSourceLast;
}

TBasisShell& TBasisData::AddSpPHalf(const TBasisShell& shalf) {
    const TBasisShell s = shalf;  // the vector may move its shells
    TBasisShell& p = AddFunc(s.primscount);
    p.PrimType = 1;
    p.AtomNum = s.AtomNum;
    p.Num = s.Num;
    p.UnAtomNum = s.UnAtomNum;
    p.OrigShellNum = s.OrigShellNum;
    for (int k = 0; k < s.primscount; ++k) p.prims[size_t(k)].exponent = s.prims[size_t(k)].exponent;
    return p;
}

// The S half does not advance the count, so the P half directly after it gets the same number: S,
// SP, D become 0, 1, 1, 2.
void TBasisData::CalculateOrigShells() {
    int n = 0;
    for (TBasisShell& s : FFuncs) {
        s.OrigShellNum = n;
        if (!s.IsSpBeg) ++n;
    }
}

void TBasisData::CalculateCoefs() {
    for (TBasisShell& s : FFuncs)
        for (TBasisPrim& p : s.prims) p.coef = OrbitalNormCoef(s.PrimType, p.exponent) * p.origcoef;
}

void TBasisData::UnderCalculateCoefs() {
    for (TBasisShell& s : FFuncs)
        for (TBasisPrim& p : s.prims) {
            const double n = OrbitalNormCoef(s.PrimType, p.exponent);
            // A zero norm yields 0 instead of a division by zero.
            p.origcoef = n != 0 ? p.coef / n : 0;
        }
}

void TBasisData::NormalizeOrigCoefs() {
    for (TBasisShell& s : FFuncs) {
        // A single normalised primitive already has unit norm, so its coefficient can only be 1 or
        // -1: -0.7 becomes -1. Zero stays zero.
        if (s.primscount == 1) {
            double& c = s.prims[0].origcoef;
            if (std::fabs(std::fabs(c) - 1) > 1e-10) c = c > 0 ? 1 : c < 0 ? -1 : 0;
            continue;
        }
        // ContractionFactor expects coefficients that include the primitive norm, so origcoef
        // holds that form for a moment; the last loop divides the norm out again.
        for (TBasisPrim& p : s.prims) p.origcoef *= OrbitalNormCoef(s.PrimType, p.exponent);
        const double f = basisdata::ContractionFactor(s);
        // A contraction that is already normalised is left unscaled, which avoids needless
        // rounding.
        if (std::fabs(f - 1) > 1e-10)
            for (TBasisPrim& p : s.prims) p.origcoef *= f;
        for (TBasisPrim& p : s.prims) {
            const double n = OrbitalNormCoef(s.PrimType, p.exponent);
            p.origcoef = n != 0 ? p.origcoef / n : 0;
        }
    }
}

void TBasisData::DublicateUnique() {
    if (FFuncs.empty()) return;
    // The last shell sets the number of unique atoms, so the shells must be in ascending order of
    // unique atom.
    const int uniques = FFuncs.back().UnAtomNum + 1;
    if (uniques <= 0) return;
    // The shells of each unique atom, in order.
    std::vector<std::pair<size_t, size_t>> runs(size_t(uniques), {0, 0});
    std::vector<bool> seen(size_t(uniques), false);
    for (size_t i = 0; i < FFuncs.size(); ++i) {
        const int u = FFuncs[i].UnAtomNum;
        if (u < 0 || u >= uniques) continue;
        if (!seen[size_t(u)]) runs[size_t(u)] = {i, i};
        seen[size_t(u)] = true;
        runs[size_t(u)].second = i;
    }
    // A listing never holds more atoms than its job (a corrupt shell number
    // must not multiply the shells without end).
    int jobatoms = 0;
    if (FParentJob) {
        jobatoms = FParentJob->fatoms.fcount;
        for (int o = 0; o <= MaxOrient; ++o) jobatoms = std::max(jobatoms, FParentJob->SourceAtoms(o).atoms.fcount);
    }
    // Without a known atom count the limit is 10000. It is never below the number of unique atoms,
    // since each one present keeps at least one copy.
    const int allowed = jobatoms > 0 ? std::max(jobatoms, uniques) : std::max(10000, uniques);
    std::vector<TBasisShell> result;
    int atom = 0;
    int prevlast = -1;
    for (int u = 0; u < uniques; ++u) {
        if (!seen[size_t(u)]) continue;
        const TBasisShell& first = FFuncs[runs[size_t(u)].first];
        const TBasisShell& last = FFuncs[runs[size_t(u)].second];
        // The gap in shell numbers tells how many equivalent atoms were left out of the listing.
        // If the previous atom ended at 5 and this one has shells 12 to 14, then e = 6 and span =
        // 3, giving 1 + (12 - 6) / 3 = 3 copies. Numbering is expected to start at 0.
        const long long nb = first.Num;
        const long long span = (long long)last.Num - nb + 1;
        const long long e = u == 0 ? 0 : (long long)prevlast + 1;
        long long copies = (nb > e && span > 0) ? 1 + (nb - e) / span : 1;
        // With 8 atoms allowed and 5 already placed, 6 copies are cut to 3, and the job is marked
        // as misread.
        if (atom + copies > allowed) {
            copies = std::max(1LL, (long long)allowed - atom);
            HadReadProblems = true;
            MarkJobReadError();
        }
        // Copies of one unique atom get consecutive atom numbers; their shell numbers stay those
        // of the listed atom.
        for (long long c = 0; c < copies; ++c, ++atom)
            for (size_t i = runs[size_t(u)].first; i <= runs[size_t(u)].second; ++i) {
                result.push_back(FFuncs[i]);
                result.back().AtomNum = atom;
            }
        prevlast = last.Num;
    }
    FFuncs = std::move(result);
    // The order entries matched the old shell list by index and no longer fit the expanded one.
    if (FHasGaussiansOrderData) {
        FGaussiansOrderData.clear();
        FHasGaussiansOrderData = false;
    }
}

// Returns an independent copy with every shell Cartesian; this basis keeps its flags. Order data
// is not carried over, as it may name spherical functions.
std::unique_ptr<TBasisData> TBasisData::DublicateWithoutInternalFuncs() const {
    auto b = std::make_unique<TBasisData>(FParentJob);
    b->FFuncs = FFuncs;
    for (TBasisShell& s : b->FFuncs) s.finternal = false;
    b->Existing = Existing;
    b->FAlphaOccupiedCount = FAlphaOccupiedCount;
    b->FBetaOccupiedCount = FBetaOccupiedCount;
    b->FHasEcp = FHasEcp;
    b->FOutputType = FOutputType;
    return b;
}

// The sum depends on the spherical flags, so these must be final before the count is used to size
// anything.
int TBasisData::GetAOsCount() const {
    int n = 0;
    for (const TBasisShell& s : FFuncs) n += s.AOCount();
    return n;
}

// An empty basis gives 0, the same as one with S shells only.
int TBasisData::MaxFuncType() const {
    int m = 0;
    for (const TBasisShell& s : FFuncs) m = std::max(m, s.PrimType);
    return m;
}

// Does nothing for a basis without a parent job.
void TBasisData::MarkJobReadError() {
    if (FParentJob) FParentJob->FSignificantReadError = true;
}

void TBasisData::AddJobSourceLine(const TParserList& list, int line) {
    if (FParentJob) FParentJob->AddSourceLine(list, line);
}
