/*
 * Passes the structure commands' requests for a redraw or a status text on to EditHooks, where an
 * unset hook turns the call into a no-op. It also builds the coordinate frame in which a plane or
 * axis lies along z.
 */
#include "mainwindow/structure_hooks.h"

#include "foundation/number_format.h"
#include "mainwindow/edit_commands.h"
#include "platform/notifier.h"

#include <cmath>

TStructCommandHooks StructHooks;

namespace structcmd {

void Refuse(const std::string& text) { qv::GetNotifier().ShowMessage(text, qv::MessageKind::Information); }

void Status(const std::string& text) {
    if (EditHooks.SetStatus) EditHooks.SetStatus(text);
}

void Generate() {
    if (EditHooks.GenerateScene) EditHooks.GenerateScene();
}

void Order(bool recount) {
    if (EditHooks.OrderDrawing) EditHooks.OrderDrawing(recount);
}

void RebuildAndOrder(bool recount) {
    Generate();
    Order(recount);
}

std::string PointText(const TVect& p) {
    const auto a = [](double v) { return ShownValueText(v, TShownQuantity::Angstrom); };
    return a(p.x) + ";" + a(p.y) + ";" + a(p.z);
}

TTranslation FrameToZ(const TVect& origin, const TVect& dir) {
    TTranslation t;
    t.pos = MinVect(origin);
    t.rotmatrix = UnderMatrixToVect(dir);
    // UnderMatrixToVect may leave dir pointing down the z axis; a half turn about x then brings it
    // to +Z.
    if (RotateVect(dir, t.rotmatrix).z < 0) t.rotmatrix = MultMatrixes(t.rotmatrix, RotateMatrixByx(BlankMatrix(), M_PI));
    return t;
}

} // namespace structcmd
