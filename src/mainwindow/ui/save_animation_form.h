#pragma once
// "Save animation": an animated GIF or a numbered series of BMP or JPEG pictures at a chosen
// size, or the GIF on the clipboard as a file.
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TAnimation;
class TMainForm;

class TSaveAnimationForm : public QDialog {
    Q_OBJECT
public:
    // Saves frames drawn in the window's picture.
    explicit TSaveAnimationForm(TMainForm* parent);
    TMainForm& FForm;
    bool FRes = false;
    TAnimation* FAnimation = nullptr;

    // Fills the size edits, shows the window modally; true when something was saved.
    bool SaveAnimation(TAnimation& animation);
    void ListBox1Click();
    void WidthEditChange();
    void Button1Click();             // "Save and close"
    void CopyGifToClipbrdButtonClick();

    QListWidget* ListBox1 = nullptr;
    QLineEdit* WidthEdit = nullptr;
    QLineEdit* HeightEdit = nullptr;
    QLabel* HeightLabel = nullptr;
    QCheckBox* ProportCheck = nullptr;
    QLineEdit* FrameIntervalEdit = nullptr;
    QLabel* FrameIntervalLabel = nullptr;
    QCheckBox* TranspCheck = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* CopyGifToClipbrdButton = nullptr;

private:
    bool ReadSize(int& w, int& h, int& interval) const;
};

// The save window of a main window.
TSaveAnimationForm& SaveAnimationForm(TMainForm& form);
