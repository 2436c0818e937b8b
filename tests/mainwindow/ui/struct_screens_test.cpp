// The structure commands' menu items in the main window, and screenshots of a plane-vector
// measurement and of the inertia window for the documentation (only when QV_SCREENSHOT_DIR
// names a folder).
#include "main_form_fixture.h"
#include "real_input.h"
#include "mainwindow/ui/basic_help_window.h"
#include "mainwindow/ui/main_form.h"
#include "results/options.h"
#include "mainwindow/ui/structure_menu.h"

#include "../main_window_test_helpers.h"
#include "molecule/mol_data_principal_axes.h"
#include "molecule/current_molecule.h"
#include "platform/notifier.h"
#include "platform/paths.h"
#include "results/result_data.h"
#include "scene/scene.h"
#include "scene/shown_vectors.h"
#include "tools/ui/selection_windows.h"
#include "tools/ui/text_windows.h"
#include "installed_molecule.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QFontMetricsF>
#include <QPushButton>
#include <QThread>

#include <filesystem>

namespace structscreens_test {


TEST(StructScreens, BasicHelpAtStartWithoutAFile) {
    const bool option = Options.FShowBasInterfaceHelp;
    BasInterfaceHelpForm().hide();
    Options.FShowBasInterfaceHelp = true;
    ShowBasicHelpAtStart(true);
    EXPECT_FALSE(BasInterfaceHelpForm().isVisible());
    ShowBasicHelpAtStart(false);
    EXPECT_TRUE(BasInterfaceHelpForm().isVisible());
    EXPECT_FALSE(BasInterfaceHelpForm().NotShowOnStartupCheck->isChecked());
    BasInterfaceHelpForm().hide();
    Options.FShowBasInterfaceHelp = false;
    ShowBasicHelpAtStart(false);
    EXPECT_FALSE(BasInterfaceHelpForm().isVisible());
    TOptionsData shipped;
    shipped.SetShippedDefaults();
    EXPECT_TRUE(shipped.FShowBasInterfaceHelp) << "a new user sees the help";
    Options.FShowBasInterfaceHelp = option;
}

// The help shown at the first start wraps its text to the window (its lines ran past the right
// edge): no horizontal scrolling, every word there, and a key's wrapped description goes on under
// its description's column.
TEST(StructScreens, BasicHelpTextWrapsToTheWindow) {
    TBasInterfaceHelpForm& h = BasInterfaceHelpForm();
    h.show();
    QApplication::processEvents();
    QTextEdit* memo = h.Memo1;
    EXPECT_EQ(memo->horizontalScrollBar()->maximum(), 0);
    EXPECT_LE(memo->document()->size().width(), memo->viewport()->width() + 1);
    const QString text = memo->toPlainText().simplified();
    for (const std::string& line : TBasInterfaceHelpForm::HelpLines())
        EXPECT_TRUE(text.contains(QString::fromStdString(line).simplified())) << line;
    const qreal column = QFontMetricsF(memo->font()).horizontalAdvance(QString(TBasInterfaceHelpForm::KeyColumn, 'x'));
    int wrapped = 0;
    for (QTextBlock b = memo->document()->begin(); b.isValid(); b = b.next()) {
        const QTextLayout* l = b.layout();
        if (!b.text().startsWith("Space ")) continue;
        for (int i = 1; i < l->lineCount(); ++i, ++wrapped)
            EXPECT_NEAR(l->lineAt(i).x() - l->lineAt(0).x(), column, 1.0) << "line " << i << " of the Space row";
    }
    EXPECT_GT(wrapped, 0) << "the Space row is wider than the window";
    h.hide();
}

TEST(StructScreens, BasicHelpOption) {
    mwtest::UserDirScope scope{"basic_help_user"};
    const bool option = Options.FShowBasInterfaceHelp;
    Options.FShowBasInterfaceHelp = true;
    TBasInterfaceHelpForm& h = BasInterfaceHelpForm();
    h.DoShowHelp(true);
    EXPECT_FALSE(h.NotShowOnStartupCheck->isChecked());
    h.Button1->click(); // check off: the option stays on
    EXPECT_TRUE(Options.FShowBasInterfaceHelp);
    EXPECT_FALSE(std::filesystem::exists(qv::Paths::UserFile(OptionsFileName)));
    h.DoShowHelp(true);
    h.NotShowOnStartupCheck->setChecked(true);
    h.close(); // switched off, and saved
    EXPECT_FALSE(Options.FShowBasInterfaceHelp);
    TOptionsData saved;
    saved.LoadFromFile(qv::Paths::UserFile(OptionsFileName).string());
    EXPECT_FALSE(saved.FShowBasInterfaceHelp);
    EXPECT_EQ(h.windowTitle(), "Quorvanta basic interface help");
    Options.FShowBasInterfaceHelp = option;
}

TEST(StructScreens, MenuItemsRunTheCommands) {
    mwtest::UserDirScope scope{"struct_screens_user"};
    InitCurrentMolecule();
    qv::GetHeadlessNotifier().quiet = true;
    TMainForm form;
    mwtest::InstallFormMolecule(form);
    form.FinishCreate(TCommandLine{});
    mwtest::LoadCurrent("C 0 0 0\nC 1.4 0 0\nC 2.1 1.212 0\nH 0 0 2\n");
    for (const char* name :
         {"Translateatomiccoordinates1", "AligntwoselectedatomsalongtheXaxis1", "Customcoordinatestransformation1",
          "Operationswithvectorsandplanes1", "Editvectorsandplanesintextformat1", "Duplicateatomsrotatingthemaroundaxis1",
          "Setprincipalaxes1", "Superposeatoms1", "Unite2GroupsItem", "Selectatomswithinarangeofcoordinates1",
          "Setatomicsequencebylabels1", "Showallinteratomicdistances1", "Showallbondlengths1", "Showallbondanges1",
          "Releaseallvectorsisosurfacestoobtainapicturewithmultipleobjects1",
          "ShowstatisticsonatomtypesbondtypesnumberofHbondsetc1",
          "Dividecurrentstructurebyresidiusesbondedgroupsofatoms1", "UpdateAtSeqFromOtherStructMenu",
          "Showvanderwaalsradiifile1"})
        EXPECT_EQ(form.findChildren<QAction*>(name).size() + form.findChildren<QMenu*>(name).size(), 1u)
            << name;
    // The plane of the first three carbons and a vector along its normal.
    CurrentMolecule().selected.DeselectAll();
    for (int a : {0, 1, 2}) CurrentMolecule().AddSelected(a, true, false);
    EXPECT_TRUE(qvtest::Choose(form.findChild<QAction*>("Addplanecomprising3ormoreselectedatoms1")));
    ASSERT_EQ(form.Core.Scene.ShownVectors.FPlanesCount, 1);
    form.Core.Scene.ShownVectors.AddVector(form.Core.Picture, Vector(0, 0, 0), Vector(0.5, 0, 1.5), vtDispl);
    EXPECT_TRUE(qvtest::Choose(form.findChild<QAction*>("Angleanddistancebetweenaplaneandavector1")));
    TTextOutForm& t = TextOutForm();
    ASSERT_TRUE(t.isVisible());
    EXPECT_TRUE(t.Memo1->toPlainText().contains("Angle between the plane and the vector: "));
    EXPECT_FALSE(t.HelpButton->isHidden());

    const QByteArray dir = qgetenv("QV_SCREENSHOT_DIR");
    if (dir.isEmpty()) {
        t.hide();
        return; // screenshots only for the documentation
    }
    form.resize(1100, 750);
    form.show();
    mwtest::Settle();
    t.grab().save(QString::fromUtf8(dir) + "/structcmds-plane-vector.png");
    t.hide();
    // The inertia window of benzene.
    {
        mwtest::LoadCurrent("C 1.3915 0 0\nC 0.69575 1.20507 0\nC -0.69575 1.20507 0\nC -1.3915 0 0\n"
                            "C -0.69575 -1.20507 0\nC 0.69575 -1.20507 0\nH 2.4715 0 0\nH 1.23575 2.14038 0\n"
                            "H -1.23575 2.14038 0\nH -2.4715 0 0\nH -1.23575 -2.14038 0\nH 1.23575 -2.14038 0\n");
        auto cur = CurrentMolecule().GetCurMolDataAsWithA();
        TTranslation tr;
        const TVect moments = cur->SetPrincipalAxes(tr);
        TShowMomentOfInertiaForm& f = ShowMomentOfInertiaForm();
        f.ShowPrAxesAndMomentsOfIn(tr.pos, tr.rotmatrix, moments, false);
        mwtest::Settle();
        f.grab().save(QString::fromUtf8(dir) + "/structcmds-inertia.png");
        f.hide();
    }
}

} // namespace structscreens_test
