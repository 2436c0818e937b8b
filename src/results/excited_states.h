#pragma once
// Excited states of Gaussian and Q-Chem outputs (TD-DFT, CIS) read into a step.
#include <string_view>

class TParserList;
class TStepGeometry;

// True when states were read; begline/lastline become the first and last
// "Excited State" lines.
bool FindReadTDDFTFromGaussList(TStepGeometry& step, const TParserList& list, int& begline, int& lastline);
bool FindReadTDDFTFromQChemList(TStepGeometry& step, const TParserList& list, int& begline, int& lastline);
// "10B" -> 10, beta; "10A" / "10" -> 10, alpha; blank -> 0, alpha.
int SafeStrToOrbNumAndAB(std::string_view str, bool& beta);
