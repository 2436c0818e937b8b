// Shaping the selected atoms of the current molecule through the scratch position array, moving
// and turning the whole molecule, and shaking atoms by small random displacements.
#include "foundation/simple_helpers.h"
#include "molecule/current_molecule.h"
#include "platform/random.h"

namespace molshape_detail {

std::vector<int> WhiteSelected() {
    std::vector<int> res;
    for (int i = 1; i <= selected.selnum; ++i)
        if (selected.selatoms[i].whiteselect) res.push_back(selected.selatoms[i].atomnum);
    return res;
}

std::vector<int> GraySelected() {
    std::vector<int> res;
    for (int i = 1; i <= selected.selnum; ++i)
        if (!selected.selatoms[i].whiteselect) res.push_back(selected.selatoms[i].atomnum);
    return res;
}

std::vector<int> ValidSelected(std::vector<int> list) {
    std::erase_if(list, [](int a) { return a < 0 || a >= AtomsCount; });
    return list;
}

template <class F>
void OnPositions(F&& shape) {
    WatchAtomsPosArray();
    shape();
    ApplyArrayToAtoms();
}

} // namespace molshape_detail

void SetSelectedToLine() {
    const auto sel = molshape_detail::ValidSelected(selected.GetAsIntArray());
    molshape_detail::OnPositions([&] { AtomsPosArray.SetElementsToLine(sel); });
}

void SetSelectedToRound() {
    const auto sel = molshape_detail::ValidSelected(molshape_detail::WhiteSelected());
    molshape_detail::OnPositions([&] { AtomsPosArray.SetElementsRound(sel); });
}

void SetSelectedToCi() {
    const auto sel = molshape_detail::ValidSelected(selected.GetAsIntArray());
    molshape_detail::OnPositions([&] { AtomsPosArray.SetElementsToCi(sel); });
}

void SetSelectedToC8h() {
    const auto sel = molshape_detail::ValidSelected(selected.GetAsIntArray());
    molshape_detail::OnPositions([&] { AtomsPosArray.SetElementsToC8h(sel); });
}

void CenterSelected() {
    const auto white = molshape_detail::ValidSelected(molshape_detail::WhiteSelected());
    const auto gray = molshape_detail::ValidSelected(molshape_detail::GraySelected());
    molshape_detail::OnPositions([&] { AtomsPosArray.CenterElements(white, gray); });
}

void MultSelected(double kmult) {
    std::vector<int> mid;
    CurSelectedArray(nullptr, &mid, nullptr);
    mid = molshape_detail::ValidSelected(mid);
    molshape_detail::OnPositions([&] { AtomsPosArray.MultElements(mid, kmult); });
}

void SetSelectedSymToEdge() {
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
    b1 = molshape_detail::ValidSelected(b1);
    b2 = molshape_detail::ValidSelected(b2);
    mid = molshape_detail::ValidSelected(mid);
    molshape_detail::OnPositions([&] { AtomsPosArray.SetElementsSymToMidEdge(b1, mid, b2); });
}

void TranslateRotateCurrentMolecule(const TVect& shift, const TVect& angles) {
    auto mol = GetCurMolData();
    mol->MoveCoords(shift);
    mol->RotateCoords(RotateMatrixByx(BlankMatrix(), angles.x));
    mol->RotateCoords(RotateMatrixByy(BlankMatrix(), angles.y));
    mol->RotateCoords(RotateMatrixByz(BlankMatrix(), angles.z));
    ApplyMolDataCoords(*mol);
    // Its own undo step, rather than a new name on the previous one.
    AtomsChanged(false, "Translate/rotate atomic coordinates");
    if (MoleculeHooks.UpdatePic) MoleculeHooks.UpdatePic();
}

void MakeRandomDisplacement(double displ, bool applytoselected) {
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
    if (MoleculeHooks.UpdatePic) MoleculeHooks.UpdatePic();
}
