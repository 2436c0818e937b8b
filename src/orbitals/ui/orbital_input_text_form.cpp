/*
 * Generates input text for an orbital list from the options in the window and shows it in an
 * editable memo. ShowOrbitals stores the list and format and sets the controls; from then on each
 * control change leads through UpdateMemo to Options and the global GetMosText. The list is
 * borrowed by pointer, so it must outlive the use of the window, and a null pointer means that
 * there is nothing to generate. Saving generates the text again from the same options instead of
 * reading the memo.
 */
#include "orbitals/ui/orbital_input_text_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "foundation/safe_save.h"
#include "foundation/text_helpers.h"
#include "platform/notifier.h"

TTextMOShowForm::TTextMOShowForm(QWidget* parent) : QDialog(parent) {
    setObjectName("TextMOShowForm");
    setWindowTitle("Molecular orbitals in input format");
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setModal(false);
    setMinimumWidth(450);
    resize(800, 600);
    auto* top = new QVBoxLayout(this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setReadOnly(false);
    QFont mono("Courier New");
    mono.setStyleHint(QFont::Monospace);
    Memo1->setFont(mono);
    top->addWidget(Memo1, 1);
    auto* opts = new QGridLayout;
    top->addLayout(opts);
    PrintCoordsCheck = new QCheckBox("Print atomic coordinates", this);
    PrintBasisCheck = new QCheckBox("Print the basis set as non-standard", this);
    opts->addWidget(PrintCoordsCheck, 0, 0);
    opts->addWidget(PrintBasisCheck, 1, 0);
    IntFuncsInMOsGroup = new QGroupBox(this);
    auto* gl = new QVBoxLayout(IntFuncsInMOsGroup);
    KeepInternalRadio = new QRadioButton("Keep them as spherical", IntFuncsInMOsGroup);
    ConvertToCartRadio = new QRadioButton("Convert them into Cartesian", IntFuncsInMOsGroup);
    gl->addWidget(KeepInternalRadio);
    gl->addWidget(ConvertToCartRadio);
    opts->addWidget(IntFuncsInMOsGroup, 0, 1, 2, 1);
    opts->addWidget(new QLabel("Number of alpha MOs to be printed ", this), 2, 0);
    AlphaMOsNumEdit = new QLineEdit(this);
    AlphaMOsNumEdit->setObjectName("AlphaMOsNumEdit");
    opts->addWidget(AlphaMOsNumEdit, 2, 1);
    opts->addWidget(new QLabel("Number of beta MOs to be printed  ", this), 3, 0);
    BetaMOsNumEdit = new QLineEdit(this);
    BetaMOsNumEdit->setObjectName("BetaMOsNumEdit");
    opts->addWidget(BetaMOsNumEdit, 3, 1);
    auto* buttons = new QHBoxLayout;
    top->addLayout(buttons);
    auto* update = new QPushButton("Update", this);
    auto* save = new QPushButton("Save to file", this);
    auto* copy = new QPushButton("Copy", this);
    auto* close = new QPushButton("Close", this);
    for (QPushButton* b : {update, save, copy, close}) {
        // Enter in one of the number fields should only regenerate the text; an auto-default
        // button of the dialog would be clicked by it as well.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    connect(update, &QPushButton::clicked, this, &TTextMOShowForm::UpdateMemo);
    // The basis choice is open only while coordinates are printed. Disabling the box does not
    // uncheck it, so Options still reports its last state.
    connect(PrintCoordsCheck, &QCheckBox::toggled, this, [this](bool on) {
        PrintBasisCheck->setEnabled(on);
        UpdateMemo();
    });
    connect(PrintBasisCheck, &QCheckBox::toggled, this, &TTextMOShowForm::UpdateMemo);
    // One connection serves both radio buttons: they exclude each other, so this one toggles on
    // every switch, and the text is generated once per switch.
    connect(KeepInternalRadio, &QRadioButton::toggled, this, &TTextMOShowForm::UpdateMemo);
    connect(AlphaMOsNumEdit, &QLineEdit::returnPressed, this, &TTextMOShowForm::UpdateMemo);
    connect(BetaMOsNumEdit, &QLineEdit::returnPressed, this, &TTextMOShowForm::UpdateMemo);
    // Copies the memo as it stands, including what the user has typed into it, and leaves the text
    // selected.
    connect(copy, &QPushButton::clicked, this, [this] {
        Memo1->selectAll();
        QApplication::clipboard()->setText(Memo1->toPlainText());
    });
    connect(save, &QPushButton::clicked, this, [this] {
        QString filter;
        const QString name = QFileDialog::getSaveFileName(this, "Save orbitals", QString(),
                                                          "Text file (*.txt);;Any file (*)", &filter);
        // An empty name means that the user cancelled. The extension is added only under the text
        // filter; with the other filter the name stays as typed.
        if (name.isEmpty()) return;
        std::string n = name.toStdString();
        if (filter.startsWith("Text")) n = AddExt(n, "txt");
        SaveToFile(n);
    });
    connect(close, &QPushButton::clicked, this, &QDialog::close);
}

TOrbitalTextOptions TTextMOShowForm::Options() const {
    TOrbitalTextOptions o;
    o.printcoords = PrintCoordsCheck->isChecked();
    o.printbasis = PrintBasisCheck->isChecked();
    o.converttocart = ConvertToCartRadio->isChecked();
    // The counts travel as text, only trimmed; they are not checked or converted here.
    o.alphacount = AlphaMOsNumEdit->text().trimmed().toStdString();
    o.betacount = BetaMOsNumEdit->text().trimmed().toStdString();
    return o;
}

std::string TTextMOShowForm::GetMosText() const {
    if (!forbitals) return {};
    std::string text;
    // The leading :: is required, since the plain name would find this method and not the free
    // function that builds the lines.
    for (const std::string& l : ::GetMosText(*forbitals, FFormat, Options())) text += l + "\n";
    return text;
}

void TTextMOShowForm::UpdateMemo() {
    if (forbitals) Memo1->setPlainText(QString::fromStdString(GetMosText()));
}

// Needs a list set by a successful ShowOrbitals. Lines end in CR LF here, unlike the bare LF of
// the memo. A failed write is reported to the user and gives false, but an exception from
// generating the text passes to the caller, because that happens before the try.
bool TTextMOShowForm::SaveToFile(const std::string& filename) {
    std::string text;
    for (const std::string& l : ::GetMosText(*forbitals, FFormat, Options())) text += l + "\r\n";
    try {
        SafeSaveBytes(filename, text);
        return true;
    } catch (const std::exception& e) {
        qv::GetNotifier().ShowMessage(e.what(), qv::MessageKind::Error);
        return false;
    }
}

bool TTextMOShowForm::ShowOrbitals(const TOrbitalsMatrixList& orbitals, ttextmoformat orbformat) {
    // Checked before anything is changed, so a refused list leaves the window with its previous
    // list and text.
    const std::string refusal = OrbitalTextRefusal(&orbitals);
    if (!refusal.empty()) {
        qv::GetNotifier().ShowMessage(refusal, qv::MessageKind::Error);
        return false;
    }
    // Setting the check boxes and radio buttons below fires toggled and so UpdateMemo, which does
    // nothing while the pointer is null. Otherwise the previous list would be printed with
    // half-set options.
    forbitals = nullptr;  // no text while the controls are set
    FFormat = orbformat;
    bool spherical = false;
    // The caption call also fills in spherical, so it must come before the lines that enable the
    // controls.
    IntFuncsInMOsGroup->setTitle(QString::fromStdString(SphericalFunctionsCaption(orbitals, spherical)));
    IntFuncsInMOsGroup->setEnabled(spherical);
    // Keeping spherical functions is offered for tmGauss only; tmGAMESS starts with the conversion
    // selected.
    KeepInternalRadio->setEnabled(spherical && orbformat == tmGauss);
    ConvertToCartRadio->setEnabled(spherical);
    if (orbformat == tmGAMESS) ConvertToCartRadio->setChecked(true);
    else KeepInternalRadio->setChecked(true);
    PrintCoordsCheck->setChecked(true);
    PrintBasisCheck->setChecked(true);
    PrintBasisCheck->setEnabled(true);
    const TOrbitalTextOptions o = DefaultOrbitalTextOptions(orbitals, orbformat);
    AlphaMOsNumEdit->setText(QString::fromStdString(o.alphacount));
    BetaMOsNumEdit->setText(QString::fromStdString(o.betacount));
    // The beta field is open only when the list has exactly two normal matrices.
    BetaMOsNumEdit->setEnabled(orbitals.GetNormalMatrixesCount() == 2);
    forbitals = &orbitals;
    UpdateMemo();
    show();
    raise();
    return true;
}

TTextMOShowForm& TextMOShowForm() {
    static TTextMOShowForm* form = new TTextMOShowForm();
    return *form;
}
