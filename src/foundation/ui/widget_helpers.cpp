#include "foundation/ui/widget_helpers.h"

#include <QFontDatabase>

#include "foundation/simple_helpers.h"
#include "foundation/text_helpers.h"
#include "platform/clipboard.h"

#include <QFileInfo>
#include <QImageReader>
#include <QMenu>
#include <QRegularExpression>
#include <QWidget>

QImage TBitmapHelper::Create(const std::string& filename) {
    QImage bitmap;
    hfLoadFromAnyFile(bitmap, filename);
    return bitmap;
}

QImage TBitmapHelper::Create() {
    QImage bitmap;
    hfPasteAnyImageFromClipboard(bitmap);
    return bitmap;
}

void TBitmapHelper::hfLoadFromAnyFile(QImage& bitmap, const std::string& filename) {
    const QString path = QString::fromStdString(filename);
    const QString ext = QFileInfo(path).suffix().toLower();
    const char* format = ext == "jpg" ? "JPG" : ext == "png" ? "PNG" : "BMP";
    QImageReader reader(path, format);
    reader.setDecideFormatFromContent(false);
    QImage picture = reader.read();
    if (picture.isNull())
        throw EQuorvantaError("Cannot load the picture \"" + filename + "\": " +
                              reader.errorString().toStdString());
    if (ext == "jpg" || ext == "png")
        picture = picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    bitmap = picture;
}

bool TBitmapHelper::hfPasteAnyImageFromClipboard(QImage& bitmap) {
    const qv::ClipboardImage img = qv::GetClipboard().GetImage();
    if (img.width <= 0 || img.height <= 0 ||
        img.pixels.size() < std::size_t(img.width) * std::size_t(img.height))
        return false;
    QImage picture(img.width, img.height, QImage::Format_ARGB32);
    for (int y = 0; y < img.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < img.width; ++x) line[x] = img.pixels[std::size_t(y) * std::size_t(img.width) + std::size_t(x)];
    }
    bitmap = picture;
    return true;
}

QPoint TPopupSimpleHelper::hfPopupPoint(const QWidget& sender) {
    const QRect g = sender.geometry();  // in the parent's client coordinates
    const QPoint local(g.x() + g.width() + 1, g.y());
    const QWidget* parent = sender.parentWidget();
    return parent ? parent->mapToGlobal(local) : local;
}

void TPopupSimpleHelper::hfExecPopup(QMenu& popup, const QWidget& sender) { popup.popup(hfPopupPoint(sender)); }

QMenu* TPopupSimpleHelper::hfSubMenu(QMenu& parent, const QString& title) {
    for (QAction* a : parent.actions())
        if (a->menu() && a->text() == title) return a->menu();
    return parent.addMenu(title);
}

void TFormHelper::hfSafeShow(QWidget& form) {
    form.show();
    if (form.windowState() & Qt::WindowMinimized) form.setWindowState(form.windowState() & ~Qt::WindowMinimized);
}

QFont FixedTextFont() {
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setStyleHint(QFont::Monospace);
    f.setFixedPitch(true);
    f.setPointSize(10);
    return f;
}

QString NameWithFilterExt(const QString& name, const QString& filter) {
    static const QRegularExpression firstext(R"(\*\.([A-Za-z0-9_]+))");
    const QRegularExpressionMatch m = firstext.match(filter);
    if (!m.hasMatch()) return name;
    return QString::fromStdString(AddExt(name.toStdString(), m.captured(1).toStdString()));
}
