#pragma once
// Residues and molecules of a PDB structure, kept with its step.
#include <string>
#include <vector>

struct TPDBResRec {
    int begatom = 0;
    int lastatom = -1;
    std::string name;
};

struct TPDBMolRec {
    int begres = 0;
    int lastres = -1;
};

class TPDBData {
public:
    std::vector<TPDBResRec> FReses;
    std::vector<TPDBMolRec> FMols;
};
