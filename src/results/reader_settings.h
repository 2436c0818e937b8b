#pragma once
// Settings of the readers that come from the program's options. The main window fills
// ReaderSettings from its options at start-up and whenever they change; readers only
// read it. A program without options (qvdump) reads with the options' defaults.
//
// Readers that need an option add its field here (with the option's default).
struct TReaderSettings {
    // GAMESS: the bond orders of the populations become the step's bonds.
    bool ShowGamessBonds = false;
    // GAMESS: bonds of a smaller order are kept hidden; below -1000000: not set.
    double BondOrderThreshold = -1111111.0;
    // STL files: millimetres per angstrom of the STL export; reading divides by it.
    double StlAngsTommCoef = 10;
    // Crystal files (CIF, and the symmetry codes of their structural parameters): atoms of
    // one element closer than CutCoordsCifThreshold angstrom (nearest periodic image) are
    // one site, kept once, when CutCoordsForCifFiles is on.
    bool CutCoordsForCifFiles = true;
    double CutCoordsCifThreshold = 0.01;
    // Crystal tools: the larger cut-off of "Increase the distance cutoff ..." (angstrom).
    double CutCoordsCifBigThreshold = 0.3;
};

extern TReaderSettings ReaderSettings;
