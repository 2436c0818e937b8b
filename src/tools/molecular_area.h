#pragma once
// The molecular area: the rectangle of least area around the projection of a molecule's van der
// Waals spheres onto the plane of chosen atoms, and the covered part of it on a 0.05 A grid.
#include "foundation/simple_helpers.h"
#include "molecule/work_molecule.h"

#include <string>
#include <vector>

// The rectangle of least area by rotation about z over 1,000,000 angles: corner (minimum x, y, z,
// in the unrotated frame), rot (rectangle frame into the unrotated frame), a, b, h the x, y, z
// extents. Progress and threads as in FindFirstMinimum (fraction done); false when stopped.
bool ComputeSquare(const TMolDataWithRads& moldata, TVect& begpos, TRotMatrix& rot, double& a, double& b, double& h,
                   const TPercentOutProc& progress = {}, int threads = 1);

// Covered cells of the projection onto the xy-plane (spheres of mol, in the rectangle frame).
struct TAreaGrid {
    int XCount = 0, YCount = 0;
    double XBeg = 0, YBeg = 0; // centre of the first cell
    double Step = 0;
    double Z = 0;              // the plane's height
    std::vector<bool> Cells;   // row after row
    bool Cell(int x, int y) const { return Cells[std::size_t(y) * std::size_t(XCount) + std::size_t(x)]; }
    int MarkedCount() const;
    double Area() const { return MarkedCount() * Step * Step; }
};
TAreaGrid ComputeCoveredGrid(const TMolDataWithRads& mol);

struct TAreaEdge {
    TVect pos;
    TVect vect;
    std::string caption;
};

struct TMolAreaResult {
    double a = 0, b = 0;
    double Area = 0;
    std::vector<TAreaEdge> Edges;      // bottom "A", "B" and the other six rectangle edges
    std::vector<TVect> MeshCorners;    // four corners per covered cell, in the molecule's frame
    TVect MeshNormal;
};

// The whole computation on a molecule with radii and the chosen atoms (at least 3, else false
// with nothing computed); false also when stopped.
bool ComputeMolArea(const TMolDataWithRads& mol, const std::vector<int>& chosen, TMolAreaResult& res,
                    const TPercentOutProc& progress = {}, int threads = 1);
