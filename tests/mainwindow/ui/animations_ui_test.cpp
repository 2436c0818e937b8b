// The animation windows on a real main window: the "Create animation" menu, the frames
// window's label and buttons, the steps dialog's choices, and a focused mode animating the
// picture through the idle driver.
#include "mainwindow/ui/main_form.h"
#include "main_form_fixture.h"
#include "real_input.h"

#include "../main_window_test_helpers.h"
#include "explorer/results_animation.h"
#include "explorer/ui/animation_panels.h"
#include "explorer/ui/results_tree_window.h"
#include "explorer/results_tree.h"
#include "mainwindow/animation_frames.h"
#include "mainwindow/animation_builders.h"
#include "mainwindow/ui/animation_parameter_forms.h"
#include "mainwindow/ui/animation_frames_window.h"
#include "mainwindow/ui/animations_menu.h"
#include "mainwindow/ui/custom_gif_form.h"
#include "mainwindow/ui/picture_widget.h"
#include "mainwindow/ui/save_animation_form.h"
#include "molecule/current_molecule.h"
#include "platform/event_pump.h"
#include "platform/notifier.h"
#include "results/result_data.h"
#include "scene/atom_bond_figures.h"
#include "installed_molecule.h"
#include "test_data.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <filesystem>
#include <fstream>

namespace {

class AnimationsUiTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = mwtest::ShowFreshMainForm(QSize(700, 500));
    }
    void TearDown() override {
        form.reset();
        qv::GetHeadlessNotifier().quiet = false;
    }
    mwtest::UserDirScope scope{"animations_ui_user"};
    std::unique_ptr<TMainForm> form;
};

QMenu* FindCreateMenu(QWidget* w) {
    for (QMenu* m : w->findChildren<QMenu*>())
        if (m->objectName() == "Createanimation1") return m;
    return nullptr;
}

// The custom GIF window reads the pictures it lists: a file that is no picture is refused by
// name, and the GIF is built from the pictures read again.
TEST(CustomGifWindow, ReadsThePicturesItLists) {
    qv::HeadlessNotifier& notes = qv::GetHeadlessNotifier();
    notes.quiet = true;
    notes.Clear();
    const std::filesystem::path dir = qvtest::TempDir("customgif_ui");
    const QString picture = QString::fromStdString((dir / "red.png").string());
    QImage image(40, 30, QImage::Format_ARGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(picture));
    std::ofstream(dir / "text.png") << "no picture";
    TCustomAniGifForm& f = *CustomAniGifForm();
    f.Proceed();
    qvtest::TModalAnswerer answerer({qvtest::PickFile(dir / "text.png")});
    f.AddFileButtonClick();
    ASSERT_EQ(notes.messages.size(), 1u);
    EXPECT_EQ(notes.messages[0].text, "Cannot read the picture \"" + (dir / "text.png").string() + "\".");
    EXPECT_TRUE(f.FList.Lines.empty());
    answerer.Answers = {qvtest::PickFile(picture.toStdString())};
    f.AddFileButtonClick();
    EXPECT_EQ(f.ImageSizeLabel->text(), "Image size: width 40, height 30");
    const std::filesystem::path gif = dir / "anim.gif";
    answerer.Answers = {qvtest::PickFile(gif)};
    f.SaveButtonClick();
    EXPECT_EQ(answerer.Answered, 3);
    std::ifstream in(gif, std::ios::binary);
    std::string head(6, '\0');
    in.read(head.data(), 6);
    EXPECT_EQ(head, "GIF89a");
    EXPECT_EQ(notes.messages.size(), 1u);
    f.close();
    notes.quiet = false;
}

} // namespace

TEST_F(AnimationsUiTest, CreateAnimationMenuAndFramesWindow) {
    QMenu* create = FindCreateMenu(form.get());
    ASSERT_TRUE(create);
    QStringList captions;
    for (QAction* a : create->actions()) captions << a->text();
    EXPECT_EQ(captions, (QStringList{"Molecule rotation", "Frequencies animation", "Scan animation",
                                     "Trajectory animation (from multiple XYZ file)", "Custom animation",
                                     "Build animated gif file from a set of bitmap/jpeg files or Clipboard pictures"}));
    // "Frequencies animation" without modes says so.
    qv::GetHeadlessNotifier().Clear();
    EXPECT_TRUE(qvtest::Choose(create->actions()[1]));
    ASSERT_EQ(qv::GetHeadlessNotifier().messages.size(), 1u);
    EXPECT_EQ(qv::GetHeadlessNotifier().messages[0].text, "No file with frequencies opened.");

    // A custom animation: the frames window with no frames, then three added ones.
    mwtest::LoadCurrent(mwtest::kWater);
    EXPECT_TRUE(qvtest::Choose(create->actions()[4]));
    TAnimShotsForm* w = &AnimShotsForm(*form);
    ASSERT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "Animation frames");
    EXPECT_FALSE(w->SaveButton->isEnabled());
    EXPECT_TRUE(w->AddShotButton->isEnabled());
    for (int i = 0; i < 3; ++i) w->AddShotButton->click();
    EXPECT_EQ(w->ShotLabel->text(), "3 of 3");
    EXPECT_FALSE(w->MoveRightButton->isEnabled());
    w->MoveLeftMaxButton->click();
    EXPECT_EQ(w->ShotLabel->text(), "1 of 3");
    w->MoveRightButton->click();
    EXPECT_EQ(w->ShotLabel->text(), "2 of 3");
    for (int i = 0; i < 3; ++i) w->DelShotButton->click();
    EXPECT_EQ(form->Core.AnimShots.FShotsCount, 0);
    EXPECT_FALSE(w->DelShotButton->isEnabled());
    EXPECT_FALSE(w->AnimateButton->isEnabled());
    EXPECT_TRUE(w->AddShotButton->isEnabled());
    EXPECT_TRUE(w->HelpButton->isEnabled());
    w->close();
}

// "Save" of the frames window: the GIF is written under the name given in the file dialog.
TEST_F(AnimationsUiTest, FramesAreSavedUnderTheNameOfTheFileDialog) {
    mwtest::LoadCurrent(mwtest::kWater);
    FindCreateMenu(form.get())->actions()[4]->trigger(); // "Custom animation"
    TAnimShotsForm& frames = AnimShotsForm(*form);
    for (int i = 0; i < 2; ++i) frames.AddShotButton->click();
    const std::filesystem::path gif = scope.dir() / "frames.gif";
    bool pressed = false;
    // "Save and close" for a GIF, pressed once the save window waits for it.
    const qvtest::TDialogAnswer save = qvtest::Answer<TSaveAnimationForm>([&pressed](TSaveAnimationForm& d) {
        if (pressed) return; // its file dialog is on the way
        pressed = true;
        d.ListBox1->setCurrentRow(0);
        QMetaObject::invokeMethod(d.Button1, [b = d.Button1] { b->click(); }, Qt::QueuedConnection);
    });
    qvtest::TModalAnswerer answerer({qvtest::PickFile(gif), save});
    frames.SaveButton->click();
    EXPECT_TRUE(pressed);
    std::ifstream in(gif, std::ios::binary);
    std::string head(6, '\0');
    in.read(head.data(), 6);
    EXPECT_EQ(head, "GIF89a");
    frames.close();
}

// "Save" of the frames window, a window that stays on top: the "Save animation" dialog opens as
// the frames window's own, so the window system keeps it above that window (it opened as the main
// window's, under the frames window); once closed it is the main window's again.
TEST_F(AnimationsUiTest, TheSaveDialogOpensAboveTheFramesWindow) {
    mwtest::LoadCurrent(mwtest::kWater);
    EXPECT_TRUE(qvtest::Choose(FindCreateMenu(form.get())->actions()[4])); // "Custom animation"
    TAnimShotsForm& frames = AnimShotsForm(*form);
    ASSERT_TRUE(frames.isVisible());
    ASSERT_TRUE(frames.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    frames.AddShotButton->click();
    const QWindow* owner = nullptr;
    QWidget* parent = nullptr;
    TSaveAnimationForm* dialog = nullptr;
    qvtest::TModalAnswerer answerer({qvtest::Answer<TSaveAnimationForm>([&](TSaveAnimationForm& d) {
        dialog = &d;
        parent = d.parentWidget();
        owner = d.windowHandle() ? d.windowHandle()->transientParent() : nullptr;
        d.reject();
    })});
    QTest::mouseClick(frames.SaveButton, Qt::LeftButton);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(parent, &frames);
    EXPECT_EQ(owner, frames.windowHandle());
    EXPECT_EQ(dialog->parentWidget(), form.get());
}

// Lets the events run as the program's pump does, and closes a window at the first pass.
class TClosingPump final : public qv::EventPump {
public:
    explicit TClosingPump(QWidget& window) : FWindow(window), FOld(qv::GetEventPump()) { qv::SetEventPump(this); }
    ~TClosingPump() override { qv::SetEventPump(&FOld); }
    TClosingPump(const TClosingPump&) = delete;
    TClosingPump& operator=(const TClosingPump&) = delete;
    void ProcessMessages() override {
        if (++passes == 1) FWindow.close();
        FOld.ProcessMessages();
    }
    bool Terminating() const override { return FOld.Terminating(); }
    int passes = 0;

private:
    QWidget& FWindow;
    qv::EventPump& FOld;
};

// The frames window's playback lets the events run through the program's event pump between its
// frames: a close that comes while it plays ends the playback at that frame and frees the frames.
TEST_F(AnimationsUiTest, ClosingTheFramesWindowWhileItPlaysEndsThePlayback) {
    mwtest::LoadCurrent(mwtest::kWater);
    EXPECT_TRUE(qvtest::Choose(FindCreateMenu(form.get())->actions()[4])); // "Custom animation"
    TAnimShotsForm& frames = AnimShotsForm(*form);
    ASSERT_TRUE(frames.isVisible());
    for (int i = 0; i < 30; ++i) frames.AddShotButton->click(); // 100 ms a frame
    ASSERT_EQ(form->Core.AnimShots.FShotsCount, 30);
    TClosingPump pump(frames);
    frames.AnimateButton->click();
    EXPECT_GT(pump.passes, 0);
    EXPECT_FALSE(frames.isVisible());
    EXPECT_EQ(form->Core.AnimShots.FShotsCount, 0);
}

TEST_F(AnimationsUiTest, StepsDialogReturnsOnlyTheChosenCount) {
    TScanAnimationStepsForm* d = ScanAnimationStepsForm();
    d->DirectionCombo->setCurrentIndex(2);
    d->StepsSkipOrInterpolateCombo->setCurrentIndex(0);
    d->HowManyStepsToLeaveEdit->setText("7");
    EXPECT_FALSE(d->HowManyStepsToLeaveEdit->parentWidget()->isEnabled());
    TScanAnimParams p;
    QTimer::singleShot(0, d, [d] { d->OkClick(); });
    ASSERT_TRUE(d->GetScanParams(p));
    EXPECT_EQ(p.direction, 2);
    EXPECT_FALSE(p.skipintermsteps);
    EXPECT_EQ(p.keepingstepscount, 0);
    EXPECT_EQ(p.smoothstepscount, 0);
    d->StepsSkipOrInterpolateCombo->setCurrentIndex(1);
    EXPECT_TRUE(d->HowManyStepsToLeaveEdit->parentWidget()->isEnabled());
    QTimer::singleShot(0, d, [d] { d->OkClick(); });
    ASSERT_TRUE(d->GetScanParams(p));
    EXPECT_TRUE(p.skipintermsteps);
    EXPECT_EQ(p.keepingstepscount, 7);
    // A count that is no number keeps the dialog open; Cancel then returns false.
    d->HowManyStepsToLeaveEdit->setText("x");
    QTimer::singleShot(0, d, [d] {
        d->OkClick();
        d->reject();
    });
    EXPECT_FALSE(d->GetScanParams(p));
}

TEST_F(AnimationsUiTest, FocusedModeAnimatesThePicture) {
    const char* rel = "gaussian/cclib__basicGaussian16--dvb_ir.out";
    QV_REQUIRE_TESTDATA(rel);
    ASSERT_TRUE(form->Core.OpenFile(qvtest::TestDataFile(rel).string()));
    Tresultdataform* w = resultdataform();
    ASSERT_TRUE(w);
    TResultDataTree& tree = w->Tree;
    ASSERT_TRUE(tree.Animation);
    TTreeNode* mode = nullptr;
    for (TTreeNode* n : tree.Nodes())
        if (n->Data->Kind() == TNodeKind::Freq) mode = n;
    ASSERT_TRUE(mode);
    // The picture's loop follows the animation as the event loop turns.
    w->ClickNode(mode);
    QApplication::processEvents();
    EXPECT_TRUE(mwtest::AnimationRuns(*form));
    auto* panel = w->findChild<TFreqAnimPanel*>();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->StopFreqButton->text(), "Freeze");
    const long long frames0 = mwtest::FramesDrawn(*form);
    // The frames show the atoms moving; the document keeps them where they are.
    std::vector<TVect> start;
    for (int i = 0; i < CurrentMolecule().AtomsCount; ++i) start.push_back(CurrentMolecule().atoms[static_cast<size_t>(i)]->pos);
    auto shownAt = [&](int i) {
        const TSphere* s = MoleculeFigures(form->Core.Scene).AtomSphere(CurrentMolecule(), i);
        return s ? s->MidPos() : start[static_cast<size_t>(i)];
    };
    // A few frames, however slowly a busy machine draws them.
    auto movedSinceStart = [&] {
        double moved = 0;
        for (int i = 0; i < CurrentMolecule().AtomsCount; ++i) {
            moved = std::max(moved, CoordsDist(shownAt(i), start[static_cast<size_t>(i)]));
            EXPECT_EQ(CoordsDist(CurrentMolecule().atoms[static_cast<size_t>(i)]->pos, start[static_cast<size_t>(i)]), 0);
        }
        return moved;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return mwtest::FramesDrawn(*form) > frames0 + 2 && movedSinceStart() > 1e-3; },
                                60000))
        << mwtest::FramesDrawn(*form) - frames0 << " frames, atoms moved " << movedSinceStart();
    // "Freeze" stops the frames; "Restore" starts them again.
    panel->StopFreqButton->click();
    EXPECT_EQ(panel->StopFreqButton->text(), "Restore");
    QApplication::processEvents();
    EXPECT_FALSE(mwtest::AnimationRuns(*form));
    panel->StopFreqButton->click();
    QApplication::processEvents();
    EXPECT_TRUE(mwtest::AnimationRuns(*form));
    w->ClickNode(tree.fJobsNodes[0]);
    QApplication::processEvents();
    EXPECT_FALSE(mwtest::AnimationRuns(*form));
}

// "Save frequencies animation" of a mode: the dialog comes first, with the results window's
// scale; Cancel builds nothing, OK builds the frames and shows them in the frames window.
TEST_F(AnimationsUiTest, ModeFramesAreAskedFirstThenShown) {
    const char* rel = "gaussian/cclib__basicGaussian16--dvb_ir.out";
    QV_REQUIRE_TESTDATA(rel);
    ASSERT_TRUE(form->Core.OpenFile(qvtest::TestDataFile(rel).string()));
    Tresultdataform* w = resultdataform();
    ASSERT_TRUE(w && w->Tree.Animation);
    TTreeNode* mode = nullptr;
    for (TTreeNode* n : w->Tree.Nodes())
        if (!mode && n->Data->Kind() == TNodeKind::Freq) mode = n;
    ASSERT_TRUE(mode);
    w->ClickNode(mode);
    w->Tree.Animation->FreqScaleComboChange("0.25");
    form->Core.AnimShots.Clear();
    TFreqAnimForm* dialog = FreqAnimForm();
    QString scale;
    QTimer::singleShot(0, dialog, [dialog, &scale] {
        scale = dialog->ScaleEdit->text();
        dialog->reject();
    });
    EXPECT_FALSE(w->Tree.Animation->Savefrequenciesanimation1Click());
    EXPECT_EQ(scale, "0.25");
    EXPECT_EQ(form->Core.AnimShots.FShotsCount, 0);
    EXPECT_FALSE(AnimShotsForm(*form).isVisible());
    QTimer::singleShot(0, dialog, [dialog] {
        dialog->ShotsCountEdit->setText("7");
        dialog->OkClick();
    });
    EXPECT_TRUE(w->Tree.Animation->Savefrequenciesanimation1Click());
    EXPECT_EQ(form->Core.AnimShots.FShotsCount, 7);
    EXPECT_TRUE(form->Core.AnimShots.FCycled);
    TAnimShotsForm& frames = AnimShotsForm(*form);
    EXPECT_TRUE(frames.isVisible());
    EXPECT_EQ(frames.ShotLabel->text(), "1 of 7");
    frames.close();
}
