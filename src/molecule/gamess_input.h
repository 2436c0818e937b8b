#pragma once
// Words of the GAMESS input texts the program writes.
#include <string>

// The $CONTRL group line: its words, then the charge and multiplicity (ICHARG=, MULT=) with an
// open-shell reference (SCFTYP=UHF) when the multiplicity is above 1, as GAMESS would otherwise
// run the neutral singlet.
std::string GamessContrlLine(const std::string& words, int charge, int multiplicity);
