#pragma once
// "Rotation of fragment": turns the part of the molecule beyond the bond between the first two
// selected atoms about that bond.
#include "molecule/bond_rotation.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QScrollBar;

class TRotatorForm : public QDialog {
    Q_OBJECT
public:
    explicit TRotatorForm(QWidget* parent = nullptr);
    ~TRotatorForm() override;

    // Takes mol as the start and turns it until the window closes; the first selected atom's side stays.
    void PrepareRotation(TMolecule& mol);
    // Turns the group to the angle (degrees) from the start positions.
    void SetAngle(double degrees);
    void Confirm();
    void CancelRotation();
    bool Prepared() const { return Rotation.Prepared(); }
    TBondRotation Rotation;

    QScrollBar* ScrollBar;
    QLineEdit* AngleEdit;
    QPushButton* SetButton;
    QPushButton* ConfirmButton;
    QPushButton* CancelButton;

protected:
    // A turn left when the window closes is recorded as Confirm records it.
    void hideEvent(QHideEvent* e) override;

private:
    bool FSettingScroll = false;
};

TRotatorForm& RotatorForm();
// The main window's "Rotate along selected": raises "2 atoms must be selected." otherwise.
void RotateAlongSelectedCommand(TMolecule& mol);
