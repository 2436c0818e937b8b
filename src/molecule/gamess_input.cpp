#include "molecule/gamess_input.h"

std::string GamessContrlLine(const std::string& words, int charge, int multiplicity) {
    std::string s = " $CONTRL " + words + " ICHARG=" + std::to_string(charge) + " MULT=" + std::to_string(multiplicity);
    if (multiplicity > 1) s += " SCFTYP=UHF";
    return s + " $END";
}
