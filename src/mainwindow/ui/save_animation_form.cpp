#include "mainwindow/ui/save_animation_form.h"

#include "render/gif_writer.h"

#include "mainwindow/animation_frames.h"
#include "mainwindow/animation_saving.h"
#include "mainwindow/ui/main_form.h"
#include "platform/notifier.h"
#include "render/draw_frame.h"
#include "scene/ui/style_form_helpers.h"

#include <QPointer>
#include <QCheckBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TSaveAnimationForm::TSaveAnimationForm(TMainForm* parent) : QDialog(parent), FForm(*parent) {
    setWindowTitle("Save animation");
    setModal(true);
    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel("Save animation as:"));
    ListBox1 = new QListWidget;
    ListBox1->setObjectName("ListBox1");
    ListBox1->addItems({"Animated gif", "Multiple bmp files", "Multiple jpg files"});
    ListBox1->setCurrentRow(0);
    ListBox1->setMaximumHeight(70);
    v->addWidget(ListBox1);
    auto* f = new QFormLayout;
    WidthEdit = new QLineEdit;
    WidthEdit->setObjectName("WidthEdit");
    HeightEdit = new QLineEdit;
    HeightEdit->setObjectName("HeightEdit");
    HeightLabel = new QLabel("Height:");
    f->addRow("Width:", WidthEdit);
    f->addRow(HeightLabel, HeightEdit);
    ProportCheck = new QCheckBox("Keep proportional");
    ProportCheck->setChecked(true);
    f->addRow(ProportCheck);
    FrameIntervalEdit = new QLineEdit("5");
    FrameIntervalEdit->setObjectName("FrameIntervalEdit");
    FrameIntervalLabel = new QLabel("Frame interval, ms:");
    f->addRow(FrameIntervalLabel, FrameIntervalEdit);
    auto* delaynote = new QLabel(GifDelayNote);
    delaynote->setObjectName("GifDelayNote");
    delaynote->setWordWrap(true);
    f->addRow(delaynote);
    TranspCheck = new QCheckBox("Transparent background");
    TranspCheck->setEnabled(false);
    f->addRow(TranspCheck);
    v->addLayout(f);
    for (const char* t : {"Note: previous versions of Quorvanta can save", "gif files with transparent background (see more",
                          "info at Quorvanta webpage)."})
        v->addWidget(new QLabel(t));
    auto* b = new QHBoxLayout;
    Button1 = new QPushButton("Save and close");
    Button2 = new QPushButton("Close");
    CopyGifToClipbrdButton = new QPushButton("Copy .gif file to clipboard");
    for (QPushButton* p : {Button1, Button2, CopyGifToClipbrdButton}) {
        p->setAutoDefault(false);
        b->addWidget(p);
    }
    v->addLayout(b);
    HeightEdit->setEnabled(false);
    HeightLabel->setEnabled(false);

    connect(ListBox1, &QListWidget::currentRowChanged, this, [this] { ListBox1Click(); });
    connect(ProportCheck, &QCheckBox::toggled, this, [this](bool on) {
        HeightEdit->setEnabled(!on);
        HeightLabel->setEnabled(!on);
        if (on) WidthEditChange();
    });
    connect(WidthEdit, &QLineEdit::textChanged, this, [this] { WidthEditChange(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { reject(); });
    connect(CopyGifToClipbrdButton, &QPushButton::clicked, this, [this] { CopyGifToClipbrdButtonClick(); });
}

void TSaveAnimationForm::ListBox1Click() {
    const bool gif = ListBox1->currentRow() == 0;
    FrameIntervalEdit->setEnabled(gif);
    FrameIntervalLabel->setEnabled(gif);
    CopyGifToClipbrdButton->setEnabled(gif);
    TranspCheck->setEnabled(false);
}

void TSaveAnimationForm::WidthEditChange() {
    const TPicture& pic = FForm.Core.Picture;
    if (!ProportCheck->isChecked()) return;
    bool ok = false;
    const int w = WidthEdit->text().trimmed().toInt(&ok);
    if (!ok) return;
    HeightEdit->setText(QString::number(AnimProportionalHeight(w, pic.ImageWidth, pic.ImageHeight)));
}

bool TSaveAnimationForm::SaveAnimation(TAnimation& animation) {
    const TPicture& pic = FForm.Core.Picture;
    FAnimation = &animation;
    FRes = false;
    WidthEdit->setText(QString::number(pic.ImageWidth));
    HeightEdit->setText(QString::number(pic.ImageHeight));
    ListBox1Click();
    exec();
    FAnimation = nullptr;
    return FRes;
}

bool TSaveAnimationForm::ReadSize(int& w, int& h, int& interval) const {
    const TPicture& pic = FForm.Core.Picture;
    bool okw = false, okh = false, oki = false;
    w = WidthEdit->text().trimmed().toInt(&okw);
    h = ProportCheck->isChecked() ? AnimProportionalHeight(w, pic.ImageWidth, pic.ImageHeight) : HeightEdit->text().trimmed().toInt(&okh);
    if (ProportCheck->isChecked()) okh = true;
    interval = FrameIntervalEdit->text().trimmed().toInt(&oki);
    if (!okw || !okh || w <= 0 || h <= 0) {
        qv::GetNotifier().ShowMessage("'" + (okw ? HeightEdit : WidthEdit)->text().toStdString() + "' is not a valid size",
                                      qv::MessageKind::Error);
        return false;
    }
    if (ListBox1->currentRow() == 0 && !oki) {
        qv::GetNotifier().ShowMessage("'" + FrameIntervalEdit->text().toStdString() + "' is not a valid integer value",
                                      qv::MessageKind::Error);
        return false;
    }
    return true;
}

void TSaveAnimationForm::Button1Click() {
    if (!FAnimation) return;
    int w = 0, h = 0, interval = 0;
    if (!ReadSize(w, h, interval)) return;
    static const char* filters[] = {"Gif files (*.gif)", "BMP files (*.bmp)", "JPG files (*.jpg)"};
    const int kind = std::max(0, ListBox1->currentRow());
    const QString name = QFileDialog::getSaveFileName(this, "Save animation", QString(), filters[kind]);
    if (name.isEmpty()) return;
    const TAnimSaveResult r =
        SaveAnimationAs(FForm.Core, *FAnimation, static_cast<TAnimSaveKind>(kind), name.toStdString(), w, h, interval);
    if (r != TAnimSaveResult::Saved) return; // refused or cancelled: the window stays open
    FRes = true;
    accept();
}

void TSaveAnimationForm::CopyGifToClipbrdButtonClick() {
    if (!FAnimation) return;
    int w = 0, h = 0, interval = 0;
    if (!ReadSize(w, h, interval)) return;
    SaveAniGif(FForm.Core, *FAnimation, true, "", w, h, interval);
}

TSaveAnimationForm& SaveAnimationForm(TMainForm& form) { return styleforms::FormOf<TSaveAnimationForm>(form); }
