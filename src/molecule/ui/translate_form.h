#pragma once
// "Geometry transformations": shifts the whole molecule and turns it about the axes.
#include <QDialog>

class TMolecule;
class QCheckBox;
class QLineEdit;
class QPushButton;

class TTranslateCoordsForm : public QDialog {
    Q_OBJECT
public:
    explicit TTranslateCoordsForm(QWidget* parent = nullptr);
    // Unticks every box and shows the window over mol; the fields keep the numbers typed last.
    void Proceed(TMolecule& mol);
    // Applies the ticked operations; raises the number conversion's error before any change.
    void ApplyTransformation();

    QCheckBox* TranslateCheck;
    QCheckBox* RotXCheck;
    QCheckBox* RotYCheck;
    QCheckBox* RotZCheck;
    QLineEdit* XEdit;
    QLineEdit* YEdit;
    QLineEdit* ZEdit;
    QLineEdit* RotXEdit;
    QLineEdit* RotYEdit;
    QLineEdit* RotZEdit;
    QPushButton* OkButton;
    QPushButton* CancelButton;

private:
    void UpdateEnabled();
    TMolecule* FMol = nullptr; // the molecule of the last Proceed
};

TTranslateCoordsForm& TranslateCoordsForm();
