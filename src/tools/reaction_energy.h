#pragma once
// Reaction energies from total energies (hartree) of reactants and products, for one reaction
// or for a series of homologues given as rows of a table, and the same sum as a spreadsheet formula.
#include <string>
#include <vector>

// Hartree to "kcal/mol", "kJoule/mol", "eV"; any other index "A.U." (1).
double EnUnitFactor(int unitindex);
// The unit factor divided by divideby, negated with multbymin1.
double GetEnCoef(int unitindex, double divideby, bool multbymin1);

struct TReactLine {
    int count = 1;
    double energy = 0;
};
// Sum over products minus sum over reactants of count x energy.
double CalcReactEnFromValues(const std::vector<TReactLine>& reactants, const std::vector<TReactLine>& products);

// A row of the homologues table that cannot be computed.
constexpr double kReactRowFailed = -999999999.9999;
// The row's cells: one per reactant, then one per product; an empty or unreadable cell fails.
double CalculateReactionEnergy(const std::vector<std::string>& cells, const std::vector<int>& reagweights,
                               const std::vector<int>& prodweights, double factor);
// Column headers: "R1 (1)", ..., "P1 (2)", ..., "E".
std::vector<std::string> ReactGridHeaders(const std::vector<int>& reagweights, const std::vector<int>& prodweights);
// "(C2-(A2+2*B2))*2625.499748" for Excel, "(col(C)-(col(A)+2*col(B)))*2625.499748" for Origin.
std::string GenerateFormula(const std::vector<int>& reagweights, const std::vector<int>& prodweights, double factor,
                            bool origin);
