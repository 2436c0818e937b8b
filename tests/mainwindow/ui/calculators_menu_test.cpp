// The Tools menu's calculator items open their windows on the current molecule.
#include <gtest/gtest.h>

#include "main_form_fixture.h"
#include "real_input.h"
#include "molecule/current_molecule.h"
#include "scene/scene.h"
#include "scene/tool_spheres.h"
#include "tools/ui/size_area_forms.h"
#include "tools/ui/mass_forms.h"
#include "tools/ui/occupancies_table_forms.h"
#include "tools/ui/reaction_energy_form.h"
#include "installed_molecule.h"
#include "mainwindow/ui/picture_input.h"
#include "render/camera_lighting.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QToolButton>

TEST(CalculatorsMenu, ItemsOpenTheirWindowsAndClearClosesTheSizeWindows) {
    auto form = mwtest::ShowFreshMainForm();
    mwtest::LoadCurrent(mwtest::kWater);
    QMenu* tools = mwtest::MainMenu(*form, "Tools");
    ASSERT_NE(tools, nullptr);
    auto trigger = [&](const char* name) {
        QAction* a = tools->findChild<QAction*>(name);
        if (!a)
            for (QMenu* m : tools->findChildren<QMenu*>())
                if ((a = m->findChild<QAction*>(name))) break;
        ASSERT_NE(a, nullptr) << name;
        EXPECT_TRUE(qvtest::Choose(a));
    };
    trigger("Byisotoperedundancies1");
    EXPECT_TRUE(MassCalculatorForm().isVisible());
    EXPECT_TRUE(MassCalculatorForm().Calc.Report[1].find("H2O") != std::string::npos);
    trigger("Byisotopemasses1");
    EXPECT_GT(MassCalculatorForm().CheckListBox1->count(), 0);
    trigger("Calculatepeaks1");
    EXPECT_EQ(MassSpecAnalyzerForm().BruttoFormEdit->text(), "H2O");
    trigger("Calculatecollisionaldiameter1");
    EXPECT_TRUE(CollDiamForm(*form, form->Core.Doc.Molecule, form->Core.Picture, form->Core.Scene).isVisible());
    EXPECT_FALSE(CollDiamForm(*form, form->Core.Doc.Molecule, form->Core.Picture, form->Core.Scene).ABCEdit->text().isEmpty());
    for (int i = 0; i < 3; ++i) CurrentMolecule().selected.AddSelected(i, false);
    trigger("Calculatemolecularsquare1");
    EXPECT_TRUE(MolSquareCalcForm(*form, form->Core.Doc.Molecule, form->Core.Picture, form->Core.Scene).isVisible());
    trigger("Calculateoccupanciesbyenergies1");
    EXPECT_TRUE(OccsCalculatorForm().isVisible());
    trigger("Calculatetheenergyofareaction1");
    EXPECT_TRUE(ReactCalculatorForm().isVisible());
    trigger("ableformatter1");
    EXPECT_TRUE(TableFormatterForm().isVisible());
    for (const auto& m : qv::GetHeadlessNotifier().messages)
        EXPECT_EQ(m.text.find("is not available"), std::string::npos) << m.text;

    // "Clear" closes the windows that draw over the molecule before it goes.
    form->Core.ClearCommand();
    EXPECT_FALSE(CollDiamForm(*form, form->Core.Doc.Molecule, form->Core.Picture, form->Core.Scene).isVisible());
    EXPECT_FALSE(MolSquareCalcForm(*form, form->Core.Doc.Molecule, form->Core.Picture, form->Core.Scene).isVisible());
    EXPECT_TRUE(form->Core.Scene.ToolSphereSets.empty());
    for (QWidget* w : std::initializer_list<QWidget*>{&MassCalculatorForm(), &MassSpecAnalyzerForm(), &OccsCalculatorForm(),
                                                      &ReactCalculatorForm(), &TableFormatterForm()})
        w->close();
}

// A size window flies the main picture's camera to the molecule and the box it draws, as "Center"
// does: frame by frame, to where "Center" goes.
TEST(CalculatorsMenu, SizeWindowFliesTheCameraWhereCenterWould) {
    auto form = mwtest::ShowFreshMainForm();
    mwtest::LoadCurrent(mwtest::kWater);
    QApplication::processEvents();
    TPicture& pic = form->Core.Picture;
    MoveKamera(pic, 3, -2, 6);
    const TPosition away = pic.Kamera;
    const long long passes = pic.Work.LoopPasses;
    TCollDiamForm& diam = CollDiamForm(*form, form->Core.Doc.Molecule, pic, form->Core.Scene);
    diam.ComputeAndShowDiam();
    // The main window takes the change as its loop turns, and flies there and then.
    QElapsedTimer t;
    t.start();
    while (pic.Work.LoopPasses == passes && t.elapsed() < 20000) QApplication::processEvents();
    EXPECT_GT(pic.Work.LoopPasses, passes + 1) << "flown frame by frame";
    EXPECT_FALSE(form->Core.Scene.ToolSphereSets.empty());
    const TPosition flown = pic.Kamera;
    EXPECT_GT(CoordsDist(flown.pos, away.pos), 1);
    pic.Kamera = away;
    form->PictureInput()->PictureAction("scaletofitaction")->trigger();
    EXPECT_LT(CoordsDist(pic.Kamera.pos, flown.pos), 1e-9);
    diam.close();
}
