#pragma once
// The keys of the main window's menu bar, a tool bar of buttons that drop their menus down, as a
// desktop's menu bar takes them: Alt with a button's underlined letter (its mnemonic) opens its
// menu, F10 opens the first menu, and while a menu is open Left and Right (round past the ends;
// Right only on an item without a submenu) and Alt with a letter open the previous, the next or
// that button's menu in its place. A menu opened from the keys shows its button framed as after a
// click, Down chooses its first item, and its commands run as a click's do, once it has closed.
#include <QObject>

#include <vector>

class QMenu;
class QToolButton;

class TMenuBarKeys : public QObject {
public:
    // The buttons in their order on the bar, each with its menu.
    TMenuBarKeys(std::vector<QToolButton*> buttons, QObject* parent);

    // Opens the first menu that can open (F10).
    void OpenFirst();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Watch(QMenu* menu);
    // The button whose menu holds the menu (its own or one of its submenus), -1 for none.
    int ButtonHolding(const QMenu* menu) const;
    // The next button from `from` in the direction (+1, -1) whose menu can open, -1 for none.
    int NextOpenable(int from, int direction) const;
    // Closes the open menus and opens the button's menu in their place.
    void Open(int button);

    std::vector<QToolButton*> FButtons;
};
