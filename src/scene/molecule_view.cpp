#include "scene/molecule_view.h"

#include <algorithm>
#include <cmath>

#include "molecule/mol_data_principal_axes.h"
#include "molecule/current_molecule.h"
#include "render/scene_bitmap.h"
#include "render/draw_frame.h"
#include "render/camera_lighting.h"
#include "scene/atom_bond_figures.h"
#include "scene/molecule_display.h"

namespace molview_detail {

std::vector<int> AtomsOfInterest(const TMolecule& mol) {
    if (mol.selected.selnum > 0) return mol.selected.GetAsIntArray();
    std::vector<int> res;
    for (int i = 0; i < mol.AtomsCount; ++i)
        if (mol.AtomIsVisible(i)) res.push_back(i);
    return res;
}

bool SameCamera(const TPosition& a, const TPosition& b) {
    const TRotMatrix &m = a.rotmatrix, &n = b.rotmatrix;
    return a.pos.x == b.pos.x && a.pos.y == b.pos.y && a.pos.z == b.pos.z && m.ax == n.ax && m.bx == n.bx &&
           m.cx == n.cx && m.ay == n.ay && m.by == n.by && m.cy == n.cy && m.az == n.az && m.bz == n.bz && m.cz == n.cz;
}

double Height(const TPicture& pic) { return std::max(1, pic.ImageHeight); }
double Width(const TPicture& pic) { return std::max(1, pic.ImageWidth); }

} // namespace molview_detail

void SetAngleOfView(TPicture& pic, double viewangle) {
    pic.kamzx = 1.0 / std::tan(viewangle * M_PI / 180) * molview_detail::Height(pic);
    pic.kamzy = pic.kamzx * pic.optionsvycoef;
}

void InitKamera(TPicture& pic) {
    pic.Kamera.rotmatrix = BlankMatrix();
    pic.Kamera.pos = TVect{};
    RotateKameraByy(pic, M_PI / 2);
    RotateKameraByx(pic, M_PI / 2);
    SetAngleOfView(pic, ViewAngles[pic.Isometry ? 1 : 0]);
}

void MoveToScale(TPicture& pic, const TMolecule& mol, TVect& result) {
    using namespace molview_detail;
    const std::vector<int> list = AtomsOfInterest(mol);
    result = MoveRotate(pic, mol.selected.selnum > 0 ? mol.MidOfSelected() : mol.MidOfVisible());
    if (list.empty()) {
        result.z -= pic.kamzx * 3 / 0.45 / Height(pic);
        return;
    }
    const TPosition saved = pic.Kamera;
    MoveKamera(pic, result);
    double bx = 1e50, lx = -1e50, by = 1e50, ly = -1e50;
    for (int a : list) {
        const double r = StyleInForceSource(pic, *mol.atoms[a]).Radius;
        const TVect p = MoveRotate(pic, mol.atoms[a]->pos);
        bx = std::min(bx, p.x - r);
        lx = std::max(lx, p.x + r);
        by = std::min(by, p.y - r);
        ly = std::max(ly, p.y + r);
    }
    const double dx = (bx + lx) / 2, dy = (by + ly) / 2;
    MoveKamera(pic, dx, dy, 0);
    result.x += dx;
    result.y += dy;
    double best = 1e50;
    for (int a : list) {
        const double r = StyleInForceSource(pic, *mol.atoms[a]).Radius;
        const TVect p = MoveRotate(pic, mol.atoms[a]->pos);
        double hor = std::fabs(pic.kamzx) * (std::fabs(p.x) + r) / 0.45 / Width(pic);
        hor = std::max(hor, std::fabs(pic.kamzx) * r / 0.1 / Width(pic));
        double ver = std::fabs(pic.kamzy) * (std::fabs(p.y) + r) / 0.45 / Height(pic);
        ver = std::max(ver, std::fabs(pic.kamzy) * r / 0.1 / Height(pic));
        const double need = std::max({hor, ver, r + 1});
        best = std::min(best, p.z - need);
    }
    result.z += best;
    pic.Kamera = saved;
}

void NewKamPosForBestView(TPicture& pic, const TMolecule& mol, TPosition& result) {
    result = pic.Kamera;
    if (mol.AtomsCount == 0) return;
    const std::vector<int> list = molview_detail::AtomsOfInterest(mol);
    if (list.empty()) return;
    TMoldataWithA data;
    for (int a : list) data.AddAtom(mol.atoms[a]->typ, mol.atoms[a]->pos);
    const TVect centre = data.CoordCenter();
    try {
        data.SetPrincipalAxes();
    } catch (const std::exception&) {
        return;
    }
    const double depth = MoveRotate(pic, centre).z;
    int best = 0;
    double bestarea = -1;
    for (int v = 0; v < 6; ++v) {
        double bx = 1e300, lx = -1e300, by = 1e300, ly = -1e300;
        for (int i = 0; i < data.AtomsCount(); ++i) {
            const TVect p = RotateVect(data.Atom(i).Pos, axeschangevariants[v]);
            bx = std::min(bx, p.x);
            lx = std::max(lx, p.x);
            by = std::min(by, p.y);
            ly = std::max(ly, p.y);
        }
        const double area = (lx - bx) * (ly - by);
        if (area > bestarea + 1e-12) {
            bestarea = area;
            best = v;
        }
    }
    // The principal-axes motion turns the molecule by its matrix; the camera turns with it.
    const TRotMatrix M = MultMatrixes(data.FPrincipalAxesTrans.rotmatrix, axeschangevariants[best]);
    TRotMatrix T = MultMatrixes(M, UnderMatrix(pic.Kamera.rotmatrix));
    if (T.cz < 0) T = RotateMatrixByx(T, M_PI);
    if (T.ax < 0) T = RotateMatrixByz(T, M_PI);
    const TPosition saved = pic.Kamera;
    pic.Kamera.rotmatrix = MultMatrixes(T, pic.Kamera.rotmatrix);
    pic.Kamera.pos = TVect{};
    TVect shift;
    MoveToScale(pic, mol, shift);
    shift.z = MoveRotate(pic, centre).z - depth;
    MoveKamera(pic, shift);
    result = pic.Kamera;
    pic.Kamera = saved;
}

void BestViewTarget(TPicture& pic, const TMolecule& mol, TPosition& result) {
    NewKamPosForBestView(pic, mol, result);
    if (molview_detail::AtomsOfInterest(mol).empty()) return;
    const TPosition saved = pic.Kamera;
    pic.Kamera = result;
    TVect fit;
    MoveToScale(pic, mol, fit);
    // The turned structure would stand out of the picture at the depth kept: step back.
    if (fit.z < 0) MoveKamera(pic, 0, 0, fit.z);
    result = pic.Kamera;
    pic.Kamera = saved;
}

void SetBetterView(TPicture& pic, const TMolecule& mol) {
    if (mol.AtomsCount < 3) return;
    TPosition p;
    NewKamPosForBestView(pic, mol, p);
    pic.Kamera = p;
}

void UpdateShownKoordinates(TPicture& pic, TMolecule& mol, const std::optional<TVect>& surfacecentre) {
    ++pic.Work.Fits;
    InitKamera(pic);
    if (mol.AtomsCount == 0) {
        if (surfacecentre) {
            TVect shift;
            MoveToScale(pic, mol, shift);
            MoveKamera(pic, shift);
            pic.RotationPoint = *surfacecentre;
        } else {
            MoveKamera(pic, 0, 0, -10);
            pic.RotationPoint = TVect{};
        }
        pic.KameraAwaitsMolecule = true;
        pic.KameraAsFitted = false;
        return;
    }
    if (mol.AtomsCount < 100) SetBetterView(pic, mol);
    TVect shift;
    MoveToScale(pic, mol, shift);
    MoveKamera(pic, shift);
    pic.RotationPoint = mol.MidOfAll();
    mol.WatchMolSize();
    pic.FoggingBegZ = CoordsRange(pic.RotationPoint, pic.Kamera.pos) - mol.MolSize * 0.5 + 1.5;
    pic.KameraAwaitsMolecule = false;
    pic.KameraAsFitted = true;
    pic.FittedKamera = pic.Kamera;
}

void FollowPictureSize(TPicture& pic, TMolecule& mol) {
    if (pic.KameraAsFitted && mol.AtomsCount > 0 && molview_detail::SameCamera(pic.Kamera, pic.FittedKamera))
        UpdateShownKoordinates(pic, mol);
}

bool HasAtomsOutOfImage(const TPicture& pic, const TMolecule& mol) {
    const TDrawState& frame = pic.DrawState;
    for (int i = 0; i < mol.AtomsCount; ++i) {
        const TVPos v = CountVPos(pic, mol.atoms[i]->pos);
        if (v.z < 1) continue;
        if (v.vx < pic.Scenebegx || v.vx > pic.Scenelastx || v.vy < frame.Scenebegy || v.vy > frame.Scenelasty) return true;
    }
    return false;
}

TVect PosForAtomAddition(const TPicture& pic, const TMolecule& mol, int vx, int vy) {
    TVect p = MoveRotate(pic, mol.MidOfAll());
    if (p.z < 1) p.z = 20;
    p.x = (vx - pic.xsred) * p.z / pic.kamzx;
    p.y = p.z * (vy - pic.ysred) / pic.kamzy;
    UnderRotate(pic, p.x, p.y, p.z);
    UnderMove(pic, p.x, p.y, p.z);
    return p;
}

void FitViewToMolecule(TPicture& pic, const TMolecule& mol) {
    ++pic.Work.Fits;
    TVect v;
    MoveToScale(pic, mol, v);
    MoveKamera(pic, v);
}

TInsertionPlace InsertionPlace(const TPicture& pic, const TMolecule& mol, int vx, int vy) {
    return {vx, vy, PosForAtomAddition(pic, mol, vx, vy), !HasAtomsOutOfImage(pic, mol)};
}

std::function<void()> SaveView(TPicture& pic) {
    return [&pic, kamera = pic.Kamera, kamzx = pic.kamzx, rotationpoint = pic.RotationPoint, foggingbegz = pic.FoggingBegZ,
            asfitted = pic.KameraAsFitted, fitted = pic.FittedKamera] {
        pic.Kamera = kamera;
        pic.KameraAsFitted = asfitted;
        pic.FittedKamera = fitted;
        pic.kamzx = kamzx;
        pic.kamzy = pic.kamzx * pic.optionsvycoef;
        pic.RotationPoint = rotationpoint;
        pic.FoggingBegZ = foggingbegz;
    };
}

void ApplyViewRequest(TPicture& p, TMolecule& mol, const TViewRequest& request, const std::optional<TVect>& surfacecentre) {
    switch (request.fit) {
    case TViewRequest::fitNone: break;
    case TViewRequest::fitIfPending:
        if (p.KameraAwaitsMolecule) UpdateShownKoordinates(p, mol, surfacecentre);
        break;
    case TViewRequest::fitIfAsFitted: FollowPictureSize(p, mol); break;
    case TViewRequest::fitIfOutside:
        if (mol.AtomsCount > 0 && HasAtomsOutOfImage(p, mol)) FitViewToMolecule(p, mol);
        break;
    case TViewRequest::fitInPlace:
        if (mol.AtomsCount > 0) FitViewToMolecule(p, mol);
        break;
    case TViewRequest::fitNew: UpdateShownKoordinates(p, mol, surfacecentre); break;
    }
    if (request.aboutcentre) p.RotationPoint = mol.MidOfAll();
    if (request.turndx != 0 || request.turndy != 0) TurnView(p, request.turndx, request.turndy, request.turnheight);
    if (request.kind == TViewRequest::vrKeep) return;
    if (request.kind == TViewRequest::vrReset) {
        if (request.hascenter) p.Kamera.pos = request.center;
        p.RotationPoint = p.Kamera.pos;
    }
    MoveKamera(p, 0, 0, -10);
}

void TurnView(TPicture& pic, int dx, int dy, int height) {
    const double h = std::max(1, height);
    if (dx != 0) RotateKameraByy(pic, std::atan(dx / h) * 10);
    if (dy != 0) RotateKameraByx(pic, std::atan(dy / h) * 10 * pic.optionsvycoef);
}
