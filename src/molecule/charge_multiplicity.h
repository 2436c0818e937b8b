#pragma once
// Which charges and multiplicities the electrons of a molecule allow.
#include <string>

// Why a molecule whose atoms bring `electrons` electrons cannot carry `charge` with `multiplicity`,
// in a chemist's words; empty where it can. The charge must leave at least no electrons, and the
// multiplicity of n electrons is one of n + 1, n - 1, ... down to 1 or 2.
std::string ChargeMultiplicityError(int electrons, int charge, int multiplicity);
// The lowest multiplicity n electrons allow: 1 for an even count, 2 for an odd one.
int LowestMultiplicity(int electrons);
