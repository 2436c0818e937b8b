#pragma once
// "Plane coordinates": edits the plane of the cube panel's mapped plane and
// moves it along its normal with a scroll bar (one unit 0.002 A).
#include <QDialog>
#include <functional>

class QLineEdit;
class QScrollBar;
class TResultDataTree;

class TGetPosNormForm : public QDialog {
    Q_OBJECT
public:
    explicit TGetPosNormForm(QWidget* parent = nullptr);
    // Shows the window (not modal) with the tree's plane; after() runs after each redraw.
    void EditPosition(TResultDataTree& tree, QWidget* mainwindow, std::function<void()> after);
    // Reads the six fields into the plane (the picture follows); false (the
    // message shown, the plane unchanged) when a field is not a number.
    bool TakeFields();
    // The buttons on the selected atoms (1, 2 or 3).
    bool OnSelectedAtoms(int count);
    void ScrollTo(int position);
    // The buttons beside the bar: reference and thumb move together.
    void ShiftScroll(int delta);

    QLineEdit* XPosEdit = nullptr;
    QLineEdit* YPosEdit = nullptr;
    QLineEdit* ZPosEdit = nullptr;
    QLineEdit* XNormEdit = nullptr;
    QLineEdit* YNormEdit = nullptr;
    QLineEdit* ZNormEdit = nullptr;
    QScrollBar* PosScroll = nullptr;
    int Tag = 500;

private:
    void FillFields();
    void DrawPlane();
    TResultDataTree* FTree = nullptr;
    std::function<void()> FAfter;
    bool FPlaced = false;
};

TGetPosNormForm& GetPosNormForm();
