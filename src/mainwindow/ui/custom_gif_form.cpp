#include "mainwindow/ui/custom_gif_form.h"

#include "render/gif_writer.h"

#include "mainwindow/ui/main_form.h"
#include "platform/clock.h"
#include "platform/event_pump.h"
#include "platform/notifier.h"

#include <QPointer>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace customanigifui {
void ToBitmap(const QImage& src, TBitmap32& b) {
    const QImage img = src.convertToFormat(QImage::Format_RGB32);
    b.SetSize(img.width(), img.height());
    for (int r = 0; r < img.height(); ++r) {
        const auto* line = reinterpret_cast<const IntColor*>(img.constScanLine(r));
        std::copy_n(line, img.width(), b.ScanLine(r));
    }
}
} // namespace customanigifui

bool LoadPictureFile(const std::string& filename, TBitmap32& bitmap) {
    QImage img;
    if (!img.load(QString::fromStdString(filename))) return false;
    customanigifui::ToBitmap(img, bitmap);
    return true;
}

TCustomAniGifForm::TCustomAniGifForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Build custom animated gif file");
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint);
    setModal(false);
    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel("Files (.bmp, .jpg, .png):"));
    FilesMemo = new QPlainTextEdit;
    FilesMemo->setObjectName("FilesMemo");
    v->addWidget(FilesMemo);
    ImageSizeLabel = new QLabel(QString::fromStdString(FList.ImageSizeText()));
    ImageSizeLabel->setObjectName("ImageSizeLabel");
    v->addWidget(ImageSizeLabel);
    auto* g = new QGridLayout;
    auto add = [this, g](const char* caption, int r, int c, void (TCustomAniGifForm::*slot)()) {
        auto* b = new QPushButton(caption);
        b->setAutoDefault(false);
        g->addWidget(b, r, c);
        connect(b, &QPushButton::clicked, this, slot);
    };
    add("Clear", 0, 0, &TCustomAniGifForm::ClearButtonClick);
    add("Add file", 0, 1, &TCustomAniGifForm::AddFileButtonClick);
    add("Add multiple files", 0, 2, &TCustomAniGifForm::AddMultipleFilesButtonClick);
    add("Add image from Clipboard", 1, 0, &TCustomAniGifForm::AddClipboardButtonClick);
    add("Save .gif file", 1, 1, &TCustomAniGifForm::SaveButtonClick);
    add("Copy .gif file to clipboard", 1, 2, &TCustomAniGifForm::CopyButtonClick);
    v->addLayout(g);
    auto* f = new QFormLayout;
    FrameIntervalEdit = new QLineEdit("20");
    FrameIntervalEdit->setObjectName("FrameIntervalEdit");
    f->addRow("Frame interval, ms:", FrameIntervalEdit);
    auto* delaynote = new QLabel(GifDelayNote);
    delaynote->setObjectName("GifDelayNote");
    delaynote->setWordWrap(true);
    f->addRow(delaynote);
    v->addLayout(f);
    auto* transp = new QCheckBox("Transparent background");
    transp->setVisible(false);
    auto* close = new QPushButton("Close");
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    v->addWidget(close);
}

QStringList TCustomAniGifForm::ChooseOpenFiles(const QString& title, bool multiple) {
    const QString filter = "Bitmap files (*.bmp);;Jpeg files (*.jpg);;PNG files (*.png);;All image files (*.bmp *.jpg *.png)";
    QString sel = "PNG files (*.png)";
    if (multiple) return QFileDialog::getOpenFileNames(this, title, QString(), filter, &sel);
    const QString one = QFileDialog::getOpenFileName(this, title, QString(), filter, &sel);
    return one.isEmpty() ? QStringList() : QStringList{one};
}

QString TCustomAniGifForm::ChooseSaveFile() {
    return QFileDialog::getSaveFileName(this, "Save animated gif", QString(), "Animated gif files (*.gif)", nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

void TCustomAniGifForm::ShowList() {
    QStringList l;
    for (const auto& s : FList.Lines) l << QString::fromStdString(s);
    FilesMemo->setPlainText(l.join('\n'));
    ImageSizeLabel->setText(QString::fromStdString(FList.ImageSizeText()));
}

void TCustomAniGifForm::SyncFromMemo() {
    FList.Lines.clear();
    const QString text = FilesMemo->toPlainText();
    if (text.isEmpty()) return;
    for (const QString& l : text.split('\n')) FList.Lines.push_back(l.toStdString());
}

void TCustomAniGifForm::Proceed() {
    FList.Clear();
    ShowList();
    hfSafeShow();
}

void TCustomAniGifForm::hfSafeShow() {
    if (isMinimized()) showNormal();
    show();
    raise();
}

void TCustomAniGifForm::ClearButtonClick() {
    if (qv::RefuseWhileBusy()) return;
    FList.Clear();
    ShowList();
}

void TCustomAniGifForm::AddFileButtonClick() {
    if (qv::RefuseWhileBusy()) return;
    SyncFromMemo();
    for (const QString& f : ChooseOpenFiles("Choose image file", false))
        if (!AddFile(f.toStdString()))
            qv::GetNotifier().ShowMessage("Cannot read the picture \"" + f.toStdString() + "\".", qv::MessageKind::Error);
    ShowList();
}

bool TCustomAniGifForm::AddFile(const std::string& filename) {
    TBitmap32 b;
    if (!LoadPictureFile(filename, b)) return false;
    FList.AddFileToList(filename, b);
    return true;
}

void TCustomAniGifForm::AddMultipleFilesButtonClick() {
    if (qv::RefuseWhileBusy()) return;
    SyncFromMemo();
    for (;;) {
        const QStringList files = ChooseOpenFiles("To finish adding files, press Cancel", true);
        if (files.isEmpty()) break;
        for (const QString& f : files) AddFile(f.toStdString());
        ShowList();
    }
    ShowList();
}

void TCustomAniGifForm::AddClipboardButtonClick() {
    if (qv::RefuseWhileBusy()) return;
    const QImage img = QApplication::clipboard()->image();
    if (img.isNull()) return;
    SyncFromMemo();
    TBitmap32 b;
    customanigifui::ToBitmap(img, b);
    FList.AddClipboardImage(b, qv::GetClock().Milliseconds());
    ShowList();
}

TPictureFiles TCustomAniGifForm::ReadFrameFiles() const {
    // A file that cannot be read is left out: the build names it.
    TPictureFiles files;
    for (const std::string& name : FList.FrameFiles())
        if (TBitmap32 b; !files.count(name) && LoadPictureFile(name, b)) files.emplace(name, std::move(b));
    return files;
}

bool TCustomAniGifForm::Interval(int& ms) const {
    bool ok = false;
    ms = FrameIntervalEdit->text().trimmed().toInt(&ok);
    if (!ok)
        qv::GetNotifier().ShowMessage("'" + FrameIntervalEdit->text().toStdString() + "' is not a valid integer value",
                                      qv::MessageKind::Error);
    return ok;
}

void TCustomAniGifForm::SaveButtonClick() {
    SyncFromMemo();
    int ms = 0;
    if (!Interval(ms)) return;
    const QString name = ChooseSaveFile();
    if (name.isEmpty()) return;
    // The file written is the .gif form of the chosen name: that one is checked.
    const std::string target = ChangeFileNameExtToGif(name.toStdString());
    if (!ConfirmAnimationOverwrite({target})) return;
    FList.SaveAniGif(ReadFrameFiles(), false, name.toStdString(), ms);
}

void TCustomAniGifForm::CopyButtonClick() {
    SyncFromMemo();
    int ms = 0;
    if (!Interval(ms)) return;
    FList.SaveAniGif(ReadFrameFiles(), true, "", ms);
}

void TCustomAniGifForm::closeEvent(QCloseEvent* e) {
    FList.Stored.clear();
    QDialog::closeEvent(e);
}

TCustomAniGifForm* CustomAniGifForm() {
    static QPointer<TCustomAniGifForm> f;
    if (!f) f = new TCustomAniGifForm(MainForm());
    return f;
}
