// The results window's controls show what is in force: each case checks a control's state
// together with what is drawn or used.
#include "mainwindow/ui/main_form.h"
#include "main_form_fixture.h"

#include "../main_window_test_helpers.h"
#include "explorer/results_animation.h"
#include "explorer/ui/animation_panels.h"
#include "explorer/ui/results_tree_window.h"
#include "molecule/current_molecule.h"
#include "platform/notifier.h"
#include "results/result_data.h"
#include "scene/scene.h"
#include "scene/shown_vectors.h"
#include "installed_molecule.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QToolButton>

namespace {

class ControlPairsTest : public ::testing::Test {
protected:
    void SetUp() override { form = mwtest::ShowFreshMainForm(); }
    void TearDown() override {
        form.reset();
        qv::GetHeadlessNotifier().quiet = false;
    }
    // Opens a test file and focuses its first node of that kind.
    Tresultdataform* OpenAndFocus(const char* rel, TNodeKind kind) {
        if (!form->Core.OpenFile(qvtest::TestDataFile(rel).string())) return nullptr;
        Tresultdataform* w = resultdataform();
        for (TTreeNode* n : w->Tree.Nodes())
            if (n->Data->Kind() == kind) {
                w->ClickNode(n);
                QApplication::processEvents();
                return w;
            }
        return nullptr;
    }
    template <class T>
    static T* ByText(QWidget* w, const QString& text) {
        for (T* c : w->findChildren<T*>())
            if (c->text() == text) return c;
        return nullptr;
    }
    int Arrows(TVectType type) const {
        int n = 0;
        for (int i = 0; i < form->Core.Scene.ShownVectors.FVectorsCount; ++i) n += form->Core.Scene.ShownVectors.Vector(i).vecttype == type;
        return n;
    }
    mwtest::UserDirScope scope{"controlpairs_user"};
    std::unique_ptr<TMainForm> form;
};

} // namespace

TEST_F(ControlPairsTest, TypedDisplacementScaleStaysShownWhenTheVectorsAreToggled) {
    const char* rel = "gaussian/cclib__basicGaussian16--dvb_ir.out";
    QV_REQUIRE_TESTDATA(rel);
    Tresultdataform* w = OpenAndFocus(rel, TNodeKind::Freq);
    ASSERT_TRUE(w);
    auto* panel = w->findChild<TFreqAnimPanel*>();
    ASSERT_TRUE(panel);
    panel->FreqScaleCombo->setEditText("2.0");
    ASSERT_DOUBLE_EQ(w->Tree.FFreqScale, 2.0);
    for (int click = 0; click < 2; ++click) {
        panel->showdisplcheck->click();
        // The box and the arrows agree, and the scale shown is the one the animation uses.
        EXPECT_EQ(panel->showdisplcheck->isChecked(), click == 0);
        EXPECT_EQ(Arrows(vtDispl) > 0, click == 0);
        EXPECT_EQ(panel->FreqScaleCombo->currentText(), "2.0");
        EXPECT_DOUBLE_EQ(w->Tree.FFreqScale, 2.0);
    }
    // An item chosen from the list is shown and used as well.
    panel->FreqScaleCombo->setCurrentIndex(0);
    const double item = panel->FreqScaleCombo->currentText().toDouble();
    panel->showdisplcheck->click();
    EXPECT_DOUBLE_EQ(panel->FreqScaleCombo->currentText().toDouble(), item);
    EXPECT_DOUBLE_EQ(w->Tree.FFreqScale, item);
}

TEST_F(ControlPairsTest, DipoleAndForcesBoxesAndTheOrientationShowWhatIsDrawn) {
    // A polar molecule with forces and a dipole in one structure.
    const char* rel = "gaussian/custodian__linear_bend.out";
    QV_REQUIRE_TESTDATA(rel);
    ASSERT_TRUE(form->Core.OpenFile(qvtest::TestDataFile(rel).string()));
    Tresultdataform* w = resultdataform();
    QCheckBox *forces = nullptr, *dipole = nullptr;
    bool found = false;
    for (TTreeNode* n : w->Tree.Nodes()) {
        if (n->Data->Kind() != TNodeKind::Main && n->Data->Kind() != TNodeKind::Step) continue;
        w->ClickNode(n);
        QApplication::processEvents();
        forces = ByText<QCheckBox>(w, "Show forces");
        dipole = ByText<QCheckBox>(w, "Show dipole moment");
        if ((found = forces && dipole && forces->isEnabled() && dipole->isEnabled())) break;
    }
    ASSERT_TRUE(found) << "a structure with forces and a dipole";
    QComboBox* orients = w->OrientsCombo();
    auto orientInForce = [&] { return w->Tree.CurOrient(); };
    auto orientShown = [&] { return w->Tree.Charges.OrientsCombo.Objects[static_cast<size_t>(orients->currentIndex())]; };

    forces->click();
    EXPECT_TRUE(forces->isChecked());
    EXPECT_GT(Arrows(vtForce), 0);
    EXPECT_EQ(orientShown(), orientInForce());
    EXPECT_EQ(orientInForce(), w->Tree.SelectedGeometryNode()->Job()->FGradOrient);

    // The displays are exclusive: the dipole takes the place of the forces, in orientation 0.
    dipole->click();
    EXPECT_TRUE(dipole->isChecked());
    EXPECT_FALSE(forces->isChecked());
    EXPECT_EQ(Arrows(vtForce), 0);
    EXPECT_EQ(Arrows(vtDipole), 1);
    EXPECT_EQ(orientInForce(), 0);
    EXPECT_EQ(orientShown(), 0);
    EXPECT_EQ(orients->currentText().toStdString(), w->Tree.Charges.OrientsCombo.Items[static_cast<size_t>(orients->currentIndex())]);

    forces->click();
    EXPECT_TRUE(forces->isChecked());
    EXPECT_FALSE(dipole->isChecked());
    EXPECT_EQ(Arrows(vtDipole), 0);
    EXPECT_GT(Arrows(vtForce), 0);
    EXPECT_EQ(orientShown(), orientInForce());
}

TEST_F(ControlPairsTest, SolventSpheresOnAndOffKeepTheTickedDipoleDrawn) {
    const char* rel = "gaussian/cclib__water_hf_solvent_pcm.log";
    QV_REQUIRE_TESTDATA(rel);
    Tresultdataform* w = OpenAndFocus(rel, TNodeKind::Main);
    ASSERT_TRUE(w);
    QCheckBox* dipole = ByText<QCheckBox>(w, "Show dipole moment");
    QToolButton* spheres = ByText<QToolButton>(w, "Show PCM spheres");
    ASSERT_TRUE(dipole && spheres);
    ASSERT_TRUE(dipole->isEnabled());
    ASSERT_TRUE(spheres->isEnabled());
    const int atoms = CurrentMolecule().AtomsCount;
    dipole->click();
    ASSERT_EQ(Arrows(vtDipole), 1);
    spheres->click();
    EXPECT_GT(CurrentMolecule().AtomsCount, atoms);
    EXPECT_TRUE(dipole->isChecked());
    EXPECT_EQ(Arrows(vtDipole), 1);
    spheres->click();
    EXPECT_EQ(CurrentMolecule().AtomsCount, atoms);
    EXPECT_TRUE(dipole->isChecked());
    EXPECT_EQ(Arrows(vtDipole), 1);
    dipole->click();
    EXPECT_EQ(Arrows(vtDipole), 0);
}
