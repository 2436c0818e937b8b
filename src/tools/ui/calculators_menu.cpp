/*
 * Fills the Tools menu with three submenus of calculators and wires each item to its window. The
 * handlers keep references to the molecule, picture and scene and read them at the moment of the
 * click, so these must outlive the menu. Mass items work on a copy of the selected or whole
 * molecule, size items get the live objects, and the simple utilities need no molecule.
 */
#include "tools/ui/calculators_menu.h"

#include "foundation/ui/widget_helpers.h"
#include "molecule/current_molecule.h"
#include "platform/event_pump.h"
#include "tools/ui/size_area_forms.h"
#include "tools/ui/mass_forms.h"
#include "tools/ui/occupancies_table_forms.h"
#include "tools/ui/reaction_energy_form.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

namespace calcmenuimpl {
QMenu* SubMenu(QMenu* parent, const QString& title) { return TPopupSimpleHelper::hfSubMenu(*parent, title); }

// The object name identifies the action independently of its caption. With the menu as context,
// the connection ends when the menu is destroyed.
template <class F>
void AddItem(QMenu* menu, const char* name, const QString& caption, F&& f) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    QObject::connect(a, &QAction::triggered, menu, std::forward<F>(f));
}
} // namespace calcmenuimpl

// The returned form is not used; the call is made so that the window exists from then on.
void CreateMassCalculatorWindow() { MassCalculatorForm(); }

void BuildCalculatorsMenu(QWidget* mainform, TMolecule& mol, TPicture& pic, TScene& scene, QMenu* tools) {
    using namespace calcmenuimpl;
    // A guarded pointer turns null when the main window is destroyed, which the size items test
    // before using it.
    QPointer<QWidget> main(mainform);
    QMenu* mass = SubMenu(tools, "Mass spectrum analysis tools");
    // Shared by the two mass items, with method 0 for the standard and 1 for the custom isotope
    // distribution. The items capture this lambda by value because it is a local that ends with
    // the function.
    auto massof = [&mol](int method) {
        std::unique_ptr<TAdvMolData> m = mol.GetSelectedOrAllMolData();
        // A null result means there is nothing to calculate, and the click does nothing.
        if (m) MassCalculatorForm().CalculateMass(*m, method);
    };
    AddItem(mass, "Byisotoperedundancies1", "Calculate the mass of current molecule with standard distribution of isotopes",
            [massof] { massof(0); });
    AddItem(mass, "Byisotopemasses1", "Calculate the mass of current molecule with custom distribution of isotopes",
            [massof] { massof(1); });
    AddItem(mass, "Calculatepeaks1", "Calculate the mass spectrum of fragment ions", [&mol] {
        std::unique_ptr<TAdvMolData> m = mol.GetSelectedOrAllMolData();
        if (m) MassSpecAnalyzerForm().ShowByMolData(*m);
    });
    QMenu* size = SubMenu(tools, "Calculate effective size or area of current molecule");
    AddItem(size, "Calculatecollisionaldiameter1", "Calculate effective size of molecule (collision diameter)",
            [main, &mol, &pic, &scene] {
                if (main) CollDiamForm(*main, mol, pic, scene).ComputeAndShowDiam();
            });
    AddItem(size, "Calculatemolecularsquare1", "Calculate molecular area", [main, &mol, &pic, &scene] {
        if (main) MolSquareCalcForm(*main, mol, pic, scene).ComputeAndShowSquare();
    });
    QMenu* simple = SubMenu(tools, "Simple utilities");
    AddItem(simple, "Calculateoccupanciesbyenergies1", "Calculate occupancies or percentages of conformers by energies", [] {
        // show() alone does not lift a window that is already open behind others, hence raise().
        OccsCalculatorForm().show();
        OccsCalculatorForm().raise();
    });
    AddItem(simple, "Calculatetheenergyofareaction1", "Calculate the energy of a reaction", [] { ReactCalculatorForm().Proceed(); });
    AddItem(simple, "ableformatter1", "Table formatter", [] {
        TableFormatterForm().show();
        TableFormatterForm().raise();
    });
}
