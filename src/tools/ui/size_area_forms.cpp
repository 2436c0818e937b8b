/*
 * Runs two geometry calculations on a molecule and shows each result twice, as numbers in
 * read-only fields and as objects drawn in the scene. A run takes separately owned molecule data
 * with radii, computes behind the progress window, and on success replaces its earlier drawing
 * before filling the fields. A stopped or failed run returns before that replacement, so the
 * former result stays. Closing a window removes what it drew. Enter and copy handling are attached
 * through the OnEnter and OnCopy hooks of the base window.
 */
#include "tools/ui/size_area_forms.h"
#include "foundation/ui/web_pages.h"

#include "foundation/number_format.h"
#include "foundation/progress_windows.h"
#include "foundation/ui/window_placement.h"
#include "molecule/current_molecule.h"
#include "molecule/ui/molecule_window_hooks.h"
#include "platform/clipboard.h"
#include "platform/event_pump.h"
#include "platform/notifier.h"
#include "scene/ui/style_form_helpers.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace geometryformsimpl {
QLineEdit* ResultEdit(QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setReadOnly(true);
    return e;
}

// Gives one sphere per atom, in atom order. The radii list may be shorter than the atom list: with
// 5 atoms and 3 radii, atoms 3 and 4 get radius 0 instead of a read past the end.
std::vector<TToolSphere> SpheresOf(const TMolDataWithRads& m) {
    std::vector<TToolSphere> s;
    for (int i = 0; i < m.AtomsCount(); ++i)
        s.push_back({m.Atom(i).Pos, i < int(m.FAtomRads.size()) ? m.FAtomRads[std::size_t(i)] : 0.0});
    return s;
}
} // namespace geometryformsimpl

TCollDiamForm::TCollDiamForm(QWidget* parent, TMolecule& mol, TPicture& pic, TScene& scene)
    : TCalcWindow(parent), Shown(pic, scene), FMol(mol) {
    using geometryformsimpl::ResultEdit;
    setWindowTitle("Collisional diameter computation");
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* lay = new QVBoxLayout(this);
    auto* g = new QGridLayout();
    const char* names[3] = {"A=", "B=", "C="};
    // Holds the addresses of the members, so the loop both creates each field and stores it in
    // aedit, bedit or cedit.
    QLineEdit** edits[3] = {&aedit, &bedit, &cedit};
    for (int i = 0; i < 3; ++i) {
        g->addWidget(new QLabel(names[i], this), i, 0);
        *edits[i] = ResultEdit(this);
        g->addWidget(*edits[i], i, 1);
        g->addWidget(new QLabel("Angs", this), i, 2);
    }
    lay->addLayout(g);
    lay->addWidget(new QLabel("The collision diameter for this molecule ((A*B*C)^1/3) is:", this));
    auto* row = new QHBoxLayout();
    ABCEdit = ResultEdit(this);
    row->addWidget(ABCEdit);
    row->addWidget(new QLabel("Angs", this));
    lay->addLayout(row);
    auto* buttons = new QHBoxLayout();
    Button3 = new QPushButton("Copy", this);
    Button2 = new QPushButton("Help", this);
    Button1 = new QPushButton("Close", this);
    for (QPushButton* b : {Button3, Button2, Button1}) {
        // In a dialog Enter can press an auto-default button; turning that off leaves the key to
        // OnEnter, set below.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    lay->addLayout(buttons);
    connect(Button3, &QPushButton::clicked, this, [this] { CopyClick(); });
    connect(Button2, &QPushButton::clicked, this, [] { OpenHelpPage("colldiamwindow.html"); });
    connect(Button1, &QPushButton::clicked, this, &QWidget::close);
    OnEnter = [this] { ComputeAndShowDiam(); };
    OnCopy = [this] { CopyClick(); };
    AlignForm(this, 0, -0.8);
}

void TCollDiamForm::ComputeAndShowDiam() {
    if (qv::RefuseWhileBusy()) return;
    if (FMol.AtomsCount == 0) return;
    // The spheres are not atoms of the molecule, so a second run sees the molecule alone.
    std::unique_ptr<TMolDataWithRads> m = FMol.GetCurMolDataWithVanRadii(true);
    if (!m || m->AtomsCount() == 0) return;
    TCollBox box;
    bool done = false;
    {
        // The inner block ends the guard's life before anything is drawn, whichever way the
        // computation is left, exceptions included.
        TProgressShowForm& form = ProgressShowForm();
        form.PrepareWithCaption(1, "Computing collisional diameter", "Stop");
        TFinishGuard<TProgressShowForm> guard(form);
        // A Progress callback that is set takes the place of the progress window's own one,
        // although the window is still prepared.
        done = ComputeCollisionBox(*m, box, Progress ? Progress : form.AsOutProc(), SearchThreads);
    }
    if (!done) return;
    // From here on the run has succeeded. The old drawing goes before the new one is added, so the
    // scene matches the numbers in the fields.
    Shown.Remove();
    Shown.ShowSpheres(geometryformsimpl::SpheresOf(*m));
    aedit->setText(QStr(FloatToStr(box.a)));
    bedit->setText(QStr(FloatToStr(box.b)));
    cedit->setText(QStr(FloatToStr(box.c)));
    // With edges 8, 4 and 2 the formula on the label gives the cube root of 64, that is 4.
    ABCEdit->setText(QStr(FloatToStr(box.Diam())));
    for (const TBoxEdge& e : CollBoxEdges(box)) Shown.AddEdge(e.pos, e.vect, e.caption);
    ToolsCenterView(FMol);
    show();
    raise();
}

void TCollDiamForm::RestoreOldAtoms() { Shown.Remove(); }

void TCollDiamForm::CopyClick() {
    // Selecting is visual feedback; the text copied is the whole field, whatever the user had
    // marked.
    ABCEdit->selectAll();
    qv::GetClipboard().SetText(StdStr(ABCEdit->text()));
}

void TCollDiamForm::closeEvent(QCloseEvent* e) {
    // The Close button comes through here too, since it calls close(). A plain hide() sends no
    // close event and would leave the drawing in the scene.
    if (Shown.Shown()) {
        RestoreOldAtoms();
    }
    TCalcWindow::closeEvent(e);
}

TMolSquareCalcForm::TMolSquareCalcForm(QWidget* parent, TMolecule& mol, TPicture& pic, TScene& scene)
    : TCalcWindow(parent), Shown(pic, scene), FMol(mol) {
    using geometryformsimpl::ResultEdit;
    setWindowTitle("Molecular area calculator");
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel("A=", this), 0, 0);
    aedit = ResultEdit(this);
    g->addWidget(aedit, 0, 1);
    g->addWidget(new QLabel("Angs", this), 0, 2);
    g->addWidget(new QLabel("B=", this), 1, 0);
    bedit = ResultEdit(this);
    g->addWidget(bedit, 1, 1);
    g->addWidget(new QLabel("Angs", this), 1, 2);
    g->addWidget(new QLabel("The area of the rectangle (A*B) is:", this), 2, 0, 1, 3);
    SquareEdit = ResultEdit(this);
    g->addWidget(SquareEdit, 3, 1);
    g->addWidget(new QLabel("Angs**2", this), 3, 2);
    g->addWidget(new QLabel("The area of the filled region is:", this), 4, 0, 1, 3);
    AreaEdit = ResultEdit(this);
    g->addWidget(AreaEdit, 5, 1);
    g->addWidget(new QLabel("Angs**2", this), 5, 2);
    auto* help = new QPushButton("Help", this);
    auto* close = new QPushButton("Close", this);
    help->setAutoDefault(false);
    close->setAutoDefault(false);
    g->addWidget(help, 6, 0);
    g->addWidget(close, 6, 2);
    connect(help, &QPushButton::clicked, this, [] { OpenHelpPage("colldiamwindow.html"); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    OnEnter = [this] { ComputeAndShowSquare(); };
    OnCopy = [this] { qv::GetClipboard().SetText(StdStr(AreaEdit->text())); };
    AlignForm(this, 0, -0.95);
}

void TMolSquareCalcForm::ComputeAndShowSquare() {
    if (qv::RefuseWhileBusy()) return;
    std::vector<int> chosen;
    const TSelected& sel = FMol.selected;
    // The list is read from index 1, so element 0 is skipped: with selnum 3 the atoms come from
    // elements 1, 2 and 3. The size test ends the loop if the array is shorter than selnum says.
    for (int k = 1; k <= sel.selnum && k < int(sel.selatoms.size()); ++k) chosen.push_back(sel.selatoms[std::size_t(k)].atomnum);
    if (chosen.size() < 3) {
        qv::GetNotifier().ShowMessage("At least 3 atoms must be selected which define a plane.");
        return;
    }
    std::unique_ptr<TMolDataWithRads> m = FMol.GetCurMolDataWithVanRadii(true);
    if (!m) return;
    TMolAreaResult res;
    bool done = false;
    {
        TProgressShowForm& form = ProgressShowForm();
        form.PrepareWithCaption(1, "Computing molecular area", "Stop");
        TFinishGuard<TProgressShowForm> guard(form);
        done = ComputeMolArea(*m, chosen, res, Progress ? Progress : form.AsOutProc(), SearchThreads);
    }
    if (!done) return;
    Shown.Remove();
    Shown.ShowSpheres(geometryformsimpl::SpheresOf(*m));
    Shown.ShowMesh(res.MeshCorners, res.MeshNormal);
    for (const TAreaEdge& e : res.Edges) Shown.AddEdge(e.pos, e.vect, e.caption);
    aedit->setText(QStr(FloatToStr(res.a)));
    bedit->setText(QStr(FloatToStr(res.b)));
    // The rectangle's area is worked out here, 5 by 4 giving 20, whereas the area of the filled
    // region comes ready from the computation.
    SquareEdit->setText(QStr(FloatToStr(res.a * res.b)));
    AreaEdit->setText(QStr(FloatToStr(res.Area)));
    // The atom numbers were copied to chosen at the start, so the selection can be dropped now. It
    // is kept after a stop, which allows a retry; after a success another run needs a new
    // selection.
    FMol.DeselectAll();
    ToolsCenterView(FMol);
    show();
    raise();
}

void TMolSquareCalcForm::RestoreOldAtoms() { Shown.Remove(); }

void TMolSquareCalcForm::closeEvent(QCloseEvent* e) {
    if (Shown.Shown()) {
        RestoreOldAtoms();
    }
    TCalcWindow::closeEvent(e);
}

// The window stores mol as a reference, so mol has to outlive it.
TCollDiamForm& CollDiamForm(QWidget& owner, TMolecule& mol, TPicture& pic, TScene& scene) {
    return styleforms::FormOf<TCollDiamForm>(owner, mol, pic, scene);
}

TMolSquareCalcForm& MolSquareCalcForm(QWidget& owner, TMolecule& mol, TPicture& pic, TScene& scene) {
    return styleforms::FormOf<TMolSquareCalcForm>(owner, mol, pic, scene);
}

void CloseSizeAreaWindows(QWidget& owner) {
    // Looks at direct children whose meta-object is exactly one of the two, so a subclass would
    // not match. That test is what makes the static_cast valid. Calling close() leads to
    // closeEvent, which removes the drawing.
    for (QObject* child : owner.children())
        if (child->metaObject() == &TCollDiamForm::staticMetaObject ||
            child->metaObject() == &TMolSquareCalcForm::staticMetaObject)
            static_cast<QWidget*>(child)->close();
}
