#include "scene/construction_helpers.h"

#include "molecule/mol_data_principal_axes.h"
#include "platform/notifier.h"

#include <algorithm>
#include <cmath>

namespace standhelpersimpl {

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

} // namespace standhelpersimpl

void hfObtainAddPlaneBySelected(const TMolData& mol, const std::vector<int>& selatoms, TShownVectors& vectors) {
    using namespace standhelpersimpl;
    if (selatoms.size() < 3) {
        Say("At least 3 atoms must be selected.");
        return;
    }
    const TMoldataWithA m = PrincipalCopy(mol, selatoms);
    double minx = 1e10, maxx = -1e10, miny = 1e10, maxy = -1e10;
    for (int i = 0; i < m.FAtomsCount; ++i) {
        minx = std::min(minx, m.FAtoms[i].Pos.x);
        maxx = std::max(maxx, m.FAtoms[i].Pos.x);
        miny = std::min(miny, m.FAtoms[i].Pos.y);
        maxy = std::max(maxy, m.FAtoms[i].Pos.y);
    }
    vectors.AddCustomNonStPlane(Back(m, {minx, miny, 0}), Back(m, {maxx, miny, 0}), Back(m, {maxx, maxy, 0}),
                                Back(m, {minx, maxy, 0}));
}

void hfObtainAddVectorBySelected(const TMolData& mol, const std::vector<int>& selatoms, TShownVectors& vectors) {
    using namespace standhelpersimpl;
    if (selatoms.size() < 2) {
        Say("At least 2 atoms must be selected.");
        return;
    }
    if (selatoms.size() == 2) {
        if (!ValidAtom(mol, selatoms[0]) || !ValidAtom(mol, selatoms[1])) return;
        vectors.AddStandCustomVector(mol.FAtoms[selatoms[0]].Pos, mol.FAtoms[selatoms[1]].Pos);
        return;
    }
    const TMoldataWithA m = PrincipalCopy(mol, selatoms);
    double minx = 1e10, maxx = -1e10;
    for (int i = 0; i < m.FAtomsCount; ++i) {
        minx = std::min(minx, m.FAtoms[i].Pos.x);
        maxx = std::max(maxx, m.FAtoms[i].Pos.x);
    }
    vectors.AddStandCustomVector(Back(m, {minx, 0, 0}), Back(m, {maxx, 0, 0}));
}

bool hfObtainAddPlanePerpToVectPass(const TMolData& mol, int selatom, TShownVectors& vectors) {
    using namespace standhelpersimpl;
    if (vectors.FVectorsCount == 0 || !ValidAtom(mol, selatom)) return false;
    const TShownVector& v = vectors.Vector(vectors.FVectorsCount - 1);
    const TFrame f(SumVects(v.pos1, MultVect(v.vect, 0.5)), v.vect);
    const TVect p = f.In(mol.FAtoms[selatom].Pos);
    const double r = 1.2 * std::sqrt(p.x * p.x + p.y * p.y);
    const double h = std::max(r, v.vect.VectRad() / 2);
    vectors.AddCustomNonStPlane(f.Out({p.x - h, p.y - h, p.z}), f.Out({p.x + h, p.y - h, p.z}), f.Out({p.x + h, p.y + h, p.z}),
                                f.Out({p.x - h, p.y + h, p.z}));
    return true;
}

bool hfObtainAddVectPerpToPlanePass(const TMolData& mol, int selatom, TShownVectors& vectors) {
    using namespace standhelpersimpl;
    if (vectors.FPlanesCount == 0 || !ValidAtom(mol, selatom)) return false;
    const TShownPlane pl = vectors.Plane(vectors.FPlanesCount - 1);
    const TVect c = pl.GetCentCoord();
    const double L = (CoordsDist(pl.pos1, c) + CoordsDist(pl.pos2, c) + CoordsDist(pl.pos3, c) + CoordsDist(pl.pos4, c)) / 4;
    const TFrame f(pl.pos1, pl.GetNormal());
    const TVect p = f.In(mol.FAtoms[selatom].Pos);
    const double s = p.z > 0 ? 1 : p.z < 0 ? -1 : 0;
    vectors.AddStandCustomVector(f.Out({p.x, p.y, -s * L}), f.Out({p.x, p.y, s * L}));
    return true;
}

void hfObtainAddPlanePassThrVectPerpToPlane(const TVect& vectpos1, const TVect& vectvect, const TVect& planenorm,
                                            TShownVectors& vectors) {
    using namespace standhelpersimpl;
    const TFrame f(vectpos1, vectvect);
    TVect n = RotateVect(planenorm, f.r);
    n.z = 0;
    if (n.VectRad() < 1e-11) return;
    const double L = vectvect.VectRad();
    const TVect u = MultVect(n, L / n.VectRad());
    vectors.AddCustomNonStPlane(f.Out(MinVect(u)), f.Out(SumVects(MinVect(u), {0, 0, L})), f.Out(SumVects(u, {0, 0, L})),
                                f.Out(u));
}

bool hfObtainAddAtomProjectedOnPlane(const TMolData& mol, int selatom, const TShownVectors& vectors, TVect& respos) {
    using namespace standhelpersimpl;
    if (vectors.FPlanesCount == 0 || !ValidAtom(mol, selatom)) return false;
    const TShownPlane& pl = vectors.Plane(vectors.FPlanesCount - 1);
    const TFrame f(pl.pos1, pl.GetNormal());
    TVect p = f.In(mol.FAtoms[selatom].Pos);
    p.z = 0;
    respos = f.Out(p);
    return true;
}

bool hfObtainAddAtomProjectedOnVector(const TMolData& mol, int selatom, const TShownVectors& vectors, TVect& respos) {
    using namespace standhelpersimpl;
    if (vectors.FVectorsCount == 0 || !ValidAtom(mol, selatom)) return false;
    const TShownVector& v = vectors.Vector(vectors.FVectorsCount - 1);
    const TFrame f(v.pos1, v.vect);
    TVect p = f.In(mol.FAtoms[selatom].Pos);
    p.x = p.y = 0;
    respos = f.Out(p);
    return true;
}
