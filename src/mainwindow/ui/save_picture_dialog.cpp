/*
 * Draws the current picture again at a chosen size and writes it as a bitmap, JPEG, GIF or
 * metafile. Execute saves one file and ExecMultFileSaving one per job; both set FMultFiles and go
 * through RunDialog, which loads formwidth and formheight into the edits, so the caller sets those
 * two first. The Save button settles the name and kind, asks once about overwriting and calls
 * SaveAll, which calls SaveTo for each file. SaveTo reads sizes and options straight from the
 * widgets, so what the window shows at that moment decides what is drawn.
 */
#include "mainwindow/ui/save_picture_dialog.h"

#include "foundation/text_helpers.h"
#include "mainwindow/picture_file_names.h"
#include "molecule/current_molecule.h"
#include "platform/notifier.h"
#include "render/frame_loops.h"
#include "results/job_data.h"
#include "results/result_data.h"
#include "scene/scene_build.h"
#include "render/scene_bitmap.h"
#include "render/draw_frame.h"
#include "render/picture_exports.h"
#include "render/metafile_writer.h"
#include "foundation/safe_save.h"
#include "render/picture_files.h"
#include "render/gif_writer.h"
#include "render/camera_lighting.h"
#include "scene/molecule_view.h"
#include "scene/ui/style_form_helpers.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFileInfo>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>
#include <filesystem>
#include <memory>

TSavepicturedialog& Savepicturedialog(QWidget& owner, TPicture& pic, TScene& scene, TMolecule& mol, TResultData& results) {
    return styleforms::FormOf<TSavepicturedialog>(owner, pic, scene, mol, results);
}

// The picture, scene, molecule and results are held by reference, so they must outlive the window.
TSavepicturedialog::TSavepicturedialog(QWidget* parent, TPicture& pic, TScene& scene, TMolecule& mol, TResultData& results)
    : QDialog(parent), FPicture(pic), FScene(scene), FMolecule(mol), FResults(results) {
    setWindowTitle("Save picture");
    auto* lay = new QVBoxLayout(this);
    auto* group = new QGroupBox("Save file as", this);
    auto* gl = new QHBoxLayout(group);
    const char* names[4] = {"Bitmap", "Jpeg", "Gif", "Metafile"};
    for (int i = 0; i < 4; ++i) gl->addWidget(Types[i] = new QRadioButton(names[i], group));
    // Radio buttons with the same parent exclude each other, so checking one clears the rest. The
    // index in Types is the kind number used by SaveType, the filters and SaveTo.
    Types[1]->setChecked(true);
    lay->addWidget(group);
    lay->addWidget(proportcheck = new QCheckBox("Keep proportional", this));
    lay->addWidget(cutpiccheck = new QCheckBox("Crop free edges", this));
    auto* transp = new QCheckBox("Transparent background", this);
    transp->setEnabled(false);
    lay->addWidget(transp);
    lay->addWidget(TempImEnlargeCheck = new QCheckBox("Temporarily enlarge picture for anti-aliasing", this));
    proportcheck->setChecked(true);
    cutpiccheck->setChecked(true);
    TempImEnlargeCheck->setChecked(true);
    auto* form = new QFormLayout();
    form->addRow(new QLabel("Picture size:", this));
    form->addRow("Width:", picwidthedit = new QLineEdit(this));
    form->addRow("Height:", picheightedit = new QLineEdit(this));
    form->addRow(new QLabel("Formal size:", this));
    form->addRow("Width:", formwidthedit = new QLineEdit(this));
    form->addRow("Height:", formheightedit = new QLineEdit(this));
    // An empty field is an intermediate state that the validator lets stand, so SaveTo still has
    // to test for sizes of zero.
    for (QLineEdit* e : {picwidthedit, picheightedit, formwidthedit, formheightedit})
        e->setValidator(new QIntValidator(1, MaxSceneSide, e));
    lay->addLayout(form);
    // The height follows the typed width: with kformh 0.75, typing 800 puts 600 in the height.
    // setText does not emit textEdited, so filling in the other field does not set off its
    // handler.
    connect(picwidthedit, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (proportcheck->isChecked()) picheightedit->setText(QString::number(std::lround(t.toInt() * kformh)));
    });
    connect(picheightedit, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (proportcheck->isChecked() && kformh > 0) picwidthedit->setText(QString::number(std::lround(t.toInt() / kformh)));
    });
    auto* row = new QHBoxLayout();
    auto* save = new QPushButton("Save", this);
    FSaveButton = save;
    auto* cancel = new QPushButton("Cancel", this);
    row->addStretch(1);
    row->addWidget(save);
    row->addWidget(cancel);
    lay->addLayout(row);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(save, &QPushButton::clicked, this, [this] {
        FSizeSoft = TempImEnlargeCheck->isChecked();
        const int kind = SaveType();
        // Indexed by kind. The metafile entry holds two filters, so the filter picked in the
        // dialog is needed to tell .emf from .wmf.
        const char* filters[4] = {"Bitmap files (*.bmp)", "Jpeg files (*.jpg)", "Gif files (*.gif)",
                                  "Metafiles (*.wmf);;Enhanced metafiles (*.emf)"};
        QString chosenfilter;
        // Qt's own overwrite question is turned off because the name can still gain an extension
        // or a job number. The question below is asked about the names that will really be
        // written.
        const QString name = QFileDialog::getSaveFileName(this, "Save picture", QString(), filters[kind], &chosenfilter,
                                                          QFileDialog::DontConfirmOverwrite);
        if (name.isEmpty()) return; // the window stays open
        const std::string target = NameWithExt(name.toStdString(), chosenfilter.contains("emf"));
        // The kind written follows a picture extension that was typed.
        Types[PictureKindOfName(target) >= 0 ? PictureKindOfName(target) : SaveType()]->setChecked(true);
        // setChecked does not emit clicked, so the enabled fields are brought into line with the
        // new kind by hand.
        WatchEnabled();
        // Every file of a series is checked, not only the name typed.
        const std::vector<std::string> targets = TargetNames(target);
        std::vector<std::string> existing;
        for (const auto& t : targets)
            if (QFileInfo::exists(QString::fromStdString(t))) existing.push_back(t);
        if (!existing.empty()) {
            // One question covers the whole series: with three files present it names the first
            // and adds "and 2 other files exist".
            std::string q = "File \"" + existing[0] + "\" exists. Overwrite it?";
            if (existing.size() > 1)
                q = "File \"" + existing[0] + "\" and " + std::to_string(existing.size() - 1) +
                    " other files exist. Overwrite them?";
            if (!qv::GetNotifier().AskYesNo(q, false)) return;
        }
        // A failed save leaves the window open for another try. In a series the first failure ends
        // the run, and files written before it stay on disk.
        if (SaveAll(target)) accept();
    });
    // The clicked signal comes from the user's clicks, not from setChecked, so code that changes a
    // button itself must call WatchEnabled too.
    for (QAbstractButton* b : {static_cast<QAbstractButton*>(proportcheck), static_cast<QAbstractButton*>(Types[0]),
                               static_cast<QAbstractButton*>(Types[1]), static_cast<QAbstractButton*>(Types[2]),
                               static_cast<QAbstractButton*>(Types[3])})
        connect(b, &QAbstractButton::clicked, this, [this] { WatchEnabled(); });
    // Turning proportions on takes both widths as they are and recomputes both heights from them.
    connect(proportcheck, &QCheckBox::toggled, this, [this](bool on) {
        if (!on) return;
        picheightedit->setText(QString::number(std::lround(picwidthedit->text().toInt() * kformh)));
        formheightedit->setText(QString::number(std::lround(formwidthedit->text().toInt() * kformh)));
    });
    // Clearing the field gives no number, and the formal height then keeps its last value.
    connect(formwidthedit, &QLineEdit::textEdited, this, [this](const QString& t) {
        bool ok = false;
        const int v = t.toInt(&ok);
        if (ok && proportcheck->isChecked()) formheightedit->setText(QString::number(std::lround(v * kformh)));
    });
}

// While proportions are kept the heights are derived from the widths, so they are closed to
// typing. The formal size is used by the metafile branch of SaveTo alone, so its fields open just
// for kind 3.
void TSavepicturedialog::WatchEnabled() {
    const bool met = SaveType() == 3, prop = proportcheck->isChecked();
    picheightedit->setEnabled(!prop);
    formwidthedit->setEnabled(met);
    formheightedit->setEnabled(met && !prop);
}

std::string TSavepicturedialog::NameWithExt(const std::string& name, bool emf) const {
    return PictureTargetOfName(name, SaveType(), emf).name;
}

// Job j gets number j + 1, and the list keeps job order, which SaveAll relies on when it takes
// names[j]. With no jobs the list is empty.
std::vector<std::string> TSavepicturedialog::TargetNames(const std::string& filename) const {
    if (!FMultFiles) return {filename};
    std::vector<std::string> r;
    for (int j = 0; j < FResults.fjobscount; ++j)
        r.push_back(InsertDigitIntoFile(filename, j + 1, FResults.fjobscount));
    return r;
}

// Works on the shared molecule and scene: each job's geometry goes into FMolecule, the scene is
// built from it, and then SaveTo draws it. This order must hold, or a file would show the previous
// job. Afterwards the molecule holds the last job reached; nothing here puts the earlier geometry
// back.
bool TSavepicturedialog::SaveAll(const std::string& filename) {
    if (!FMultFiles) return SaveTo(filename);
    const std::vector<std::string> names = TargetNames(filename);
    // A picture per job, each a frame of its own: one fit and one scene build.
    TLoopRun saving(FPicture.Work, TFrameLoops::PicturesOfJobs);
    for (int j = 0; j < FResults.fjobscount; ++j) {
        // Destroyed at the end of each turn, and also on the early return, so no two frames
        // overlap.
        const TLoopFrame pass(saving);
        FResults.Job(j)->FinishLoad();
        ApplyViewRequest(FPicture, FMolecule, FResults.Job(j)->ApplyMainGeometry(FMolecule, 0));
        BuildFrameScene(pass, FPicture, FScene, FMolecule);
        if (!SaveTo(names[static_cast<size_t>(j)])) return false;
    }
    return true;
}

int TSavepicturedialog::SaveType() const {
    for (int i = 0; i < 4; ++i)
        if (Types[i]->isChecked()) return i;
    return 1;
}

bool TSavepicturedialog::ExecMultFileSaving() {
    FMultFiles = true;
    return RunDialog();
}

bool TSavepicturedialog::Execute() {
    FMultFiles = false;
    return RunDialog();
}

// Both entry points set FMultFiles before coming here, and it is cleared again once the window
// closes. The saving itself happens inside exec, in the Save button's handler, so the clearing
// cannot cut a series short.
bool TSavepicturedialog::RunDialog() {
    // Height over width: 800 by 600 gives 0.75. A width of zero would divide by zero, so 0.75
    // stands in.
    kformh = formwidth > 0 ? double(formheight) / formwidth : 0.75;
    picwidthedit->setText(QString::number(formwidth));
    picheightedit->setText(QString::number(formheight));
    formwidthedit->setText(QString::number(formwidth));
    formheightedit->setText(QString::number(formheight));
    WatchEnabled();
    const bool r = exec() == QDialog::Accepted;
    FMultFiles = false;
    return r;
}

// Returns false after telling the user why, which keeps the window open and stops SaveAll.
bool TSavepicturedialog::SaveTo(const std::string& filename) {
    const int w = picwidthedit->text().toInt(), h = picheightedit->text().toInt();
    const bool soft = TempImEnlargeCheck->isChecked(), crop = cutpiccheck->isChecked();
    if (w <= 0 || h <= 0) {
        qv::GetNotifier().ShowMessage("The picture size must be positive.", qv::MessageKind::Information);
        return false;
    }
    try {
        // A picture extension in the name wins over the radio buttons; a negative result means the
        // name has none.
        switch (PictureKindOfName(filename) >= 0 ? PictureKindOfName(filename) : SaveType()) {
        case 0:
            // The drawing is left in FPicture.SceneBitmap, from where the next call writes it.
            DrawSceneOnBitmap(FPicture, w, h, soft, crop, false);
            SaveBitmapToBmp(FPicture.SceneBitmap, filename);
            break;
        case 1: SafeSaveBytes(filename, DrawSceneOnJPEG(FPicture, w, h, soft, crop, false)); break;
        case 2: {
            std::unique_ptr<TGifSaver> gif(DrawSceneOnGif(FPicture, w, h, soft, crop, false, false));
            if (gif) gif->SaveMultyGifFileFromBitmaps(filename, 20);
            break;
        }
        default: {
            // A metafile takes two sizes, the formal one and the picture size w by h. An empty or
            // zero formal field counts as 1.
            const int fw = std::max(1, formwidthedit->text().toInt()), fh = std::max(1, formheightedit->text().toInt());
            TMetafileExport m = DrawSceneOnMetafile(FPicture, fw, fh, w, h, soft);
            SafeSaveBytes(filename, EncodeEmf(&m.picture, m.overlay, m.width, m.height));
        }
        }
    } catch (const std::exception& e) {
        qv::GetNotifier().ShowMessage(e.what(), qv::MessageKind::Error);
        return false;
    }
    return true;
}
