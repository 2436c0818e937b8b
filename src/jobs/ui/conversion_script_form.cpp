/*
 * Collects conversion settings in a dialog and turns them into a script shown in ResMemo.
 * ScriptSettings reads the widgets into a TConversionScript, GenerateScript passes that to the
 * shell or batch line builder, and GenerateAndSave writes out what ResMemo then holds.
 * WatchEnabled keeps the property inputs in step with the file type. One window lives behind
 * BatScriptsForm, and closing only hides it, so entries survive until it is shown again.
 */
#include "jobs/ui/conversion_script_form.h"

#include "foundation/safe_save.h"
#include "foundation/text_helpers.h"
#include "foundation/ui/window_placement.h"
#include "jobs/ui/batch_list_form.h"
#include "jobs/ui/choose_folder_form.h"
#include "platform/clipboard.h"
#include "platform/notifier.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <filesystem>
#include <system_error>

namespace batscripts {

// Follows the same rule as TBatchListForm::ListLines: "out\nlog\n" gives two lines, blank lines in
// between are kept, and an empty memo gives none.
std::vector<std::string> MemoLines(const QPlainTextEdit* memo) {
    QString text = memo->toPlainText();
    if (text.isEmpty()) return {};
    if (text.endsWith('\n')) text.chop(1);
    std::vector<std::string> r;
    for (const QString& l : text.split('\n')) r.push_back(l.toStdString());
    return r;
}

} // namespace batscripts

TBatScriptsForm::TBatScriptsForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Generate .bat file");
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* l = new QGridLayout(this);
    SourceDirsMemo = new QPlainTextEdit(this);
    SourceDirsMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    ExtensionsMemo = new QPlainTextEdit(this);
    ExtensionsMemo->setPlainText("out\nlog");
    ExtensionsMemo->setMaximumWidth(120);
    ProducedFileTypesCombo = new QComboBox(this);
    // The order must match the ck constants, because the combo index is compared with ckMfj and
    // stored as the script's Kind without translation.
    ProducedFileTypesCombo->addItems({"XYZ files (.xyz)", "MFJ files (.mfj)", "Jpeg images (.jpg)"});
    ProducedFileTypesCombo->setCurrentIndex(ckJpg);
    DestDirEdit = new QLineEdit(this);
    SavePropsCheck = new QCheckBox("Save atomic properties", this);
    propnumlabel = new QLabel("Property num:", this);
    propnumedit = new QLineEdit("1", this);
    ShellRadio = new QRadioButton("Shell script (Linux)", this);
    WindowsRadio = new QRadioButton("Windows .bat file", this);
    // Radio buttons with the same parent exclude each other, so reading ShellRadio alone is enough
    // to know which script is wanted.
    ShellRadio->setChecked(true);
    ResMemo = new QPlainTextEdit(this);
    ResMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    ResMemo->setMinimumSize(560, 160);

    auto button = [this](const QString& caption, const std::function<void()>& f) {
        auto* b = new QPushButton(caption, this);
        b->setAutoDefault(false);
        // The handler holds its own copy of f, since the parameter is gone by the time the button
        // is clicked. Guarded shows a thrown error as a message.
        connect(b, &QPushButton::clicked, this, [f] { TBatchListForm::Guarded(f); });
        return b;
    };
    l->addWidget(new QLabel("Convert all files from the folder(s):", this), 0, 0);
    l->addWidget(new QLabel("With extensions:", this), 0, 1);
    l->addWidget(SourceDirsMemo, 1, 0);
    l->addWidget(ExtensionsMemo, 1, 1);
    l->addWidget(button("Add", [this] { AddSourceDir(); }), 1, 2, Qt::AlignTop);
    l->addWidget(new QLabel("Convert these files into:", this), 2, 0);
    l->addWidget(ProducedFileTypesCombo, 3, 0);
    auto* props = new QHBoxLayout();
    props->addWidget(SavePropsCheck);
    props->addWidget(propnumlabel);
    props->addWidget(propnumedit);
    l->addLayout(props, 3, 1, 1, 2);
    l->addWidget(new QLabel("Copy produced files into :", this), 4, 0);
    l->addWidget(DestDirEdit, 5, 0, 1, 2);
    l->addWidget(button("Browse", [this] { BrowseDestDir(); }), 5, 2);
    auto* kinds = new QHBoxLayout();
    kinds->addWidget(ShellRadio);
    kinds->addWidget(WindowsRadio);
    kinds->addStretch(1);
    l->addLayout(kinds, 6, 0, 1, 3);
    l->addWidget(ResMemo, 7, 0, 1, 3);
    auto* buttons = new QHBoxLayout();
    buttons->addWidget(button("Generate", [this] { GenerateScript(); }));
    buttons->addWidget(button("Copy", [this] { qv::GetClipboard().SetText(ResMemo->toPlainText().toStdString()); }));
    buttons->addWidget(button("Generate and save", [this] { GenerateAndSave(); }));
    // Hiding keeps the object and its fields; BatScriptsForm hands out the same window next time.
    buttons->addWidget(button("Close", [this] { hide(); }));
    l->addLayout(buttons, 8, 0, 1, 3);
    connect(ProducedFileTypesCombo, &QComboBox::currentIndexChanged, this, [this] { WatchEnabled(); });
    // The clicked signal reports user clicks only, not setChecked. Code that ticks the box has to
    // call WatchEnabled itself, or show the window through Proceed, which does.
    connect(SavePropsCheck, &QCheckBox::clicked, this, [this] { WatchEnabled(); });
    // The file type was set before the signals were connected, so the first enabled state has to
    // be worked out here.
    WatchEnabled();
    AlignForm(this);
}

void TBatScriptsForm::Proceed() {
    WatchEnabled();
    show();
    raise();
}

// The check box is usable only for MFJ, and the number only when the box is ticked as well.
// Disabling does not clear the tick, so switching to JPG and back to MFJ brings the earlier choice
// back.
void TBatScriptsForm::WatchEnabled() {
    const bool mfj = ProducedFileTypesCombo->currentIndex() == ckMfj;
    SavePropsCheck->setEnabled(mfj);
    propnumlabel->setEnabled(mfj && SavePropsCheck->isChecked());
    propnumedit->setEnabled(mfj && SavePropsCheck->isChecked());
}

TConversionScript TBatScriptsForm::ScriptSettings(bool& ok) const {
    TConversionScript s;
    // Stays true unless the number is really read, so bad text in propnumedit does no harm while
    // properties are off.
    ok = true;
    s.ProgramPath = QCoreApplication::applicationFilePath().toStdString();
    s.SourceDirs = batscripts::MemoLines(SourceDirsMemo);
    s.Extensions = batscripts::MemoLines(ExtensionsMemo);
    s.Kind = ProducedFileTypesCombo->currentIndex();
    s.DestDir = DestDirEdit->text().toStdString();
    // A tick left in the disabled box must not count, hence the test of the file type.
    s.SaveProps = s.Kind == ckMfj && SavePropsCheck->isChecked();
    // " 3 " is trimmed and gives 3; "2a" or an empty field sets ok to false.
    if (s.SaveProps) s.PropNum = propnumedit->text().trimmed().toInt(&ok);
    return s;
}

bool TBatScriptsForm::GenerateScript() {
    bool ok = true;
    const TConversionScript s = ScriptSettings(ok);
    if (!ok) {
        qv::GetNotifier().ShowMessage("'" + propnumedit->text().toStdString() + "' is not a valid integer value",
                                      qv::MessageKind::Error);
        return false;
    }
    const std::vector<std::string> lines = ShellRadio->isChecked() ? ConversionShLines(s) : ConversionBatLines(s);
    QStringList l;
    for (const std::string& line : lines) l << QString::fromStdString(line);
    ResMemo->setPlainText(l.join('\n'));
    return true;
}

void TBatScriptsForm::AddSourceDir() {
    std::string dir;
    if (!ChooseDirForm().GetDir(dir, this)) return;
    SourceDirsMemo->appendPlainText(QString::fromStdString(dir));
    // The added folder also replaces the destination, so after several additions the last one is
    // the target until it is edited.
    DestDirEdit->setText(QString::fromStdString(dir));
}

void TBatScriptsForm::BrowseDestDir() {
    std::string dir;
    if (ChooseDirForm().GetDir(dir, this)) DestDirEdit->setText(QString::fromStdString(dir));
}

void TBatScriptsForm::GenerateAndSave() {
    // Read once, so that the dialog filter, the extension, the line ends and the permissions all
    // follow the same choice.
    const bool shell = ShellRadio->isChecked();
    std::string name = TBatchListForm::AskSaveFile(
        this, shell ? "Shell scripts (*.sh);;Any file (*)" : ".bat files (*.bat);;Any file (*)", std::string());
    // The order matters: Cancel in the file dialog returns before ResMemo is regenerated, and an
    // invalid property number stops the save before a file is written.
    if (name.empty() || !GenerateScript()) return;
    name = AddExt(name, shell ? "sh" : "bat");
    // Taken from the memo that GenerateScript has just filled, so the file holds the text the user
    // sees.
    std::vector<std::string> lines = batscripts::MemoLines(ResMemo);
    SafeSaveLines(name, lines, shell ? "\n" : "\r\n");
    if (shell) {
        // The shell script can be started by its name.
        std::error_code ec;
        // The add option keeps the existing permission bits: 0644 becomes 0754. With ec a failure
        // does not throw, so the saved script stands even where permissions can't be changed.
        std::filesystem::permissions(name, std::filesystem::perms::owner_exec | std::filesystem::perms::group_exec,
                                     std::filesystem::perm_options::add, ec);
    }
}

TBatScriptsForm& BatScriptsForm() {
    // Created at the first call and never deleted, so no widget is destroyed during static
    // destruction, when the QApplication may already be gone.
    static TBatScriptsForm* form = new TBatScriptsForm();
    return *form;
}
