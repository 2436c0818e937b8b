#include "mainwindow/command_helpers.h"

#include "foundation/number_format.h"
#include "mainwindow/main_window_core.h"
#include "platform/notifier.h"

#include <cmath>

namespace structcmd {

void Refuse(const std::string& text) { qv::GetNotifier().ShowMessage(text, qv::MessageKind::Information); }

void Status(const TMainWindowCore& core, const std::string& text) { core.Show(TStatusNote{text}); }

std::string PointText(const TVect& p) {
    const auto a = [](double v) { return ShownValueText(v, TShownQuantity::Angstrom); };
    return a(p.x) + ";" + a(p.y) + ";" + a(p.z);
}

TTranslation FrameToZ(const TVect& origin, const TVect& dir) {
    TTranslation t;
    t.pos = MinVect(origin);
    t.rotmatrix = UnderMatrixToVect(dir);
    if (RotateVect(dir, t.rotmatrix).z < 0) t.rotmatrix = MultMatrixes(t.rotmatrix, RotateMatrixByx(BlankMatrix(), M_PI));
    return t;
}

} // namespace structcmd
