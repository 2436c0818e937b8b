// The picture's gestures joined to the editing commands: the selection status and value bar after
// clicks, the pending paste a right click cancels, and the overlay objects moved and edited.
#include "mainwindow/editcommands.h"
#include "mainwindow/overlayplacing.h"
#include "mainwindow/selectionstatus.h"
#include "mainwindow/ui/EditCommands_u.h"
#include "mainwindow/ui/MainForm.h"
#include "mainwindow/ui/OverlayPlacing_u.h"
#include "mainwindow/ui/PictureInput_u.h"
#include "platform/Clock.h"
#include "render/objects3dclasses_u.h"
#include "scene/ui/atomprops.h"
#include "scene/ui/uatomstyle.h"

void TPictureInput::ConnectEditingCommands() {
    WatchSelected = [] { watchselected(true); };
    CancelPaste = [] { return CancelFragmentPasting(); };
    EditFigureProps = [](int num, bool bond) {
        if (bond)
            bondpropsform().EditBond(num);
        else
            atompropsform().EditAtom(num);
    };
    EditFigureStyle = [](int num, bool bond) {
        if (bond)
            bondstyleform().EditBond(num);
        else
            atomstyleform().EditAtom(num);
    };
    TEditCommandsUi* edit = FForm->EditCommands();
    TOverlayPlacingUi* placing = edit ? edit->Placing() : nullptr;
    if (!placing) return;
    // While a placement button is down, the placement takes the picture's mouse.
    PictureTakenByTool = [placing] { return placing->Placing.Armed(); };
    ObjectMoving = [this](int x, int y) {
        MoveSelectedObject(flastx, flasty, x, y);
        flastx = x;
        flasty = y;
        FForm->Core.DrawOnImage(false);
    };
    ObjectMoved = [this, placing](Qt::MouseButton b, int, int) {
        const std::int64_t now = qv::GetClock().Milliseconds();
        if (SelectedObject) {
            if (b == Qt::RightButton && Clicks.IsClick(now))
                placing->EditObjectStyle(SelectedObject);
            else if (b != Qt::RightButton && now - Clicks.FLastMouseUpTime < maxdoubleclickinterval)
                placing->EditObjectContent(SelectedObject);
        }
        Clicks.FLastMouseUpTime = now;
        FForm->Core.DrawOnImage(false);
    };
}
