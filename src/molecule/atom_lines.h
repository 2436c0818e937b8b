#pragma once
// Fixed-column atom lines and the number- and text-column line builders they use.
#include <string>
#include <vector>

#include "foundation/geometry.h"

// Numbers placed by their decimal point (InsertDigitToStr): a decimals entry of -1 writes the next
// integer, any other the next float with that many decimals.
std::string GetFormatDigitString(int DigitsCount, const std::vector<int>& digpositions,
                                 const std::vector<int>& FloatDigCounts, const std::vector<int>& Integers,
                                 const std::vector<double>& Floats);
// The same with a type per field: 0 integer, 1 fixed notation, else scientific (FloatToSciStr).
std::string GetFormatSciDigitString(int DigitsCount, const std::vector<int>& digpositions,
                                    const std::vector<int>& DigTypes, const std::vector<int>& FloatDigCounts,
                                    const std::vector<int>& Integers, const std::vector<double>& Floats);
// 1.235E+003 with keep3Edigs, else 1.235E+03 (or 1.235+103 for three-digit exponents).
std::string FloatToSciStr(double Value, int pointdigscount, bool keep3Edigs);
// Texts right-aligned so that each ends on its column (-1: appended as it is).
std::string GetFormatStrings(int strcount, const std::vector<std::string>& strings,
                             const std::vector<int>& strpositions);
// Atom lines; num = -1 means without number.
std::string GetFormat1AtomCoord(int atomtype, const TVect& pos, int num = -1);
std::string GetFormat2AtomCoord(int atomtype, const TVect& pos, int num = -1);
std::string GetFormat3AtomCoord(int atomtype, const TVect& pos, int num = -1);
std::string StandCoordToStr(double coord);
// Fixed notation with `decimals` decimals, "." as the point, independent of the locale.
std::string FixedToStr(double value, int decimals);
