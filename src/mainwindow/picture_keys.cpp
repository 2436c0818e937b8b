/*
 * Maps keys to motion buttons, keeps camera positions in digit slots and converts a camera to and
 * from text. PositionToText and TextToPosition share one layout, so a change to either has to be
 * made in both.
 */
#include "mainwindow/picture_keys.h"

#include "foundation/number_format.h"
#include "foundation/simple_helpers.h"
#include "foundation/text_numbers.h"
#include "foundation/text_basic.h"

TMotionButton MotionButtonOfKey(TMotionKey key) { return motionloop_detail::ButtonOfKey(key); }

std::vector<TMotionButton> ButtonsReleasedByKey(TMotionKey key) {
    const TMotionButton b = MotionButtonOfKey(key);
    // MotionButtonsCount stands for no button, so it must not reach the caller as one to release.
    if (b == MotionButtonsCount) return {};
    return {b};
}

std::string TCameraSlots::Store(int digit, const TPosition& camera) {
    if (!SlotKey(digit)) return {};
    FStored[digit] = true;
    FKameras[digit] = camera;
    return "Camera position remembered";
}

std::string TCameraSlots::Restore(int digit, TPosition& camera) const {
    // SlotKey is tested first because it also keeps the digit within the array bounds.
    if (!SlotKey(digit) || !FStored[digit]) return {};
    camera = FKameras[digit];
    return "Camera position restored";
}

namespace picturekeys_detail {
std::string Three(double a, double b, double c) {
    return FloatToStr(a) + " " + FloatToStr(b) + " " + FloatToStr(c);
}
} // namespace picturekeys_detail

std::vector<std::string> PositionToText(const TPosition& p) {
    using picturekeys_detail::Three;
    const TRotMatrix& m = p.rotmatrix;
    // The letters a, b, c vary along a line and x, y, z from line to line, so the second line is
    // ax, bx, cx.
    return {Three(p.pos.x, p.pos.y, p.pos.z), Three(m.ax, m.bx, m.cx), Three(m.ay, m.by, m.cy),
            Three(m.az, m.bz, m.cz)};
}

void TextToPosition(const std::vector<std::string>& lines, TPosition& result) {
    if (lines.size() < 4) throw EQuorvantaError("List index out of bounds (" + std::to_string(lines.size()) + ")");
    // All twelve numbers are parsed into v before result is assigned, so a throw part way cannot
    // leave a half-read camera.
    double v[4][3];
    for (int i = 0; i < 4; ++i) {
        const std::vector<std::string> w = SeekStrings(lines[i]);
        if (w.size() < 3) throw EQuorvantaError("List index out of bounds (" + std::to_string(w.size()) + ")");
        for (int j = 0; j < 3; ++j) v[i][j] = StrToFloat(w[j]);
    }
    TPosition p;
    p.pos = TVect{v[0][0], v[0][1], v[0][2]};
    TRotMatrix& m = p.rotmatrix;
    m.ax = v[1][0], m.bx = v[1][1], m.cx = v[1][2];
    m.ay = v[2][0], m.by = v[2][1], m.cy = v[2][2];
    m.az = v[3][0], m.bz = v[3][1], m.cz = v[3][2];
    result = p;
}
