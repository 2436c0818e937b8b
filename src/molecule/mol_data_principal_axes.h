#pragma once
// A molecule record that can be put into its principal axes of inertia and back.
#include <vector>

#include "molecule/mol_data.h"

class TMoldataWithA : public TMolData {
public:
    TTranslation FPrincipalAxesTrans; // the motion that last carried the molecule into its principal axes

    TMoldataWithA() { FPrincipalAxesTrans.rotmatrix = BlankMatrix(); }

    // Moves the molecule into its principal frame (origin at the centre of mass, x the axis of the
    // smallest moment, z of the largest) and returns the moments in ascending order (amu A^2).
    TVect SetPrincipalAxesWithCustomMasses(const std::vector<double>& atommasses);
    TVect SetPrincipalAxes();
    TVect SetPrincipalAxes(TTranslation& translation);
    TVect SetPrincipalAxes_NoWeights();
    void RestoreOldAxes();
    bool IsLinear();
};
