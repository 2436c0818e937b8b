#pragma once
// Boltzmann occupancies of levels (conformers, states) from their energies at a temperature.
#include <array>
#include <string>
#include <vector>

// Hartree to the unit of a units box: "kcal/mol", "kJoule/mol", "eV", "A.U.".
double OccsUnitFactor(int unitindex);

struct TOccsRecord {
    bool HasValues = false;
    long double Energy = 0; // hartree
    long double Degeneracy = 1;
    long double RelEnergy = 0;
    long double RelOccupancy = 0;
    long double Occupancy = 0;
};

// The temperature in K from the edit's text (raises on an unreadable text), and its label
// "T = 298.15 K (25 C)".
double OccsTemperature(const std::string& text, bool celsius);
std::string OccsTemperatureLabel(double t);

// Rows of (energy cell, degeneracy cell); energies in the input unit.
std::vector<TOccsRecord> CalcOccs(const std::vector<std::array<std::string, 2>>& cells, bool withdegeneracy, double t,
                                  int inputunit);
// "Rel. energy" (output unit), "Rel. occupancy", "Occupancy" as shown (energies to their unit's
// decimals, occupancies to 4); empty cells for rows without values.
std::vector<std::array<std::string, 3>> OccsTable(const std::vector<TOccsRecord>& records, int outputunit);
