#include "foundation/ui/window_helpers.h"
#include "foundation/ui/window_placement.h"
#include "modal_answers.h"
#include "platform/ui/dialog_opener.h"
#include "platform/ui/qt_platform.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

#include <QCheckBox>
#include <QDialog>
#include <QFont>
#include <QGroupBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

TEST(WindowHelpers, EnableWinControlReachesNestedControls) {
    QWidget form;
    auto* box = new QGroupBox(&form);
    auto* inner = new QGroupBox(box);
    auto* check = new QCheckBox(inner);
    auto* button = new QPushButton(&form);
    EnableWinControl(box, false);
    EXPECT_FALSE(box->isEnabled());
    EXPECT_FALSE(check->isEnabled());
    EXPECT_TRUE(button->isEnabled());
    EnableWinControl(box, true);
    EXPECT_TRUE(check->isEnabled());
    EXPECT_TRUE(inner->isEnabled());
}

TEST(WindowHelpers, ShowFormModalWithProcessMessReturnsWhenHidden) {
    QWidget form;
    QTimer::singleShot(30, &form, [&form] { form.hide(); });
    ShowFormModalWithProcessMess(&form);
    EXPECT_FALSE(form.isVisible());
    QWidget other;
    QTimer::singleShot(30, &other, [&other] { other.setEnabled(false); });
    ShowFormModalWithProcessMess(&other);
    EXPECT_FALSE(other.isEnabled());
}

TEST(WindowHelpers, AlignResizeFormKeepsRatio) {
    QWidget form;
    form.resize(400, 200);
    AlignResizeForm(&form, 0.5, 100);
    EXPECT_NEAR(static_cast<double>(form.height()) / form.width(), 0.5, 0.01);
    AlignResizeForm(&form, 0.0001, 120);
    EXPECT_EQ(form.width(), 120);
    EXPECT_EQ(form.height(), 60);
}

TEST(WindowHelpers, PlacedWindowsStayInsideTheAvailableScreen) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // A tall window at 90 % (its ratio would take it below the screen) and one near a corner.
    QWidget tall;
    tall.resize(300, 900);
    AlignResizeForm(&tall, 0.9, 600);
    tall.show();
    QApplication::processEvents();
    AlignForm(&tall);
    EXPECT_TRUE(area.contains(tall.frameGeometry())) << tall.frameGeometry().bottom() << " " << area.bottom();
    QWidget corner;
    corner.resize(area.width() / 2, area.height() / 2);
    corner.show();
    QApplication::processEvents();
    AlignForm(&corner, 1, 1.5);
    EXPECT_TRUE(area.contains(corner.frameGeometry()));
}

TEST(WindowHelpers, AWindowIsPlacedWithTheSizeItsLayoutGivesIt) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Its layout asks for nearly the screen's height, more than 90 % of the screen would give it.
    for (const bool resize : {true, false}) {
        QWidget form;
        auto* v = new QVBoxLayout(&form);
        auto* tall = new QWidget(&form);
        tall->setMinimumSize(100, area.height() - 30);
        v->addWidget(tall);
        form.resize(300, 300);
        if (resize) AlignResizeForm(&form, 0.9, 100);
        else AlignForm(&form, 0, 1);
        form.show();
        QApplication::processEvents();
        EXPECT_TRUE(area.contains(form.frameGeometry()))
            << (resize ? "AlignResizeForm" : "AlignForm") << ": bottom " << form.frameGeometry().bottom() << " of "
            << area.bottom();
    }
}

// Once the program keeps its windows inside the screen, a window or dialog shown past an edge
// (a place restored from another screen, a size larger than the screen) comes back inside; one
// shown inside stays where it was put.
TEST(WindowHelpers, WindowsShownPastAnEdgeComeBackInside) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const std::unique_ptr<QObject> keeping(KeepWindowsInsideTheScreen(QApplication::instance()));
    struct TCase {
        const char* what;
        Qt::WindowType type;
        QRect place;
    };
    const TCase cases[] = {{"below the bottom", Qt::Window, {area.left() + 10, area.bottom() - 50, 300, 200}},
                           {"past the right edge", Qt::Dialog, {area.right() - 20, area.top() + 10, 300, 200}},
                           {"above and left", Qt::Window, {area.left() - 500, area.top() - 400, 300, 200}},
                           {"larger than the screen", Qt::Window, {area.left(), area.top(), area.width() + 200, area.height() + 100}}};
    for (const TCase& c : cases) {
        QWidget w(nullptr, c.type);
        w.setGeometry(c.place);
        w.show();
        QApplication::processEvents();
        EXPECT_TRUE(area.contains(w.frameGeometry())) << c.what;
    }
    QWidget inside;
    inside.setGeometry(area.left() + 40, area.top() + 60, 200, 100);
    inside.show();
    QApplication::processEvents();
    EXPECT_EQ(inside.geometry(), QRect(area.left() + 40, area.top() + 60, 200, 100));
}

namespace windowhelpers_test {
// Shows a window of half the screen near its top left corner, for dialogs to open over.
void ShowOpener(QWidget& opener) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    opener.setGeometry(area.left() + 30, area.top() + 40, area.width() / 2, area.height() / 2);
    opener.show();
    QApplication::processEvents();
}
} // namespace windowhelpers_test

// A dialog opens centred on the window that opened it, also one the general rules placed at the
// screen's edge before it showed; a place the program gave it for a showing holds for that showing.
TEST(WindowHelpers, ADialogOpensCentredOnTheWindowThatOpensIt) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const std::unique_ptr<QObject> placing(KeepWindowsInsideTheScreen(QApplication::instance()));
    QWidget opener;
    windowhelpers_test::ShowOpener(opener);
    QDialog d(&opener);
    d.resize(200, 120);
    AlignForm(&d, -1, 0.3);
    auto centred = [&] {
        return std::abs(d.frameGeometry().center().x() - opener.frameGeometry().center().x()) <= 2 &&
               std::abs(d.frameGeometry().center().y() - opener.frameGeometry().center().y()) <= 30;
    };
    d.show();
    QApplication::processEvents();
    EXPECT_TRUE(centred()) << "placed at the edge before it showed: " << d.x() << "," << d.y();
    d.hide();
    d.move(area.left() + 5, area.top() + 5);
    d.show();
    QApplication::processEvents();
    EXPECT_EQ(d.pos(), QPoint(area.left() + 5, area.top() + 5)) << "the program's place for this showing";
    d.hide();
    d.show();
    QApplication::processEvents();
    EXPECT_TRUE(centred()) << "opened anew: " << d.x() << "," << d.y();
}

TEST(WindowHelpers, SharedFonts) {
    EXPECT_TRUE(StandardBoldFont().bold());
    EXPECT_EQ(StandardBoldFont().family(), "Courier New");
    EXPECT_EQ(&StandardFont(), &StandardFont());
}

// A message box or question of the program opens centred on the window it opens over, at the
// size it shows at: it fits its text as it shows, and was centred at its size before that (the
// "No web browser" box stood 28 pixels left of its window's centre).
TEST(WindowHelpers, AMessageBoxOpensCentredOnItsWindowAtItsOwnSize) {
    const std::unique_ptr<QObject> placing(KeepWindowsInsideTheScreen(QApplication::instance()));
    QWidget opener;
    windowhelpers_test::ShowOpener(opener);
    QApplication::setActiveWindow(&opener);
    ASSERT_EQ(QApplication::activeWindow(), &opener);
    const std::string pages = "https://example.org/help/filemenu.html";
    const std::string texts[] = {"Short.", "No web browser was found to show the page. It is at " + pages + ": open it in a web browser.",
                                 "The first of several lines.\nThe second, a longer line than the first of them all.\nThe third."};
    std::vector<std::string> faults;
    std::string text;
    qvtest::TModalAnswerer answers({[&](QWidget& box) {
        const QPoint want = opener.frameGeometry().center(), got = box.frameGeometry().center();
        if (std::abs(got.x() - want.x()) > 2 || std::abs(got.y() - want.y()) > 2)
            faults.push_back(text.substr(0, 20) + ": centred at (" + std::to_string(got.x()) + ", " + std::to_string(got.y()) +
                             "), its window at (" + std::to_string(want.x()) + ", " + std::to_string(want.y()) + ")");
        static_cast<QDialog&>(box).accept();
        return true;
    }});
    qv::QtNotifier notifier;
    for (const std::string& t : texts) {
        text = t;
        notifier.ShowMessage(t, qv::MessageKind::Warning);
        QApplication::setActiveWindow(&opener);
        text = "Question: " + t;
        notifier.AskYesNo(t, true);
        QApplication::setActiveWindow(&opener);
    }
    EXPECT_EQ(answers.Answered, 6);
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
}

// A message raised while no window is active (a dialog of the modal one just closed) opens as a
// window of the modal dialog in front; a command's window not shown yet lends its shown owner. A
// dialog of a window that stays on top stays on top with it, so that window does not cover it;
// opened from another window, the same dialog has its own flags back.
TEST(WindowHelpers, AMessageOpensOverTheWindowInFrontAndInTheLayerOfItsOwner) {
    const std::unique_ptr<QObject> placing(KeepWindowsInsideTheScreen(QApplication::instance()));
    QWidget top(nullptr, Qt::Window | Qt::WindowStaysOnTopHint), plain;
    windowhelpers_test::ShowOpener(top);
    windowhelpers_test::ShowOpener(plain);
    QWidget hidden(&top, Qt::Window);
    struct TSeen {
        QWidget* parent = nullptr;
        bool ontop = false;
    };
    std::vector<TSeen> seen;
    qvtest::TModalAnswerer answers({[&](QWidget& d) {
        auto* box = qobject_cast<QMessageBox*>(&d);
        if (!box) return false;
        seen.push_back({box->parentWidget(), box->windowHandle() && (box->windowHandle()->flags() & Qt::WindowStaysOnTopHint)});
        box->accept();
        return true;
    }});
    qv::QtNotifier notifier;
    QDialog modal(&top);
    QTimer::singleShot(0, [&] {
        QApplication::setActiveWindow(nullptr);
        notifier.ShowMessage("Over the modal dialog.", qv::MessageKind::Warning);
        {
            const qv::TDialogOpenerScope over(&hidden);
            notifier.ShowMessage("Over the command's shown owner.", qv::MessageKind::Information);
        }
        modal.reject();
    });
    modal.exec();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].parent, &modal);
    EXPECT_TRUE(seen[0].ontop);
    EXPECT_EQ(seen[1].parent, &top);
    EXPECT_TRUE(seen[1].ontop);
    // The dialog once opened from the window on top, now from the plain one.
    modal.setParent(&plain, modal.windowFlags());
    bool ontop = true;
    QTimer::singleShot(0, [&] {
        ontop = modal.windowHandle()->flags() & Qt::WindowStaysOnTopHint;
        modal.reject();
    });
    modal.exec();
    EXPECT_FALSE(ontop);
}
