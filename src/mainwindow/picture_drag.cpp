/*
 * Moves atoms to follow the mouse, the wheel and the motion buttons, in one of three types: a lone
 * atom, a fragment pivoting on its attachment atom, or a bonded group. EnableAtomDragging has to
 * come first, since it fills the state the moves read; AtomMoving and WheelMove then turn the
 * input into a model-space shift that MoveDraggedBy applies by type. AtomMoved closes the drag but
 * leaves FMoveRotateDraggedFragment set, which lets DoRotate and DoMove go on acting on the same
 * atoms.
 */
#include "mainwindow/picture_drag.h"

#include "molecule/current_molecule.h"
#include "molecule/mol_data.h"
#include "render/draw_frame.h"
#include "render/camera_lighting.h"

#include <algorithm>
#include <memory>

namespace picturedrag_detail {
bool ValidAtom(const TMolecule& mol, int a) { return a >= 0 && a < mol.AtomsCount; }
TVect ToModelOrientation(const TPicture& pic, const TVect& v) {
    TVect r = v;
    UnderRotate(pic, r.x, r.y, r.z);
    return r;
}
} // namespace picturedrag_detail

void TAtomDragging::SetEditing(bool value) {
    FEditing = value;
    if (!value) FMoveRotateDraggedFragment = false;
}

void TAtomDragging::EnableAtomDragging(int atomnum, int dragtype) {
    using namespace picturedrag_detail;
    if (!ValidAtom(FMol, atomnum)) return;
    FCurDragging = true;
    FCurDraggingType = dragtype;
    fmovingatom = atomnum;
    FLastAtomPos = FMol.atoms[atomnum]->pos;
    FMovingAtoms.clear();
    FRotBaseAtom = -1;
    if (dragtype == 0) FMol.SetVariesForMovingAtom(atomnum, -1);
    if (dragtype == 1) {
        // The fragment is looked up in a copy but positions are read from the live molecule, so
        // atom numbers have to mean the same in both.
        std::unique_ptr<TMolData> copy = FMol.GetCurMolData();
        int base = -1;
        std::vector<int> fragment;
        if (copy->GetRadicalFragmentByAtom(atomnum, base, fragment) && ValidAtom(FMol, base)) {
            FGeomRotator.PrepareForRotationByMolData(*copy, fragment);
            FRotBaseAtom = base;
            FRotCentPos = FMol.atoms[base]->pos;
            // FRotFirstPos stays fixed as the reference for the whole drag, while FRotCurPos is a
            // free point that collects the shifts and may leave the bond-length sphere.
            FRotFirstPos = FRotCurPos = FMol.atoms[atomnum]->pos;
            FRotLen = CoordsDist(FRotCentPos, FRotFirstPos);
            FRotAng = 0;
            FMol.SetVariesForMovingAtom(atomnum, base);
        } else {
            // No attachment bond: the atom is dragged alone.
            FCurDraggingType = 0;
            FMol.SetVariesForMovingAtom(-1, -1);
        }
    }
    if (dragtype == 2) {
        FMovingAtoms = FMol.AllBondedAtoms(atomnum, false);
        // The grabbed atom has to be in its own group, or the rest would move away from it.
        if (std::find(FMovingAtoms.begin(), FMovingAtoms.end(), atomnum) == FMovingAtoms.end())
            FMovingAtoms.push_back(atomnum);
        FMol.SetVariesForMovingAtom(-1, -1);
    }
    FMoveRotateDraggedFragment = true;
}

TVect TAtomDragging::Watchmovingatompos() const {
    // The fallback has a depth of 1, not 0, so dividing by its z stays defined.
    if (!picturedrag_detail::ValidAtom(FMol, fmovingatom)) return TVect{0, 0, 1};
    return MoveRotate(FPicture, FMol.atoms[fmovingatom]->pos);
}

void TAtomDragging::MoveMovingAtom(double dx, double dy, double dz) {
    if (!picturedrag_detail::ValidAtom(FMol, fmovingatom)) return;
    const TVect v = picturedrag_detail::ToModelOrientation(FPicture, TVect{dx, dy, dz});
    FMol.atoms[fmovingatom]->pos = SumVects(FMol.atoms[fmovingatom]->pos, v);
}

void TAtomDragging::AtomMoving(int dx, int dy) {
    TPicture& pic = FPicture;
    using namespace picturedrag_detail;
    if (!FCurDragging || !ValidAtom(FMol, fmovingatom)) return;
    const TVect m = Watchmovingatompos();
    if (pic.kamzx == 0 || pic.kamzy == 0) return;
    // Undoes the perspective at the atom's depth: with kamzx 500 and z 10, a move of 50 pixels
    // becomes 50 / 500 * 10 = 1 unit. The check above keeps both divisors non-zero.
    const TVect s = ToModelOrientation(FPicture, TVect{dx / pic.kamzx * m.z, dy / pic.kamzy * m.z, 0});
    MoveDraggedBy(s);
}

// Moves what is dragged (one atom, the fragment's rotation point or the group) by s.
void TAtomDragging::MoveDraggedBy(const TVect& s) {
    using namespace picturedrag_detail;
    switch (FCurDraggingType) {
    case 0: FMol.atoms[fmovingatom]->pos = SumVects(FMol.atoms[fmovingatom]->pos, s); break;
    case 1:
        // The shift goes to the free point, not to the atom, so forcing the bond length on the
        // atom does not feed back into later steps.
        FRotCurPos = SumVects(FRotCurPos, s);
        MoveRotateAtomsByGeomRotator();
        break;
    case 2: FMol.MoveGroup(FMovingAtoms, s); break;
    default: break;
    }
}

// Puts the grabbed atom on the ray from FRotCentPos through FRotCurPos at distance FRotLen, then
// takes the other fragment atoms from the rotator. With the centre at the origin, length 1.5 and
// the point at (3, 4, 0), the atom lands at (0.9, 1.2, 0). FRotAng is the total twist since the
// press, not the last change.
void TAtomDragging::MoveRotateAtomsByGeomRotator() {
    using namespace picturedrag_detail;
    if (!ValidAtom(FMol, fmovingatom)) return;
    const TVect d = SubstrVects(FRotCurPos, FRotCentPos);
    // A point exactly on the centre gives no direction, so the atoms keep their places until a
    // later shift moves it off.
    if (d.x == 0 && d.y == 0 && d.z == 0) return;
    const TVect newpos = SumVects(FRotCentPos, SetVectRad(d, FRotLen));
    FMol.atoms[fmovingatom]->pos = newpos;
    FGeomRotator.MoveRotateFromOrigin(FRotCentPos, FRotFirstPos, newpos, FRotAng);
    for (int i = 0; i < FGeomRotator.GetSelAtomsCount(); ++i) {
        const int a = FGeomRotator.GetSelAtom(i);
        if (ValidAtom(FMol, a)) FMol.atoms[a]->pos = FGeomRotator.GetNewCoord(a);
    }
}

// Adds up all three changes before placing the atoms once. Only dpos needs turning into model
// orientation; the twist and the length do not depend on the view.
void TAtomDragging::MoveFragmentRotator(double drotang, double drotlen, const TVect& dpos) {
    FRotAng += drotang;
    FRotLen += drotlen;
    FRotCurPos = SumVects(FRotCurPos, picturedrag_detail::ToModelOrientation(FPicture, dpos));
    MoveRotateAtomsByGeomRotator();
}

void TAtomDragging::DisableAtomDragging() {
    FCurDragging = false;
    FMol.ResetVariesForMovingAtom();
}

void TAtomDragging::AtomMoved() {
    DisableAtomDragging();
    FMol.AtomsChanged(false, DragAtomsModificationName);
}

// Turns the group about the grabbed atom, whose own offset is zero and so stays put. Each offset
// is taken into camera axes, turned by r and taken back, which makes axisnum a screen axis however
// the picture is turned.
void TAtomDragging::RotateGroupAboutScreenAxis(int axisnum, double value) {
    TPicture& pic = FPicture;
    using namespace picturedrag_detail;
    if (!ValidAtom(FMol, fmovingatom)) return;
    const TVect c = FMol.atoms[fmovingatom]->pos;
    TRotMatrix r = BlankMatrix();
    if (axisnum == 0) r = RotateMatrixByx(r, value);
    if (axisnum == 1) r = RotateMatrixByy(r, value);
    if (axisnum == 2) r = RotateMatrixByz(r, value);
    for (int a : FMovingAtoms) {
        if (!ValidAtom(FMol, a)) continue;
        const TVect inview = RotateVect(SubstrVects(FMol.atoms[a]->pos, c), pic.Kamera.rotmatrix);
        FMol.atoms[a]->pos = SumVects(c, UnderRotateVect(RotateVect(inview, r), pic.Kamera.rotmatrix));
    }
}

// Takes the turn only for a group, either through the after-drag flag or during a drag when
// specmoving is -1. The value is the one the camera would otherwise get, so its sign is reversed
// for the atoms.
bool TAtomDragging::DoRotate(int axisnum, double value, int specmoving) {
    if ((FMoveRotateDraggedFragment && FCurDraggingType == 2) ||
        (FCurDragging && specmoving == -1 && FCurDraggingType == 2)) {
        RotateGroupAboutScreenAxis(axisnum, -value);
        return true;
    }
    return false;
}

bool TAtomDragging::DoMove(const TVect& addvect, int specmoving) {
    using namespace picturedrag_detail;
    if (FMoveRotateDraggedFragment) {
        if (FCurDraggingType == 2) {
            FMol.MoveGroup(FMovingAtoms, MinVect(ToModelOrientation(FPicture, addvect)));
        } else if (FCurDraggingType == 0) {
            MoveMovingAtom(-addvect.x, -addvect.y, -addvect.z);
        }
        // A fragment drag also ends here with nothing moved: its motion goes through
        // MoveFragmentRotator, and true keeps the camera from taking the shift.
        return true;
    }
    if (FCurDragging && specmoving == -1) {
        FMol.MoveGroup(FMovingAtoms, MinVect(ToModelOrientation(FPicture, addvect)));
        return true;
    }
    return false;
}

void TAtomDragging::WheelMove(double wheeldelta, double k) {
    using namespace picturedrag_detail;
    if (!FCurDragging || !ValidAtom(FMol, fmovingatom)) return;
    const TVect m = Watchmovingatompos();
    if (m.z == 0) return;
    const double f = wheeldelta * k;
    // Shifts x and y in proportion to z, so that in perspective the atom stays under the same
    // pixel: at (2, 1, 10) with f = 1 the shift is (0.2, 0.1, 1).
    const TVect s = ToModelOrientation(FPicture, TVect{f * m.x / m.z, f * m.y / m.z, f});
    MoveDraggedBy(s);
}
