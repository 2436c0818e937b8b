#pragma once
// The readable source of a shipped display scheme: lines of a key and its values, with
// included files and an element palette. The build turns the sources into scheme files, and
// the program builds its fallback scheme from its own copy of them.
#include "render/display_scheme.h"

#include <functional>
#include <string>

// Returns the text of a file named in a source (an include or the palette); raises when absent.
using TSchemeSourceReader = std::function<std::string(const std::string& filename)>;

struct TSchemeSourceInfo {
    std::string name; // the name shown in the list
    std::string file; // the scheme file's name
};

// Fills scheme (a newly constructed one) from the source text; raises EQuorvantaError naming
// the source and line for anything it does not understand.
void ReadSchemeSource(const std::string& text, const std::string& sourcename, const TSchemeSourceReader& readfile,
                      TScheme& scheme, TSchemeSourceInfo& info);

// The scheme the program uses when no scheme file can be read: the shipped "Ball and stick"
// built from the sources compiled into the program.
void GetBuiltinScheme(TScheme& scheme);
