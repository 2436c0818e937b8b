// The menus of the main window's menu bar open from the keyboard: Alt with a button's underlined
// letter opens its menu, F10 the first, and while a menu is open Left and Right (round past the
// ends, over a button that cannot open) and Alt with a letter move to the neighbour's or that
// button's menu; Right on an item with a submenu still opens the submenu. A menu opened from the
// keys shows its button framed, and its commands run as a click's do.
#include "main_form_fixture.h"

#include <QApplication>
#include <QFileDialog>
#include <QKeySequence>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace menubarkeys_test {

struct TMenuKey {
    const char* name;
    Qt::Key letter;
};
const TMenuKey MenuKeys[] = {{"File", Qt::Key_F},  {"Edit", Qt::Key_E},    {"View", Qt::Key_V}, {"Display", Qt::Key_D},
                             {"Tools", Qt::Key_T}, {"Compute", Qt::Key_C}, {"Help", Qt::Key_H}};

class MenuBarKeys : public ::testing::Test {
protected:
    void SetUp() override {
        form = mwtest::ShowFreshMainForm(QSize(1000, 700));
        ASSERT_TRUE(mwtest::MakeActive(form.get()));
    }
    void TearDown() override { qvtest::CloseOpenMenus(); }
    QToolButton* Button(const char* name) const { return form->findChild<QToolButton*>(QString(name) + "ToolButton"); }
    QMenu* Menu(const char* name) const { return mwtest::MainMenu(*form, name); }
    static QMenu* Open() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }
    // A key pressed where the keyboard is: in the open menu, else on the main window.
    void Press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWidget* to = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : form.get();
        QTest::keyClick(to, static_cast<Qt::Key>(key), mods);
        QApplication::processEvents();
    }
    // The name of the menu bar's menu open now ("" for none), with a fault when its button is
    // not framed.
    std::string OpenMenu() {
        QMenu* open = Open();
        for (const TMenuKey& k : MenuKeys) {
            if (Menu(k.name) != open) continue;
            EXPECT_TRUE(Button(k.name)->isDown()) << k.name;
            return k.name;
        }
        return open ? "another menu" : "";
    }
    std::unique_ptr<TMainForm> form;
};

} // namespace menubarkeys_test

using menubarkeys_test::MenuBarKeys;
using menubarkeys_test::MenuKeys;
using menubarkeys_test::TMenuKey;

TEST_F(MenuBarKeys, AltAndTheUnderlinedLetterOpensTheMenuAndEscapeClosesIt) {
    for (const TMenuKey& k : MenuKeys) {
        SCOPED_TRACE(k.name);
        QToolButton* b = Button(k.name);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(QString(b->text()).remove('&'), k.name) << "the shown text";
        EXPECT_EQ(QKeySequence::mnemonic(b->text()), QKeySequence(Qt::ALT | k.letter)) << "the underlined letter";
        ASSERT_TRUE(mwtest::MakeActive(form.get()));
        Press(k.letter, Qt::AltModifier);
        EXPECT_EQ(OpenMenu(), k.name);
        Press(Qt::Key_Escape);
        EXPECT_EQ(OpenMenu(), "");
        EXPECT_FALSE(b->isDown()) << "framed after its menu closed";
    }
}

TEST_F(MenuBarKeys, F10OpensTheFirstMenuAndTheKeysMoveBetweenMenus) {
    Press(Qt::Key_F10);
    EXPECT_EQ(OpenMenu(), "File");
    // Right round the bar and back, Left past the first.
    for (size_t i = 1; i <= std::size(MenuKeys); ++i) {
        Press(Qt::Key_Right);
        EXPECT_EQ(OpenMenu(), MenuKeys[i % std::size(MenuKeys)].name);
    }
    Press(Qt::Key_Left);
    EXPECT_EQ(OpenMenu(), "Help");
    Press(Qt::Key_T, Qt::AltModifier);
    EXPECT_EQ(OpenMenu(), "Tools");
    Press(Qt::Key_Left);
    EXPECT_EQ(OpenMenu(), "Display");
    for (const TMenuKey& k : MenuKeys) EXPECT_EQ(Button(k.name)->isDown(), std::string(k.name) == "Display") << k.name;
    // A button that cannot open is passed over.
    Press(Qt::Key_Escape);
    Button("Edit")->setEnabled(false);
    Press(Qt::Key_F10);
    Press(Qt::Key_Right);
    EXPECT_EQ(OpenMenu(), "View");
    Press(Qt::Key_Left);
    Press(Qt::Key_Left);
    EXPECT_EQ(OpenMenu(), "Help");
    Press(Qt::Key_E, Qt::AltModifier);
    EXPECT_NE(OpenMenu(), "Edit");
}

// Right on an item with a submenu opens the submenu; Right on a plain item of a submenu moves to
// the next menu, Left in a submenu closes it.
TEST_F(MenuBarKeys, RightOpensASubmenuAndMovesOnFromIt) {
    Press(Qt::Key_F, Qt::AltModifier);
    QMenu* file = Menu("File");
    ASSERT_EQ(Open(), file);
    QAction* saveas = nullptr;
    for (QAction* a : file->actions())
        if (a->text() == "Save as") saveas = a;
    ASSERT_NE(saveas, nullptr);
    for (int guard = 0; guard < 20 && file->activeAction() != saveas; ++guard) Press(Qt::Key_Down);
    ASSERT_EQ(file->activeAction(), saveas);
    Press(Qt::Key_Right);
    EXPECT_EQ(Open(), saveas->menu());
    Press(Qt::Key_Left);
    EXPECT_EQ(Open(), file);
    Press(Qt::Key_Right);
    ASSERT_EQ(Open(), saveas->menu());
    Press(Qt::Key_Right);
    EXPECT_EQ(OpenMenu(), "Edit");
    EXPECT_FALSE(saveas->menu()->isVisible());
    EXPECT_FALSE(file->isVisible());
}

// A command chosen with Return in a menu opened from the keys runs: File > Open shows its dialog.
TEST_F(MenuBarKeys, ACommandChosenFromTheKeysRuns) {
    int dialogs = 0;
    qvtest::TModalAnswerer answers({[&](QWidget& d) {
        auto* files = qobject_cast<QFileDialog*>(&d);
        if (!files) return false;
        ++dialogs;
        files->reject();
        return true;
    }});
    Press(Qt::Key_F10);
    ASSERT_EQ(OpenMenu(), "File");
    Press(Qt::Key_Down);
    ASSERT_EQ(Open()->activeAction(), form->Action("OpenFileAction"));
    Press(Qt::Key_Return);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(OpenMenu(), "");
}
