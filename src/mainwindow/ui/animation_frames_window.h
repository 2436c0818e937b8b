#pragma once
// "Animation frames": steps through the frames of the animation, edits and plays them, and
// opens the save window.
#include <QDialog>
#include <cstdint>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class TAnimation;
class TMainForm;

class TAnimShotsForm : public QDialog {
    Q_OBJECT
public:
    // Shows the frames in the window's picture.
    explicit TAnimShotsForm(TMainForm* parent);
    TMainForm& FForm;
    TAnimation& FAnimation;
    bool FProceedingAnimation = false;

    // Shows frame 0 and the window.
    void Proceed();
    void ShowCurShot();
    void ShowShotPicture(int shot);
    void UpdateButtons();
    void MoveClick(int tag);
    void AnimateButtonClick();
    void SaveButtonClick();
    // The document the frames were made of goes (a file opened in its place, "Clear"): the window
    // closes and its frames go with it, also while a loop keeps the program busy (a playback ends
    // at its next frame and frees them itself).
    void DocumentGone();

    QLabel* ShotLabel = nullptr;
    QPushButton* MoveLeftMaxButton = nullptr;
    QPushButton* MoveLeftButton = nullptr;
    QPushButton* MoveRightButton = nullptr;
    QPushButton* MoveRightMaxButton = nullptr;
    QPushButton* RemButton = nullptr;
    QPushButton* RemPicButton = nullptr;
    QPushButton* AddShotButton = nullptr;
    QPushButton* DelShotButton = nullptr;
    QPushButton* AnimateButton = nullptr;
    QPushButton* SaveButton = nullptr;
    QPushButton* HelpButton = nullptr;
    QPushButton* SpeedButton3 = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
    // The frame left in the document is one undo step once the window goes.
    void hideEvent(QHideEvent* e) override;

private:
    // The frames are shown in the document's molecule while the window is open; the history they
    // were shown into (its count of fresh starts) until the frame left there is recorded.
    std::optional<std::uint64_t> FFramesShownInto;
};

// The frames window of a main window.
TAnimShotsForm& AnimShotsForm(TMainForm& form);
// The frames window if it was made, else null.
TAnimShotsForm* AnimShotsFormIfMade(TMainForm& form);
