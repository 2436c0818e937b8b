#pragma once
// Copies of the shipped data sources compiled into the program, used when a shipped
// file is missing or broken.
const char* BuiltinBondsSourceText();
const char* BuiltinAtomicMassesText();
