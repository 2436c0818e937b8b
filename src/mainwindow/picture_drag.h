#pragma once
// Dragging atoms in the picture: one atom, a fragment swinging around the bond that attaches it,
// or a whole molecule. After a drag the motion buttons and keys keep acting on the dragged
// atom or group until the dragging type is set again or dragging mode ends.
#include "foundation/geometry.h"
#include "molecule/geometry_rotator.h"

#include <string>
#include <utility>
#include <vector>

constexpr const char* DragAtomsModificationName = "Drag atoms";

class TMolecule;
struct TPicture;

class TAtomDragging {
public:
    // Drags the molecule's atoms in that picture's view. It builds no scene: the picture follows the
    // moved atoms (a frame of the drag shows them).
    TAtomDragging(TMolecule& mol, TPicture& picture) : FMol(mol), FPicture(picture) {}

    bool FEditing = false;       // dragging mode
    bool FCurDragging = false;   // between press and release
    int FCurDraggingType = 0;    // 0 single atom, 1 fragment, 2 molecule
    bool FMoveRotateDraggedFragment = false;
    int fmovingatom = -1;
    TVect FLastAtomPos;
    std::vector<int> FMovingAtoms;
    TGeometryRotator FGeomRotator;
    TVect FRotCentPos, FRotFirstPos, FRotCurPos;
    double FRotAng = 0, FRotLen = 0;

    // Press on an atom in dragging mode (Ctrl makes it a molecule drag).
    void EnableAtomDragging(int atomnum, int dragtype);
    // Mouse motion by (dx, dy) pixels, dy upward: the grabbed atom follows the cursor at its depth.
    void AtomMoving(int dx, int dy);
    // Release: the drag ends and is recorded as one undo step.
    void AtomMoved();
    void DisableAtomDragging();
    // A new dragging type (buttons, menu items, Ctrl+1..3) ends the after-drag mode.
    void DraggingTypeSet() { FMoveRotateDraggedFragment = false; }
    void SetEditing(bool value);

    // The grabbed atom in camera coordinates.
    TVect Watchmovingatompos() const;
    // Adds a camera-space shift, turned into model orientation, to the grabbed atom.
    void MoveMovingAtom(double dx, double dy, double dz);
    void MoveRotateAtomsByGeomRotator();
    void MoveDraggedBy(const TVect& s);
    bool FragmentRotatorActive() const {
        return (FCurDragging || FMoveRotateDraggedFragment) && FCurDraggingType == 1;
    }
    // The motion loop's fragment rotator: changes of the twist, of the bond length and of the point.
    void MoveFragmentRotator(double drotang, double drotlen, const TVect& dpos);
    // The motion loop's rotations and shifts (specmoving: the loop's FSpecMoving). Return false
    // when they are not for the dragged atoms, so the camera takes them.
    bool DoRotate(int axisnum, double value, int specmoving);
    bool DoMove(const TVect& addvect, int specmoving);
    // The wheel during a drag: the dragged atoms move along the line of sight.
    void WheelMove(double wheeldelta, double k);

private:
    void RotateGroupAboutScreenAxis(int axisnum, double value);
    int FRotBaseAtom = -1;
    TMolecule& FMol;
    TPicture& FPicture;
};
