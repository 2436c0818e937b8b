/*
 * Keeps the list of orbital and density choices together with the grid they are to be evaluated
 * on. Fill builds the lines, the selection methods change their check marks, and Codes turns the
 * checked ones into numbers for the caller. Independently of that, the text edits pass through
 * SetCubeSizeFromEdits to SetCubeSize, which writes Grid. The static functions convert between
 * slider positions and the values of those edits.
 */
#include "orbitals/orbital_choice.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "foundation/arrays.h"
#include "foundation/text_numbers.h"
#include "molecule/chem_data.h"
#include "orbitals/orbital_list.h"

void TChooseMolOrbsState::Fill(const TOrbitalsMatrixList& list, bool alldefault, bool cangettotaldensity) {
    Lines.clear();
    for (int s = 0; s < list.FCount; ++s) {
        const TOrbitalsMatrix& m = *list.GetMatrix(s);
        for (int i = 0; i < m.FXCount; ++i) {
            // Falls back to the orbital's 1-based number when the set has fewer records than
            // columns.
            const std::string name =
                i < static_cast<int>(m.FMolOrbitalsData.size()) ? m.FMolOrbitalsData[size_t(i)].name : std::to_string(i + 1);
            Lines.push_back({name, 0, s, i, alldefault});
        }
    }
    if (cangettotaldensity && list.CanComputeSumSCFDensity()) {
        // Density lines belong to no set, hence -1, and start unchecked whatever alldefault says.
        Lines.push_back({"Total SCF density", DensityTotalSCF, -1, 0, false});
        // Both alpha minus beta entries need exactly two sets to subtract.
        if (list.GetUsualMatrixesCount() == 2) {
            Lines.push_back({"Total spin density (Alpha - Beta)", DensityAlBetSCF, -1, 0, false});
            Lines.push_back({"Alpha - Beta density of selected MOs", DensityAlBetSelected, -1, 0, false});
        }
    }
}

void TChooseMolOrbsState::SetAll(bool on) {
    for (auto& l : Lines) l.checked = on;
}

void TChooseMolOrbsState::Invert() {
    for (auto& l : Lines) l.checked = !l.checked;
}

void TChooseMolOrbsState::SelectInterval() {
    int first = -1, last = -1;
    for (int i = 0; i < static_cast<int>(Lines.size()); ++i)
        if (Lines[size_t(i)].checked) {
            if (first < 0) first = i;
            last = i;
        }
    for (int i = std::max(first, 0); first >= 0 && i <= last; ++i) Lines[size_t(i)].checked = true;
}

std::vector<int> TChooseMolOrbsState::Codes() const {
    std::vector<int> r;
    // The tag tells the two kinds of line apart: MO lines carry 0, density lines a code above 10.
    for (const auto& l : Lines)
        if (l.checked) r.push_back(l.tag > 10 ? DensityChoiceCode(l.tag) : OrbitalChoiceCode(l.set, l.mo));
    return r;
}

void TChooseMolOrbsState::SetCubeSize(const TIntArray& atoms, const TVectsArray& centres, double d, double margin) {
    const int n = std::min(atoms.Count(), centres.Count());
    // Without atoms, or with a step that is zero, negative or NaN, the previous grid is kept.
    if (n == 0 || !(d > 0)) return;
    double lo[3] = {999999999999.0, 999999999999.0, 999999999999.0};
    double hi[3] = {-999999999999.0, -999999999999.0, -999999999999.0};
    for (int a = 0; a < n; ++a) {
        const int el = atoms[a];
        // An element number outside the radius table counts as a point, so only the margin
        // surrounds it.
        const double r = (el >= 0 && el < static_cast<int>(VanRadii.size()) ? VanRadii[size_t(el)] : 0.0) + margin;
        const double c[3] = {centres[a].x, centres[a].y, centres[a].z};
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], c[k] - r);
            hi[k] = std::max(hi[k], c[k] + r);
        }
    }
    double beg[3];
    int count[3];
    for (int k = 0; k < 3; ++k) {
        // Rounding up and adding one point makes the grid at least cover the box; the excess is
        // shared by both sides. For a box from -1 to 1.05 and d = 0.5, count is 6, the grid spans
        // 2.5 and begins at -1.225.
        count[k] = static_cast<int>(std::ceil((hi[k] - lo[k]) / d)) + 1;
        beg[k] = lo[k] + ((hi[k] - lo[k]) - d * (count[k] - 1)) / 2;
    }
    Grid = {beg[0], beg[1], beg[2], d, d, d, count[0], count[1], count[2]};
}

bool TChooseMolOrbsState::SetCubeSizeFromEdits(const TIntArray& atoms, const TVectsArray& centres) {
    double p = 0, m = 0;
    // The density must be positive because its reciprocal is the step: "6" gives 1/6 angstrom. A
    // true result means that both edits were accepted; without atoms the grid still stays as it
    // was.
    if (!TryStrToFloat(PointsPerAng, p) || !TryStrToFloat(MapSize, m) || !(p > 0)) return false;
    SetCubeSize(atoms, centres, 1 / p, m);
    return true;
}

std::string TChooseMolOrbsState::PointsCountText() const {
    // Widened before multiplying, since 2000 points along each axis already exceed an int.
    return std::to_string(static_cast<long long>(Grid.xcount) * Grid.ycount * Grid.zcount) + " points in cube";
}

std::string TChooseMolOrbsState::PointsPerAngOfTrack(int position) {
    char b[32];
    // Equal slider steps multiply the value by an equal factor: position 0 gives 1.00 and position
    // 25 gives 50.00.
    std::snprintf(b, sizeof b, "%.2f", std::exp(position * 3.912023005 / 25));
    return b;
}
int TChooseMolOrbsState::TrackOfPointsPerAng(double value) {
    // Inverse of the above, rounded to a whole position, so 6 lands on 11, which reads back as
    // 5.59. Values without a logarithm go to 0.
    return value > 0 ? static_cast<int>(std::lround(std::log(value) * 25 / 3.912023005)) : 0;
}
std::string TChooseMolOrbsState::MapSizeOfTrack(int position) {
    char b[32];
    std::snprintf(b, sizeof b, "%.2f", position * 5.0 / 20);
    return b;
}
// Each position is worth 0.25, so a margin of 1.2 rounds to position 5, which reads back as 1.25.
int TChooseMolOrbsState::TrackOfMapSize(double value) { return static_cast<int>(std::lround(20 * value / 5)); }
