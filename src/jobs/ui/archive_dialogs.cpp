#include "jobs/ui/archive_dialogs.h"

#include "foundation/ui/window_helpers.h"
#include "foundation/ui/window_placement.h"
#include "jobs/ui/check_list_box.h"
#include "platform/notifier.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace hierarchyforms_detail {
TSortChangeForm* gSortChangeForm = nullptr;
TJobPropsForm* gJobPropsForm = nullptr;
} // namespace hierarchyforms_detail

// ---- Jobs sorting

TSortChangeForm::TSortChangeForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Jobs sorting");
    List = new TMyCheckListBox(this);
    UpButton = new QPushButton("Up", this);
    DownButton = new QPushButton("Down", this);
    JoinButton = new QPushButton("./.", this);
    SplitButton = new QPushButton(">", this);
    JoinButton->setToolTip("Join with the next level");
    SplitButton->setToolTip("Split the level");
    OkButton = new QPushButton("Ok", this);
    CancelButton = new QPushButton("Cancel", this);
    auto* l = new QGridLayout(this);
    l->addWidget(List, 0, 0, 5, 2);
    int r = 0;
    for (QPushButton* b : {UpButton, DownButton, JoinButton, SplitButton}) {
        b->setAutoDefault(false);
        l->addWidget(b, r++, 2);
    }
    l->setRowStretch(4, 1);
    l->addWidget(OkButton, 5, 0);
    l->addWidget(CancelButton, 5, 1);
    OkButton->setAutoDefault(false);
    CancelButton->setAutoDefault(false);
    connect(UpButton, &QPushButton::clicked, this, &TSortChangeForm::MoveUp);
    connect(DownButton, &QPushButton::clicked, this, &TSortChangeForm::MoveDown);
    connect(JoinButton, &QPushButton::clicked, this, &TSortChangeForm::JoinWithNext);
    connect(SplitButton, &QPushButton::clicked, this, &TSortChangeForm::Split);
    connect(OkButton, &QPushButton::clicked, this, &TSortChangeForm::OkClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(List, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
    connect(List, &TMyCheckListBox::ClickCheck, this, [this] { UpdateButtons(); });
    resize(320, 260);
    AlignForm(this);
}

void TSortChangeForm::FillList(int selected) {
    FFilling = true;
    List->clear();
    for (size_t i = 0; i < FLines.size(); ++i) {
        List->addItem(QString::fromStdString(SortLineText(FLines[i])));
        List->SetChecked(static_cast<int>(i), FLines[i].Checked);
    }
    List->setCurrentRow(std::min(selected, List->count() - 1));
    FFilling = false;
    UpdateButtons();
}

void TSortChangeForm::TakeChecks() {
    for (size_t i = 0; i < FLines.size(); ++i) FLines[i].Checked = List->Checked(static_cast<int>(i));
}

void TSortChangeForm::UpdateButtons() {
    if (FFilling) return;
    TakeChecks();
    const int i = List->currentRow();
    UpButton->setEnabled(i > 0);
    DownButton->setEnabled(i >= 0 && i + 1 < List->count());
    JoinButton->setEnabled(CanJoinSortLines(FLines, i));
    SplitButton->setEnabled(CanSplitSortLine(FLines, i));
}

bool TSortChangeForm::EditSParams(TSortParams& sparams, QWidget* opener) {
    const TOpenedFrom over(this, opener);
    FLines = SortParamsToLines(sparams);
    FillList(0);
    if (exec() != QDialog::Accepted) return false;
    sparams = SortLinesToParams(FLines);
    return true;
}

void TSortChangeForm::MoveUp() {
    TakeChecks();
    const int i = List->currentRow();
    if (i <= 0) return;
    std::swap(FLines[static_cast<size_t>(i)], FLines[static_cast<size_t>(i) - 1]);
    FillList(i - 1);
}

void TSortChangeForm::MoveDown() {
    TakeChecks();
    const int i = List->currentRow();
    if (i < 0 || i + 1 >= static_cast<int>(FLines.size())) return;
    std::swap(FLines[static_cast<size_t>(i)], FLines[static_cast<size_t>(i) + 1]);
    FillList(i + 1);
}

void TSortChangeForm::JoinWithNext() {
    TakeChecks();
    const int i = List->currentRow();
    JoinSortLines(FLines, i);
    FillList(i);
}

void TSortChangeForm::Split() {
    TakeChecks();
    const int i = List->currentRow();
    SplitSortLine(FLines, i);
    FillList(i);
}

void TSortChangeForm::OkClick() {
    TakeChecks();
    if (!SortParamsUsable(SortLinesToParams(FLines))) {
        qv::GetNotifier().ShowMessage("Check at least one level of the hierarchy.", qv::MessageKind::Warning);
        return;
    }
    accept();
}

// ---- Job properties

TJobPropsForm::TJobPropsForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Job properties");
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    StructNameEdit = new QLineEdit(this);
    JobNameEdit = new QLineEdit(this);
    ApplyButton = new QPushButton("Apply", this);
    CancelButton = new QPushButton("Cancel", this);
    ApplyButton->setDefault(true);
    auto* l = new QGridLayout(this);
    l->addWidget(new QLabel("Structure name:", this), 0, 0, 1, 2);
    l->addWidget(StructNameEdit, 1, 0, 1, 2);
    l->addWidget(new QLabel("Job name:", this), 2, 0, 1, 2);
    l->addWidget(JobNameEdit, 3, 0, 1, 2);
    l->addWidget(ApplyButton, 4, 0);
    l->addWidget(CancelButton, 4, 1);
    connect(ApplyButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    resize(360, 150);
    AlignForm(this);
}

bool TJobPropsForm::EditJob(TJobInfo& job, QWidget* opener) {
    const TOpenedFrom over(this, opener);
    FJobInfo.Assign(job);
    StructNameEdit->setText(QString::fromStdString(FJobInfo.StructureName));
    JobNameEdit->setText(QString::fromStdString(FJobInfo.Name));
    StructNameEdit->setFocus();
    if (exec() != QDialog::Accepted) return false;
    FJobInfo.StructureName = StructNameEdit->text().toStdString();
    FJobInfo.Name = JobNameEdit->text().toStdString();
    job.Assign(FJobInfo);
    return true;
}

TSortChangeForm& SortChangeForm() {
    if (!hierarchyforms_detail::gSortChangeForm) hierarchyforms_detail::gSortChangeForm = new TSortChangeForm();
    return *hierarchyforms_detail::gSortChangeForm;
}

TJobPropsForm& JobPropsForm() {
    if (!hierarchyforms_detail::gJobPropsForm) hierarchyforms_detail::gJobPropsForm = new TJobPropsForm();
    return *hierarchyforms_detail::gJobPropsForm;
}
