#pragma once
// Whether the main picture shows the document: the scene's figures and the frame shown are held
// against the scene of the document built anew and its frame drawn anew, as a fresh start of the
// picture would show them.
#include "main_form_fixture.h"
#include "mainwindow/ui/picture_widget.h"
#include "render/figures.h"
#include "render/frame_stamp.h"
#include "scene/scene_stamp.h"

#include <QImage>

#include <sstream>
#include <string>
#include <typeinfo>

namespace mwtest {

// The scene's figures as a test compares them: their kinds and places, and the overlay objects.
struct TSceneSummary {
    std::string kinds;
    TVect sum{};
    int overlays = 0;
    bool operator==(const TSceneSummary& o) const {
        return kinds == o.kinds && overlays == o.overlays && CoordsDist(sum, o.sum) < 1e-9;
    }
};

inline TSceneSummary SummaryOf(const TPicture& pic) {
    TSceneSummary s;
    for (int i = 0; i < pic.numberoffigures; ++i) {
        const T3dfigure& f = *pic.scene[static_cast<std::size_t>(i)];
        s.kinds += typeid(f).name();
        s.kinds += ';';
        s.sum = SumVects(s.sum, f.MidPos());
    }
    s.overlays = pic.numberofallputing;
    return s;
}

inline int DifferentPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return a.width() * a.height() + b.width() * b.height();
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) ++n;
    return n;
}

// Pixels of a frame that may differ from the same frame drawn again: single pixels of the painter's
// lines where they meet a sphere's edge (a scene left stale differs in thousands).
constexpr int kEdgePixels = 32;

// What differs between the picture as the event loop's next turn shows it and the document's scene
// built anew and drawn anew (then shown); empty when nothing does. Also within a command waiting on
// a window. A refined frame shown is held against the document's refined frame.
inline std::string FreshFrameDifference(TMainForm& form) {
    TMainWindowCore& core = form.Core;
    core.TakeChangesBeforeWait();
    const bool shown = BasicModeEnabled(core.FViewMode, vmImage) && form.Picture()->isVisible();
    const bool current = SceneIsCurrent(core.Picture, core.Scene, core.Doc.Molecule) && (!shown || FrameIsCurrent(core.Picture));
    const TSceneSummary scene = SummaryOf(core.Picture);
    const QImage frame = form.Picture()->Frame().copy();
    core.Scene.BuiltFrom = 0;
    core.Picture.DrawnFrom = 0;
    core.TakeChangesBeforeWait();
    std::ostringstream out;
    if (!current) out << "the picture was not built and drawn from the document as it is; ";
    if (!(SummaryOf(core.Picture) == scene)) out << "the scene differs from the document's built anew; ";
    if (!shown) return out.str();
    int n = DifferentPixels(frame, form.Picture()->Frame());
    if (n > kEdgePixels) {
        form.DrawBestPicture();
        if (DifferentPixels(frame, form.Picture()->Frame()) <= kEdgePixels) n = 0;
    }
    if (n > kEdgePixels) out << n << " pixels differ from the frame drawn anew";

    return out.str();
}

} // namespace mwtest
