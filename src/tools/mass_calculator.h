#pragma once
// The molecular mass calculator: reports of a molecule's mass with the natural isotope
// distribution of every element or with one chosen isotope per element.
#include "molecule/mol_data.h"

#include <string>
#include <vector>

// One isotope of the check list: "13C (m=13.0033548378)", its element, its check state.
struct TIsotopeCheckItem {
    std::string text;
    int element = 0;
    bool checked = true;
};

class TMassCalculator {
public:
    TMolData FMolData;
    int FMethod = 0;
    std::vector<TIsotopeCheckItem> Items;
    std::vector<bool> FLastItemsChecked;
    bool ListEnabled = false;
    bool CheckAllEnabled = false;
    std::vector<std::string> Report;

    // Copies the molecule and builds the report of the method (0 standard, else chosen isotopes).
    void CalculateMass(const TMolData& molecule, int method);
    // Rebuilds the report by the method box's item (0 standard, else chosen isotopes).
    void UpdateComponents(int method);
    // After the user changed check states: the changed isotope becomes its element's only
    // checked one; then the report is recomputed.
    void CheckListChanged();
    void CheckAll();

    // The element numbers present, in index order.
    std::vector<int> ElementsPresent() const;

private:
    void StandardReport();
    void RebuildCheckList();
    void SaveChecks();
    void CalcWithChosenIsotopes();
    std::vector<std::string> SourceLines() const;
};

// The address cited for the standard isotope file.
extern const char* const kNistIsotopesUrl;
