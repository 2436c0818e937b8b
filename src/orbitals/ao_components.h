#pragma once
// Components of contracted Gaussian atomic orbitals: shell types S..H, the
// internal Cartesian order (GAMESS's), the spherical order 0, +1, -1, +2, -2,
// ..., the other programs' orders and labels, normalisation factors and the
// spherical-to-Cartesian table. Lengths in bohr, exponents in bohr^-2.
#include <string>
#include <string_view>
#include <vector>

// Shell type: 0..5 = S..H (the angular momentum l).
using TOrbitalTypeNum = signed char;

constexpr int MaxOrbType = 5;
constexpr int MaxCartDeg = 21;  // components of a Cartesian h shell
constexpr int MaxSphDeg = 11;   // components of a spherical h shell

// One atomic-orbital component.
struct TOrbitalType {
    TOrbitalTypeNum typenum = 0;
    int subnum = 0;         // position in the internal Cartesian or spherical order
    bool Internal = false;  // spherical component
    // m of a spherical component: subnums 0, 1, 2, 3, 4 ... give 0, +1, -1, +2, -2 ...
    int GetM() const;
};

inline constexpr char OrbNames[6] = {'S', 'P', 'D', 'F', 'G', 'H'};
// Component counts, by spherical flag and type.
inline constexpr int OrbDegs[2][6] = {{1, 3, 6, 10, 15, 21}, {1, 3, 5, 7, 9, 11}};
// (2l - 1)!!
inline constexpr int factr[6] = {1, 1, 3, 15, 105, 945};
// For the k-th component in the program's order, the internal subnum.
inline constexpr int FOrbsGaussOrder[10] = {0, 1, 2, 5, 3, 4, 7, 8, 6, 9};
inline constexpr int GOrbsGaussOrder[15] = {2, 8, 11, 6, 1, 7, 14, 13, 5, 10, 12, 9, 4, 3, 0};
inline constexpr int HOrbsGaussOrder[21] = {2, 8, 14, 12, 6, 1, 7, 17, 20, 16, 5, 13, 19, 18, 11, 10, 15, 9, 4, 3, 0};
inline constexpr int FOrbsMoldenOrder[10] = {0, 1, 2, 5, 3, 4, 7, 8, 6, 9};
// Suffixes of the spherical components in the spherical order.
inline constexpr const char* GaussInternalOrbNums[MaxSphDeg] = {" 0", "+1", "-1", "+2", "-2", "+3",
                                                                "-3", "+4", "-4", "+5", "-5"};

// Names of one shell type's components, indexed by internal subnum.
struct TOrbCoordNames {
    int count = 0;
    int charscount = 0;  // ORCA: the longest name's length
    std::vector<std::string> names;
};

// Tables filled once, on first use.
struct TQuantMechTables {
    int orbpowersgamess[6][MaxCartDeg][3] = {};  // powers of x, y, z by type and Cartesian subnum
    TOrbCoordNames GamessOrbCoordNames[6];
    TOrbCoordNames GaussOrbCoordNames[2][6];  // by spherical flag and type
    TOrbCoordNames OrcaOrbCoordNames[6];
    // [type][spherical subnum][Cartesian subnum]: the coefficient of the
    // normalised Cartesian component in the normalised spherical one.
    double GaussInternalFuncsCoefs[6][MaxSphDeg][MaxCartDeg] = {};
};
const TQuantMechTables& QuantMechTables();

// The start-up steps that fill the tables.
void PrepareOrbCoordsNames(TQuantMechTables& t);
void RecountGaussInternalFuncsCoefs(TQuantMechTables& t);

// Normalises the axis primitive x^l exp(-alpha r^2).
double OrbitalNormCoef(int l, double alpha);
// The component's factor relative to its axis primitive.
double AdditionNormCoef(const TOrbitalType& t);
void GetOrbTypePowers(const TOrbitalType& t, int& x, int& y, int& z);

// x^a y^b z^c of one point relative to one centre, and the entries a calculation needs.
using TFullCoordsArr = double[6][6][6];
using TNeedCoordsArr = bool[6][6][6];
double GetOrbitalSum(const TOrbitalType& t, const TFullCoordsArr& c);
double GetOrbitalSumxyz(const TOrbitalType& t, double x, double y, double z);
void CalculateCoordsArrXY(TFullCoordsArr& c, const TNeedCoordsArr& need, int maxdeg);
void CalculateCoordsArrZ(TFullCoordsArr& c, const TNeedCoordsArr& need, int maxdeg);

// S, Px, Dxy, Fyyx (Cartesian) or D+1, F 0 (spherical).
std::string OrbTypeName(const TOrbitalType& t);
// Component types from the labels of GAMESS, Gaussian (after the shell
// number) and ORCA (1s, 2pz, 3dx2y2); an unknown GAMESS or Gaussian label
// gives Cartesian S, an unknown ORCA label S with the spherical flag.
TOrbitalType GamessOrbType(std::string_view name);
TOrbitalType GaussOrbType(std::string_view name);
TOrbitalType OrcaOrbType(std::string_view label);
