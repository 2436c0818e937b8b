#pragma once
// Tests answer the program's real modal dialogs. While a TModalAnswerer lives, each modal dialog
// that comes up is offered to its answers in turn; the first that knows the dialog fills it in
// and closes it. A dialog no answer knows stays open for the test itself.
#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <filesystem>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "foundation/ui/color_buttons.h"

namespace qvtest {

// True when it knew the dialog and answered it.
using TDialogAnswer = std::function<bool(QWidget& dialog)>;

class TModalAnswerer {
public:
    explicit TModalAnswerer(std::vector<TDialogAnswer> answers = {}) : Answers(std::move(answers)) {
        QObject::connect(&ftimer, &QTimer::timeout, [this] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog) return;
            for (const TDialogAnswer& answer : Answers)
                if (answer(*dialog)) {
                    ++Answered;
                    return;
                }
        });
        ftimer.start(5);
    }
    TModalAnswerer(const TModalAnswerer&) = delete;
    TModalAnswerer& operator=(const TModalAnswerer&) = delete;

    std::vector<TDialogAnswer> Answers; // a test may change them between its clicks
    int Answered = 0;

private:
    QTimer ftimer;
};

// A dialog of class D: fill fills it in and closes it.
template <class D, class F> TDialogAnswer Answer(F fill) {
    return [fill](QWidget& dialog) {
        auto* d = qobject_cast<D*>(&dialog);
        if (!d) return false;
        fill(*d);
        return true;
    };
}

// The colour dialog: picks the colour; without one, cancels.
inline TDialogAnswer PickColor(std::optional<TColor> color) {
    return [color](QWidget& dialog) {
        auto* d = qobject_cast<QColorDialog*>(&dialog);
        if (!d) return false;
        if (!color) {
            d->reject();
            return true;
        }
        d->setCurrentColor(TColorToQColor(*color));
        d->accept();
        return true;
    };
}

// The font dialog: picks the font.
inline TDialogAnswer PickFont(QFont font) {
    return [font](QWidget& dialog) {
        auto* d = qobject_cast<QFontDialog*>(&dialog);
        if (!d) return false;
        d->setCurrentFont(font);
        d->accept();
        return true;
    };
}

// The file dialog: chooses the file (an open or a save dialog).
inline TDialogAnswer PickFile(const std::filesystem::path& path) {
    return [name = QString::fromStdString(path.string())](QWidget& dialog) {
        auto* d = qobject_cast<QFileDialog*>(&dialog);
        if (!d) return false;
        d->selectFile(name);
        static_cast<QDialog*>(d)->accept();
        return true;
    };
}

// The folder dialog: chooses the folder; an empty one cancels.
inline TDialogAnswer PickFolder(const std::filesystem::path& folder) {
    return [name = QString::fromStdString(folder.string())](QWidget& dialog) {
        auto* d = qobject_cast<QFileDialog*>(&dialog);
        if (!d || d->fileMode() != QFileDialog::Directory) return false;
        if (name.isEmpty()) {
            d->reject();
            return true;
        }
        d->setDirectory(name);
        if (auto* edit = d->findChild<QLineEdit*>("fileNameEdit")) edit->clear();
        static_cast<QDialog*>(d)->accept();
        return true;
    };
}

// The input dialog: enters the text and presses OK.
inline TDialogAnswer EnterText(const QString& text) {
    return Answer<QInputDialog>([text](QInputDialog& d) {
        d.setTextValue(text);
        d.accept();
    });
}

// File dialogs in turn: each turn chooses its files (one or more, from one folder); an empty turn
// cancels, as does every dialog after the last turn.
inline TDialogAnswer PickFilesInTurn(std::vector<std::vector<std::filesystem::path>> turns) {
    auto left = std::make_shared<std::deque<std::vector<std::filesystem::path>>>(turns.begin(), turns.end());
    return [left](QWidget& dialog) {
        auto* d = qobject_cast<QFileDialog*>(&dialog);
        if (!d) return false;
        const std::vector<std::filesystem::path> files = left->empty() ? std::vector<std::filesystem::path>{} : left->front();
        if (!left->empty()) left->pop_front();
        if (files.empty()) {
            d->reject();
            return true;
        }
        d->setDirectory(QString::fromStdString(files[0].parent_path().string()));
        QStringList names;
        for (const std::filesystem::path& f : files) names << "\"" + QString::fromStdString(f.filename().string()) + "\"";
        if (auto* edit = d->findChild<QLineEdit*>("fileNameEdit")) edit->setText(names.join(' '));
        static_cast<QDialog*>(d)->accept();
        return true;
    };
}

// The pen dialog: sets the width, and the colour when given, then "OK".
inline TDialogAnswer PickPen(int width, std::optional<TColor> color = {}) {
    return [width, color](QWidget& dialog) {
        auto* d = qobject_cast<Tpendialogform*>(&dialog);
        if (!d) return false;
        d->WidthEdit->setText(QString::number(width));
        if (color) d->ColorButton1->setColor(*color);
        d->okbutton->click();
        return true;
    };
}

} // namespace qvtest
