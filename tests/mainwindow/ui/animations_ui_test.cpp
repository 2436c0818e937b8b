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
#include "fresh_frame.h"
#include "scene/scene.h"
#include "scene/shown_vectors.h"
#include "test_data.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QImage>

#include <algorithm>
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

// "Save" of the frames window, then "Animated gif" and "Save and close" of the save window, the
// GIF named in the file dialog.
void SaveFramesAsGif(TAnimShotsForm& frames, const std::filesystem::path& gif) {
    bool pressed = false;
    const qvtest::TDialogAnswer save = qvtest::Answer<TSaveAnimationForm>([&pressed](TSaveAnimationForm& d) {
        if (pressed) return; // its file dialog is on the way
        pressed = true;
        d.ListBox1->setCurrentRow(0);
        QMetaObject::invokeMethod(d.Button1, [b = d.Button1] { b->click(); }, Qt::QueuedConnection);
    });
    qvtest::TModalAnswerer answerer({qvtest::PickFile(gif), save});
    QTest::mouseClick(frames.SaveButton, Qt::LeftButton);
    EXPECT_TRUE(pressed);
    EXPECT_TRUE(std::filesystem::exists(gif));
}

// What the document and the view hold: the atoms, the bonds, the camera and its zoom, the scene's
// vectors (their starts and ends).
struct TShownState {
    std::vector<TVect> atoms;
    int bonds = 0;
    TPosition camera;
    double zoomx = 0, zoomy = 0;
    std::vector<TVect> vectors;
};
TShownState ShownState(TMainForm& form) {
    TShownState s;
    for (int i = 0; i < CurrentMolecule().AtomsCount; ++i) s.atoms.push_back(CurrentMolecule().atoms[static_cast<size_t>(i)]->pos);
    s.bonds = CurrentMolecule().BondsCount;
    s.camera = form.Core.Picture.Kamera;
    s.zoomx = form.Core.Picture.kamzx;
    s.zoomy = form.Core.Picture.kamzy;
    const TShownVectors& v = form.Core.Scene.ShownVectors;
    for (int i = 0; i < v.FVectorsCount; ++i) {
        s.vectors.push_back(v.Vector(i).pos1);
        s.vectors.push_back(v.Vector(i).vect);
    }
    return s;
}
bool SameMatrix(const TRotMatrix& a, const TRotMatrix& b) {
    return a.ax == b.ax && a.bx == b.bx && a.cx == b.cx && a.ay == b.ay && a.by == b.by && a.cy == b.cy && a.az == b.az &&
           a.bz == b.bz && a.cz == b.cz;
}
std::string StateDifference(const TShownState& a, const TShownState& b) {
    std::string d;
    if (a.atoms.size() != b.atoms.size()) d += std::to_string(a.atoms.size()) + " atoms became " + std::to_string(b.atoms.size()) + "; ";
    else
        for (size_t i = 0; i < a.atoms.size(); ++i)
            if (CoordsDist(a.atoms[i], b.atoms[i]) != 0) {
                d += "atom " + std::to_string(i + 1) + " moved by " + std::to_string(CoordsDist(a.atoms[i], b.atoms[i])) + "; ";
                break;
            }
    if (a.bonds != b.bonds) d += "bonds " + std::to_string(a.bonds) + " became " + std::to_string(b.bonds) + "; ";
    if (CoordsDist(a.camera.pos, b.camera.pos) != 0 || !SameMatrix(a.camera.rotmatrix, b.camera.rotmatrix))
        d += "the camera moved; ";
    if (a.zoomx != b.zoomx || a.zoomy != b.zoomy) d += "the zoom changed; ";
    if (a.vectors.size() != b.vectors.size())
        d += "vectors " + std::to_string(a.vectors.size() / 2) + " became " + std::to_string(b.vectors.size() / 2) + "; ";
    else if (!std::equal(a.vectors.begin(), a.vectors.end(), b.vectors.begin(),
                         [](const TVect& x, const TVect& y) { return CoordsDist(x, y) == 0; }))
        d += "the vectors moved; ";
    return d;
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
    SaveFramesAsGif(frames, gif);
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

// Closing the frames window records the structure its frame left as an undo step, and none when
// the frame shown is the structure the history holds (Undo would then seem to do nothing).
TEST_F(AnimationsUiTest, ClosingTheFramesWindowOnTheDocumentsStructureRecordsNoStep) {
    mwtest::LoadCurrent(mwtest::kWater);
    TMolecule& mol = form->Core.Doc.Molecule;
    const TCoordLog& log = mol.CurMolState.MolLog;
    EXPECT_TRUE(qvtest::Choose(FindCreateMenu(form.get())->actions()[4])); // "Custom animation"
    TAnimShotsForm& frames = AnimShotsForm(*form);
    ASSERT_TRUE(frames.isVisible());
    frames.AddShotButton->click();
    frames.AddShotButton->click();
    frames.MoveLeftMaxButton->click();
    const int entries = log.FCoordsCount;
    frames.close();
    EXPECT_EQ(log.FCoordsCount, entries) << log.ModificationName(log.FCoordsCount - 1);
    EXPECT_TRUE(log.CurHoldsStructureOf(mol));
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

// Saving frames draws them as shots, as playing them does: after "Save and close" the document, the
// view and the scene's vectors are as the frames window left them. Mode 7 of caffeine, built from
// "Frequencies animation" (the frames window shows its first frame, the file's structure), and
// frames of other atoms than the document's (a custom animation of a water and a water with a
// fourth atom, then the water again seen from another side, nearer, with a vector of its own).
TEST_F(AnimationsUiTest, SavingFramesLeavesTheDocumentAsItWas) {
    const char* caffeine = "orca/avo1__koffein_orca.out";
    QV_REQUIRE_TESTDATA(caffeine);
    ASSERT_TRUE(form->Core.OpenFile(qvtest::TestDataFile(caffeine).string()));
    mwtest::Settle();
    const double o12c1 = CurrentMolecule().AtomsRange(11, 0);
    EXPECT_NEAR(o12c1, 1.23573, 1e-5);
    {
        const qvtest::TDialogAnswer mode7 = qvtest::Answer<TGetFreqNumForm>([](TGetFreqNumForm& d) {
            d.ListBox1->setCurrentRow(6);
            d.accept();
        });
        const qvtest::TDialogAnswer frames = qvtest::Answer<TFreqAnimForm>([](TFreqAnimForm& d) { d.OkClick(); });
        qvtest::TModalAnswerer answerer({mode7, frames});
        EXPECT_TRUE(qvtest::Choose(FindCreateMenu(form.get())->actions()[1])); // "Frequencies animation"
        EXPECT_EQ(answerer.Answered, 2);
    }
    TAnimShotsForm& frames = AnimShotsForm(*form);
    ASSERT_TRUE(frames.isVisible());
    ASSERT_GT(form->Core.AnimShots.FShotsCount, 2);
    mwtest::Settle();
    const TShownState before = ShownState(*form);
    SaveFramesAsGif(frames, scope.dir() / "mode7.gif");
    mwtest::Settle();
    EXPECT_FALSE(frames.isVisible());
    EXPECT_EQ(StateDifference(before, ShownState(*form)), "") << "mode 7";
    EXPECT_EQ(CurrentMolecule().AtomsRange(11, 0), o12c1);
    EXPECT_EQ(mwtest::FreshFrameDifference(*form), "") << "mode 7";

    mwtest::LoadCurrent(mwtest::kWater);
    EXPECT_TRUE(qvtest::Choose(FindCreateMenu(form.get())->actions()[4])); // "Custom animation"
    // A vector, and a view turned and zoomed, as a frame's own ("Rem. frame" keeps them in it).
    const auto remember = [&](const TVect& vect, double turn, double zoom) {
        {
            const TMainWindowCore::TUserAction change(form->Core);
            TPicture& pic = form->Core.Picture;
            pic.Kamera.rotmatrix = RotateMatrixByy(pic.Kamera.rotmatrix, turn);
            pic.kamzx *= zoom;
            pic.kamzy *= zoom;
            form->Core.Scene.ShownVectors.AddStandCustomVector(pic, TVect{0, 0, 0}, vect);
        }
        frames.RemButton->click();
    };
    frames.AddShotButton->click();
    remember(TVect{2, 0, 0}, 0, 1);
    {
        const TMainWindowCore::TUserAction add(form->Core);
        CurrentMolecule().AddAtom(TVect{0, 2, 0}, 10);
        CurrentMolecule().AtomsChanged(true, "Add atom");
    }
    frames.AddShotButton->click();
    frames.MoveLeftMaxButton->click();
    frames.AddShotButton->click(); // the water again, last
    remember(TVect{0, 2, 0}, 1.0, 1.5);
    frames.MoveLeftMaxButton->click();
    mwtest::Settle();
    ASSERT_EQ(CurrentMolecule().AtomsCount, 3) << "the first frame is shown";
    const TShownState water = ShownState(*form);
    SaveFramesAsGif(frames, scope.dir() / "custom.gif");
    mwtest::Settle();
    EXPECT_EQ(StateDifference(water, ShownState(*form)), "") << "frames of other atoms";
    EXPECT_EQ(mwtest::FreshFrameDifference(*form), "") << "frames of other atoms";
}
