#pragma once
// The Z-matrix of a Molpro input as the output echoes it ("geometry={...}" and the variables
// set after it), and the Cartesian structure it gives for a set of variable values.
#include <map>
#include <string>
#include <vector>

#include "foundation/geometry.h"

class TParserList;

struct TMolproZmatRow {
    std::string label;
    int element = 0;                 // 0 for a dummy ("X", "Q")
    int refs[3] = {-1, -1, -1};      // earlier rows: distance, angle, dihedral
    std::string params[3];           // a number, a variable or a signed variable
};

struct TMolproZmatrix {
    std::vector<TMolproZmatRow> rows;
    bool angstrom = false;                   // distances of the input in ångström, else bohr
    std::map<std::string, double> inputs;    // variables as the input sets them (lower case)
};

// The Z-matrix of the last geometry block echoed before line upto; false when there is none
// or the geometry is not a Z-matrix.
bool FindMolproInputZmatrix(const TParserList& list, int upto, TMolproZmatrix& z);

// Positions (ångström) and elements of the rows that are atoms, with the variables of
// `values` (ångström and degrees, lower-case names) before those of the input. False when
// a value is missing or a reference is not an earlier row.
bool BuildMolproZmatrix(const TMolproZmatrix& z, const std::map<std::string, double>& values,
                        std::vector<TVect>& positions, std::vector<int>& elements);
