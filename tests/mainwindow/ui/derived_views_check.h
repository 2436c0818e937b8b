#pragma once
// Whether the views derived from the document show it, read from the widgets as the window shows
// them (nothing is presented first): the value bar's number is the measurement of the selection on
// the structure shown (no number nor label where the selection defines none), the Coord bar's x, y,
// z are the one selected atom's, and a selection text in the status line names the atoms selected now.
#include "main_form_fixture.h"
#include "mainwindow/selection_status.h"
#include "mainwindow/ui/edit_menu.h"
#include "mainwindow/ui/value_bar.h"
#include "molecule/current_molecule.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace mwtest {

namespace derivedviews {

constexpr double kRadToDeg = 57.29577951308232;

// A number as the bar writes it; a zero keeps no sign ("-0.000", "-0.00000").
inline std::string Unsigned0(std::string s) {
    return s.size() > 1 && s[0] == '-' && s.find_first_not_of("0.", 1) == std::string::npos ? s.substr(1) : s;
}
inline std::string Text(const QLineEdit* e) { return Unsigned0(e->text().toStdString()); }
inline std::string CoordText(double v) { return Unsigned0(QString::asprintf("%.3f", v).toStdString()); }

// The bar's parameter for 2 to 4 selected atoms, measured now: its label and the texts it may show
// (angles in degrees with three decimals after a selection change, five after a geometry change).
struct TMeasure {
    std::string label;
    std::vector<std::string> texts;
};

inline TMeasure MeasureOf(const TMolecule& mol, const std::vector<int>& a) {
    auto numbers = [&a] {
        std::string s;
        for (std::size_t i = 0; i < a.size(); ++i) s += (i ? "-" : "") + std::to_string(a[i] + 1);
        return s;
    };
    if (a.size() == 2) return {"r(" + numbers() + "):", {QString::number(mol.AtomsRange(a[0], a[1]), 'f', 5).toStdString()}};
    const double deg = (a.size() == 3 ? mol.AtomsAngle(a[0], a[1], a[2]) : mol.AtomsAngle2(a[0], a[1], a[2], a[3])) * kRadToDeg;
    return {std::string(a.size() == 3 ? "a(" : "d(") + numbers() + "):",
            {Unsigned0(QString::number(deg, 'f', 3).toStdString()), Unsigned0(QString::number(deg, 'f', 5).toStdString())}};
}

inline bool IsSelectionText(const QString& s) {
    static const QRegularExpression selection("^(Nothing selected\\.|1 atom selected: |\\d+ atoms selected: )");
    return selection.match(s).hasMatch();
}

} // namespace derivedviews

// What the value bar, the Coord bar and the status line show that the document and its selection
// do not say; empty when nothing.
inline std::string DerivedViewsDifference(const TMainForm& form) {
    using namespace derivedviews;
    const TMolecule& mol = form.Core.Doc.Molecule;
    const TValueBar* bar = form.EditCommands() ? form.EditCommands()->ValueBar() : nullptr;
    std::ostringstream out;
    if (!bar) return "no value bar";
    const std::vector<int> sel = mol.selected.GetAsIntArray();
    const bool onatoms = [&] {
        for (int a : sel)
            if (a < 0 || a >= mol.AtomsCount) return false;
        return true;
    }();
    if (!onatoms) out << "the selection names atoms the molecule does not have; ";
    const std::string label = bar->VariAtomsLabel->text().toStdString();
    if (onatoms && sel.size() >= 2 && sel.size() <= 4) {
        const TMeasure m = MeasureOf(mol, sel);
        const std::string shown = Text(bar->ValueEdit);
        if (bar->ValueEdit->isHidden()) out << "the value bar shows no value for " << m.label << " " << m.texts.front() << "; ";
        else if (label != m.label || std::find(m.texts.begin(), m.texts.end(), shown) == m.texts.end())
            out << "the value bar shows " << label << " " << shown << " where the selection measures " << m.label << " "
                << m.texts.front() << "; ";
    } else if (!bar->ValueEdit->isHidden()) {
        out << "the value bar shows " << label << " " << Text(bar->ValueEdit) << " for " << sel.size() << " selected atoms; ";
    } else if (onatoms && !bar->VariAtomsLabel->isHidden() && label != (sel.size() == 1 ? "Coord:" : "")) {
        // One atom's coordinates are labelled "Coord:"; without a parameter no label is shown.
        out << "the value bar reads " << label << " for " << sel.size() << " selected atoms; ";
    }
    if (onatoms && sel.size() == 1) {
        const TVect& p = mol.atoms[static_cast<std::size_t>(sel.front())]->pos;
        const std::string want = CoordText(p.x) + " " + CoordText(p.y) + " " + CoordText(p.z);
        const std::string shown = Text(bar->XEdit) + " " + Text(bar->YEdit) + " " + Text(bar->ZEdit);
        if (bar->XEdit->isHidden() || shown != want)
            out << "the Coord bar shows " << (bar->XEdit->isHidden() ? std::string("no atom") : shown) << " where atom "
                << sel.front() + 1 << " stands at " << want << "; ";
    } else if (!bar->XEdit->isHidden()) {
        out << "the Coord bar shows " << Text(bar->XEdit) << " " << Text(bar->YEdit) << " " << Text(bar->ZEdit) << " for "
            << sel.size() << " selected atoms; ";
    }
    const QString status = form.StatusLabel()->text();
    if (onatoms && IsSelectionText(status) && status.toStdString() != SelectionStatusText(mol))
        out << "the status line says \"" << status.toStdString() << "\" where the selection is \"" << SelectionStatusText(mol)
            << "\"";
    return out.str();
}

} // namespace mwtest
