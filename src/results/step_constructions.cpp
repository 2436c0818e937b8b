#include "results/step_constructions.h"

#include "molecule/mol_data_principal_axes.h"
#include "platform/notifier.h"

#include <algorithm>
#include <cmath>

TVect TConstructionPlane::GetNormal() const { return VectMult(SubstrVects(pos2, pos1), SubstrVects(pos3, pos1)); }

TVect TConstructionPlane::GetCentCoord() const {
    return MultVect(SumVects(SumVects(pos1, pos2), SumVects(pos3, pos4)), 0.25);
}

void TStepConstructions::Clear() {
    vectors.clear();
    planes.clear();
}

namespace constructionsimpl {

// A frame with its origin at o and z along d.
struct TFrame {
    TVect o;
    TRotMatrix r;
    TFrame(const TVect& origin, const TVect& d) : o(origin), r(UnderMatrixToVect(d)) {}
    TVect In(const TVect& p) const { return RotateVect(SubstrVects(p, o), r); }
    TVect Out(const TVect& p) const { return SumVects(UnderRotateVect(p, r), o); }
};

// The selected atoms in their principal axes (dummies weigh as hydrogens).
TMoldataWithA PrincipalCopy(const TMolData& mol, const std::vector<int>& selatoms) {
    TMoldataWithA m;
    m.Assign(mol.GetSubUnitByAtomsArray(selatoms));
    m.ReplaceDummiesWithHidrogens();
    m.SetPrincipalAxes();
    return m;
}

TVect Back(const TMoldataWithA& m, const TVect& p) {
    const TTranslation& t = m.FPrincipalAxesTrans;
    return SubstrVects(UnderRotateVect(p, t.rotmatrix), t.pos);
}

bool ValidAtom(const TMolData& mol, int a) { return a >= 0 && a < mol.FAtomsCount; }

void Say(const char* text) { qv::GetNotifier().ShowMessage(text, qv::MessageKind::Information); }

TConstructionVector Between(const TVect& pos1, const TVect& pos2) { return {pos1, SubstrVects(pos2, pos1)}; }

} // namespace constructionsimpl

std::optional<TConstructionPlane> PlaneBySelected(const TMolData& mol, const std::vector<int>& selatoms) {
    using namespace constructionsimpl;
    if (selatoms.size() < 3) {
        Say("At least 3 atoms must be selected.");
        return std::nullopt;
    }
    const TMoldataWithA m = PrincipalCopy(mol, selatoms);
    double minx = 1e10, maxx = -1e10, miny = 1e10, maxy = -1e10;
    for (int i = 0; i < m.FAtomsCount; ++i) {
        minx = std::min(minx, m.FAtoms[i].Pos.x);
        maxx = std::max(maxx, m.FAtoms[i].Pos.x);
        miny = std::min(miny, m.FAtoms[i].Pos.y);
        maxy = std::max(maxy, m.FAtoms[i].Pos.y);
    }
    return TConstructionPlane{Back(m, {minx, miny, 0}), Back(m, {maxx, miny, 0}), Back(m, {maxx, maxy, 0}),
                              Back(m, {minx, maxy, 0})};
}

std::optional<TConstructionVector> VectorBySelected(const TMolData& mol, const std::vector<int>& selatoms) {
    using namespace constructionsimpl;
    if (selatoms.size() < 2) {
        Say("At least 2 atoms must be selected.");
        return std::nullopt;
    }
    if (selatoms.size() == 2) {
        if (!ValidAtom(mol, selatoms[0]) || !ValidAtom(mol, selatoms[1])) return std::nullopt;
        return Between(mol.FAtoms[selatoms[0]].Pos, mol.FAtoms[selatoms[1]].Pos);
    }
    const TMoldataWithA m = PrincipalCopy(mol, selatoms);
    double minx = 1e10, maxx = -1e10;
    for (int i = 0; i < m.FAtomsCount; ++i) {
        minx = std::min(minx, m.FAtoms[i].Pos.x);
        maxx = std::max(maxx, m.FAtoms[i].Pos.x);
    }
    return Between(Back(m, {minx, 0, 0}), Back(m, {maxx, 0, 0}));
}

std::optional<TConstructionPlane> PlanePerpToVectPass(const TMolData& mol, int selatom, const TConstructionVector& vect) {
    using namespace constructionsimpl;
    if (!ValidAtom(mol, selatom)) return std::nullopt;
    const TFrame f(SumVects(vect.pos1, MultVect(vect.vect, 0.5)), vect.vect);
    const TVect p = f.In(mol.FAtoms[selatom].Pos);
    const double r = 1.2 * std::sqrt(p.x * p.x + p.y * p.y);
    const double h = std::max(r, vect.vect.VectRad() / 2);
    return TConstructionPlane{f.Out({p.x - h, p.y - h, p.z}), f.Out({p.x + h, p.y - h, p.z}), f.Out({p.x + h, p.y + h, p.z}),
                              f.Out({p.x - h, p.y + h, p.z})};
}

std::optional<TConstructionVector> VectPerpToPlanePass(const TMolData& mol, int selatom, const TConstructionPlane& plane) {
    using namespace constructionsimpl;
    if (!ValidAtom(mol, selatom)) return std::nullopt;
    const TVect c = plane.GetCentCoord();
    const double L =
        (CoordsDist(plane.pos1, c) + CoordsDist(plane.pos2, c) + CoordsDist(plane.pos3, c) + CoordsDist(plane.pos4, c)) / 4;
    const TFrame f(plane.pos1, plane.GetNormal());
    const TVect p = f.In(mol.FAtoms[selatom].Pos);
    const double s = p.z > 0 ? 1 : p.z < 0 ? -1 : 0;
    return Between(f.Out({p.x, p.y, -s * L}), f.Out({p.x, p.y, s * L}));
}

std::optional<TConstructionPlane> PlanePassThrVectPerpToPlane(const TVect& vectpos1, const TVect& vectvect,
                                                              const TVect& planenorm) {
    using namespace constructionsimpl;
    const TFrame f(vectpos1, vectvect);
    TVect n = RotateVect(planenorm, f.r);
    n.z = 0;
    if (n.VectRad() < 1e-11) return std::nullopt;
    const double L = vectvect.VectRad();
    const TVect u = MultVect(n, L / n.VectRad());
    return TConstructionPlane{f.Out(MinVect(u)), f.Out(SumVects(MinVect(u), {0, 0, L})), f.Out(SumVects(u, {0, 0, L})),
                              f.Out(u)};
}

std::optional<TVect> AtomProjectedOnPlane(const TMolData& mol, int selatom, const TConstructionPlane& plane) {
    using namespace constructionsimpl;
    if (!ValidAtom(mol, selatom)) return std::nullopt;
    const TFrame f(plane.pos1, plane.GetNormal());
    TVect p = f.In(mol.FAtoms[selatom].Pos);
    p.z = 0;
    return f.Out(p);
}

std::optional<TVect> AtomProjectedOnVector(const TMolData& mol, int selatom, const TConstructionVector& vect) {
    using namespace constructionsimpl;
    if (!ValidAtom(mol, selatom)) return std::nullopt;
    const TFrame f(vect.pos1, vect.vect);
    TVect p = f.In(mol.FAtoms[selatom].Pos);
    p.x = p.y = 0;
    return f.Out(p);
}
