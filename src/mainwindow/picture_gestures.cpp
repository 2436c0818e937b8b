/*
 * Turns mouse steps into camera and scene motion and picks atoms by a screen rectangle. Pans,
 * dollies and scene rotations are scaled by the image height, so the same share of the picture has
 * the same effect at any size. MultiSelectAtomsByFrame passes the atoms found by AtomsWithinFrame
 * to the selection and then refreshes the atoms' selection properties.
 */
#include "mainwindow/picture_gestures.h"

#include "results/options.h"
#include "render/draw_frame.h"
#include "render/camera_lighting.h"

#include <algorithm>
#include <cmath>

const char* const RectSelModeCaptions[5] = {
    "Make selected only atoms within the rectangle", "Select atoms within the rectangle",
    "Deselect atoms within the rectangle", "Select or deselect atoms within the rectangle",
    "Keep selected only atoms within the rectangle"};

void RotationMouseMoveBy(TPicture& pic, int dx, int dy, bool shift, bool ctrl) {
    const double h = pic.ImageHeight > 0 ? pic.ImageHeight : 1;
    // A zero VyKoef counts as 1, since it would otherwise cancel vertical panning and rotation.
    const double vy = double(Options.VyKoef == 0 ? 1 : Options.VyKoef);
    if (shift && ctrl) {
        if (!pic.Isometry) MoveKamera(pic, 0, 0, 20 * dy * Options.HeightMoveRange / h);
    } else if (ctrl) {
        if (pic.kamzx != 0 && pic.kamzy != 0) {
            // The turn is the angle the shift spans on the view plane: 100 pixels with kamzx 100
            // give atan(1), or 45 degrees.
            RotateKameraByy(pic, std::atan(dx / pic.kamzx));
            RotateKameraByx(pic, std::atan(-dy / pic.kamzy));
        }
    } else if (shift) {
        MoveKamera(pic, -dx * Options.HeightMoveRange / h, -dy * vy * Options.HeightMoveRange / h, 0);
    } else {
        RotateSceneByy(pic, std::atan(dx / h) * Options.HeightRotAngle);
        RotateSceneByx(pic, std::atan(-dy / h * vy) * Options.HeightRotAngle);
    }
}

void WheelKameraBy(TPicture& pic, int wheeldelta, bool ctrl) {
    if (pic.Isometry) return;
    const double h = pic.ImageHeight > 0 ? pic.ImageHeight : 1;
    MoveKamera(pic, 0, 0, wheeldelta * (ctrl ? 20.0 : 1.0) * 0.5 * Options.HeightMoveRange / h);
}

std::vector<int> AtomsWithinFrame(const TMolecule& mol, const TPicture& pic, int x1, int y1, int x2, int y2) {
    // Window y is flipped to compare with vy: in a picture 100 high, 10 becomes 89. The corners
    // may come in any order, hence the min and max below.
    y1 = pic.ImageHeight - y1 - 1;
    y2 = pic.ImageHeight - y2 - 1;
    const int xmin = std::min(x1, x2), xmax = std::max(x1, x2);
    const int ymin = std::min(y1, y2), ymax = std::max(y1, y2);
    std::vector<int> list;
    for (int i = 0; i < mol.AtomsCount; ++i) {
        const TVPos p = CountVPos(pic, mol.atoms[i]->pos);
        if (p.vx > xmin && p.vx < xmax && p.vy > ymin && p.vy < ymax) list.push_back(i);
    }
    return list;
}

void MultiSelectAtomsByFrame(TMolecule& mol, const TPicture& pic, int x1, int y1, int x2, int y2, TRectSelMode mode) {
    mol.selected.AnyAddSelected(AtomsWithinFrame(mol, pic, x1, y1, x2, y2), mode);
    mol.UpdateAtomsSelectionProps(false);
}
