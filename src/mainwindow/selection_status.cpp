#include "mainwindow/selection_status.h"

#include "foundation/number_format.h"
#include "foundation/stamp_records.h"
#include "foundation/text_numbers.h"
#include "molecule/current_molecule.h"
#include "molecule/chem_data.h"


namespace selstatus_detail {

constexpr double RadToDeg = 57.29577951308232;

std::string AtomText(const TMolecule& mol, int atomnum) { return AtomTypeName(mol.atoms[atomnum]->typ) + IntToStr(atomnum + 1); }

bool IsAngle(const TVariInfo& v) { return v.typ == vtAngle || v.typ == vtAngle2; }

// The parameter the selection defines; false for none.
bool SelectedVari(const TMolecule& mol, TVariInfo& v) { return mol.selected.GetVari(v) && VariAtomsInRange(v, mol.AtomsCount); }

std::string ValueText(const TMolecule& mol, const TVariInfo& v, bool afterselection) {
    const double value = mol.GetVariValue(v);
    if (IsAngle(v)) return Format(afterselection ? "%.3f" : "%.5f", {value * RadToDeg});
    return Format("%.5f", {value});
}

bool OneAtomSelected(const TMolecule& mol) {
    return mol.selected.selnum == 1 && mol.selected.AtomsFrom0(0) >= 0 && mol.selected.AtomsFrom0(0) < mol.AtomsCount;
}

std::string CoordText(double v) { return Format("%.3f", {v}); }

void CoordTexts(const TMolecule& mol, TValueBarState& st) {
    const TVect& p = mol.atoms[mol.selected.AtomsFrom0(0)]->pos;
    st.x = CoordText(p.x);
    st.y = CoordText(p.y);
    st.z = CoordText(p.z);
}

// A field left as the bar wrote it keeps the coordinate's full value; an edited one is read.
double CoordOfField(const std::string& text, double now) { return text == CoordText(now) ? now : StrToFloat(text); }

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
    using namespace selstatus_detail;
    TValueBarState st;
    if (TVariInfo v; SelectedVari(mol, v)) {
        TFullVari full;
        static_cast<TVariInfo&>(full) = v;
        st.varishown = true;
        st.varilabel = VariName(full, false) + ":";
        st.value = ValueText(mol, v, true);
        st.setenabled = true;
        st.showenabled = true;
    }
    if (OneAtomSelected(mol)) {
        st.coordsshown = true;
        CoordTexts(mol, st);
        st.setenabled = true;
        st.varishown = true;
        st.varilabel = "Coord:";
    }
    return st;
}

void WatchVariValues(const TMolecule& mol, TValueBarState& st) {
    using namespace selstatus_detail;
    if (TVariInfo v; SelectedVari(mol, v)) st.value = ValueText(mol, v, false);
    if (OneAtomSelected(mol)) CoordTexts(mol, st);
}

bool ApplyValueBarSet(TMolecule& mol, const std::string& value, const std::string& x, const std::string& y, const std::string& z,
                      bool symmetric) {
    if (mol.selected.selnum == 1) {
        using selstatus_detail::CoordOfField;
        TVect& pos = mol.atoms[mol.selected.AtomsFrom0(0)]->pos;
        // Every coordinate is read before any is stored; only the fields edited change the atom.
        const TVect p{CoordOfField(x, pos.x), CoordOfField(y, pos.y), CoordOfField(z, pos.z)};
        if (p.x == pos.x && p.y == pos.y && p.z == pos.z) return false;
        pos = p;
        mol.AtomsChanged(false, "Set coordinates");
        return true;
    }
    // The parameter of the selection as it stands now.
    mol.WatchCurVari();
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

TSelectionViewsSource SelectionViewsSource(const TMolecule& mol) {
    const TSelected& sel = mol.selected;
    TStamp selection, places;
    selection.Add(mol.AtomsCount, sel.selnum);
    for (int i = 0; i < sel.selnum; ++i) {
        const int a = sel.AtomsFrom0(i);
        const bool atom = a >= 0 && a < mol.AtomsCount;
        selection.Add(a, atom ? mol.atoms[a]->typ : -1);
        if (atom && i < 4) AddToStamp(places, mol.atoms[a]->pos);
    }
    return {selection.Value(), places.Value()};
}
