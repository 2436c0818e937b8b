/*
 * Shows the shared scheme list in a modeless window and lets the user pick, edit, reorder, clone,
 * delete and save schemes. The list and its current index live in SchemesData, and the widget is
 * just a view of them: after a structural change the handlers call ShowSchemes to rebuild the rows
 * and then UpdateComponents to select the current one again. Picking a row writes the index to
 * SchemesData and calls ApplyCurScheme for the picture.
 */
#include "scene/ui/schemes_list_form.h"

#include "foundation/ui/window_placement.h"
#include "scene/scheme_list_state.h"
#include "scene/scheme_files.h"
#include "scene/style_edits.h"
#include "scene/ui/style_form_helpers.h"
#include "scene/ui/scheme_editor.h"

#include <QGridLayout>
#include <QInputDialog>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

using styleforms::QS;

Tfrmschemes::Tfrmschemes(QWidget* parent, TPicture& pic, TScene& scene, TMolecule& mol)
    : QDialog(parent), FPicture(pic), FScene(scene), FMolecule(mol) {
    setWindowTitle("Display schemes list");
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    setModal(false);
    schemeslist = new QListWidget(this);
    UpButton = new QToolButton(this);
    UpButton->setArrowType(Qt::UpArrow);
    DownButton = new QToolButton(this);
    DownButton->setArrowType(Qt::DownArrow);
    EditButton = new QPushButton("Edit scheme", this);
    RandomButton = new QPushButton("Set random colors", this);
    SaveAllButton = new QPushButton("Save all", this);
    CloneButton = new QPushButton("Clone scheme", this);
    DeleteButton = new QPushButton("Delete", this);
    CloseButton = new QPushButton("Close", this);
    auto* g = new QGridLayout(this);
    g->addWidget(schemeslist, 0, 0, 8, 1);
    g->addWidget(UpButton, 0, 1);
    g->addWidget(DownButton, 1, 1);
    // The arrows take rows 0 and 1 and the six buttons rows 2 to 7, which matches the eight rows
    // the list spans; another button needs a larger span.
    int row = 2;
    for (QPushButton* b : {EditButton, RandomButton, SaveAllButton, CloneButton, DeleteButton, CloseButton})
        g->addWidget(b, row++, 1);
    // These signals come from user actions only, so setCurrentRow in UpdateComponents does not
    // apply the scheme a second time.
    connect(schemeslist, &QListWidget::itemClicked, this, [this] { SchemeClicked(schemeslist->currentRow()); });
    connect(schemeslist, &QListWidget::itemActivated, this, [this] { SchemeClicked(schemeslist->currentRow()); });
    connect(UpButton, &QToolButton::clicked, this, &Tfrmschemes::UpClick);
    connect(DownButton, &QToolButton::clicked, this, &Tfrmschemes::DownClick);
    connect(EditButton, &QPushButton::clicked, this, &Tfrmschemes::EditCurScheme);
    connect(RandomButton, &QPushButton::clicked, this, &Tfrmschemes::RandomColorsClick);
    connect(SaveAllButton, &QPushButton::clicked, this, &Tfrmschemes::SaveAllClick);
    connect(CloneButton, &QPushButton::clicked, this, &Tfrmschemes::CloneClick);
    connect(DeleteButton, &QPushButton::clicked, this, &Tfrmschemes::DeleteClick);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::close);
    resize(360, 300);
    AlignForm(this, 0, -0.6);
}

void Tfrmschemes::Proceed() {
    ShowSchemes();
    UpdateComponents();
    show();
    raise();
}

// clear also drops the selected row, so a call to UpdateComponents has to follow.
void Tfrmschemes::ShowSchemes() {
    schemeslist->clear();
    for (int i = 0; i < SchemesData.SchemesCount; ++i)
        schemeslist->addItem(QS(SchemesData.schemes[static_cast<std::size_t>(i)]->name));
}

void Tfrmschemes::UpdateComponents() { schemeslist->setCurrentRow(SchemesData.curscheme); }

void Tfrmschemes::SchemeClicked(int row) {
    // currentRow is -1 when nothing is selected.
    if (row < 0 || row >= SchemesData.SchemesCount) return;
    SchemesData.curscheme = row;
    ApplyCurScheme(FPicture, FScene, FMolecule);
}

void Tfrmschemes::EditCurScheme() {
    ApplyCurScheme(FPicture, FScene, FMolecule);
    // This window stays on top and would get in the way of the editor. EditScheme returns only
    // when the editor is closed, so show runs after that.
    hide();
    schemeeditform(*this, FPicture, FScene, FMolecule).EditScheme(DrawScheme(FPicture));
    show();
    UpdateComponents();
    SchemesData.SchemesChanged = true;
}

// name is both the proposal and the result. Cancel leaves it unchanged and returns false, while an
// empty text confirmed with Ok counts as an answer.
bool Tfrmschemes::AskName(std::string& name) {
    bool ok = false;
    const QString t =
        QInputDialog::getText(this, "Quorvanta", "Enter new scheme`s name", QLineEdit::Normal, QS(name), &ok);
    if (ok) name = styleforms::SS(t);
    return ok;
}

void Tfrmschemes::CloneClick() {
    // Checked before asking, so the user does not type a name in vain. Throwing inside Showing
    // presents the message the same way as other errors.
    if (SchemesData.Full()) {
        styleforms::Showing([] {
            throw EQuorvantaError("The list holds " + std::to_string(TSchemesData::MaxSchemes) +
                                  " schemes: no more can be added.");
        });
        return;
    }
    std::string name = ProposedCloneName();
    if (!AskName(name)) return;
    if (!CloneScheme(name)) return;
    ShowSchemes();
    UpdateComponents();
    SchemesData.SchemesChanged = SchemesData.SchemesStructChanged = true;
}

void Tfrmschemes::DeleteClick() {
    // When nothing was removed, the rows and the change flags stay as they are.
    if (!RemoveCurScheme(FPicture, FScene, FMolecule)) return;
    ShowSchemes();
    UpdateComponents();
    SchemesData.SchemesChanged = SchemesData.SchemesStructChanged = true;
}

void Tfrmschemes::UpClick() {
    if (!MoveCurSchemeUp()) return;
    ShowSchemes();
    UpdateComponents();
}

void Tfrmschemes::DownClick() {
    if (!MoveCurSchemeDown()) return;
    ShowSchemes();
    UpdateComponents();
}

// Works on the row selected in the widget and makes it current first, so the scheme that is
// recoloured is also the one applied.
void Tfrmschemes::RandomColorsClick() {
    const int row = schemeslist->currentRow();
    if (row < 0 || row >= SchemesData.SchemesCount) return;
    SchemesData.curscheme = row;
    SchemesData.schemes[static_cast<std::size_t>(row)]->SetRandomColors();
    // Reset ahead of ApplyCurScheme, so that call already sees -1, an index no scheme has.
    SchemesData.mainscheme = -1;
    ApplyCurScheme(FPicture, FScene, FMolecule);
}

void Tfrmschemes::SaveAllClick() { styleforms::Showing([] { SaveAllSchemes(); }); }

Tfrmschemes& frmschemes(QWidget& owner, TPicture& pic, TScene& scene, TMolecule& mol) {
    return styleforms::FormOf<Tfrmschemes>(owner, pic, scene, mol);
}
