/*
 * Lets the user confirm, edit or extend a list of file names, one per line, in a modal dialog.
 * Choose fills the label and the text box, waits in exec and turns the remaining text into a
 * vector. The window is reused between calls, so Choose resets FRes, which only the Ok button
 * sets, before each run.
 */
#include "readers/ui/supplementary_files_form.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <filesystem>

TSupplemFilesForm::TSupplemFilesForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Supplementary files");
    setModal(true);
    auto* v = new QVBoxLayout(this);
    UpLabel = new QLabel(this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setTabChangesFocus(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    v->addWidget(UpLabel);
    v->addWidget(Memo1);
    auto* b = new QHBoxLayout;
    AddFileButton = new QPushButton("Add file", this);
    OkButton = new QPushButton("Ok", this);
    CancelButton = new QPushButton("Cancel", this);
    b->addWidget(AddFileButton);
    b->addStretch();
    b->addWidget(OkButton);
    b->addWidget(CancelButton);
    v->addLayout(b);
    connect(OkButton, &QPushButton::clicked, this, [this] {
        FRes = true;
        accept();
    });
    connect(CancelButton, &QPushButton::clicked, this, [this] { reject(); });
    connect(AddFileButton, &QPushButton::clicked, this, [this] {
        // The picker opens in the folder of FSourceFile, which Choose sets before showing the
        // window.
        const QString folder = QString::fromStdString(std::filesystem::path(FSourceFile).parent_path().string());
        const std::string f = QFileDialog::getOpenFileName(this, "Add file", folder).toStdString();
        // Cancelling the picker gives an empty name, which adds no line.
        if (!f.empty()) Memo1->appendPlainText(QString::fromStdString(f));
    });
    resize(520, 260);
}

std::optional<std::vector<std::string>> TSupplemFilesForm::Choose(const std::string& label, const std::string& file,
                                                                   const std::vector<std::string>& proposed) {
    FSourceFile = file;
    UpLabel->setText(QString::fromStdString(label));
    QStringList l;
    for (const auto& p : proposed) l << QString::fromStdString(p);
    Memo1->setPlainText(l.join('\n'));
    FRes = false;
    Memo1->setFocus();
    exec();
    if (!FRes) return std::nullopt;
    std::vector<std::string> lines;
    // Names are trimmed and blank lines dropped. Confirming an empty box gives an empty vector,
    // which differs from the nullopt of a cancelled window.
    for (const QString& n : Memo1->toPlainText().split('\n', Qt::SkipEmptyParts))
        if (!n.trimmed().isEmpty()) lines.push_back(n.trimmed().toStdString());
    return lines;
}

std::string TSupplemFilesForm::GetSupplemnFilesForxtc(const std::string& trajectory,
                                                      const std::vector<std::string>& proposed) {
    auto r = Choose(".gro file", trajectory, proposed);
    return r && r->size() == 1 ? r->front() : std::string();
}

TSupplemFilesForm& SupplemFilesForm() {
    // Built on the first call, which therefore needs a running QApplication, and not destroyed at
    // exit, when the application object may already be gone.
    static TSupplemFilesForm* form = new TSupplemFilesForm();
    return *form;
}
