#include "mainwindow/selection_status.h"

#include "mainwindow/main_window_core.h"

#include "foundation/number_format.h"
#include "foundation/text_numbers.h"
#include "molecule/current_molecule.h"
#include "molecule/chem_data.h"


namespace selstatus_detail {

constexpr double RadToDeg = 57.29577951308232;

std::string AtomText(int atomnum) { return AtomTypeName(CurrentMolecule().atoms[atomnum]->typ) + IntToStr(atomnum + 1); }

bool IsAngle(const TVariInfo& v) { return v.typ == vtAngle || v.typ == vtAngle2; }

std::string ValueText(bool afterselection) {
    const TVariInfo v = VariInfo(CurrentMolecule().curvari);
    if (IsAngle(v)) return Format(afterselection ? "%.3f" : "%.5f", {CurrentMolecule().curvalue * RadToDeg});
    return Format("%.5f", {CurrentMolecule().curvalue});
}

void CoordTexts(TValueBarState& st) {
    const TVect& p = CurrentMolecule().atoms[CurrentMolecule().selected.AtomsFrom0(0)]->pos;
    st.x = Format("%.3f", {p.x});
    st.y = Format("%.3f", {p.y});
    st.z = Format("%.3f", {p.z});
}

} // namespace selstatus_detail

std::string SelectionStatusText() {
    const int n = CurrentMolecule().selected.selnum;
    if (n == 0) return CurrentMolecule().AtomsCount > 0 ? "Nothing selected." : "";
    std::string s = n == 1 ? "1 atom selected: " : IntToStr(n) + " atoms selected: ";
    for (int i = 0; i < n && i < 8; ++i) {
        if (i > 0) s += ", ";
        s += selstatus_detail::AtomText(CurrentMolecule().selected.AtomsFrom0(i));
    }
    if (n > 8) s += "...";
    return s;
}

TValueBarState GetValueBarState() {
    TValueBarState st;
    if (CurrentMolecule().hascurvari) {
        st.varishown = true;
        st.varilabel = VariName(CurrentMolecule().curvari, false) + ":";
        st.value = selstatus_detail::ValueText(true);
        st.setenabled = true;
        st.showenabled = true;
    }
    if (CurrentMolecule().selected.selnum == 1) {
        st.coordsshown = true;
        selstatus_detail::CoordTexts(st);
        st.setenabled = true;
        st.varishown = true;
        st.varilabel = "Coord:";
    }
    return st;
}

void WatchVariValues(TValueBarState& st) {
    if (CurrentMolecule().hascurvari) {
        CurrentMolecule().WatchCurVari();
        if (CurrentMolecule().hascurvari) st.value = selstatus_detail::ValueText(false);
    }
    if (CurrentMolecule().selected.selnum == 1) selstatus_detail::CoordTexts(st);
}

bool ApplyValueBarSet(const std::string& value, const std::string& x, const std::string& y, const std::string& z,
                      bool symmetric) {
    if (CurrentMolecule().selected.selnum == 1) {
        // Every coordinate is read before any is stored.
        const TVect p{StrToFloat(x), StrToFloat(y), StrToFloat(z)};
        CurrentMolecule().atoms[CurrentMolecule().selected.AtomsFrom0(0)]->pos = p;
        CurrentMolecule().AtomsChanged(false, "Set coordinates");
        return true;
    }
    if (CurrentMolecule().selected.selnum >= 2 && CurrentMolecule().selected.selnum <= 4 && CurrentMolecule().hascurvari && !value.empty()) {
        double v = StrToFloat(value);
        const std::string name = VariName(CurrentMolecule().curvari, false);
        if (selstatus_detail::IsAngle(VariInfo(CurrentMolecule().curvari))) v /= selstatus_detail::RadToDeg;
        CurrentMolecule().SetCurVariValue(v, symmetric);
        CurrentMolecule().AtomsChanged(false, "Set parameter " + name);
        return true;
    }
    return false;
}

void watchselected(const TMainWindowCore& core, bool showtextinstatusbar) { core.Show(TSelectionNote{showtextinstatusbar}); }

void WatchVari(const TMainWindowCore& core) { core.Show(TParameterNote{}); }
