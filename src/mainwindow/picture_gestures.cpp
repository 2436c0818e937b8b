#include "mainwindow/picture_gestures.h"

#include "mainwindow/options.h"
#include "render/draw_frame.h"
#include "render/camera_lighting.h"

#include <algorithm>
#include <cmath>

const char* const RectSelModeCaptions[5] = {
    "Make selected only atoms within the rectangle", "Select atoms within the rectangle",
    "Deselect atoms within the rectangle", "Select or deselect atoms within the rectangle",
    "Keep selected only atoms within the rectangle"};

void RotationMouseMoveBy(int dx, int dy, bool shift, bool ctrl) {
    const double h = CurPicture().ImageHeight > 0 ? CurPicture().ImageHeight : 1;
    const double vy = double(Options.VyKoef == 0 ? 1 : Options.VyKoef);
    if (shift && ctrl) {
        if (!CurPicture().Isometry) MoveKamera(0, 0, 20 * dy * Options.HeightMoveRange / h);
    } else if (ctrl) {
        if (CurPicture().kamzx != 0 && CurPicture().kamzy != 0) {
            RotateKameraByy(std::atan(dx / CurPicture().kamzx));
            RotateKameraByx(std::atan(-dy / CurPicture().kamzy));
        }
    } else if (shift) {
        MoveKamera(-dx * Options.HeightMoveRange / h, -dy * vy * Options.HeightMoveRange / h, 0);
    } else {
        RotateSceneByy(std::atan(dx / h) * Options.HeightRotAngle);
        RotateSceneByx(std::atan(-dy / h * vy) * Options.HeightRotAngle);
    }
}

void WheelKameraBy(int wheeldelta, bool ctrl) {
    if (CurPicture().Isometry) return;
    const double h = CurPicture().ImageHeight > 0 ? CurPicture().ImageHeight : 1;
    MoveKamera(0, 0, wheeldelta * (ctrl ? 20.0 : 1.0) * 0.5 * Options.HeightMoveRange / h);
}

std::vector<int> AtomsWithinFrame(int x1, int y1, int x2, int y2) {
    y1 = CurPicture().ImageHeight - y1 - 1;
    y2 = CurPicture().ImageHeight - y2 - 1;
    const int xmin = std::min(x1, x2), xmax = std::max(x1, x2);
    const int ymin = std::min(y1, y2), ymax = std::max(y1, y2);
    std::vector<int> list;
    for (int i = 0; i < AtomsCount; ++i) {
        const TVPos p = CountVPos(atoms[i]->pos);
        if (p.vx > xmin && p.vx < xmax && p.vy > ymin && p.vy < ymax) list.push_back(i);
    }
    return list;
}

void MultiSelectAtomsByFrame(int x1, int y1, int x2, int y2, TRectSelMode mode) {
    selected.AnyAddSelected(AtomsWithinFrame(x1, y1, x2, y2), mode);
    UpdateAtomsSelectionProps(false);
}
