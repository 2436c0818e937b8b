/*
 * Holds a Z-matrix as lines, which place an atom relative to up to three others, and parameters,
 * which several lines may share. Lines and parameters are first added with atom numbers; FinishAll
 * then measures the parameters on the molecule and turns the references into line numbers.
 * FItemsCount and FParamsCount tell how much of the vectors is in use, since these may be longer.
 * Angles are stored in radians and converted to degrees by the GetStParamValue and SetStParamValue
 * pair. Snapping to standard values happens on reading and leaves the stored numbers alone.
 */
#include "molecule/zmatrix.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/simple_helpers.h"
#include "molecule/current_molecule.h"
#include "molecule/gross_formula.h"
#include "platform/notifier.h"

namespace zmat_detail {
std::array<TStandardZmatRow, 3> MakeStandardZmatParams() {
    std::array<TStandardZmatRow, 3> params{};
    constexpr double rad = std::numbers::pi / 180;
    TStandardZmatRow& r = params[pcrange];
    r.count = 1;
    // A length below 0.05 counts as 0; the slightly negative lower bound lets 0 itself pass the
    // strict comparison.
    r.items[0] = {-1e-10, 0.05, 0};
    TStandardZmatRow& a = params[pcangle];
    const double angles[9] = {41.8103, 45, 54.73560315, 60, 72, 90, 109.4712063, 120, 180};
    a.count = 9;
    for (int i = 0; i < 9; ++i) {
        double v = angles[i];
        // The half-width grows with the angle, 6 degrees at 180 and 3 at 90, so 90 covers 87 to
        // 93. Bounds and value are stored in radians.
        a.items[i] = {(v - v * 6 / 180) * rad, (v + v * 6 / 180) * rad, v * rad};
    }
    TStandardZmatRow& d = params[pcangle2];
    const double dih[5] = {0, 45, 90, 120, 180};
    d.count = 10;
    for (int i = 0; i < 10; ++i) {
        // The second half mirrors the first for negative dihedrals, each with a fixed half-width
        // of 14 degrees.
        double v = i < 5 ? dih[i] : -dih[i - 5];
        d.items[i] = {(v - 14) * rad, (v + 14) * rad, v * rad};
    }
    return params;
}
} // namespace zmat_detail

const std::array<TStandardZmatRow, 3>& StandardZmatParams() {
    // Built on the first call, so it is ready even when other static initializers ask for it.
    static const std::array<TStandardZmatRow, 3> params = zmat_detail::MakeStandardZmatParams();
    return params;
}

// Replaces a value strictly inside a standard interval by the standard value: a dihedral of -172
// degrees lies between -194 and -166 and becomes -180. The first match wins; without one the value
// stays as it is and the result is false. code is used directly as the row index.
bool CleanZmatParam(double& value, TParamCode code) {
    const TStandardZmatRow& row = StandardZmatParams()[code];
    for (int i = 0; i < row.count; ++i) {
        const TStandardZmatInterval& it = row.items[i];
        if (it.lower < value && value < it.upper) {
            value = it.value;
            return true;
        }
    }
    return false;
}

// A molecule of its own takes precedence over the live one, and with neither the result is empty.
// The return is by value, so callers fetch it once and reuse it.
TMolData TZmat::GetMolecule() const {
    if (FMolecule) return *FMolecule;
    if (FLiveMolecule) return *FLiveMolecule->GetCurMolData();
    return {};
}

void TZmat::SetItemsCount(int value) {
    FItemsCount = std::max(value, 0);
    // Storage only grows. Lines beyond FItemsCount keep old data until they are overwritten, so
    // loops must stop at the count and not at the vector size.
    if (int(fItems.size()) < FItemsCount) fItems.resize(FItemsCount);
}

void TZmat::SetParamsCount(int value) {
    FParamsCount = std::max(value, 0);
    if (int(fParams.size()) < FParamsCount) fParams.resize(FParamsCount);
    if (int(FVaries.size()) < FParamsCount) FVaries.resize(FParamsCount);
    if (int(FOrigVaries.size()) < FParamsCount) FOrigVaries.resize(FParamsCount);
}

void TZmat::AddItem(const TZmatItem& newitem) {
    SetItemsCount(FItemsCount + 1);
    fItems[FItemsCount - 1] = newitem;
}

void TZmat::AddItem(int atomnum, int atom1, int atom2, int atom3, int param1, int param2, int param3, bool lastcode) {
    TZmatItem it;
    it.AtomNum = atomnum;
    it.Atoms = {atom1, atom2, atom3};
    it.ParamNums = {param1, param2, param3};
    it.lastCode = lastcode;
    AddItem(it);
}

void TZmat::AddParam(const TZmatParam& newparam, const TVariInfo& newvari) {
    SetParamsCount(FParamsCount + 1);
    fParams[FParamsCount - 1] = newparam;
    // The link to a line is reset whatever the caller passed; GetStParamValue takes -1 as
    // belonging to no line.
    fParams[FParamsCount - 1].itemnum = -1;
    FOrigVaries[FParamsCount - 1] = newvari;
}

void TZmat::Clear() {
    // Only the counts are reset: the storage, the molecule and settings such as charge and
    // multiplicity stay.
    FItemsCount = 0;
    FParamsCount = 0;
}

void TZmat::Assign(const TZmat& zmat) {
    // Needed because vector assign must not be given iterators into the vector itself.
    if (&zmat == this) return;
    fItems.assign(zmat.fItems.begin(), zmat.fItems.begin() + zmat.FItemsCount);
    fParams.assign(zmat.fParams.begin(), zmat.fParams.begin() + zmat.FParamsCount);
    FVaries = zmat.FVaries;
    FOrigVaries = zmat.FOrigVaries;
    // Keeps both vectors at least as long as the parameter count, which FinishAll relies on when
    // it indexes them.
    FVaries.resize(std::max<size_t>(FVaries.size(), zmat.FParamsCount));
    FOrigVaries.resize(std::max<size_t>(FOrigVaries.size(), zmat.FParamsCount));
    FItemsCount = zmat.FItemsCount;
    FParamsCount = zmat.FParamsCount;
    FFormat = zmat.FFormat;
    FAutoClean = zmat.FAutoClean;
    FCharge = zmat.FCharge;
    FMultiplicity = zmat.FMultiplicity;
    FMolecule = zmat.FMolecule;
    FLiveMolecule = zmat.FLiveMolecule;
}

int TZmat::GetZmatLineNum(int atomnum) const {
    for (int i = 0; i < FItemsCount; ++i)
        if (fItems[i].AtomNum == atomnum) return i;
    return -1;
}

double TZmat::GetParamValue(int paramnum) const {
    const TZmatParam& p = fParams[paramnum];
    double v = p.Value;
    // Works on the local copy, so switching FAutoClean off brings the measured value back.
    if (FAutoClean && p.inzmat) CleanZmatParam(v, p.code);
    return v;
}

double TZmat::GetStParamValue(int paramnum) const {
    const TZmatParam& p = fParams[paramnum];
    // Cartesian coordinates are returned as stored, neither snapped nor converted to degrees.
    if (p.itemnum >= 0 && p.itemnum < FItemsCount && fItems[p.itemnum].ParamsCartesian) return p.Value;
    double v = GetParamValue(paramnum);
    if (p.code != pcrange) v *= 180 / std::numbers::pi;
    return v;
}

void TZmat::SetStParamValue(int paramnum, double x) {
    TZmatParam& p = fParams[paramnum];
    p.Value = p.code != pcrange ? x * std::numbers::pi / 180 : x;
}

// Cuts the count to the highest parameter number in use plus one; unused numbers below it remain.
// The first three lines have 0, 1 and 2 parameters, later ones 3.
void TZmat::CleanParamsCount() {
    int mx = -1;
    for (int i = 0; i < FItemsCount; ++i)
        for (int j = 0; j < std::min(i, 3); ++j) mx = std::max(mx, fItems[i].ParamNums[j]);
    SetParamsCount(mx + 1);
}

// Computes the parameter values from the molecule and rewrites the references of each line from
// atom numbers to line numbers. Run it once per filled matrix: on a second run those line numbers
// would be taken for atom numbers.
void TZmat::FinishAll() {
    TMolData mol = GetMolecule();
    std::vector<int> uses(FParamsCount, 0);
    std::vector<double> sums(FParamsCount, 0.0);
    auto makevari = [](int code, const std::array<int, 4>& n) {
        switch (code) {
        case pcrange: return RangeVari(n[0], n[1]);
        case pcangle: return AngleVari(n[0], n[1], n[2]);
        default: return Angle2Vari(n[0], n[1], n[2], n[3]);
        }
    };
    for (int g = 0; g < FItemsCount; ++g) {
        TZmatItem& it = fItems[g];
        if (it.ParamsCartesian) continue;
        int k = std::min(g, 3);
        for (int j = 0; j < k; ++j) {
            int m = it.ParamNums[j];
            if (m < 0 || m >= FParamsCount) continue;
            // The code doubles as the number of extra reference atoms: 0 for a length (2 atoms), 1
            // for an angle (3), 2 for a dihedral (4).
            int c = std::clamp(int(fParams[m].code), 0, 2);
            // The parameter relates the line atom, the first c reference atoms and reference j.
            std::array<int, 4> atoms{it.AtomNum, 0, 0, 0};
            for (int q = 0; q < c; ++q) atoms[q + 1] = it.Atoms[q];
            atoms[c + 1] = it.Atoms[j];
            std::array<int, 4> lines{};
            bool valid = true;
            for (int q = 0; q <= c + 1; ++q) {
                lines[q] = GetZmatLineNum(atoms[q]);
                if (atoms[q] < 0 || atoms[q] >= mol.FAtomsCount) valid = false;
            }
            // The same relation in two numberings: by atom to measure it on the molecule, by line
            // to name the parameter.
            TVariInfo orig = makevari(c, atoms), byline = makevari(c, lines);
            // The first line that uses a shared parameter gives it its name and definition; later
            // ones only add to the mean.
            if (uses[m] == 0) {
                FOrigVaries[m] = orig;
                FVaries[m] = byline;
                fParams[m].Name = GetBriefVariName(byline);
            }
            ++uses[m];
            // Magnitudes are summed, so dihedrals of 60 and -60 degrees sharing a parameter
            // average to 60 instead of cancelling to 0.
            if (valid) sums[m] += std::fabs(GetVariValue(mol, orig));
        }
        // The references are replaced only after the parameters of this line are done, as those
        // still need the atom numbers.
        for (int j = 0; j < k; ++j) {
            int line = GetZmatLineNum(it.Atoms[j]);
            // A reference to an atom that has no line is stored as -1 and signalled with a beep.
            if (line < 0) qv::GetNotifier().Beep();
            it.Atoms[j] = line;
        }
    }
    for (int m = 0; m < FParamsCount; ++m)
        if (uses[m] > 0) fParams[m].Value = sums[m] / uses[m];
    CleanParamsCount();
}

// Finds the shift and rotation that put the molecule into the Z-matrix frame: first atom at the
// origin, second on the z axis, third in the xz plane. If one of the three atoms is not in the
// molecule, the unrotated start value is returned.
TTranslation TZmat::GetCartToZmatTranslation() const {
    TTranslation t;
    t.rotmatrix = BlankMatrix();
    if (FItemsCount < 3) return t; // the builder asks for three complete lines first
    TMolData mol = GetMolecule();
    for (int i = 0; i < 3; ++i)
        if (fItems[i].AtomNum < 0 || fItems[i].AtomNum >= mol.FAtomsCount) return t;
    t.pos = MinVect(mol.FAtoms[fItems[0].AtomNum].Pos);
    TVect p1 = SumVects(mol.FAtoms[fItems[1].AtomNum].Pos, t.pos);
    TVect p2 = SumVects(mol.FAtoms[fItems[2].AtomNum].Pos, t.pos);
    double r = GetParamValue(fItems[1].ParamNums[0]);
    TRotMatrix r1 = MatrixToRotateVect(p1, TVect{0, 0, r});
    // The third atom has to be turned by r1 first, because the angle about z is measured in the
    // frame where the second atom already lies on the axis.
    p2 = RotateVect(p2, r1);
    TRotMatrix r2 = ZAxisRotationMatrix(-std::atan2(p2.y, p2.x));
    t.rotmatrix = MultMatrixes(r1, r2);
    return t;
}

std::string TZmat::GetBrutto() const {
    TMolData mol = GetMolecule();
    std::vector<int> counts(kElementsCount, 0);
    for (int i = 0; i < FItemsCount; ++i) {
        int a = fItems[i].AtomNum;
        // Counts the atoms that have a line, not the whole molecule, and skips numbers the
        // molecule does not contain.
        if (a >= 0 && a < mol.FAtomsCount) ++counts[TableElementOf(mol.FAtoms[a].AtomType)];
    }
    return GetHillFormula(counts);
}
