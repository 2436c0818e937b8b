/*
 * Computes the box in a molecule's own frame and lists its edges for drawing. Diam is the side of
 * the cube with the box's volume.
 */
#include "tools/collision_diameter.h"

#include <cmath>

double TCollBox::Diam() const { return std::cbrt(a * b * c); }

bool ComputeCollisionBox(const TMolDataWithRads& mol, TCollBox& box, const TPercentOutProc& progress, int threads) {
    if (mol.AtomsCount() == 0) return false;
    if (mol.AtomsCount() == 1) {
        // Without stored radii the radius is 0 and the box shrinks to a point.
        const double r = mol.FAtomRads.empty() ? 0.0 : mol.FAtomRads[0];
        box.a = box.b = box.c = 2 * r;
        box.rot = BlankMatrix();
        box.beg = SubstrVects(mol.Atom(0).Pos, TVect{box.c / 2, box.b / 2, box.a / 2});
        return true;
    }
    TCollBox res;
    if (!mol.ComputeCollDiam(res.beg, res.rot, res.a, res.b, res.c, progress, threads)) return false;
    box = res;
    return true;
}

std::vector<TBoxEdge> CollBoxEdges(const TCollBox& box) {
    const TVect e[3] = {RotateVect(TVect{0, 0, box.a}, box.rot), RotateVect(TVect{0, box.b, 0}, box.rot),
                        RotateVect(TVect{box.c, 0, 0}, box.rot)};
    std::vector<TBoxEdge> res = {{box.beg, e[0], "A"}, {box.beg, e[1], "B"}, {box.beg, e[2], "C"}};
    // Six edges leave the three corners next to beg, each corner along the two axes not yet used
    // there.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (j != i) res.push_back({SumVects(box.beg, e[i]), e[j], ""});
    // The last three meet at the corner opposite beg, which makes 3 + 6 + 3 = 12.
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3, k = (i + 2) % 3;
        res.push_back({SumVects(SumVects(box.beg, e[j]), e[k]), e[i], ""});
    }
    return res;
}
