#pragma once
// The mass spectrum analyser without its window: ion lists of a formula or a structure (the
// molecular ion, every fragment, or the fragments that fit a peak), the isotope pattern of one
// ion and the files that open chosen fragments in a new copy of the program.
#include "foundation/simple_helpers.h"
#include "molecule/work_molecule.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// A line of the ion list: "C6H6(+): 78.11184 DA", and the fragment's structure when it came
// from one.
struct TMassSpecIon {
    std::string line;
    std::unique_ptr<TMolData> mol;
    // The text up to and including the first ")".
    std::string Key() const;
};

// The controls' enabled states (WatchCompsEnabled).
struct TMassSpecEnabled {
    bool BruttoForm = false;
    bool Spectrum = false;  // spectrum button, broadening edit, intensity box
    bool Filter = false;
    bool Peak = false;      // peak position, tolerance, "DA"
    bool CustomizeBonds = false;
    bool AddSameIons = false;
    bool Images = false;
};

// "+" for charge 1, else the charge followed by "+".
std::string IonChargeText(int charge);

class TMassSpecAnalyzer {
public:
    TAdvMolData FMolData;
    int WhatToDo = 0;
    int FilterType = 0;
    bool SetCustomBrutto = false;
    bool AddSameIons = false;
    std::string BruttoForm;
    std::string MaxCharge = "2";
    std::string PeakPos = "12.0";
    std::string PeakErr = "1.0";
    std::vector<TMassSpecIon> Ions;
    int Selected = -1;
    // The progress of the enumeration (fraction done; true stops); empty: the progress window
    // with Stop.
    TPercentOutProc Progress;
    // Enumerations with more variants than this ask before they start.
    double AskAboveVariants = 16777216.0;

    // Copies the structure without its dummy atoms and shows its formula; the list is emptied.
    void ShowByMolData(const TMolData& moldata);
    void IsotopesFileHasChanged();
    // The custom-formula and same-ions boxes: with the custom box off the formula of the
    // structure comes back.
    void CustomBruttoClick();
    TMassSpecEnabled Enabled() const;
    // "Calculate"; messages go to the notifier. Raises the number-conversion error of a bad field.
    void Calculate();
    // Formula and charge of the selected line (false without a selection).
    bool SelectedIon(TBruttoArrayCompact& brutto, int& charge) const;

private:
    bool AddFoundIonByBrutto(const TBruttoArrayCompact& brutto, int charge);
    bool AddFoundIonByMolData(const TMolData& mol, int charge);
    bool AddIon(const std::string& formula, double mass, int charge, const TMolData* mol);
    bool FPeakTest = false;
    double FPeakPos = 0;
    double FPeakErr = 0;
};

// The isotope pattern of an ion (x mass/charge, y intensity): points at or below 1e-10 left out,
// divided by the largest one when reltomax. False when stopped.
bool ComputeIonPattern(const TBruttoArrayCompact& brutto, int charge, bool reltomax,
                       const std::function<bool()>& stop, TMassPoints& res);

// Writes one fragment, or every line's structure as "Mol N" of a multi-structure XYZ file, as
// molfragment.xyz in the folder; returns the file's name. Nothing to write gives "".
std::string WriteFragmentFile(const std::filesystem::path& folder, const TMolData& mol);
std::string WriteAllFragmentsFile(const std::filesystem::path& folder, const std::vector<TMassSpecIon>& ions);
