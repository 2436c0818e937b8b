#pragma once
// Small pieces the style windows share: text conversion, errors shown in a message box, colour
// buttons that ask for their colour, tracks and number edits with "+" / "-".
#include "foundation/ui/color_buttons.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <string>
#include <utility>

class QCheckBox;
class QGridLayout;
class QLineEdit;
class QSlider;
class QToolButton;

namespace styleforms {
inline QString QS(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
inline std::string SS(const QString& s) { return s.toUtf8().toStdString(); }
// Runs fn; an error is shown in a message box and false returned.
bool Showing(const std::function<void()>& fn);
// A colour button that asks for its colour when clicked and then calls changed.
TColorButton* ColorButton(QWidget* parent, const std::function<void()>& changed = {});
QSlider* Track(QWidget* parent, int lo, int hi);
// A "+" or "-" button that replaces the edit's text by StepCountText(text, delta, lo, hi).
QToolButton* StepButton(QWidget* parent, QLineEdit* edit, int delta, int lo, int hi);
// Lines of a text box and back.
std::vector<std::string> TextLines(const QString& text);
QString LinesText(const std::vector<std::string>& lines);

// The one window of kind T (exactly T, not a kind derived from it) that owner keeps, made on
// first use as owner's child (made with what follows owner): it goes when owner goes.
template <class T, class Owner, class... Args>
T& FormOf(Owner& owner, Args&&... args) {
    for (QObject* child : owner.children())
        if (child->metaObject() == &T::staticMetaObject) return *static_cast<T*>(child);
    return *new T(&owner, std::forward<Args>(args)...);
}
} // namespace styleforms
