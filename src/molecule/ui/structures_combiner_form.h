#pragma once
// The window "Structures combiner" over the combiner of two structures.
#include <QDialog>

#include "molecule/structures_combiner.h"

class QCheckBox;
class QListWidget;
class QPushButton;

class TStructuresCombinerForm : public QDialog {
public:
    explicit TStructuresCombinerForm(QWidget* parent = nullptr);
    // Waits modelessly (the program counts as busy); true when the combination was applied and
    // is mol, false when cancelled (structure A is mol again).
    bool Proceed(TMolecule& mol, const TMolData& a, const TMolData& b, const std::vector<int>& sela, const std::vector<int>& selb);

    TStructuresCombiner& Combiner() { return FCombiner; }
    QListWidget* ABShowList() const { return FShowList; }
    QCheckBox* ShowErasenCheck() const { return FShowErasen; }
    QPushButton* ApplyButton() const { return FApply; }
    QPushButton* CancelButton() const { return FCancel; }
    QPushButton* EraseButton() const { return FErase; }
    QPushButton* RestoreButton() const { return FRestore; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void Show();

    TStructuresCombiner FCombiner;
    QListWidget* FShowList;
    QCheckBox* FShowErasen;
    QPushButton *FApply, *FCancel, *FErase, *FRestore;
    bool FRes = false;
    bool FClosed = true;
};

TStructuresCombinerForm& StructuresCombinerForm();
