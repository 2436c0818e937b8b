/*
 * Lets the user choose a size and a format for the current picture and puts the result on the
 * clipboard. Execute runs the dialog through GetImageSaveParameters and, on success, hands the
 * chosen values to CopyToClipbrd. While the dialog is open, the slider and the width edit keep
 * each other and the height in step, using the window width in FFormW and the height-to-width
 * ratio in FKFormH. Both are set anew at each opening, and FUpdating stops one control's change
 * from coming back through the other.
 */
#include "scene/ui/image_capture_form.h"

#include "platform/clipboard.h"
#include "platform/notifier.h"
#include "render/scene_bitmap.h"
#include "render/draw_frame.h"
#include "render/picture_exports.h"
#include "render/metafile_writer.h"
#include "render/picture_files.h"
#include "scene/ui/style_form_helpers.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

TImCapForm& ImCapForm(QWidget& owner, TPicture& pic) { return styleforms::FormOf<TImCapForm>(owner, pic); }

TImCapForm::TImCapForm(QWidget* parent, TPicture& pic) : QDialog(parent), FPicture(pic) {
    setWindowTitle("Image capture");
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(SizeTrack = new QSlider(Qt::Horizontal, this));
    // The position counts tenths of the window width: 10 is the window's own size and 40 is four
    // times that.
    SizeTrack->setRange(1, 40);
    SizeTrack->setValue(10);
    auto* form = new QFormLayout();
    form->addRow("Width:", picwidthedit = new QLineEdit(this));
    form->addRow("Height:", picheightedit = new QLineEdit(this));
    for (QLineEdit* e : {picwidthedit, picheightedit}) e->setValidator(new QIntValidator(1, MaxSceneSide, e));
    lay->addLayout(form);
    lay->addWidget(copymetcheck = new QCheckBox("Copy metafile (lines and labels separately)", this));
    lay->addWidget(CopyJPGCheck = new QCheckBox("Compress picture in JPEG format", this));
    lay->addWidget(TempImEnlargeCheck = new QCheckBox("Temporarily enlarge picture for anti-aliasing", this));
    lay->addWidget(CropEdgesCheck = new QCheckBox("Crop free edges", this));
    CopyJPGCheck->setChecked(true);
    TempImEnlargeCheck->setChecked(true);
    CropEdgesCheck->setChecked(true);
    auto* row = new QHBoxLayout();
    row->addStretch(1);
    auto* ok = new QPushButton("Ok", this);
    auto* cancel = new QPushButton("Cancel", this);
    ok->setDefault(true); // Enter acts as "Ok", Escape closes
    row->addWidget(ok);
    row->addWidget(cancel);
    lay->addLayout(row);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // For a window 800 wide with ratio 0.75, position 15 gives 1200 by 900. Setting the text from
    // code does not emit textEdited, so the width handler below stays quiet here.
    connect(SizeTrack, &QSlider::valueChanged, this, [this](int p) {
        if (FUpdating) return;
        FUpdating = true;
        picwidthedit->setText(QString::number(std::lround(p * 4.0 / 40 * FFormW)));
        picheightedit->setText(QString::number(std::lround(p * 4.0 / 40 * FFormW * FKFormH)));
        FUpdating = false;
    });
    // Typing 1000 for a window 800 wide with ratio 0.75 gives height 750 and slider position 13,
    // rounded from 12.5. Without FUpdating the slider would answer by replacing the typed 1000
    // with 1040. The height edit has no handler, so a typed height changes nothing else.
    connect(picwidthedit, &QLineEdit::textEdited, this, [this](const QString& t) {
        bool ok = false;
        const int w = t.toInt(&ok);
        if (!ok || FUpdating) return;
        FUpdating = true;
        picheightedit->setText(QString::number(std::lround(w * FKFormH)));
        if (FFormW > 0) SizeTrack->setValue(static_cast<int>(std::lround(w * 10.0 / FFormW)));
        FUpdating = false;
    });
    // Metafile and JPEG exclude each other. Clearing the metafile box enables the JPEG box again
    // but does not tick it.
    connect(copymetcheck, &QCheckBox::toggled, this, [this](bool on) {
        if (on) CopyJPGCheck->setChecked(false);
        CopyJPGCheck->setEnabled(!on);
    });
}

// On Cancel the output arguments stay as they were. The check boxes are not reset here, so the
// form keeps its earlier choices, except that the metafile box is cleared when a metafile is not
// possible.
bool TImCapForm::GetImageSaveParameters(int formwidth, int formheight, bool cansavemetafile, int& newwidth,
                                        int& newheight, bool& savemetafile, bool& savejpg, bool& saveantialias,
                                        bool& cropedges) {
    FFormW = formwidth;
    FKFormH = formwidth > 0 ? static_cast<double>(formheight) / formwidth : 0.75;
    // Moving the slider back to 10 would otherwise run its handler and recompute the edits just
    // filled.
    FUpdating = true;
    picwidthedit->setText(QString::number(formwidth));
    picheightedit->setText(QString::number(formheight));
    SizeTrack->setValue(10);
    FUpdating = false;
    const bool metallowed = cansavemetafile && HasMetObjects(FPicture);
    // Disabling a box does not clear it, and its state is read after Ok, so it has to be cleared
    // too.
    if (!metallowed) copymetcheck->setChecked(false);
    copymetcheck->setEnabled(metallowed);
    if (exec() != QDialog::Accepted) return false;
    bool okw = false, okh = false;
    newwidth = picwidthedit->text().toInt(&okw);
    newheight = picheightedit->text().toInt(&okh);
    // The validator lets unfinished input such as an empty edit or 0 stand, so both numbers are
    // checked again after Ok.
    if (!okw || !okh || newwidth <= 0 || newheight <= 0) {
        qv::GetNotifier().ShowMessage("The picture size must be positive.", qv::MessageKind::Error);
        return false;
    }
    savemetafile = copymetcheck->isChecked();
    savejpg = CopyJPGCheck->isChecked();
    saveantialias = TempImEnlargeCheck->isChecked();
    cropedges = CropEdgesCheck->isChecked();
    return true;
}

// A metafile takes precedence over JPEG, and cropedges has no effect on it. A standard exception
// becomes an error message, and PrepareShown runs after success and failure alike.
void TImCapForm::CopyToClipbrd(int wid, int hei, bool savemet, bool savejpg, bool saveantial, bool cropedges) {
    try {
        if (savemet) {
            TMetafileExport m = DrawSceneOnMetafile(FPicture, wid, hei, wid, hei, saveantial);
            qv::GetClipboard().SetData("image/emf", EncodeEmf(&m.picture, m.overlay, m.width, m.height));
        } else if (savejpg) {
            TBitmap32 b;
            // The copy carries the losses of the compression, as the JPEG form asks.
            if (DecodeJpeg(DrawSceneOnJPEG(FPicture, wid, hei, saveantial, cropedges, false), b)) CopyBitmapToClipboard(b);
        } else {
            // The drawing goes into the picture's own SceneBitmap, and the copy is taken from
            // there.
            DrawSceneOnBitmap(FPicture, wid, hei, saveantial, cropedges, false);
            CopyBitmapToClipboard(FPicture.SceneBitmap);
        }
    } catch (const std::exception& e) {
        qv::GetNotifier().ShowMessage(e.what(), qv::MessageKind::Error);
    }
    PrepareShown(FPicture);
}

void TImCapForm::Execute(int formwidth, int formheight) {
    int w = 0, h = 0;
    bool met = false, jpg = false, soft = false, crop = false;
    if (GetImageSaveParameters(formwidth, formheight, true, w, h, met, jpg, soft, crop))
        CopyToClipbrd(w, h, met, jpg, soft, crop);
}
