// Shaping the selected atoms of the current molecule through the scratch position array, moving
// and turning the whole molecule, and shaking atoms by small random displacements.
#include "foundation/simple_helpers.h"
#include "molecule/current_molecule.h"
#include "platform/random.h"

namespace molshape_detail {

std::vector<int> WhiteSelected(const TSelected& selected) {
    std::vector<int> res;
    for (int i = 1; i <= selected.selnum; ++i)
        if (selected.selatoms[i].whiteselect) res.push_back(selected.selatoms[i].atomnum);
    return res;
}

std::vector<int> GraySelected(const TSelected& selected) {
    std::vector<int> res;
    for (int i = 1; i <= selected.selnum; ++i)
        if (!selected.selatoms[i].whiteselect) res.push_back(selected.selatoms[i].atomnum);
    return res;
}

std::vector<int> ValidSelected(const TMolecule& molecule, std::vector<int> list) {
    std::erase_if(list, [&](int a) { return a < 0 || a >= molecule.AtomsCount; });
    return list;
}

template <class F>
void OnPositions(TMolecule& molecule, F&& shape) {
    molecule.WatchAtomsPosArray();
    shape();
    molecule.ApplyArrayToAtoms();
}

} // namespace molshape_detail

void TMolecule::SetSelectedToLine() {
    const auto sel = molshape_detail::ValidSelected(*this, selected.GetAsIntArray());
    molshape_detail::OnPositions(*this, [&] { AtomsPosArray.SetElementsToLine(sel); });
}

void TMolecule::SetSelectedToRound() {
    const auto sel = molshape_detail::ValidSelected(*this, molshape_detail::WhiteSelected(selected));
    molshape_detail::OnPositions(*this, [&] { AtomsPosArray.SetElementsRound(sel); });
}

void TMolecule::SetSelectedToCi() {
    const auto sel = molshape_detail::ValidSelected(*this, selected.GetAsIntArray());
    molshape_detail::OnPositions(*this, [&] { AtomsPosArray.SetElementsToCi(sel); });
}

void TMolecule::SetSelectedToC8h() {
    const auto sel = molshape_detail::ValidSelected(*this, selected.GetAsIntArray());
    molshape_detail::OnPositions(*this, [&] { AtomsPosArray.SetElementsToC8h(sel); });
}

void TMolecule::CenterSelected() {
    const auto white = molshape_detail::ValidSelected(*this, molshape_detail::WhiteSelected(selected));
    const auto gray = molshape_detail::ValidSelected(*this, molshape_detail::GraySelected(selected));
    molshape_detail::OnPositions(*this, [&] { AtomsPosArray.CenterElements(white, gray); });
}

void TMolecule::MultSelected(double kmult) {
    std::vector<int> mid;
    CurSelectedArray(nullptr, &mid, nullptr);
    mid = molshape_detail::ValidSelected(*this, mid);
    molshape_detail::OnPositions(*this, [&] { AtomsPosArray.MultElements(mid, kmult); });
}

void TMolecule::SetSelectedSymToEdge() {
    std::vector<int> b1, mid, b2;
    CurSelectedArray(&b1, &mid, &b2);
    // The side lists are empty while every selected atom is a parameter atom: the gray atoms
    // before and after the white ones then form the two mirror lists.
    if (b1.empty() && b2.empty()) {
        std::vector<int> gray1, white, gray2;
        for (int i = 1; i <= selected.selnum; ++i) {
            const auto& e = selected.selatoms[i];
            if (e.whiteselect)
                white.push_back(e.atomnum);
            else if (white.empty())
                gray1.push_back(e.atomnum);
            else
                gray2.push_back(e.atomnum);
        }
        if (!gray1.empty()) {
            b1 = gray1;
            b2 = gray2;
            mid = white;
        }
    }
    if (b2.empty() && !b1.empty() && b1.size() % 2 == 0) {
        b2.assign(b1.begin() + b1.size() / 2, b1.end());
        b1.resize(b1.size() / 2);
    }
    b1 = molshape_detail::ValidSelected(*this, b1);
    b2 = molshape_detail::ValidSelected(*this, b2);
    mid = molshape_detail::ValidSelected(*this, mid);
    molshape_detail::OnPositions(*this, [&] { AtomsPosArray.SetElementsSymToMidEdge(b1, mid, b2); });
}

void TMolecule::TranslateRotateCurrentMolecule(const TVect& shift, const TVect& angles) {
    auto mol = GetCurMolData();
    mol->MoveCoords(shift);
    mol->RotateCoords(RotateMatrixByx(BlankMatrix(), angles.x));
    mol->RotateCoords(RotateMatrixByy(BlankMatrix(), angles.y));
    mol->RotateCoords(RotateMatrixByz(BlankMatrix(), angles.z));
    ApplyMolDataCoords(*mol);
    // Its own undo step, rather than a new name on the previous one.
    AtomsChanged(false, "Translate/rotate atomic coordinates");
}

void TMolecule::MakeRandomDisplacement(double displ, bool applytoselected) {
    std::vector<int> list = applytoselected ? GetSelectedAtomsArray() : GetAllAtomsArray();
    if (applytoselected && list.empty()) throw EQuorvantaError("No atoms selected!");
    auto& rnd = qv::GetRandom();
    for (int a : list) {
        TVect& p = atoms[a]->pos;
        p.x += (rnd.Next() - 0.5) * displ;
        p.y += (rnd.Next() - 0.5) * displ;
        p.z += (rnd.Next() - 0.5) * displ;
    }
    AtomsChanged(true, "Set small random displacement");
}
