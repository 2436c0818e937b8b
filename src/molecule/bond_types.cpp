/*
 * Converts bond types to orders and drawing codes by fixed cases, with a fallback for the
 * remaining codes.
 */
#include "molecule/bond_types.h"

int GetBondOrderFromBondType(int bondtype) {
    switch (bondtype) {
    case btSingle:
    case btAromatic: return 1;
    case btDouble: return 2;
    case btTriple: return 3;
    default: return 0;
    }
}

// Aromatic shares order 1 with Single, so converting back gives Single.
TBondType GetBondTypeFromBondOrder(int bondorder) {
    switch (bondorder) {
    case 0: return btHBond;
    case 2: return btDouble;
    case 3: return btTriple;
    default: return btSingle;
    }
}

int Get2dLineTypeFromBondType(int bondtype) {
    if (bondtype == btSingle || bondtype == btHBond) return 1;
    if (bondtype == btAromatic) return 4;
    return bondtype;
}
