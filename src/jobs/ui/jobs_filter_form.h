#pragma once
// "Jobs filter": which values of one filter category of a jobs catalogue are shown.
// Values that occur only among jobs hidden by the other categories are grey.
#include "jobs/jobs_catalogue.h"

#include <QDialog>
#include <string>
#include <vector>

class QAction;
class QPushButton;
class QToolButton;
class TMyCheckListBox;

class TFilterForm : public QDialog {
    Q_OBJECT
public:
    explicit TFilterForm(QWidget* parent = nullptr);

    // True when the user confirmed with Ok (the category's filter was then replaced).
    // The dialog opens over `opener` (the archive window) when given.
    bool UpdateFilter(TFilterCategory category, TJobsDataBase& jobsbase, QWidget* opener = nullptr);

    void CheckAll();
    void UncheckAll();
    void Invert();
    // Asks for a gross-formula template and checks the formulas it matches.
    void Template();
    // Applies a template; a bad one is reported and changes nothing.
    void ApplyTemplate(const std::string& text);

    TMyCheckListBox* FilterChk;
    QToolButton* CheckAllBtn;
    QToolButton* UncheckAllBtn;
    QToolButton* InvertBtn;
    QToolButton* TemplateBtn;
    QPushButton* OkButton;
    QPushButton* CancelButton;
    QAction* TemplateAction;

protected:
    // The keypad's *, + and - run Invert, Check all and Unckeck all wherever the focus is.
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* e) override;

private:
    bool KeypadCommand(const QKeyEvent* e);
    // The template query; false when cancelled.
    bool AskTemplate(std::string& text);
    TFilterCategory FCategory = fcBrutto;
    TCheckedTexts FStrings;          // the category's values with their checks
    std::vector<bool> FActual;       // per value: among the jobs the other filters let through
};

TFilterForm& FilterForm();
