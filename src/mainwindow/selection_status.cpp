#include "mainwindow/selection_status.h"

#include "mainwindow/main_window_core.h"

#include "foundation/number_format.h"
#include "foundation/text_numbers.h"
#include "molecule/current_molecule.h"
#include "molecule/chem_data.h"


namespace selstatus_detail {

constexpr double RadToDeg = 57.29577951308232;

std::string AtomText(const TMolecule& mol, int atomnum) { return AtomTypeName(mol.atoms[atomnum]->typ) + IntToStr(atomnum + 1); }

bool IsAngle(const TVariInfo& v) { return v.typ == vtAngle || v.typ == vtAngle2; }

std::string ValueText(const TMolecule& mol, bool afterselection) {
    const TVariInfo v = VariInfo(mol.curvari);
    if (IsAngle(v)) return Format(afterselection ? "%.3f" : "%.5f", {mol.curvalue * RadToDeg});
    return Format("%.5f", {mol.curvalue});
}

void CoordTexts(const TMolecule& mol, TValueBarState& st) {
    const TVect& p = mol.atoms[mol.selected.AtomsFrom0(0)]->pos;
    st.x = Format("%.3f", {p.x});
    st.y = Format("%.3f", {p.y});
    st.z = Format("%.3f", {p.z});
}

} // namespace selstatus_detail

std::string SelectionStatusText(const TMolecule& mol) {
    const int n = mol.selected.selnum;
    if (n == 0) return mol.AtomsCount > 0 ? "Nothing selected." : "";
    std::string s = n == 1 ? "1 atom selected: " : IntToStr(n) + " atoms selected: ";
    for (int i = 0; i < n && i < 8; ++i) {
        if (i > 0) s += ", ";
        s += selstatus_detail::AtomText(mol, mol.selected.AtomsFrom0(i));
    }
    if (n > 8) s += "...";
    return s;
}

TValueBarState GetValueBarState(const TMolecule& mol) {
    TValueBarState st;
    if (mol.hascurvari) {
        st.varishown = true;
        st.varilabel = VariName(mol.curvari, false) + ":";
        st.value = selstatus_detail::ValueText(mol, true);
        st.setenabled = true;
        st.showenabled = true;
    }
    if (mol.selected.selnum == 1) {
        st.coordsshown = true;
        selstatus_detail::CoordTexts(mol, st);
        st.setenabled = true;
        st.varishown = true;
        st.varilabel = "Coord:";
    }
    return st;
}

void WatchVariValues(TMolecule& mol, TValueBarState& st) {
    if (mol.hascurvari) {
        mol.WatchCurVari();
        if (mol.hascurvari) st.value = selstatus_detail::ValueText(mol, false);
    }
    if (mol.selected.selnum == 1) selstatus_detail::CoordTexts(mol, st);
}

bool ApplyValueBarSet(TMolecule& mol, const std::string& value, const std::string& x, const std::string& y, const std::string& z,
                      bool symmetric) {
    if (mol.selected.selnum == 1) {
        // Every coordinate is read before any is stored.
        const TVect p{StrToFloat(x), StrToFloat(y), StrToFloat(z)};
        mol.atoms[mol.selected.AtomsFrom0(0)]->pos = p;
        mol.AtomsChanged(false, "Set coordinates");
        return true;
    }
    if (mol.selected.selnum >= 2 && mol.selected.selnum <= 4 && mol.hascurvari && !value.empty()) {
        double v = StrToFloat(value);
        const std::string name = VariName(mol.curvari, false);
        if (selstatus_detail::IsAngle(VariInfo(mol.curvari))) v /= selstatus_detail::RadToDeg;
        mol.SetCurVariValue(v, symmetric);
        mol.AtomsChanged(false, "Set parameter " + name);
        return true;
    }
    return false;
}

void watchselected(const TMainWindowCore& core, bool showtextinstatusbar) { core.Show(TSelectionNote{showtextinstatusbar}); }

void WatchVari(const TMainWindowCore& core) { core.Show(TParameterNote{}); }
