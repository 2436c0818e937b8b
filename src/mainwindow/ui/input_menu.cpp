#include "mainwindow/ui/input_menu.h"

#include "foundation/overloads.h"

#include <QAction>
#include <QInputDialog>
#include <QMenu>

#include "jobs/ui/basis_set_window.h"
#include "jobs/ui/zmatrix_builder_forms.h"
#include "mainwindow/caption_commands.h"
#include "mainwindow/ui/animation_frames_window.h"
#include "mainwindow/main_window_core.h"
#include "results/options.h"
#include "mainwindow/scene_services.h"
#include "mainwindow/ui/fragments_extractor.h"
#include "results/ui/hint_form.h"
#include "mainwindow/ui/main_form.h"
#include "mainwindow/ui/picture_input.h"
#include "molecule/current_molecule.h"
#include "molecule/atom_bond_objects.h"
#include "mainwindow/ui/edit_menu.h"
#include "platform/event_pump.h"
#include "platform/notifier.h"
#include "results/result_data.h"
#include "scene/molecule_display.h"
#include "scene/overlay_objects.h"
#include "tools/ui/size_area_forms.h"
#include "tools/ui/ged_windows.h"
#include "tools/ui/selection_windows.h"

std::string FragmentsExtractorRefusal(TMolecule& mol) {
    if (mol.GetSelectedAtomsArray().empty()) return "At least one atom must be selected.";
    if (mol.BondsCount == 0) return "No bonds present in molecule.";
    return {};
}

void StartZmatBuild(TMainForm* form, int format) {
    if (qv::RefuseWhileBusy()) return;
    if (format != 1 && HintWindowsAllowed) {
        HintForm()->ShowSpecialHint(0);
        if (format == 2 && !Options.GetCurShowSpecialHints(0)) HintForm()->ShowSpecialHint(1);
    }
    if (TPictureInput* p = form->PictureInput()) p->SetEditing(false);
    ZmatParamsForm().GetZmat(form->Core.Doc.Molecule, format, form->Core.ChargeMult());
}

void BuildZmatrixMenu(TMainForm* form, QMenu* filemenu) {
    QMenu* m = filemenu->addMenu("Build Z-matrix");
    m->menuAction()->setObjectName("BuildZmatrixItem");
    const char* names[] = {"Gaussianformat1", "KCEDformat1", "GAMESSformatwithZMTsection1", "Molproformat1"};
    const char* captions[] = {"Gaussian format", "KCED format", "GAMESS format (with $ZMAT section)", "Molpro format"};
    for (int f = 0; f < 4; ++f) {
        QAction* a = m->addAction(captions[f]);
        a->setObjectName(names[f]);
        QObject::connect(a, &QAction::triggered, form, [form, f] { StartZmatBuild(form, f); });
    }
}

void BuildInputToolsItems(TMainForm* form, QMenu* tools) {
    QMenu* section = tools->addMenu("Create section for input file");
    QAction* gamess = section->addAction("GAMESS-US ($basis, $ecp only)");
    gamess->setObjectName("Gamessbasisecponly1");
    QObject::connect(gamess, &QAction::triggered, form,
                     [form] { ShowBasisInputWindow(form->Core.Doc.Molecule, btGamess, form->Core.ChargeMult()); });
    QAction* gauss = section->addAction("Gaussian (basis sets, ecp)");
    gauss->setObjectName("Gaussianbasissetsecp1");
    QObject::connect(gauss, &QAction::triggered, form,
                     [form] { ShowBasisInputWindow(form->Core.Doc.Molecule, btGauss, form->Core.ChargeMult()); });

    QMenu* ged = tools->addMenu("GED tools");
    QAction* terms = ged->addAction("Group distances in molecule");
    terms->setObjectName("Analizetermsinmolecule1");
    QObject::connect(terms, &QAction::triggered, form, [form] { TermsShowForm().ShowTerms(form->Core.Doc.Molecule); });
    QAction* coords = ged->addAction("Enumerate internal coordinates");
    coords->setObjectName("Analizeinternalcoordinates1");
    QObject::connect(coords, &QAction::triggered, form, [form] { CoordsShowForm().ShowCoords(form->Core.Doc.Molecule); });

    QAction* extractor = tools->addAction("Fragments Extractor");
    extractor->setObjectName("FragmentsExtractor1");
    QObject::connect(extractor, &QAction::triggered, form, [form] {
        TMolecule& mol = form->Core.Doc.Molecule;
        const std::string refusal = FragmentsExtractorRefusal(mol);
        if (!refusal.empty()) {
            qv::GetNotifier().ShowMessage(refusal);
            return;
        }
        FragmentsExtractorForm(*form, mol).ProceedExtraction(nullptr);
    });

    QMenu* size = nullptr;
    for (QAction* a : tools->actions())
        if (a->menu() && a->text() == "Calculate effective size or area of current molecule") size = a->menu();
    if (!size) size = tools->addMenu("Calculate effective size or area of current molecule");
    QAction* radii = size->addAction("Set default table of van-der-waals radii");
    radii->setObjectName("Setdefaulttableofvanderwaalsradii1");
    QObject::connect(radii, &QAction::triggered, form, [form] { ChooseVanRadiiSourceForm().Proceed(form->Core.Doc.Molecule); });
}

// The builder's labels on their atoms (selected) and its black lines between atoms.
static void ShowZmatAtoms(TMainForm* form, const TZmatShowAtoms& show) {
    TMolecule& mol = form->Core.Doc.Molecule;
    ClearAtomicCaptions(mol);
    mol.DeselectAll();
    for (const auto& [atom, text] : show.Labels) {
        if (atom < 0 || atom >= mol.AtomsCount) continue;
        mol.AddSelected(atom, false, false);
        TCaptionData c = mol.atoms[static_cast<size_t>(atom)]->caption;
        c.ftext = text;
        mol.atoms[static_cast<size_t>(atom)]->SetCaption(c);
    }
    for (const auto& [a1, a2] : show.Lines) {
        if (a1 < 0 || a2 < 0 || a1 >= mol.AtomsCount || a2 >= mol.AtomsCount) continue;
        const TAtom& x = *mol.atoms[static_cast<size_t>(a1)];
        const TAtom& y = *mol.atoms[static_cast<size_t>(a2)];
        const double rx = StyleInForceSource(form->Core.Picture, x).Radius, ry = StyleInForceSource(form->Core.Picture, y).Radius;
        AddBlackLineToObjects(form->Core.Scene, x.pos, y.pos, 0.8 * rx, 0.8 * ry, false);
    }
    mol.UpdateAtomsSelectionProps(true);
}

void InstallZmatPictureHooks(TMainForm* form) {
    ZmatPictureHooks.Request = [form](const TZmatPictureRequest& request) {
        std::visit(Overloads{
                       [form](const TZmatPrepare& r) {
                           if (TPictureInput* p = form->PictureInput()) {
                               p->OnAtomClick = r.OnAtomClick;
                               p->FNoDeselection = true;
                           }
                           SaveAtomicCaptions(form->Core.Doc.Molecule);
                           ClearAtomicCaptions(form->Core.Doc.Molecule);
                           SaveDeleteObjects(form->Core.Picture, form->Core.Scene);
                       },
                       [form](const TZmatRestore&) {
                           if (TPictureInput* p = form->PictureInput()) {
                               p->OnAtomClick = nullptr;
                               p->FNoDeselection = false;
                           }
                           form->Core.Doc.Molecule.InstantVaries.Clear();
                           // The build's lines go and the objects saved before the build come back
                           // (saving again here would save the lines in their place).
                           RestoreAtomicCaptions(form->Core.Doc.Molecule);
                           RestoreSavedObjects(form->Core.Picture, form->Core.Scene);
                           form->Core.Doc.Molecule.DeselectAll();
                           form->DoUpdateCaption();
                       },
                       [form](const TZmatShowAtoms& r) { ShowZmatAtoms(form, r); },
                       [form](const TZmatCaption& r) {
                           if (r.Text.empty())
                               form->DoUpdateCaption();
                           else
                               form->setWindowTitle(QString::fromStdString(r.Text));
                       },
                       [form](const TZmatFocus&) { form->activateWindow(); },
                   },
                   request);
    };
}

void CloseWindowsOverMolecule(TMainForm& form) {
    CloseSizeAreaWindows(form);
    // The frames are the document's: they would write its structures into the next one.
    if (TAnimShotsForm* frames = AnimShotsFormIfMade(form)) frames->DocumentGone();
    if (TZmatParamsForm* f = ZmatParamsFormIfCreated()) f->EndBuild();
    CloseInsertionWindows();
}
