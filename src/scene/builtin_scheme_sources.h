#pragma once
// Copies of the shipped scheme sources compiled into the program (common settings, element
// palette and the "Ball and stick" scheme), used when no scheme file can be read.
const char* BuiltinSchemeCommonText();
const char* BuiltinSchemeElementsText();
const char* BuiltinSchemeMainText();
