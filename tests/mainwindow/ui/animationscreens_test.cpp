// Screenshots of a vibrational mode animating in the main window, its frames window, and the
// description of the animated GIF saved from it. Runs only when QV_SCREENSHOT_DIR names the
// folder to write into (tools/animation-screens runs it under Xvfb); skipped otherwise.
#include "mainwindow/ui/main_form.h"
#include "main_form_fixture.h"

#include "../main_window_test_helpers.h"
#include "explorer/results_animation.h"
#include "explorer/ui/animation_panels.h"
#include "explorer/ui/results_tree_window.h"
#include "explorer/results_tree.h"
#include "mainwindow/animation_frames.h"
#include "mainwindow/animation_builders.h"
#include "mainwindow/animation_saving.h"
#include "mainwindow/ui/animation_frames_window.h"
#include "mainwindow/ui/animation_parameter_forms.h"
#include "mainwindow/ui/animations_menu.h"
#include "molecule/current_molecule.h"
#include "platform/notifier.h"
#include "results/result_data.h"

#include <QApplication>
#include <QCheckBox>
#include <QDockWidget>
#include <QPixmap>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include "real_display.h"
#include "scene/molecule_view.h"
#include "installed_molecule.h"

namespace animationscreens_test {

void Pause(int ms) {
    for (int i = 0; i < ms / 20; ++i) {
        QApplication::processEvents();
        QThread::msleep(20);
    }
}

// Header, loop extension and frame delays of a GIF file, as text.
std::string DescribeGif(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    const std::vector<std::uint8_t> b{std::istreambuf_iterator<char>(f), {}};
    std::string r = "file: " + p.filename().string() + " (" + std::to_string(b.size()) + " bytes)\n";
    if (b.size() < 13) return r + "too short\n";
    r += "signature: " + std::string(b.begin(), b.begin() + 6) + "\n";
    r += "logical screen: " + std::to_string(b[6] | (b[7] << 8)) + " x " + std::to_string(b[8] | (b[9] << 8)) + "\n";
    size_t pos = 13;
    if (b[10] & 0x80) pos += 3u * (1u << ((b[10] & 7) + 1));
    int images = 0;
    std::vector<int> delays;
    auto skip = [&] {
        while (pos < b.size() && b[pos] != 0) pos += b[pos] + 1u;
        ++pos;
    };
    while (pos < b.size()) {
        const std::uint8_t intro = b[pos++];
        if (intro == 0x3B) {
            r += "trailer: present\n";
            break;
        }
        if (intro == 0x21) {
            const std::uint8_t label = b[pos++];
            if (label == 0xF9) delays.push_back(b[pos + 2] | (b[pos + 3] << 8));
            if (label == 0xFF && b[pos] == 11) {
                r += "application extension: " + std::string(b.begin() + pos + 1, b.begin() + pos + 12);
                r += ", loop count " + std::to_string(b[pos + 14] | (b[pos + 15] << 8)) + " (0 = for ever)\n";
            }
            skip();
        } else if (intro == 0x2C) {
            ++images;
            const std::uint8_t flags = b[pos + 8];
            pos += 9;
            if (flags & 0x80) pos += 3u * (1u << ((flags & 7) + 1));
            ++pos;
            skip();
        } else {
            break;
        }
    }
    r += "frames: " + std::to_string(images) + "\n";
    r += "delays (1/100 s):";
    for (int d : delays) r += " " + std::to_string(d);
    return r + "\n";
}

TEST(AnimationScreens, ModeAnimatesAndSavesAsGif) {
    const char* out = std::getenv("QV_SCREENSHOT_DIR");
    QV_REQUIRE_SCREENSHOT_DIR(out && *out);
    const char* src = std::getenv("QV_SCREENSHOT_FILE");
    ASSERT_TRUE(src && std::filesystem::exists(src)) << "QV_SCREENSHOT_FILE names no file";
    const std::filesystem::path dir(out);
    mwtest::UserDirScope scope("animation_screens");
    InitCurrentMolecule();
    qv::GetHeadlessNotifier().quiet = true;
    TMainForm form;
    mwtest::InstallFormMolecule(form);
    form.FinishCreate(TCommandLine{});
    mwtest::UseShippedBondTable();
    form.resize(1100, 720);
    form.show();
    Pause(200);
    ASSERT_TRUE(form.Core.OpenFile(src));

    // The results window: a lively mode (the 10th when there are that many) with its arrows.
    Tresultdataform* w = resultdataform();
    ASSERT_TRUE(w && w->Tree.Animation);
    TResultDataTree& tree = w->Tree;
    TResultAnimation& anim = *tree.Animation;
    TTreeNode* mode = nullptr;
    for (TTreeNode* n : tree.Nodes())
        if (n->Data->Kind() == TNodeKind::Freq && (!mode || static_cast<TFreqNodeData*>(n->Data)->ffreqnum == 9)) mode = n;
    ASSERT_TRUE(mode);
    Pause(200);
    w->ClickNode(mode);
    auto* panel = w->findChild<TFreqAnimPanel*>();
    ASSERT_TRUE(panel);
    panel->showdisplcheck->click();
    UpdateShownKoordinates(form.Core.Picture, form.Core.Doc.Molecule); // the picture is narrower beside the results window
    Pause(700);
    ASSERT_TRUE(mwtest::AnimationRuns(form));
    form.grab().save(QString::fromStdString((dir / "animation-mode.png").string()));
    Pause(500);
    form.grab().save(QString::fromStdString((dir / "animation-mode-later.png").string()));

    // "Save frequencies animation": 12 frames into the frames window, then an animated GIF.
    TFreqAnimForm* dialog = FreqAnimForm();
    QTimer::singleShot(0, dialog, [dialog] {
        dialog->ShotsCountEdit->setText("12");
        dialog->OkClick();
    });
    ASSERT_TRUE(anim.Savefrequenciesanimation1Click());
    TAnimShotsForm* frames = &AnimShotsForm(form);
    frames->MoveRightButton->click();
    frames->MoveRightButton->click();
    Pause(300);
    frames->grab().save(QString::fromStdString((dir / "animation-frames.png").string()));
    const auto gif = dir / "animation-mode.gif";
    std::filesystem::remove(gif);
    ASSERT_EQ(SaveAnimationAs(form.Core, form.Core.AnimShots, askAniGif, gif.string(), 320, 240, 100), TAnimSaveResult::Saved);
    std::ofstream(dir / "animation-mode-gif.txt") << DescribeGif(gif);
    frames->close();
    w->ClickNode(tree.fJobsNodes[0]);
    qv::GetHeadlessNotifier().quiet = false;
}

} // namespace animationscreens_test
