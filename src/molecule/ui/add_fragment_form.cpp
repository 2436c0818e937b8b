/*
 * Asks for a name and a library folder and stores a fragment there. AddFragment fills the fields
 * anew on each call, runs the window modally and passes the chosen folder's node to
 * StoreFragmentInFolder. The window itself is created once, by the first GetFragNameForm call, and
 * then reused.
 */
#include "molecule/ui/add_fragment_form.h"

#include "foundation/ui/window_placement.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace getfragname_detail {
TGetFragNameForm* gGetFragNameForm = nullptr;
// The byte count is passed along, so the text is read as UTF-8 without relying on a terminating
// zero.
QString QS(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
} // namespace getfragname_detail

TGetFragNameForm::TGetFragNameForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Add fragment to database");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    NameEdit = new QLineEdit(this);
    FolderCombo = new QComboBox(this);
    FolderCombo->setMinimumWidth(220);
    OkButton = new QPushButton("Ok", this);
    CancelButton = new QPushButton("Cancel", this);
    OkButton->setDefault(true);
    auto* l = new QGridLayout(this);
    l->addWidget(new QLabel("Fragment name:", this), 0, 0, 1, 2);
    l->addWidget(NameEdit, 1, 0, 1, 2);
    l->addWidget(new QLabel("Directory to store fragment:", this), 2, 0, 1, 2);
    l->addWidget(FolderCombo, 3, 0, 1, 2);
    l->addWidget(OkButton, 4, 0);
    l->addWidget(CancelButton, 4, 1);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    AlignForm(this, 0, -0.7);
}

bool TGetFragNameForm::AddFragment(const TFragmentData& data) {
    const std::string name = FragmentName(data);
    NameEdit->setText(getfragname_detail::QS(name));
    // FFolders and the combo items are filled in the same order, so a combo index is also an index
    // into FFolders; sorting or filtering one alone would store into the wrong folder.
    FFolders = FragmentFolderList(fragments);
    FolderCombo->clear();
    for (const auto& f : FFolders) FolderCombo->addItem(getfragname_detail::QS(f.text));
    FolderCombo->setCurrentIndex(DefaultFragmentFolder(FFolders, name));
    if (exec() != QDialog::Accepted) return false;
    const int i = FolderCombo->currentIndex();
    // With no folder to choose the combo index is -1, and "Ok" then stores nothing and returns
    // false.
    if (i < 0 || i >= static_cast<int>(FFolders.size())) return false;
    StoreFragmentInFolder(*FFolders[static_cast<size_t>(i)].node, data, NameEdit->text().toStdString());
    return true;
}

TGetFragNameForm& GetFragNameForm() {
    if (!getfragname_detail::gGetFragNameForm) getfragname_detail::gGetFragNameForm = new TGetFragNameForm();
    return *getfragname_detail::gGetFragNameForm;
}
