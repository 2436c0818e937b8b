#pragma once
// The "Compute" menu: xtb single points, charges, orbitals, frequencies, optimisations
// (xtb's own and the program's, step by step in the picture), constrained optimisations and
// relaxed scans, charge and multiplicity, settings; and the molecular-mechanics buttons of
// the developer panel.
#include <string>
#include <vector>

class QMenu;
class TMainForm;
class TPESScanParamsList;

void BuildComputeMenu(TMainForm* form, QMenu* compute);

// The commands, as the menu items run them.
void Computeenergy1Click(TMainForm* form);
void DoComputeSP(TMainForm* form);
void ComputeMullikenchargesonatoms1Click(TMainForm* form);
void Molecularorbitals1Click(TMainForm* form);
void Performintrinsicxtboptimization1Click(TMainForm* form);
void Performoptimizationfrequenciesjob1Click(TMainForm* form);
void Computefrequencieswithoutoptimizing1Click(TMainForm* form);
void Fixtheparameterspecifiedbyselectedatoms1Click(TMainForm* form);
void Fixthecoordinatesofselectedatoms1Click(TMainForm* form);
// tag 0: step by step in the program; 1: xtb's own scan.
void PerformPESScanClick(TMainForm* form, int tag);
void PerformcomputationusingQuorvantaoptimizerslow1Click(TMainForm* form);
void Setchargeandspin1Click(TMainForm* form);
void Computationsettings1Click();

// The scan itself, from a list of exactly one coordinate or from its text.
void DoPeformPESScan(TMainForm* form, const TPESScanParamsList& params, bool intrinsic, double fconst);
void DoPeformPESScan(TMainForm* form, const std::vector<std::string>& text, bool intrinsic, double fconst);

// Developer panel: "Molecular mechanics" (simple parameters) and "Molecular mechanics form"
// (the standard table shown in its window). Stop ends the run with the coordinates reached.
void RunMolecularMechanics(TMainForm* form, bool withform);
// The developer panel's "Stop" of a running molecular-mechanics optimisation.
void StopMolecularMechanics();
