#pragma once
// Bond-type helpers: bond orders and the line types of 2D drawings.
#include "molecule/chem_data.h"

// Double 2, Triple 3, H-bond and every code from 4 up 0, Single and Aromatic 1.
int GetBondOrderFromBondType(int bondtype);
// 0 gives H-bond, 2 Double, 3 Triple, any other order Single.
TBondType GetBondTypeFromBondOrder(int bondorder);
// Single and H-bond 1, Aromatic 4, any other code itself.
int Get2dLineTypeFromBondType(int bondtype);
