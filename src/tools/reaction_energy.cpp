/*
 * Computes a reaction energy as products minus reactants, for single values, for a row of text
 * cells, or as formula text. The row functions share one column order, reactants first, then
 * products, with headers ending in the result column, so the weights must be passed in the same
 * order to each. Energies are in hartree until the factor is applied, which GetEnCoef can supply.
 */
#include "tools/reaction_energy.h"

#include "foundation/number_format.h"
#include "foundation/text_numbers.h"
#include "foundation/text_basic.h"

double EnUnitFactor(int unitindex) {
    switch (unitindex) {
    case 0: return 627.5095;
    case 1: return 2625.499748;
    case 2: return 27.2114214632408;
    default: return 1;
    }
}

// For example, kJoule/mol divided by 2 gives 1312.749874, or -1312.749874 with multbymin1.
double GetEnCoef(int unitindex, double divideby, bool multbymin1) {
    double k = EnUnitFactor(unitindex) / divideby;
    if (multbymin1) k = -k;
    return k;
}

double CalcReactEnFromValues(const std::vector<TReactLine>& reactants, const std::vector<TReactLine>& products) {
    double p = 0, r = 0;
    for (const TReactLine& l : products) p += l.count * l.energy;
    for (const TReactLine& l : reactants) r += l.count * l.energy;
    return p - r;
}

double CalculateReactionEnergy(const std::vector<std::string>& cells, const std::vector<int>& reagweights,
                               const std::vector<int>& prodweights, double factor) {
    const std::size_t nr = reagweights.size(), np = prodweights.size();
    // Too few cells fail the row, while extra cells are ignored. The failure value is returned
    // without the factor, so callers can compare with it exactly.
    if (cells.size() < nr + np) return kReactRowFailed;
    double r = 0, p = 0;
    for (std::size_t i = 0; i < nr + np; ++i) {
        double v = 0;
        if (!TryStrToFloat(CuttenString(cells[i]), v)) return kReactRowFailed;
        if (i < nr) r += reagweights[i] * v;
        else p += prodweights[i - nr] * v;
    }
    return (p - r) * factor;
}

std::vector<std::string> ReactGridHeaders(const std::vector<int>& reagweights, const std::vector<int>& prodweights) {
    std::vector<std::string> res;
    for (std::size_t i = 0; i < reagweights.size(); ++i)
        res.push_back("R" + std::to_string(i + 1) + " (" + std::to_string(reagweights[i]) + ")");
    for (std::size_t j = 0; j < prodweights.size(); ++j)
        res.push_back("P" + std::to_string(j + 1) + " (" + std::to_string(prodweights[j]) + ")");
    res.push_back("E");
    return res;
}

std::string GenerateFormula(const std::vector<int>& reagweights, const std::vector<int>& prodweights, double factor,
                            bool origin) {
    auto ref = [&](int col) {
        const std::string letter(1, char(65 + col));
        return origin ? "col(" + letter + ")" : letter + "2";
    };
    auto part = [&](const std::vector<int>& weights, int firstcol) {
        std::string s;
        for (std::size_t i = 0; i < weights.size(); ++i) {
            if (i > 0) s += "+";
            if (weights[i] != 1) s += std::to_string(weights[i]) + "*";
            s += ref(firstcol + int(i));
        }
        // Brackets are needed around several terms because the reactant sum follows a minus sign;
        // a single term goes without, as in "(B2-2*A2)*1".
        return weights.size() > 1 ? "(" + s + ")" : s;
    };
    return "(" + part(prodweights, int(reagweights.size())) + "-" + part(reagweights, 0) + ")*" + FloatToStr(factor);
}
