#pragma once
// The picture as the event loop's first turn after each tick of a timer (or a widget's repeat)
// leaves it: what the main window built and drew since the tick, and whether the scene and the
// frame are those of the document. The main window takes the changes at the turn before the look.
#include "mainwindow/ui/main_form.h"
#include "render/frame_stamp.h"
#include "render/picture.h"
#include "scene/scene.h"
#include "scene/scene_stamp.h"

#include <QAbstractEventDispatcher>
#include <QObject>

#include <optional>
#include <string>
#include <vector>

namespace mwtest {

class TTurnsAfterTicks : public QObject {
public:
    struct TTurn {
        long long builds = 0, frames = 0;
        bool current = false;
    };

    // The ticks are the sender's signal, connected after the program's own slots.
    template <class Sender, class Signal>
    TTurnsAfterTicks(TMainForm& form, const Sender* sender, Signal tick) : FForm(form) {
        connect(sender, tick, this, [this] { Tick(); });
        QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance();
        connect(loop, &QAbstractEventDispatcher::awake, this, [this] { Look(); });
        connect(loop, &QAbstractEventDispatcher::aboutToBlock, this, [this] { Look(); });
    }

    int Ticks = 0;
    std::vector<TTurn> Turns;

    // The turns that left the picture other than the document.
    std::vector<std::string> StaleTurns() const {
        std::vector<std::string> stale;
        for (std::size_t i = 0; i < Turns.size(); ++i)
            if (!Turns[i].current)
                stale.push_back("after tick " + std::to_string(i + 1) + ": " + std::to_string(Turns[i].builds) + " builds and " +
                                std::to_string(Turns[i].frames) + " frames leave the picture other than the document");
        return stale;
    }

private:
    struct TWork {
        long long builds, frames;
    };
    TWork Work() const { return {FForm.Core.Picture.Work.Actions.Builds, FForm.Core.Picture.Work.Actions.Frames}; }
    void Tick() {
        ++Ticks;
        if (!FAtTick) FAtTick = Work();
    }
    void Look() {
        if (!FAtTick) return;
        const TWork now = Work();
        TMainWindowCore& core = FForm.Core;
        Turns.push_back({now.builds - FAtTick->builds, now.frames - FAtTick->frames,
                         SceneIsCurrent(core.Picture, core.Scene, core.Doc.Molecule) && FrameIsCurrent(core.Picture)});
        FAtTick.reset();
    }

    TMainForm& FForm;
    std::optional<TWork> FAtTick;
};

} // namespace mwtest
