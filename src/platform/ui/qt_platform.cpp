/*
 * Connects the program's interfaces for messages, clipboard and event handling to Qt.
 * InstallQtPlatform registers one long-lived object for each, together with the process runner and
 * the canvas factory, and the rest of the program then reaches Qt through those interfaces.
 * Message boxes and the event pump both handle events before they return, so other code of the
 * program can run during such a call.
 */
#include "platform/ui/qt_platform.h"
#include "platform/ui/dialog_opener.h"
#include "platform/ui/qt_canvas.h"
#include "platform/ui/qt_process_runner.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QEventLoop>
#include <QImage>
#include <QMessageBox>
#include <QMimeData>
#include <QString>

namespace qv {

// Returns only when the user has closed the box.
void QtNotifier::ShowMessage(const std::string& text, MessageKind kind) {
    const QString t = QString::fromUtf8(text.c_str());
    // Over the window the user works in: a box without a window of its own may open under one that
    // stays on top (the archive window) and block every input there.
    QWidget* parent = MessageOpener();
    switch (kind) {
    case MessageKind::Error: QMessageBox::critical(parent, kProgramCaption, t); break;
    case MessageKind::Warning: QMessageBox::warning(parent, kProgramCaption, t); break;
    default: QMessageBox::information(parent, kProgramCaption, t); break;
    }
}

// defaultAnswer only picks the button that Enter presses. Closing the box or pressing Escape
// counts as No, even when the default is Yes.
bool QtNotifier::AskYesNo(const std::string& text, bool defaultAnswer) {
    auto def = defaultAnswer ? QMessageBox::Yes : QMessageBox::No;
    return QMessageBox::question(MessageOpener(), kProgramCaption, QString::fromUtf8(text.c_str()),
                                 QMessageBox::Yes | QMessageBox::No, def) == QMessageBox::Yes;
}

void QtNotifier::Beep() { QApplication::beep(); }

void QtNotifier::ReportAssertion(const std::string& text) {
    ShowMessage(text, MessageKind::Error);
}

std::string QtClipboard::GetText() { return QGuiApplication::clipboard()->text().toStdString(); }
void QtClipboard::SetText(const std::string& text) {
    QGuiApplication::clipboard()->setText(QString::fromUtf8(text.c_str()));
}
bool QtClipboard::HasText() {
    // The clipboard may have no data object at all, hence the null test.
    const QMimeData* m = QGuiApplication::clipboard()->mimeData();
    return m && m->hasText();
}
// Pixels are stored row by row without gaps: with width 4, the pixel x = 1, y = 2 is at 2 * 4 + 1
// = 9. The caller must supply width * height of them.
static QImage ClipboardImageToQImage(const ClipboardImage& image) {
    QImage img(image.width, image.height, QImage::Format_ARGB32);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            img.setPixel(x, y, image.pixels[static_cast<size_t>(y) * image.width + x]);
    return img;
}
void QtClipboard::SetImage(const ClipboardImage& image) {
    QGuiApplication::clipboard()->setImage(ClipboardImageToQImage(image));
}
ClipboardImage QtClipboard::GetImage() {
    ClipboardImage r;
    // One fixed format gives 32-bit pixels with plain alpha, whatever the source program supplied.
    // A clipboard without an image stays null through the conversion and gives the default
    // ClipboardImage.
    QImage img = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_ARGB32);
    if (img.isNull()) return r;
    r.width = img.width();
    r.height = img.height();
    // Widened before multiplying, so that a large image does not overflow int.
    r.pixels.resize(static_cast<size_t>(r.width) * r.height);
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x) r.pixels[static_cast<size_t>(y) * r.width + x] = img.pixel(x, y);
    return r;
}
// Replaces the whole clipboard content, so text set before is gone. To offer several formats at
// once, use SetContent.
void QtClipboard::SetData(const std::string& mimeType, const std::vector<std::uint8_t>& data) {
    auto* m = new QMimeData;
    m->setData(QString::fromStdString(mimeType),
               QByteArray(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size())));
    // The clipboard takes ownership of m, so it must not be deleted here.
    QGuiApplication::clipboard()->setMimeData(m);
}
// Gathers all formats in one object, because a second call to the clipboard would discard the
// first. An empty text or image is left out, so that other programs are not offered a format with
// nothing in it.
void QtClipboard::SetContent(const ClipboardContent& content) {
    auto* m = new QMimeData;
    if (!content.text.empty()) m->setText(QString::fromUtf8(content.text.c_str()));
    if (content.image.width > 0 && content.image.height > 0) m->setImageData(ClipboardImageToQImage(content.image));
    for (const auto& d : content.data)
        m->setData(QString::fromStdString(d.mimeType),
                   QByteArray(reinterpret_cast<const char*>(d.bytes.data()), static_cast<qsizetype>(d.bytes.size())));
    QGuiApplication::clipboard()->setMimeData(m);
}

void QtEventPump::ProcessMessages() { QCoreApplication::processEvents(); }
// Sleeps until an event arrives and asks waiting() again only after handling it. Whatever changes
// the condition must therefore also cause an event in this thread, or the wait goes on.
void QtEventPump::WaitWhile(const std::function<bool()>& waiting) {
    while (waiting() && !Terminating()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}
bool QtEventPump::Terminating() const { return QCoreApplication::closingDown(); }

void InstallQtPlatform(bool headless) {
    // Static because the interfaces keep using these objects after this function has returned.
    static QtNotifier notifier;
    static QtClipboard clipboard;
    static QtEventPump pump;
    static QtProcessRunner processes;
    // Only the notifier depends on headless; clipboard, pump, processes and canvas are installed
    // either way.
    if (!headless) SetNotifier(&notifier);
    SetProcessRunner(&processes);
    SetClipboard(&clipboard);
    SetEventPump(&pump);
    InstallQtCanvas();
}

} // namespace qv
