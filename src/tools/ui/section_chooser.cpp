/*
 * Asks the user to pick one name from a list in a modal dialog. GetOrbitals refills the list,
 * blocks in exec and turns the outcome into an index; a double click on a row accepts just as Ok
 * does. One dialog object serves all calls made through the accessor.
 */
#include "tools/ui/section_chooser.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TChooseOrbSecForm::TChooseOrbSecForm(QWidget* parent) : QDialog(parent) {
    setObjectName("ChooseOrbSecForm");
    setWindowTitle("Choose orbitals source");
    resize(420, 300);
    auto* top = new QVBoxLayout(this);
    ListBox1 = new QListWidget(this);
    top->addWidget(ListBox1, 1);
    auto* b = new QHBoxLayout;
    top->addLayout(b);
    auto* ok = new QPushButton("Ok", this);
    auto* cancel = new QPushButton("Cancel", this);
    ok->setDefault(true);
    b->addStretch(1);
    b->addWidget(ok);
    b->addWidget(cancel);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}

int TChooseOrbSecForm::GetOrbitals(const std::vector<std::string>& names) {
    ListBox1->clear();
    for (const auto& n : names) ListBox1->addItem(QString::fromStdString(n));
    // The last name is preselected: with three names, row 2. An empty list has no current row, so
    // accepting it also returns -1.
    if (!names.empty()) ListBox1->setCurrentRow(static_cast<int>(names.size()) - 1);
    ListBox1->setFocus();
    if (exec() != QDialog::Accepted) return -1;
    return ListBox1->currentRow();
}

TChooseOrbSecForm& ChooseOrbSecForm() {
    static TChooseOrbSecForm* form = new TChooseOrbSecForm();
    return *form;
}
