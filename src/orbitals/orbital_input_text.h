#pragma once
// Canonical orbitals written as input text for a calculation that starts from
// them: a GAMESS $VEC group (with $GUESS and optionally $DATA) or a Gaussian
// input for GUESS=(CARDS).
#include <string>
#include <vector>

class TOrbitalsMatrixList;

enum ttextmoformat { tmGAMESS = 0, tmGauss = 1 };

struct TOrbitalTextOptions {
    bool printcoords = true;
    bool printbasis = true;      // only with printcoords
    bool converttocart = false;  // Gaussian: spherical functions written as Cartesian ones
    std::string alphacount;      // MOs of the first set to write (0 when no integer)
    std::string betacount;
};

// Why the list cannot be written; empty when it can.
std::string OrbitalTextRefusal(const TOrbitalsMatrixList* list);
// "The MOs contain spherical functions (5d, 7f)" or "... only Cartesian functions ()".
std::string SphericalFunctionsCaption(const TOrbitalsMatrixList& list, bool& hasspherical);
// The options the window starts with: occupied counts, conversion for GAMESS.
TOrbitalTextOptions DefaultOrbitalTextOptions(const TOrbitalsMatrixList& list, ttextmoformat format);
std::vector<std::string> GetMosText(const TOrbitalsMatrixList& list, ttextmoformat format, const TOrbitalTextOptions& o);
std::vector<std::string> GetGAMESSCoordsAndBasisStrings(const TOrbitalsMatrixList& list, bool printbasis);
std::vector<std::string> GetGaussBasisStrings(const TOrbitalsMatrixList& list, bool printbasis);

namespace orbitaltext {
// A coefficient in scientific notation with the given digits after the point and a
// two-digit exponent; a three-digit exponent keeps its digits and drops the "E".
std::string SciCoef(double v, int digits);
// Appends text so that its decimal point (or its end) falls at the 1-based column.
void PutAtColumn(std::string& line, const std::string& text, int pointcolumn);
} // namespace orbitaltext
