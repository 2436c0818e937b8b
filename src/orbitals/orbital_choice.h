#pragma once
// What the orbital choice dialog shows and returns, apart from its window:
// one checkable line per MO of every set, then the density entries, and the
// grid around the atoms on which chosen orbitals are evaluated.
#include <string>
#include <vector>

#include "orbitals/render_orbitals.h"

class TOrbitalsMatrixList;
class TIntArray;
class TVectsArray;

struct TOrbChoiceLine {
    std::string text;
    int tag = 0;  // 0 for an MO, else the density code
    int set = 0, mo = 0;
    bool checked = false;
};

class TChooseMolOrbsState {
public:
    std::vector<TOrbChoiceLine> Lines;
    TRenderGrid Grid;
    std::string PointsPerAng = "6";
    std::string MapSize = "1.2";
    bool ExplicitCoords = false;
    bool DeleteOldCubes = true;
    bool SaveToCubeFile = false;

    // One line per MO of every set, checked as alldefault says; the density
    // entries the list can give when cangettotaldensity.
    void Fill(const TOrbitalsMatrixList& list, bool alldefault, bool cangettotaldensity);
    void SelectAll() { SetAll(true); }
    void UnselectAll() { SetAll(false); }
    void Invert();
    // Checks every line from the first checked to the last checked one.
    void SelectInterval();
    // The checked lines as choice codes, in line order.
    std::vector<int> Codes() const;
    // A grid of step d around the atoms' van der Waals spheres widened by margin.
    void SetCubeSize(const TIntArray& atoms, const TVectsArray& centres, double d, double margin);
    // The grid from the two edits; false (grid unchanged) when one is no number.
    bool SetCubeSizeFromEdits(const TIntArray& atoms, const TVectsArray& centres);
    std::string PointsCountText() const;

    // The logarithmic points-per-angstrom bar (0..25) and the margin bar (0..20).
    static std::string PointsPerAngOfTrack(int position);
    static int TrackOfPointsPerAng(double value);
    static std::string MapSizeOfTrack(int position);
    static int TrackOfMapSize(double value);

private:
    void SetAll(bool on);
};
