/*
 * Exercises the image, popup, window and file-name helpers against real temporary files, an
 * in-memory clipboard and live widgets. Pictures are saved by Qt and read back by the helper,
 * which picks its reader from the file's extension and throws EQuorvantaError when that reader
 * fails. The clipboard is process-wide, so the paste test swaps its own in and puts the former one
 * back.
 */
#include "foundation/ui/widget_helpers.h"

#include "foundation/simple_helpers.h"
#include "platform/clipboard.h"
#include "test_data.h"

#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

QImage BhTestPicture() {
    QImage img(4, 3, QImage::Format_RGB32);
    img.fill(QColor(200, 40, 10));
    return img;
}

}  // namespace

TEST(BitmapHelper, LoadsByTheLowerCasedExtension) {
    const auto dir = qvtest::TempDir("bitmaphelper");
    // The upper-case extension has to reach the JPEG reader just as a lower-case one would.
    const std::string jpg = (dir / "PICTURE.JPG").string();
    const std::string png = (dir / "p.png").string();
    const std::string bmp = (dir / "p.bmp").string();
    const std::string jpeg = (dir / "p.jpeg").string();
    ASSERT_TRUE(BhTestPicture().save(QString::fromStdString(jpg), "JPG"));
    ASSERT_TRUE(BhTestPicture().save(QString::fromStdString(png), "PNG"));
    ASSERT_TRUE(BhTestPicture().save(QString::fromStdString(bmp), "BMP"));
    ASSERT_TRUE(BhTestPicture().save(QString::fromStdString(jpeg), "JPG"));

    for (const auto& file : {jpg, png, bmp}) {
        const QImage img = TBitmapHelper::Create(file);
        EXPECT_EQ(img.size(), QSize(4, 3)) << file;
        EXPECT_EQ(img.depth(), 32) << file;
        // JPEG is lossy, so the red channel is compared within 8 instead of exactly.
        EXPECT_NEAR(qRed(img.pixel(1, 1)), 200, 8) << file;
    }
    // Only ".jpg" is taken as JPEG; ".jpeg" goes to the bitmap reader and fails.
    QImage img;
    EXPECT_THROW(TBitmapHelper::hfLoadFromAnyFile(img, jpeg), EQuorvantaError);

    const std::string broken = (dir / "broken.png").string();
    QFile f(QString::fromStdString(broken));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    f.close();
    // The message must name the file, which EXPECT_THROW alone can't check, hence the explicit
    // catch.
    try {
        TBitmapHelper::hfLoadFromAnyFile(img, broken);
        ADD_FAILURE() << "no error";
    } catch (const EQuorvantaError& e) {
        EXPECT_NE(std::string(e.what()).find("broken.png"), std::string::npos);
    }
    EXPECT_THROW(TBitmapHelper::Create((dir / "missing.png").string()), EQuorvantaError);
}

TEST(BitmapHelper, PastesThePictureOnTheClipboard) {
    qv::Clipboard* previous = &qv::GetClipboard();
    qv::MemoryClipboard clip;
    qv::SetClipboard(&clip);
    QImage img;
    EXPECT_FALSE(TBitmapHelper::hfPasteAnyImageFromClipboard(img));
    EXPECT_TRUE(img.isNull());
    clip.image.width = 2;
    clip.image.height = 1;
    clip.image.pixels = {0xFFFF0000u, 0xFF00FF00u};
    const QImage pasted = TBitmapHelper::Create();
    // Restored before the ASSERT below, which returns at once on failure and would leave the
    // global pointing at the dead local clip.
    qv::SetClipboard(previous);
    ASSERT_EQ(pasted.size(), QSize(2, 1));
    EXPECT_EQ(pasted.pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(pasted.pixel(1, 0), 0xFF00FF00u);
}

TEST(PopupHelper, OpensRightOfTheControl) {
    QWidget parent;
    parent.setGeometry(100, 100, 300, 200);
    QPushButton button(&parent);
    button.setGeometry(10, 20, 75, 25);
    parent.show();
    // The point is one pixel past the button's right edge and level with its top: 10 + 75 + 1 = 86
    // and 20 in the parent.
    EXPECT_EQ(TPopupSimpleHelper::hfPopupPoint(button), parent.mapToGlobal(QPoint(86, 20)));
    QMenu menu;
    menu.addAction("Item");
    TPopupSimpleHelper::hfExecPopup(menu, button);
    EXPECT_TRUE(menu.isVisible());
    menu.close();
}

TEST(FormHelper, SafeShowRestoresMinimisedWindows) {
    QWidget minimised;
    minimised.showMinimized();
    TFormHelper::hfSafeShow(minimised);
    EXPECT_TRUE(minimised.isVisible());
    EXPECT_FALSE(minimised.windowState() & Qt::WindowMinimized);

    QWidget hidden;
    hidden.setWindowState(Qt::WindowMaximized);
    TFormHelper::hfSafeShow(hidden);
    EXPECT_TRUE(hidden.isVisible());
    EXPECT_TRUE(hidden.windowState() & Qt::WindowMaximized);
}

TEST(SaveNames, TheTypedExtensionStaysElseTheChosenFiltersFirst) {
    // With several patterns the first one wins, so *.gjf is taken over *.com; the pattern * and an
    // empty filter add nothing. The dot in my.dir belongs to a directory and doesn't count as an
    // extension.
    const struct {
        const char* name;
        const char* filter;
        const char* result;
    } cases[] = {
        {"/tmp/x.gjf", "Text file (*.txt)", "/tmp/x.gjf"},
        {"/tmp/x", "Gaussian input (*.gjf *.com)", "/tmp/x.gjf"},
        {"/tmp/x", "Text file (*.txt)", "/tmp/x.txt"},
        {"/tmp/x", "Any file (*)", "/tmp/x"},
        {"/tmp/x", "", "/tmp/x"},
        {"/tmp/my.dir/x", "GAMESS input (*.inp)", "/tmp/my.dir/x.inp"},
    };
    for (const auto& c : cases) EXPECT_EQ(NameWithFilterExt(c.name, c.filter).toStdString(), c.result) << c.name;
}
