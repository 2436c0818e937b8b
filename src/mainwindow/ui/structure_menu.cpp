#include "mainwindow/ui/structure_menu.h"

#include "mainwindow/atom_order.h"
#include "results/options.h"
#include "mainwindow/orient_commands.h"
#include "mainwindow/command_helpers.h"
#include "mainwindow/symmetry_copies.h"
#include "mainwindow/vector_commands.h"
#include "mainwindow/vector_measures.h"
#include "mainwindow/ui/main_form.h"
#include "molecule/current_molecule.h"
#include "molecule/ui/translate_form.h"
#include "platform/notifier.h"
#include "scene/scene.h"
#include "scene/shown_vectors.h"
#include "scene/ui/custom_vectors_form.h"
#include "scene/molecule_view.h"
#include "tools/ui/residues_form.h"
#include "tools/ui/mass_forms.h"
#include "tools/ui/molecule_parameters_form.h"
#include "results/result_data.h"
#include "tools/ui/selection_windows.h"
#include "tools/ui/style_pickers.h"
#include "tools/ui/text_windows.h"
#include "mainwindow/ui/basic_help_window.h"

#include <QAction>
#include <QMenu>

#include <functional>

namespace {

void Run(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        qv::GetNotifier().ShowMessage(e.what(), qv::MessageKind::Error);
    }
}

QAction* Item(TMainForm* form, QMenu* menu, const char* name, const QString& caption, std::function<void()> fn) {
    auto* a = new QAction(caption, form);
    a->setObjectName(name);
    menu->addAction(a);
    QObject::connect(a, &QAction::triggered, form, [fn = std::move(fn)] { Run(fn); });
    return a;
}

QMenu* SubMenu(QMenu* parent, const char* name, const QString& caption) {
    QMenu* m = parent->addMenu(caption);
    m->setObjectName(name);
    return m;
}

} // namespace

void ShowCommandWindow(TMainForm*, const TTextWindowNote& n) {
    TextOutForm().ShowTextWithHelpButton(n.Lines, n.Width, n.Height, n.HelpUrl);
}

void ShowCommandWindow(TMainForm*, const TPrAxesNote& n) {
    ShowMomentOfInertiaForm().ShowPrAxesAndMomentsOfIn(n.Shift, n.Axes, n.Moments);
}

void ShowCommandWindow(TMainForm* form, const TSelectedNumbersNote&) {
    ShowEditNumsOfSelAtomsForm().Proceed(form->Core.Doc.Molecule);
}

void ShowCommandWindow(TMainForm*, const TStatisticsNote& n) { ShowStatOnAtBondTypesForm().DoShowStatistics(*n.Mol); }

void ShowCommandWindow(TMainForm* form, const TResiduesNote& n) {
    DivideByResidForm().Proceed(form->Core.Doc.Molecule, *n.Mol);
}

bool AskCommandWindow(TMainForm*, TAngMultQuestion& q) { return ChooseAngMultForRotForm().GetAngMult(q.Angle, q.Mult); }

bool AskCommandWindow(TMainForm* form, TPlanesStyleQuestion& q) {
    return ChoosePlaneColorForm().EditPlanesStyles(form->Core.Scene.ShownVectors, q.Beg, q.Last);
}

bool AskCommandWindow(TMainForm* form, TVectorStyleQuestion& q) {
    return ChooseVectColorForm().EditVectors(form->Core.Scene.ShownVectors, q.Num);
}

bool AskCommandWindow(TMainForm*, TRangeQuestion& q) {
    return ChooseCoordsRangeForm().DoGetRange(q.XBeg, q.XLast, q.YBeg, q.YLast, q.ZBeg, q.ZLast);
}

void BuildStructEditItems(TMainForm* form, QMenu* edit, QMenu* coords, QMenu* flexible, QMenu* reorder) {
    QMenu* translate = SubMenu(coords, "Translateatomiccoordinates1", "Translate atomic coordinates");
    Item(form, translate, "AligntwoselectedatomsalongtheXaxis1", "Align two selected atoms along the X axis",
         [form] { AlignTwoSelectedAtomsAlongAxis(form->Core, 0); });
    Item(form, translate, "AligntwoselectedatomsalongtheYaxis1", "Align two selected atoms along the Y axis",
         [form] { AlignTwoSelectedAtomsAlongAxis(form->Core, 1); });
    Item(form, translate, "AligntwoselectedatomsalongtheZaxis1", "Align two selected atoms along the Z axis",
         [form] { AlignTwoSelectedAtomsAlongAxis(form->Core, 2); });
    Item(form, translate, "Movecoordinatecentertoselectedatom1", "Move coordinate center to selected atom",
         [form] { Movecoordinatecentertoselectedatom1Click(form->Core); });
    Item(form, translate, "Movecoordinatecentertothecenterofmassofallorselectedatoms1",
         "Move coordinate center to the center of mass of all or selected atoms",
         [form] { Movecoordinatecentertothecenterofmassofallorselectedatoms1Click(form->Core); });
    Item(form, translate, "MoveXYZaxesto3selectedatoms1", "Move XYZ axes to 3 selected atoms",
         [form] { MoveXYZaxesto3selectedatoms1Click(form->Core); });
    Item(form, translate, "Customcoordinatestransformation1", "Custom coordinates transformation",
         [form] { TranslateCoordsForm().Proceed(form->Core.Doc.Molecule); });

    QMenu* vp = SubMenu(edit, "Operationswithvectorsandplanes1", "Operations with vectors and planes");
    QMenu* add = SubMenu(vp, "Addvectorsorplanes1", "Add vectors or planes");
    Item(form, add, "Addvectorby2ormoreselectedatoms1", "Add vector by 2 or more selected atoms",
         [form] { Addvectorby2ormoreselectedatoms1Click(form->Core); });
    Item(form, add, "Addplanecomprising3ormoreselectedatoms1", "Add plane comprising 3 or more selected atoms",
         [form] { Addplanecomprising3ormoreselectedatoms1Click(form->Core); });
    Item(form, add, "Addvectorperpendiculartocurrentplane1",
         "Add vector perpendicular to last plane and passing through selected atom",
         [form] { Addvectorperpendiculartocurrentplane1Click(form->Core); });
    Item(form, add, "Addplaneperpendiculartocurrentvector1",
         "Add plane perpendicular to last vector and passing through selected atom",
         [form] { Addplaneperpendiculartocurrentvector1Click(form->Core); });
    Item(form, add, "Addplanepassingthroughcurrentvectorandperpendiculartocurrentplane1",
         "Add plane passing through l. vector and perp. to l. plane as much as possible",
         [form] { Addplanepassingthroughcurrentvectorandperpendiculartocurrentplane1Click(form->Core); });
    Item(form, add, "Add2dummyatomsbycurrentvector1", "Add 2 dummy atoms by last vector", [form] { Add2dummyatomsbycurrentvector1Click(form->Core); });
    Item(form, add, "Add4dummyatomsbycurrentplane1", "Add 4 dummy atoms by last plane", [form] { Add4dummyatomsbycurrentplane1Click(form->Core); });
    Item(form, add, "Projectselectedatomonvector1", "Project selected atom on last vector", [form] { Projectselectedatomonvector1Click(form->Core); });
    Item(form, add, "Projectselectedatomonplane1", "Project selected atom on last plane", [form] { Projectselectedatomonplane1Click(form->Core); });
    Item(form, add, "Clearvectorsplanes1", "Clear vectors/planes", [form] { Clearvectorsplanes1Click(form->Core); });

    QMenu* exam = SubMenu(vp, "Examinegeometricalparameters1", "Examine geometrical parameters");
    Item(form, exam, "Distancebetweenaplaneandaselectedatom1", "Distance between the plane and selected atom",
         [form] { Distancebetweenaplaneandaselectedatom1Click(form->Core); });
    Item(form, exam, "Angleanddistancebetweenaplaneandavector1", "Angle and distance between the plane and the vector",
         [form] { Angleanddistancebetweenaplaneandavector1Click(form->Core); });
    Item(form, exam, "Distancebetweenavectorandaselectedatom1", "Distance between the vector and selected atom",
         [form] { Distancebetweenavectorandaselectedatom1Click(form->Core); });
    Item(form, exam, "Angleanddistancebetweentwoplanes1", "Angle and distance between two planes",
         [form] { Angleanddistancebetweentwoplanes1Click(form->Core); });
    Item(form, exam, "Angleanddistancebetweentwovectors1", "Angle and distance between two vectors",
         [form] { Angleanddistancebetweentwovectors1Click(form->Core); });

    QMenu* ops = SubMenu(vp, "Operations1", "Operations");
    Item(form, ops, "RotatethemoleculesothatcurrentplanewilllieonXYaxes1",
         "Rotate the molecule so that current plane will lie on XY axes", [form] { Rotatethemoleculesothattheplaneliesonxy1Click(form->Core); });
    Item(form, ops, "RotatethemoleculesothatcurrentvectorwilllieontheZaxis1",
         "Rotate the molecule so that current vector will lie on the Z axis", [form] { Rotatethemoleculesothatthevectorliesonz1Click(form->Core); });
    Item(form, ops, "Duplicateatomsinvertingthemalongtheselectedatom1",
         "Duplicate atoms inverting them along the selected atom", [form] { Duplicateatomsinvertingthemalongtheselectedatom1Click(form->Core); });
    Item(form, ops, "Duplicateatomsreflectingthemfromplane1", "Duplicate atoms reflecting them off plane",
         [form] { Duplicateatomsreflectingthemfromplane1Click(form->Core); });
    Item(form, ops, "Duplicateatomsrotatingthemaroundaxis1", "Duplicate atoms rotating them around axis",
         [form] { Duplicateatomsrotatingthemaroundaxis1Click(form->Core); });

    QMenu* vis = SubMenu(vp, "Visualizationtools1", "Visualization tools");
    Item(form, vis, "Changethecoloroflastaddedvector1", "Change the style of last added vector",
         [form] { Changethecoloroflastaddedvector1Click(form->Core); });
    Item(form, vis, "Changethestyleofallvectors1", "Change the style of all vectors", [form] { Changethestyleofallvectors1Click(form->Core); });
    Item(form, vis, "Changethecoloroflastaddedplane1", "Change the style of last added plane",
         [form] { Changethecoloroflastaddedplane1Click(form->Core); });
    Item(form, vis, "Changethestyleofallplanes1", "Change the style of all planes", [form] { Changethestyleofallplanes1Click(form->Core); });
    Item(form, vis, "Addplanewithmultipleedgesbyringspecifiedbyselectedatoms1",
         "Add plane with multiple edges by ring specified by selected atoms",
         [form] { Addplanewithmultipleedgesbyringspecifiedbyselectedatoms1Click(form->Core); });
    Item(form, vp, "Editvectorsandplanesintextformat1", "Edit vectors and planes in text format",
         [form] { AddObjectsForm(*form, form->Core.Picture, form->Core.Scene, form->Core.Doc.Molecule).Proceed(); });

    Item(form, edit, "Setprincipalaxes1", "Set principal axes", [form] { Setprincipalaxes1Click(form->Core); });
    Item(form, edit, "Superposeatoms1", "Superpose selected fragments", [form] { Superposeselectedfragments1Click(form->Core); });
    Item(form, edit, "Unite2GroupsItem", "Unite two groups", [form] { Unitetwogroups1Click(form->Core); });

    Item(form, flexible, "Selectatomswithinarangeofcoordinates1", "Select atoms within a range of coordinates",
         [form] { Selectatomswithinarangeofcoordinates1Click(form->Core); });
    Item(form, flexible, "Showthenumbersofselectedatomsorselectatomsbyasetofnumbers1",
         "Show the numbers of selected atoms or select atoms by a set of numbers in text format",
         [form] { Showthenumbersofselectedatomsorselectatomsbyasetofnumbers1Click(form->Core); });
    Item(form, reorder, "Setatomicsequencebylabels1", "Update atomic sequence by labels on atoms",
         [form] { Setatomicsequencebylabels1Click(form->Core); });
}

void BuildStructViewItems(TMainForm* form, QMenu* view, QMenu* params) {
    QAction* style = params->findChild<QAction*>("Style1");
    auto* dist = new QAction("Show all interatomic distances", form);
    auto* lens = new QAction("Show all bond lengths", form);
    auto* angs = new QAction("Show all bond angles", form);
    dist->setObjectName("Showallinteratomicdistances1");
    lens->setObjectName("Showallbondlengths1");
    angs->setObjectName("Showallbondanges1");
    for (QAction* a : {dist, lens, angs}) params->insertAction(style, a);
    QObject::connect(dist, &QAction::triggered, form, [form] { Run([form] { Showallinteratomicdistances1Click(form->Core); }); });
    QObject::connect(lens, &QAction::triggered, form, [form] { Run([form] { Showallbondlengths1Click(form->Core); }); });
    QObject::connect(angs, &QAction::triggered, form, [form] { Run([form] { Showallbondanges1Click(form->Core); }); });
    Item(form, view, "Releaseallvectorsisosurfacestoobtainapicturewithmultipleobjects1",
         "Release all vectors, isosurfaces to obtain a picture with multiple objects",
         [form] { Releaseallvectorsisosurfacestoobtainapicturewithmultipleobjects1Click(form->Core); });
}

void BuildStructToolsItems(TMainForm* form, QMenu* tools) {
    QMenu* data = SubMenu(tools, "Showdataaboutcurrentstructurre1", "Show data about current structure");
    Item(form, data, "Showparameterstable2", "Show parameters table (bond lengths, etc.)", [form] {
        MolPropsForm().ShowCurParams(form->Core.Doc.Molecule, &form->Core.Doc.Results);
    });
    Item(form, data, "ShowstatisticsonatomtypesbondtypesnumberofHbondsetc1",
         "Show statistics on atom types, bond types, number of H-bonds, etc.",
         [form] { ShowstatisticsonatomtypesbondtypesnumberofHbondsetc1Click(form->Core); });
    Item(form, tools, "Dividecurrentstructurebyresidiusesbondedgroupsofatoms1",
         "Divide current structure by residues (bonded groups of atoms)",
         [form] { Dividecurrentstructurebyresidiusesbondedgroupsofatoms1Click(form->Core); });
    // The radii source file beside the radii tables' items.
    QMenu* size = nullptr;
    for (QAction* a : tools->actions())
        if (a->menu() && a->text() == "Calculate effective size or area of current molecule") size = a->menu();
    if (!size) size = tools->addMenu("Calculate effective size or area of current molecule");
    Item(form, size, "Showvanderwaalsradiifile1", "Show the source file of van-der-waals radii",
         [] { AtomicMassesFileEditForm().ShowFileForRadii(); });
}

void ShowBasicHelpAtStart(bool fileopened) {
    if (fileopened || !Options.FShowBasInterfaceHelp) return;
    BasInterfaceHelpForm().DoShowHelp(Options.FShowBasInterfaceHelp);
}
