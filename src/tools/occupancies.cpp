/*
 * Converts energy cells to hartree, weights each level by its Boltzmann factor and degeneracy, and
 * formats the result. CalcOccs keeps one record per input row, readable or not, and OccsTable
 * keeps that order, so output rows line up with input rows. Energies stay in hartree between the
 * two, which lets the input and output units differ.
 */
#include "tools/occupancies.h"

#include "foundation/number_format.h"
#include "foundation/simple_helpers.h"
#include "foundation/text_numbers.h"
#include "foundation/text_basic.h"

#include <cmath>

double OccsUnitFactor(int unitindex) {
    switch (unitindex) {
    case 0: return 627.5095;
    case 1: return 2625.499748;
    case 2: return 27.2114214632408;
    default: return 1;
    }
}

double OccsTemperature(const std::string& text, bool celsius) {
    double t = FreeStrToFloat(text);
    if (celsius) t += 273.15;
    return t;
}

std::string OccsTemperatureLabel(double t) { return "T = " + FloatToStr(t) + " K (" + FloatToStr(t - 273.15) + " C)"; }

std::vector<TOccsRecord> CalcOccs(const std::vector<std::array<std::string, 2>>& cells, bool withdegeneracy, double t,
                                  int inputunit) {
    const long double C = 1.9016293303627690565e29L, NA = 6.0221367e23L;
    const long double infactor = 1.0L / OccsUnitFactor(inputunit);
    std::vector<TOccsRecord> recs(cells.size());
    // The first pass finds the lowest energy, which the second needs for every row; of equal
    // minima the first row is kept.
    long double emin = 1e31L;
    std::size_t minrow = cells.size();
    for (std::size_t r = 0; r < cells.size(); ++r) {
        TOccsRecord& x = recs[r];
        x.HasValues = StringCanBeDigitWithAnySeparator(cells[r][0]) &&
                      (!withdegeneracy || StringCanBeDigitWithAnySeparator(cells[r][1]));
        if (!x.HasValues) continue;
        x.Energy = FreeStrToFloat(CuttenString(cells[r][0])) * infactor;
        x.Degeneracy = withdegeneracy ? FreeStrToFloat(CuttenString(cells[r][1])) : 1.0L;
        if (x.Energy < emin) {
            emin = x.Energy;
            minrow = r;
        }
    }
    long double sum = 0;
    for (std::size_t r = 0; r < recs.size(); ++r) {
        TOccsRecord& x = recs[r];
        if (!x.HasValues) continue;
        x.RelEnergy = r == minrow ? 0.0L : x.Energy - emin;
        // Energies relative to the minimum keep the exponent at or below 0 for positive t; a raw
        // -100 hartree at 298.15 K would overflow. For example, 0.001 hartree at 298.15 K gives
        // exp(-1.0591) = 0.3468, so two levels of degeneracy 1 with that gap have occupancies
        // 0.7425 and 0.2575.
        x.RelOccupancy = std::exp(-x.RelEnergy * (C / t) / NA) * x.Degeneracy;
        sum += x.RelOccupancy;
    }
    sum = Safe(sum);
    for (TOccsRecord& x : recs)
        if (x.HasValues) x.Occupancy = x.RelOccupancy / sum;
    return recs;
}

std::vector<std::array<std::string, 3>> OccsTable(const std::vector<TOccsRecord>& records, int outputunit) {
    std::vector<std::array<std::string, 3>> res;
    for (const TOccsRecord& x : records) {
        if (!x.HasValues) {
            res.push_back({"", "", ""});
            continue;
        }
        // Index 3 is hartree, where OccsUnitFactor returns 1; it needs its own number format.
        const TShownQuantity energy = outputunit == 3 ? TShownQuantity::Hartree : TShownQuantity::EnergyUnits;
        res.push_back({ShownValueText(double(x.RelEnergy * OccsUnitFactor(outputunit)), energy),
                       ShownValueText(double(x.RelOccupancy), TShownQuantity::Occupancy),
                       ShownValueText(double(x.Occupancy), TShownQuantity::Occupancy)});
    }
    return res;
}
