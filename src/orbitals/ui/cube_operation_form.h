#pragma once
// The dialog "Cubes operation": two grids and what to do with them.
#include <QDialog>

#include "orbitals/grid_operations.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;

class TChooseOpForm : public QDialog {
    Q_OBJECT
public:
    explicit TChooseOpForm(QWidget* parent = nullptr);
    // Shows the dialog for the container's grid jobs; true when confirmed with
    // both grids found: n1, n2 their job indices.
    bool GetOperation(const TResultData& data, int& n1, int& n2, TCubeOperation& operation);

    TChooseOpState State;
    QListWidget* FirstList = nullptr;
    QListWidget* SecondList = nullptr;
    QComboBox* OperationBox = nullptr;
    QLabel* ValueLabel = nullptr;
    QLineEdit* ValueEdit = nullptr;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void OperationChanged(int op);
    void OkClick();
    void Mirror();
};

TChooseOpForm& ChooseOpForm();
