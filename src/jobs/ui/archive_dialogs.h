#pragma once
// The small dialogs of the archive window: "Jobs sorting" edits the custom
// hierarchy, "Job properties" the names of one archived job.
#include "jobs/jobs_group_tree.h"

#include <QDialog>
#include <vector>

class QLineEdit;
class QPushButton;
class TMyCheckListBox;

class TSortChangeForm : public QDialog {
    Q_OBJECT
public:
    explicit TSortChangeForm(QWidget* parent = nullptr);

    // True with the entries rewritten on Ok; a hierarchy without a level is refused.
    // The dialog opens over `opener` (the archive window) when given.
    bool EditSParams(TSortParams& sparams, QWidget* opener = nullptr);

    void MoveUp();
    void MoveDown();
    void JoinWithNext();
    void Split();
    void UpdateButtons();

    TMyCheckListBox* List;
    QPushButton* UpButton;
    QPushButton* DownButton;
    QPushButton* JoinButton;
    QPushButton* SplitButton;
    QPushButton* OkButton;
    QPushButton* CancelButton;

private:
    void FillList(int selected);
    void TakeChecks();
    void OkClick();
    std::vector<TSortLine> FLines;
    bool FFilling = false;
};

class TJobPropsForm : public QDialog {
    Q_OBJECT
public:
    explicit TJobPropsForm(QWidget* parent = nullptr);

    // On Apply the job gets the names of the edits and the result is true; the dialog
    // opens over `opener` when given.
    bool EditJob(TJobInfo& job, QWidget* opener = nullptr);

    QLineEdit* StructNameEdit;
    QLineEdit* JobNameEdit;
    QPushButton* ApplyButton;
    QPushButton* CancelButton;

private:
    TJobInfo FJobInfo;
};

TSortChangeForm& SortChangeForm();
TJobPropsForm& JobPropsForm();
