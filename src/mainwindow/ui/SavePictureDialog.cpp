/*
 * Asks for a file kind, size and options, then renders the scene and writes it to a file. The
 * caller sets formwidth and formheight before Execute, which derives the height-to-width ratio and
 * fills the fields from them. While proportions are kept, editing one side of the picture
 * recomputes the other. The Save button picks a file name and calls SaveTo, and the dialog closes
 * as accepted only if that returns true.
 */
#include "mainwindow/ui/SavePictureDialog.h"

#include "platform/Notifier.h"
#include "render/bitmapfuncs32b3d.h"
#include "render/drawmol.h"
#include "render/metafileout.h"
#include "render/savepicture.h"
#include "render/vampgif_u.h"

#include <QCheckBox>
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

namespace {
TSavepicturedialog* SavepicturedialogInstance = nullptr;
// The order must match the radio buttons in Types and the cases in SaveTo, since SaveType's index
// selects in all of them.
const char* const SavePictureExts[4] = {"bmp", "jpg", "gif", "emf"};
} // namespace

TSavepicturedialog* Savepicturedialog() {
    if (!SavepicturedialogInstance) SavepicturedialogInstance = new TSavepicturedialog();
    return SavepicturedialogInstance;
}

TSavepicturedialog::TSavepicturedialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Save picture");
    auto* lay = new QVBoxLayout(this);
    auto* group = new QGroupBox("Save file as", this);
    auto* gl = new QHBoxLayout(group);
    const char* names[4] = {"Bitmap", "Jpeg", "Gif", "Metafile"};
    for (int i = 0; i < 4; ++i) gl->addWidget(Types[i] = new QRadioButton(names[i], group));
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
    for (QLineEdit* e : {picwidthedit, picheightedit, formwidthedit, formheightedit})
        e->setValidator(new QIntValidator(1, MaxSceneSide, e));
    lay->addLayout(form);
    // textEdited fires for typing but not for setText, so the two fields do not set each other off
    // in a loop. With a ratio of 0.75, typing 400 as the width sets the height to 300.
    connect(picwidthedit, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (proportcheck->isChecked()) picheightedit->setText(QString::number(std::lround(t.toInt() * kformh)));
    });
    // The inverse step, 300 / 0.75 = 400. The test on kformh avoids dividing by zero when the
    // formal height is 0.
    connect(picheightedit, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (proportcheck->isChecked() && kformh > 0) picwidthedit->setText(QString::number(std::lround(t.toInt() / kformh)));
    });
    auto* row = new QHBoxLayout();
    auto* save = new QPushButton("Save", this);
    auto* cancel = new QPushButton("Cancel", this);
    row->addStretch(1);
    row->addWidget(save);
    row->addWidget(cancel);
    lay->addLayout(row);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(save, &QPushButton::clicked, this, [this] {
        const char* ext = SavePictureExts[SaveType()];
        QString name = QFileDialog::getSaveFileName(this, "Save picture", QString(),
                                                    QString("*.%1 files (*.%1)").arg(ext));
        if (name.isEmpty()) return;
        // A name typed without a suffix gets that of the chosen kind; a suffix the user typed is
        // kept, even if it belongs to another kind.
        if (QFileInfo(name).suffix().isEmpty()) name += QString(".") + ext;
        if (SaveTo(name.toStdString())) accept();
    });
}

int TSavepicturedialog::SaveType() const {
    for (int i = 0; i < 4; ++i)
        if (Types[i]->isChecked()) return i;
    return 1;
}

bool TSavepicturedialog::Execute() {
    // 800 by 600 gives 0.75. The cast prevents integer division, which would give 0, and a width
    // of 0 falls back to 0.75.
    kformh = formwidth > 0 ? double(formheight) / formwidth : 0.75;
    picwidthedit->setText(QString::number(formwidth));
    picheightedit->setText(QString::number(formheight));
    formwidthedit->setText(QString::number(formwidth));
    formheightedit->setText(QString::number(formheight));
    return exec() == QDialog::Accepted;
}

bool TSavepicturedialog::SaveTo(const std::string& filename) {
    const int w = picwidthedit->text().toInt(), h = picheightedit->text().toInt();
    const bool soft = TempImEnlargeCheck->isChecked(), crop = cutpiccheck->isChecked();
    // Empty or unreadable text converts to 0. The validator does not cover this, as it lets a
    // field stay empty and does not check setText.
    if (w <= 0 || h <= 0) {
        qv::GetNotifier().ShowMessage("The picture size must be positive.", qv::MessageKind::Information);
        return false;
    }
    // Errors thrown while rendering or writing become a message and a false result, which leaves
    // the dialog open for another try.
    try {
        switch (SaveType()) {
        case 0:
            // The drawing lands in the shared SceneBitmap, so it must be done before that bitmap
            // is saved.
            DrawSceneOnBitmap(w, h, soft, crop, false);
            SaveBitmapToBmp(SceneBitmap, filename);
            break;
        case 1: WriteBytesToFile(DrawSceneOnJPEG(w, h, soft, crop, false), filename); break;
        case 2: {
            std::unique_ptr<TGifSaver> gif(DrawSceneOnGif(w, h, soft, crop, false, false));
            if (gif) gif->SaveMultyGifFileFromBitmaps(filename, 100);
            break;
        }
        default: {
            // Only the metafile uses the formal size, raised to at least 1 on each side; the crop
            // option is not passed on for this kind.
            const int fw = std::max(1, formwidthedit->text().toInt()), fh = std::max(1, formheightedit->text().toInt());
            TMetafileExport m = DrawSceneOnMetafile(fw, fh, w, h, soft);
            WriteBytesToFile(EncodeEmf(&m.picture, m.overlay, m.width, m.height), filename);
        }
        }
    } catch (const std::exception& e) {
        qv::GetNotifier().ShowMessage(e.what(), qv::MessageKind::Error);
        return false;
    }
    return true;
}
