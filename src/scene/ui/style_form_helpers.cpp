/*
 * Gives the style windows their common controls and the conversions between edit text and line
 * lists. The makers return widgets owned by the given parent and already wired, so a caller only
 * places them and, for a colour button, passes what to run after a pick.
 */
#include "scene/ui/style_form_helpers.h"

#include "platform/notifier.h"
#include "scene/style_edits.h"

#include <QLineEdit>
#include <QSlider>
#include <QToolButton>

namespace styleforms {

bool Showing(const std::function<void()>& fn) {
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        qv::GetNotifier().ShowMessage(e.what(), qv::MessageKind::Error);
        return false;
    }
}

TColorButton* ColorButton(QWidget* parent, const std::function<void()>& changed) {
    auto* b = new TColorButton(parent);
    b->setFixedSize(53, 21);
    b->setFocusPolicy(Qt::StrongFocus);
    // When ChooseColor returns false the button keeps its colour and changed is skipped. On a pick
    // the new colour is set first, so changed can read it from the button.
    QObject::connect(b, &TColorButton::clicked, b, [b, changed] {
        TColor c = b->color();
        if (!ChooseColor(c, b->window())) return;
        b->setColor(c);
        if (changed) changed();
    });
    return b;
}

QSlider* Track(QWidget* parent, int lo, int hi) {
    auto* t = new QSlider(Qt::Horizontal, parent);
    t->setRange(lo, hi);
    t->setPageStep(1);
    return t;
}

QToolButton* StepButton(QWidget* parent, QLineEdit* edit, int delta, int lo, int hi) {
    auto* b = new QToolButton(parent);
    b->setText(delta > 0 ? "+" : "-");
    QObject::connect(b, &QToolButton::clicked, edit,
                     [edit, delta, lo, hi] { edit->setText(QS(StepCountText(SS(edit->text()), delta, lo, hi))); });
    return b;
}

std::vector<std::string> TextLines(const QString& text) {
    std::vector<std::string> lines;
    if (text.isEmpty()) return lines;
    // A final line break yields a last empty line: "a\r\nb\n" gives "a", "b" and "".
    for (QString l : text.split('\n')) {
        if (l.endsWith('\r')) l.chop(1);
        lines.push_back(SS(l));
    }
    return lines;
}

QString LinesText(const std::vector<std::string>& lines) {
    QStringList l;
    for (const std::string& s : lines) l << QS(s);
    return l.join('\n');
}

} // namespace styleforms
