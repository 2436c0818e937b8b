#pragma once
// A molecule cut into the content of a new cell: standard orientation, slabs, removal of repeated
// atoms; the in-plane axes of a Miller plane; blocks of cells for the lattice tools.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/geometry.h"
#include "molecule/mol_data.h"
#include "molecule/cell_parameters.h"

class TMolecule;

// The refusal of a left-handed vector triple.
extern const char EnantiomersCellMessage[];

struct TCellCutOptions {
    bool extractabplane = false;
    bool cropxy = true;
    bool cropz = true;
    double newtop = 0;       // fraction of the new c
    double newthickness = 1; // fraction of the new c
    double newgap = 0;       // factor on the length of c (with extractabplane)
    // Atoms of one element closer than this (fractional units) are one atom.
    double mindist = 0.01;
};

// The content of the cell spanned by vecta, vectb, vectc from centcoord, in the standard orientation
// of that cell (a along x, b in the xy plane). False with moldata empty for a left-handed triple
// (the message shown when showerrmess).
bool PrepareDataForCif(const TMolData& source, const TVect& centcoord, const TVect& vecta, const TVect& vectb,
                       const TVect& vectc, bool showerrmess, const TCellCutOptions& options,
                       std::unique_ptr<TMolData>& moldata, TCrystABCParams& cellabc);
// The short form on a molecule: no slab, both crops on.
bool PrepareDataForCif(const TMolecule& mol, const TVect& centcoord, const TVect& vecta, const TVect& vectb, const TVect& vectc,
                       bool showerrmess, std::unique_ptr<TMolData>& moldata, TCrystABCParams& cellabc,
                       double mindist = 0.01);
// The full form on a molecule.
bool PrepareDataForCif(const TMolecule& mol, const TVect& centcoord, const TVect& vecta, const TVect& vectb, const TVect& vectc,
                       bool showerrmess, const TCellCutOptions& options, std::unique_ptr<TMolData>& moldata,
                       TCrystABCParams& cellabc);

// Two short integer vectors in the Miller plane (h k l): h*a1 + k*a2 + l*a3 = 0, right-handed with
// (h k l), of the smallest largest component, then the smallest area, then the angle closest to
// 180 degrees; among full ties the first in the order a1, a2, a3 from -R to R. progress gets the
// finished fraction and answers true to stop. False for (0 0 0), no pair, or a stop.
bool FindRedefLatParamsForMillIndex(const TVectorInt& millind, const std::function<bool(double)>& progress,
                                    TVectorInt& avals, TVectorInt& bvals);

// Integer combinations of the lattice vectors: row i of mat (ax ay az, bx by bz, cx cy cz) holds
// the coefficients of new vector i.
TVect IntCombinationOfVects(const TVectorInt& coefs, const TLatticeVects& old);
void NewVectsByIntMatrix(const TRotMatrixInt& mat, const TLatticeVects& old, TVect& newa, TVect& newb, TVect& newc);
int MaxAbsEntry(const TRotMatrixInt& mat);

// The range of cell offsets along the old lattice vectors that holds the whole parallelepiped of
// the new vectors (new c from zfrom to zto of its length) with one cell to spare.
struct TCellBlockRange {
    int from[3] = {0, 0, 0};
    int to[3] = {0, 0, 0};
    long long CellsCount() const;
};
TCellBlockRange NeededBlockRange(const TLatticeVects& old, const TVect& newa, const TVect& newb, const TVect& newc,
                                 double zfrom = 0, double zto = 1);
// The cell content repeated over the block (no bonds).
TMolData DuplicateOverBlock(const TMolData& cell, const TLatticeVects& old, const TCellBlockRange& range);

// Points in fractional coordinates bucketed by cells of at least mindist, periodic along the
// chosen axes (coordinates there in [0, 1)), so a search for near points looks at 27 buckets.
class TFracRepeatGrid {
public:
    TFracRepeatGrid(double mindist, bool periodicx, bool periodicy, bool periodicz);
    // The smallest added number whose point passes same(number), among points near pos, or -1.
    int FindFirst(const TVect& pos, const std::function<bool(int)>& same) const;
    void Add(const TVect& pos, int num);

private:
    double FStep[3];
    int FDivs[3]; // 0 for a non-periodic axis
    std::unordered_map<unsigned long long, std::vector<int>> FCells;
    int CellIndex(int axis, double v) const;
    static unsigned long long Key(int i, int j, int k);
};
