#pragma once
// The collision diameter: the box of least volume around a molecule's van der Waals spheres.
#include "foundation/simple_helpers.h"
#include "molecule/work_molecule.h"

#include <string>
#include <vector>

struct TCollBox {
    TVect beg;                        // minimum corner
    TRotMatrix rot = BlankMatrix();   // box frame into molecule frame
    double a = 0, b = 0, c = 0;       // along the box's z, y, x
    double Diam() const;              // (A*B*C)^(1/3)
};

// An edge drawn as a crystal-cell vector, with its caption ("" for none).
struct TBoxEdge {
    TVect pos;
    TVect vect;
    std::string caption;
};

// One atom: A = B = C = 2r around it; more: the search of TMolDataWithRads::ComputeCollDiam.
// False without atoms or when the progress asks to stop (box unchanged).
bool ComputeCollisionBox(const TMolDataWithRads& mol, TCollBox& box, const TPercentOutProc& progress = {}, int threads = 1);
// The twelve edges: "A", "B", "C" from the corner, then the nine others.
std::vector<TBoxEdge> CollBoxEdges(const TCollBox& box);
