#pragma once
// Atoms of the current molecule that the main window's picture does not show whole.
#include "mainwindow/ui/main_form.h"
#include "mainwindow/ui/picture_input.h"
#include "mainwindow/ui/picture_widget.h"
#include "molecule/current_molecule.h"
#include "render/camera_lighting.h"
#include "scene/molecule_display.h"
#include "installed_molecule.h"

#include <cmath>

namespace mwtest {

// Atoms (with their drawn radius) that reach beyond the picture widget, or lie behind the camera.
inline int AtomsOutsideThePicture(TMainForm& form) {
    TPicture& pic = form.Core.Picture;
    const int w = form.Picture()->width(), h = form.Picture()->height();
    int n = 0;
    for (int i = 0; i < CurrentMolecule().AtomsCount; ++i) {
        const TVPos v = CountVPos(pic, CurrentMolecule().atoms[i]->pos);
        if (v.z < 1) {
            ++n;
            continue;
        }
        const double r = StyleInForce(pic, *CurrentMolecule().atoms[i]).Radius * std::fabs(pic.kamzx) / v.z;
        if (v.vx - r < 0 || v.vx + r > w || v.vy - r < 0 || v.vy + r > h) ++n;
    }
    return n;
}

// Atoms (with their drawn radius) that reach under the motion buttons over the picture's edge.
inline int AtomsUnderTheMotionButtons(TMainForm& form) {
    TPicture& pic = form.Core.Picture;
    const QRect panel = form.PictureInput()->MoveButtonsPanel()->geometry();
    const int h = form.Picture()->height();
    int n = 0;
    for (int i = 0; i < CurrentMolecule().AtomsCount; ++i) {
        const TVPos v = CountVPos(pic, CurrentMolecule().atoms[i]->pos);
        if (v.z < 1) continue;
        const double r = StyleInForce(pic, *CurrentMolecule().atoms[i]).Radius * std::fabs(pic.kamzx) / v.z;
        // The frame's rows count from the bottom, the widget's from the top.
        const double top = h - v.vy;
        n += v.vx + r > panel.left() && v.vx - r < panel.right() && top + r > panel.top() && top - r < panel.bottom();
    }
    return n;
}

} // namespace mwtest
