#pragma once
// "Molecular properties": the current molecule's bond lengths, angles, modes
// and average lengths per element pair as a two-column table.
#include <QDialog>
#include <functional>

#include "tools/molecule_parameters.h"

class QComboBox;
class QLineEdit;
class TOriginGrid;
class TJobData;

class TMolPropsForm : public QDialog {
    Q_OBJECT
public:
    explicit TMolPropsForm(QWidget* parent = nullptr);
    void ShowCurParams();
    void UpdateComponents();
    // The job whose modes are listed, asked at each update.
    std::function<const TJobData*()> FreqJob;

    TOriginGrid* OriginGrid1 = nullptr;
    QComboBox* AllOrSelCombo = nullptr;
    QLineEdit* NumDistEdit = nullptr;
    QLineEdit* NumAngEdit = nullptr;
    QLineEdit* NumFreqEdit = nullptr;

protected:
    void resizeEvent(QResizeEvent* e) override;
};

TMolPropsForm& MolPropsForm();
