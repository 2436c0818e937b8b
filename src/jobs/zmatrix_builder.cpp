#include "jobs/zmatrix_builder.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/number_format.h"
#include "foundation/geometry.h"
#include "foundation/positions.h"
#include "foundation/simple_helpers.h"
#include "molecule/ged_structure.h"
#include "molecule/current_molecule.h"
#include "molecule/atom_bond_objects.h"
#include "molecule/chem_data.h"
#include "platform/notifier.h"

namespace {

TParamCode CodeOfKind(TZmatKind k) { return k == zkDistance ? pcrange : k == zkAngle ? pcangle : pcangle2; }

TVect PosOf(const TMolecule& mol, int atom) { return mol.atoms[static_cast<size_t>(atom)]->pos; }

// An orthonormal frame of three points: origin p0, z towards p1, x in the plane of p2.
struct TZmatFrame {
    TVect o, ex, ey, ez;
};

TZmatFrame FrameOfPoints(const TVect& p0, const TVect* p1, const TVect* p2) {
    TZmatFrame f{p0, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    if (!p1) return f;
    const TVect d = SubstrVects(*p1, p0);
    if (CoordsDist(d, TVect{0, 0, 0}) < 1e-12) return f;
    f.ez = NormalizedVect(d);
    TVect w = p2 ? SubstrVects(*p2, p0) : TVect{1, 0, 0};
    TVect perp = SubstrVects(w, MultVect(f.ez, ScalMult(w, f.ez)));
    if (CoordsDist(perp, TVect{0, 0, 0}) < 1e-9) {
        // Collinear: any direction perpendicular to z.
        w = std::fabs(f.ez.x) < 0.9 ? TVect{1, 0, 0} : TVect{0, 1, 0};
        perp = SubstrVects(w, MultVect(f.ez, ScalMult(w, f.ez)));
    }
    f.ex = NormalizedVect(perp);
    f.ey = VectMult(f.ez, f.ex);
    return f;
}

TVect ToFrame(const TZmatFrame& f, const TVect& p) {
    const TVect d = SubstrVects(p, f.o);
    return TVect{ScalMult(d, f.ex), ScalMult(d, f.ey), ScalMult(d, f.ez)};
}

TVect FromFrame(const TZmatFrame& f, const TVect& c) {
    return SumVects(f.o, SumVects(SumVects(MultVect(f.ex, c.x), MultVect(f.ey, c.y)), MultVect(f.ez, c.z)));
}

} // namespace

TZmatBuilder::TZmatBuilder() = default;

// ---- Start

void TZmatBuilder::Start(TMolecule& mol, int format, const TChargeMultRec& chargemult) {
    FMol = &mol;
    FChanges = {};
    CheckAddDummyAtoms();
    FAtomChoosing = true;
    FParChoosing = 3;
    FCurItem = TZmatItem{};
    FCurItemFinished = true;
    FLastParamFinished = true;
    FFormat = std::clamp(format, 0, 3);
    FZmat.SetLiveMolecule(&mol);
    FZmat.Clear();
    FZmat.FFormat = static_cast<TZmatFormat>(FFormat);
    FZmat.FCharge = chargemult.Charge;
    FZmat.FMultiplicity = chargemult.Multiplicity;
    FAllowAtomClick = true;
    FAutoCompleteMode = false;
    FAutoCompleteStopped = false;
    FLastZmatItemsCount = 0;
    FUndoEnabled = false;
    FAutoActions.clear();
    RefillKinds();
    Changed();
}

void TZmatBuilder::CheckAddDummyAtoms() {
    FAvoidLinearAngles = true;
    TMolecule& mol = *FMol;
    bool asked = false, added = false;
    {
        TBulkAddingGuard bulk(mol);
        for (int i = 0; i < mol.AtomsCount; ++i) {
            const std::vector<int> nb = mol.FirstBondedAtoms(i, false);
            if (nb.size() != 2) continue;
            if (mol.AtomsAngle(nb[0], i, nb[1]) * CRadToDegCoef <= 179.5) continue;
            if (!asked) {
                asked = true;
                if (!qv::GetNotifier().AskYesNo(
                        "Current molecule has bond angles higher than 179.5 degrees. Do you want to add dummy atoms "
                        "perpendicular to these bonds to avoid linear angles in the Z-matrix?",
                        true)) {
                    FAvoidLinearAngles = false;
                    break;
                }
            }
            const TRotMatrix m = UnderMatrixToVect(SubstrVects(PosOf(mol, nb[0]), PosOf(mol, i)));
            mol.AddAtom(SumVects(PosOf(mol, i), RotateVect(TVect{1.2, 0, 0}, m)), 0);
            mol.AddBond(i, mol.AtomsCount - 1, btSingle);
            added = true;
        }
    }
    if (added) {
        mol.AtomsChanged(true, "Add dummy atoms for the Z-matrix");
        FChanges.Molecule = true;
    }
}

// ---- Clicks and choices

bool TZmatBuilder::InZmat(int atom) const {
    for (int i = 0; i < FZmat.FItemsCount; ++i)
        if (FZmat.fItems[static_cast<size_t>(i)].AtomNum == atom) return true;
    return false;
}

int TZmatBuilder::RefsNeeded() const { return std::min(FZmat.FItemsCount, 3); }

bool TZmatBuilder::AtomClick(int atom) {
    if (!FAllowAtomClick || atom < 0 || atom >= FMol->AtomsCount) return false;
    if (FAtomChoosing) {
        if (InZmat(atom) || (!FCurItemFinished && FCurItem.AtomNum == atom)) return false;
    } else {
        if (!InZmat(atom) || atom == FCurItem.AtomNum) return false;
        for (int j = 0; j < FParChoosing; ++j)
            if (FCurItem.Atoms[static_cast<size_t>(j)] == atom) return false;
    }
    FinishCurParam();
    if (FAtomChoosing) {
        FinishCurItem();
        FCurItem = TZmatItem{};
        FCurItem.AtomNum = atom;
        FCurItemFinished = false;
        FParChoosing = 0;
        if (FZmat.FItemsCount == 0)
            FinishCurItem();
        else
            FAtomChoosing = false;
    } else {
        FCurItem.Atoms[static_cast<size_t>(FParChoosing++)] = atom;
        if (FParChoosing >= RefsNeeded()) FAtomChoosing = true;
        FLastParamFinished = false;
        FAllowAtomClick = false;
    }
    RefillKinds();
    NewAction();
    Changed();
    return true;
}

void TZmatBuilder::RefillKinds() {
    Kinds.clear();
    AssignItems.clear();
    FAssignParams.clear();
    KindIndex = AssignIndex = -1;
    if (FLastParamFinished) return;
    const int k = FParChoosing - 1;
    if (FFormat == zfKced)
        Kinds = k == 0 ? std::vector<TZmatKind>{zkDistance}
                : k == 1 ? std::vector<TZmatKind>{zkDistance, zkAngle}
                         : std::vector<TZmatKind>{zkAngle, zkDihedral};
    else
        Kinds = k == 0 ? std::vector<TZmatKind>{zkDistance}
                : k == 1 ? std::vector<TZmatKind>{zkAngle}
                         : std::vector<TZmatKind>{zkAngle, zkDihedral};
    KindIndex = static_cast<int>(Kinds.size()) - 1;
    ShowAvailParams();
}

void TZmatBuilder::ChooseKind(int index) {
    if (index < 0 || index >= static_cast<int>(Kinds.size())) return;
    KindIndex = index;
    ShowAvailParams();
    Changed();
}

void TZmatBuilder::ChooseAssign(int index) {
    if (index >= 0 && index < static_cast<int>(AssignItems.size())) AssignIndex = index;
}

double TZmatBuilder::CurDihedral() const {
    const auto& r = FCurItem.Atoms;
    return FMol->AtomsAngle2(FCurItem.AtomNum, r[0], r[1], r[2]);
}

TVariInfo TZmatBuilder::GetCurVari() const {
    const int k = FParChoosing - 1;
    const int line = FCurItem.AtomNum;
    const auto& r = FCurItem.Atoms;
    switch (Kinds[static_cast<size_t>(KindIndex)]) {
    case zkDistance: return RangeVari(line, r[static_cast<size_t>(k)]);
    case zkAngle: return AngleVari(line, r[0], r[static_cast<size_t>(k)]);
    default: {
        TVariInfo v = Angle2Vari(line, r[0], r[1], r[static_cast<size_t>(k)]);
        if (k == 2 && CurDihedral() < 0) std::swap(v.num2, v.num3);
        return v;
    }
    }
}

double TZmatBuilder::CurValue() const { return std::fabs(FMol->GetVariValue(GetCurVari())); }

int TZmatBuilder::AtomLabel(int atom) const {
    for (int i = 0; i < FZmat.FItemsCount; ++i)
        if (FZmat.fItems[static_cast<size_t>(i)].AtomNum == atom) return i + 1;
    if (!FCurItemFinished && FCurItem.AtomNum == atom) return FZmat.FItemsCount + 1;
    return 0;
}

std::string TZmatBuilder::CurName() const {
    TVariInfo v = GetCurVari();
    for (int i = 0; i < 4; ++i) {
        const int l = AtomLabel(v.Num(i));
        if (l > 0) v.SetNum(i, l - 1);
    }
    return VariName(v);
}

void TZmatBuilder::ShowAvailParams() {
    AssignItems = {"In z-matrix", "New parameter"};
    FAssignParams.clear();
    if (Kinds.empty()) return;
    const TVariInfo cur = GetCurVari();
    const double value = CurValue();
    const TZmatKind kind = Kinds[static_cast<size_t>(KindIndex)];
    const bool negsign = kind == zkDihedral && FParChoosing == 3 && CurDihedral() >= 0;
    const double limit = kind == zkDistance ? 0.1 : 5 / CRadToDegCoef;
    int best = -1;
    double bestdiff = 0;
    for (int p = 0; p < FZmat.FParamsCount; ++p) {
        const TZmatParam& par = FZmat.fParams[static_cast<size_t>(p)];
        if (par.inzmat || par.itemnum >= 0 || !FMol->VariesSimilar(FZmat.GetOrigVari(p), cur)) continue;
        const double shown = par.code == pcrange ? par.Value : par.Value * CRadToDegCoef;
        AssignItems.push_back((negsign ? "-" : "") + par.Name + "[" + Format("%.3f", {shown}) + "]");
        FAssignParams.push_back(p);
        const double diff = std::fabs(par.Value - value);
        if (diff < limit && (best < 0 || diff < bestdiff)) {
            best = static_cast<int>(AssignItems.size()) - 1;
            bestdiff = diff;
        }
    }
    double v = value;
    AssignIndex = best >= 0 ? best : CleanZmatParam(v, CodeOfKind(kind)) ? 0 : 1;
}

void TZmatBuilder::FinishCurParam() {
    if (FLastParamFinished) return;
    const int k = FParChoosing - 1;
    int num = 0;
    if (AssignIndex >= 2 && AssignIndex - 2 < static_cast<int>(FAssignParams.size())) {
        num = FAssignParams[static_cast<size_t>(AssignIndex - 2)];
    } else {
        TZmatParam p;
        p.Name = CurName();
        p.Value = CurValue();
        p.code = CodeOfKind(Kinds[static_cast<size_t>(KindIndex)]);
        p.inzmat = AssignIndex == 0;
        FZmat.AddParam(p, GetCurVari());
        num = FZmat.FParamsCount - 1;
    }
    FCurItem.ParamNums[static_cast<size_t>(k)] = num;
    FLastParamFinished = true;
}

void TZmatBuilder::FinishCurItem() {
    if (FCurItemFinished) return;
    if (FZmat.FItemsCount > 2) FCurItem.lastCode = CurDihedral() < 0;
    FZmat.AddItem(FCurItem);
    FCurItemFinished = true;
}

void TZmatBuilder::Ok() {
    if (FLastParamFinished) return;
    FinishCurParam();
    FAllowAtomClick = true;
    if (FAtomChoosing) FinishCurItem();
    RefillKinds();
    NewAction();
    Changed();
}

void TZmatBuilder::NewAction() {
    FUndoEnabled = true;
    FLastZmatItemsCount = 0;
}

void TZmatBuilder::Changed() { FChanges.Picture = true; }

TZmatChanges TZmatBuilder::TakeChanges() { return std::exchange(FChanges, {}); }

// ---- Undo and redo

void TZmatBuilder::Undo() {
    if (FAtomChoosing) {
        if (FZmat.FItemsCount == 0 && FCurItemFinished) return;
        if (FLastZmatItemsCount == 0) FRedoZmat.Assign(FZmat);
        FLastZmatItemsCount = std::max(FLastZmatItemsCount, FZmat.FItemsCount);
        if (FCurItemFinished) FZmat.SetItemsCount(FZmat.FItemsCount - 1);
        FUndoEnabled = FZmat.FItemsCount > 0;
    }
    AfterUndoRedo();
}

void TZmatBuilder::Redo() {
    if (!RedoEnabled()) return;
    const int n = FZmat.FItemsCount;
    const TZmatItem& it = FRedoZmat.fItems[static_cast<size_t>(n)];
    int need = -1;
    for (int j = 0; j < (it.ParamsCartesian ? 3 : std::min(n, 3)); ++j) need = std::max(need, it.ParamNums[static_cast<size_t>(j)]);
    while (FZmat.FParamsCount <= need && FZmat.FParamsCount < FRedoZmat.FParamsCount) {
        const int p = FZmat.FParamsCount;
        FZmat.AddParam(FRedoZmat.fParams[static_cast<size_t>(p)], FRedoZmat.GetOrigVari(p));
        FZmat.fParams[static_cast<size_t>(p)].itemnum = FRedoZmat.fParams[static_cast<size_t>(p)].itemnum;
    }
    FZmat.AddItem(it);
    FUndoEnabled = true;
    AfterUndoRedo();
}

void TZmatBuilder::AfterUndoRedo() {
    FAtomChoosing = true;
    FCurItemFinished = true;
    FLastParamFinished = true;
    FAllowAtomClick = true;
    FParChoosing = 3;
    FZmat.CleanParamsCount();
    RefillKinds();
    Changed();
}

// ---- Show and Cartesian completion

void TZmatBuilder::Show() {
    FinishCurParam();
    FAllowAtomClick = true;
    if (FAtomChoosing) FinishCurItem();
    RefillKinds();
    Changed();
    TZmat& copy = FChanges.Shown.emplace();
    copy.Assign(FZmat);
    copy.FinishAll();
}

bool TZmatBuilder::CompleteWithCartesians() {
    FinishCurParam();
    FAllowAtomClick = true;
    if (FAtomChoosing) FinishCurItem();
    RefillKinds();
    // The frame of the Cartesian lines needs three complete lines.
    if (FZmat.FItemsCount < 3) {
        qv::GetNotifier().ShowMessage("The z-matrix must contain at least 3 complete lines");
        Changed();
        return false;
    }
    const TTranslation t = FZmat.GetCartToZmatTranslation();
    for (int a = 0; a < FMol->AtomsCount; ++a) {
        if (InZmat(a)) continue;
        const int line = FZmat.FItemsCount;
        const std::string n = std::to_string(line + 1);
        const TVect c = MoveRotateVect(PosOf(*FMol, a), t);
        TZmatItem it;
        it.AtomNum = a;
        it.ParamsCartesian = true;
        const double v[3] = {c.x, c.y, c.z};
        const char* names[3] = {"X", "Y", "Z"};
        for (int j = 0; j < 3; ++j) {
            TZmatParam p;
            p.Name = names[j] + n;
            p.Value = v[j];
            p.code = pcrange;
            FZmat.AddParam(p, NilVari());
            FZmat.fParams[static_cast<size_t>(FZmat.FParamsCount - 1)].itemnum = line;
            it.ParamNums[static_cast<size_t>(j)] = FZmat.FParamsCount - 1;
        }
        FZmat.AddItem(it);
    }
    NewAction();
    Show();
    return true;
}

// ---- Prompts

std::string TZmatBuilder::ToolCaption() const { return FAllowAtomClick ? "Click on atoms" : "Finish current parameter"; }

std::string TZmatBuilder::MainCaption() const {
    if (!FAllowAtomClick) return {};
    const int lines = FZmat.FItemsCount;
    if (FAtomChoosing) return "Select atom " + std::to_string(FCurItemFinished ? lines + 1 : lines + 2);
    std::string s = "Select parameter " + std::to_string(lines + 1) + "-";
    for (int j = 0; j < FParChoosing; ++j) s += std::to_string(AtomLabel(FCurItem.Atoms[static_cast<size_t>(j)])) + "-";
    return s + "...";
}

std::string TZmatBuilder::ParamLabel() const {
    if (FLastParamFinished) return {};
    std::string s = "Parameter " + std::to_string(AtomLabel(FCurItem.AtomNum));
    for (int j = 0; j < FParChoosing; ++j) s += "-" + std::to_string(AtomLabel(FCurItem.Atoms[static_cast<size_t>(j)]));
    return s + ":";
}

std::string TZmatBuilder::AssignLabel() const {
    if (FLastParamFinished || Kinds.empty()) return "Assign...";
    return "Assign " + CurName() + ":";
}

std::vector<int> TZmatBuilder::LineAtoms() const {
    std::vector<int> res;
    for (int i = 0; i < FZmat.FItemsCount; ++i) res.push_back(FZmat.fItems[static_cast<size_t>(i)].AtomNum);
    if (!FCurItemFinished) res.push_back(FCurItem.AtomNum);
    return res;
}

std::vector<std::pair<int, int>> TZmatBuilder::ReferenceLines() const {
    std::vector<std::pair<int, int>> res;
    if (FCurItemFinished || FParChoosing <= 0 || FParChoosing > 3) return res;
    int prev = FCurItem.AtomNum;
    for (int j = 0; j < FParChoosing; ++j) {
        res.push_back({prev, FCurItem.Atoms[static_cast<size_t>(j)]});
        prev = FCurItem.Atoms[static_cast<size_t>(j)];
    }
    return res;
}

// ---- Rebuild

bool RebuildMoleculeFromZmat(TMolecule& mol, const TZmat& zmat) {
    const int n = zmat.FItemsCount;
    if (n == 0) return false;
    for (int i = 0; i < n; ++i) {
        const int a = zmat.fItems[static_cast<size_t>(i)].AtomNum;
        if (a < 0 || a >= mol.AtomsCount) return false;
    }
    TGEDStruct ged;
    ged.AssignZmat(zmat);
    if (!ged.RecountZmatCoords()) return false;
    const auto lineatom = [&](int i) { return zmat.fItems[static_cast<size_t>(i)].AtomNum; };
    // Internal lines: the frame of lines 1-3 as rebuilt, mapped onto the frame of their atoms.
    std::vector<TVect> rebuilt(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) rebuilt[static_cast<size_t>(i)] = ged.FCoords[static_cast<size_t>(i)];
    const TVect* r1 = n > 1 ? &rebuilt[1] : nullptr;
    const TVect* r2 = n > 2 ? &rebuilt[2] : nullptr;
    const TZmatFrame from = FrameOfPoints(rebuilt[0], r1, r2);
    const TVect o0 = PosOf(mol, lineatom(0));
    const TVect o1 = n > 1 ? PosOf(mol, lineatom(1)) : o0;
    const TVect o2 = n > 2 ? PosOf(mol, lineatom(2)) : o0;
    const TZmatFrame to = FrameOfPoints(o0, n > 1 ? &o1 : nullptr, n > 2 ? &o2 : nullptr);
    std::vector<TVect> placed(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const TZmatItem& it = zmat.fItems[static_cast<size_t>(i)];
        if (it.ParamsCartesian) {
            // The writer's frame: line 1 at the origin, line 2 on +z, line 3 in the xz plane.
            TVect c;
            double v[3] = {0, 0, 0};
            for (int j = 0; j < 3; ++j) {
                const int p = it.ParamNums[static_cast<size_t>(j)];
                if (p < 0 || p >= zmat.FParamsCount) return false;
                v[j] = zmat.fParams[static_cast<size_t>(p)].Value;
            }
            c = TVect{v[0], v[1], v[2]};
            placed[static_cast<size_t>(i)] = FromFrame(to, c);
        } else {
            placed[static_cast<size_t>(i)] = FromFrame(to, ToFrame(from, rebuilt[static_cast<size_t>(i)]));
        }
        const TVect& p = placed[static_cast<size_t>(i)];
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
    }
    for (int i = 0; i < n; ++i) mol.atoms[static_cast<size_t>(lineatom(i))]->pos = placed[static_cast<size_t>(i)];
    mol.CountBonds(false);
    mol.AtomsChanged(false, "Rebuild from Z-matrix");
    return true;
}
