/*
 * Turns the atoms on one side of a bond about that bond, working from kept start positions rather
 * than from the last result. A prepare call loads the start positions into both coordinate arrays
 * and fills the list of moving atoms; the axis is set there or by a separate call. Rotation then
 * reads the old array and writes the new one at the listed atoms only, so it needs both the list
 * and the axis to be ready.
 */
#include "molecule/geometry_rotator.h"

#include <algorithm>

#include "foundation/positions.h"
#include "foundation/simple_helpers.h"
#include "molecule/work_molecule.h"

void TGeometryRotator::Clear() {
    FCount = 0;
    FOldCoords.clear();
    FNewCoords.clear();
    FSelAtoms.clear();
}

void TGeometryRotator::SetCount(int newcount) {
    FCount = std::max(0, newcount);
    FOldCoords.resize(FCount);
    FNewCoords.resize(FCount);
    FSelAtoms.reserve(FCount);
}

// The old list is dropped because its indexes could lie beyond the arrays after a smaller count;
// SetCount alone leaves it.
void TGeometryRotator::PrepareSourceCoords(int newcount) {
    SetCount(newcount);
    FSelAtoms.clear();
}

void TGeometryRotator::setoldcoord(int index, const TVect& Value) {
    if (index < 0 || index >= FCount) return;
    FOldCoords[index] = Value;
    FNewCoords[index] = Value;
}

// Both placements are rebuilt together: RotateFromOrigin enters the axis frame by one and leaves
// by the other.
void TGeometryRotator::SetRotPositions(const TVect& pos1, const TVect& pos2) {
    FRotPos1 = pos1;
    FRotPos2 = pos2;
    FPosition.pos = pos1;
    FPosition.rotmatrix = UnderMatrixToVect(SubstrVects(pos2, pos1));
    FUnderPosition = UnderPosition(FPosition);
}

void TGeometryRotator::PrepareAllForSimpleRotation(const std::vector<int>& atoms, const std::vector<TVect>& coords,
                                                   const std::vector<int>& bondatoms1,
                                                   const std::vector<int>& bondatoms2, int rotatom1, int rotatom2) {
    const int n = int(std::min(atoms.size(), coords.size()));
    PrepareSourceCoords(n);
    for (int i = 0; i < n; ++i) setoldcoord(i, coords[i]);
    // With an invalid axis atom the coordinates are loaded but the moving list stays empty, so a
    // later rotation changes nothing.
    if (rotatom1 < 0 || rotatom2 < 0 || rotatom1 >= n || rotatom2 >= n) return;
    SetRotPositions(coords[rotatom1], coords[rotatom2]);
    UpdateSelectedByBonds({rotatom2}, rotatom1, bondatoms1, bondatoms2);
}

void TGeometryRotator::PrepareAllForSimpleRotationByMolData(const TAdvMolData& moldata) {
    const auto sel = moldata.GetSelectedAtoms();
    if (sel.size() < 2) {
        // No axis: nothing is prepared.
        STBeep();
        return;
    }
    std::vector<int> types(moldata.AtomsCount());
    std::vector<TVect> coords(moldata.AtomsCount());
    for (int i = 0; i < moldata.AtomsCount(); ++i) {
        types[i] = moldata.Atom(i).AtomType;
        coords[i] = moldata.Atom(i).Pos;
    }
    std::vector<int> b1, b2;
    for (int i = 0; i < moldata.BondsCount(); ++i) {
        b1.push_back(moldata.Bond(i).atom1);
        b2.push_back(moldata.Bond(i).atom2);
    }
    // The order matters: the side of sel[1] moves, and sel[0] is the end it is cut from.
    PrepareAllForSimpleRotation(types, coords, b1, b2, sel[0], sel[1]);
}

void TGeometryRotator::PrepareForRotationByMolData(const TMolData& moldata, const std::vector<int>& rotatoms) {
    PrepareSourceCoords(moldata.AtomsCount());
    for (int i = 0; i < moldata.AtomsCount(); ++i) setoldcoord(i, moldata.Atom(i).Pos);
    for (int a : rotatoms)
        if (a >= 0 && a < FCount) FSelAtoms.push_back(a);
    // Duplicates must go because MoveRotateFromOrigin updates new positions in place and would
    // carry an atom listed twice two times.
    std::sort(FSelAtoms.begin(), FSelAtoms.end());
    FSelAtoms.erase(std::unique(FSelAtoms.begin(), FSelAtoms.end()), FSelAtoms.end());
}

void TGeometryRotator::UpdateSelectedByBonds(const std::vector<int>& firstatoms, int redatom,
                                             const std::vector<int>& bondatoms1, const std::vector<int>& bondatoms2) {
    FSelAtoms.clear();
    if (firstatoms.empty()) return;
    const int f = firstatoms[0];
    if (f < 0 || f >= FCount) return;
    std::vector<std::vector<int>> adj(FCount);
    const std::size_t nb = std::min(bondatoms1.size(), bondatoms2.size());
    for (std::size_t i = 0; i < nb; ++i) {
        const int a = bondatoms1[i], b = bondatoms2[i];
        // Leaving out the axis bond keeps the walk on the side of f: in a chain 0-1-2-3 with f = 2
        // and redatom = 1 it marks 2 and 3. Where a ring joins the two ends another way, the walk
        // reaches redatom too.
        if ((a == f && b == redatom) || (a == redatom && b == f)) continue;
        if (a < 0 || b < 0 || a >= FCount || b >= FCount) continue;
        adj[a].push_back(b);
        adj[b].push_back(a);
    }
    std::vector<char> mark(FCount, 0);
    std::vector<int> stack{f};
    mark[f] = 1;
    while (!stack.empty()) {
        const int a = stack.back();
        stack.pop_back();
        for (int n : adj[a])
            if (!mark[n]) {
                mark[n] = 1;
                stack.push_back(n);
            }
    }
    for (int i = 0; i < FCount; ++i)
        if (mark[i]) FSelAtoms.push_back(i);
}

void TGeometryRotator::RotateFromOrigin(double angle) {
    for (int a : FSelAtoms) {
        const TVect local = MoveRotateVect(FOldCoords[a], FPosition);
        FNewCoords[a] = MoveRotateVect(RotateVectByz(local, angle), FUnderPosition);
    }
}

void TGeometryRotator::MoveRotateFromOrigin(const TVect& centpos, const TVect& pos1, const TVect& pos2, double angle) {
    SetRotPositions(centpos, pos1);
    RotateFromOrigin(angle);
    // The atoms have already been turned about the old axis; this step swings that axis towards
    // pos2 and shifts the result, so that an atom at pos1 lands on pos2.
    const TRotMatrix R = MatrixToRotateVect(NormalizedVect(SubstrVects(pos1, centpos)), NormalizedVect(SubstrVects(pos2, centpos)));
    for (int a : FSelAtoms) FNewCoords[a] = SumVects(RotateVect(SubstrVects(FNewCoords[a], pos1), R), pos2);
}

void TGeometryRotator::RestoreOrigin() { FNewCoords = FOldCoords; }
