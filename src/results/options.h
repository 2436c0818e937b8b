#pragma once
// The user options and their binary file "options.bin".
#include <array>
#include <cstdint>
#include <string>

struct TReaderSettings;

using TCoordFormat = std::uint8_t; // 0..9, names in CoordFormatNames

constexpr int CoordFormatsCount = 10;
constexpr int SpecialHintsCount = 8;
constexpr int SpecialWarningsCount = 3;
constexpr double BondOrderThresholdNotSet = -1111111.0;

extern const std::array<const char*, CoordFormatsCount> CoordFormatNames;
extern const std::array<const char*, SpecialHintsCount> SpecialHintNames;
extern const std::array<const char*, SpecialWarningsCount> SpecialWarningsNames;

struct TMMCalculatorPrefs {
    int gfnNum = 0;
    int MMOptConvergence = 0;
    bool CheckElMultPossible = false;
};

struct TOptionsFiles {
    std::string formchk;
};

class TOptionsData {
public:
    std::int64_t BuildNum = 816;
    bool FShowBasInterfaceHelp = false;
    std::array<bool, SpecialHintsCount> ShowSpecialHints{};
    bool FDoNotShowSpecHints = false;
    std::array<bool, SpecialWarningsCount> ShowSpecialWarnings{};
    bool AlwaysDrawFine = false;
    bool DrawPlanesForDihedrals = false;
    double msangstremsadd = 0, mskameraradsadd = 0, mssceneradsadd = 0, mskamzmult = 0, msatomsmalladd = 0;
    double HeightRotAngle = 0, HeightMoveRange = 0;
    bool AutoDrawFine = false;
    bool FreeExt = false;
    bool DefaultPerspective = true;
    TCoordFormat DefaultCoordFormat = 0;
    std::int64_t VyKoef = 0;
    bool AutoFinishZmatParam = false;
    double BondOrderThreshold = 0;
    TOptionsFiles files;
    int MergeStructuresVisualizationType = 0;
    bool ShowGamessBonds = false;
    bool CutCoordsForCifFiles = false;
    double CutCoordsCifTheshold = 0;
    double CutCoordsCifBigThreshold = 0;
    TMMCalculatorPrefs FMMCalculatorPrefs;
    bool FProceesHessRemoveRotVibFreqs = true;
    bool FShowPrAxesAfterSetting = false;
    double FStlAngsTommCoef = 0;
    double FStlTrianglesSizemm = 0;
    bool FHideShadowsIfNumberOfAtomsBigger200 = false;

    // Reserved fields of the file, written back as read.
    std::uint8_t Reserved17 = 0, Reserved20 = 0;
    std::array<double, 3> Reserved80{};
    std::array<std::uint8_t, 32> ReservedTail32{};
    std::uint8_t ReservedLast1 = 0;
    double ReservedLastD = 0;
    std::uint8_t ReservedLast2 = 0;

    // The values the program starts with when no options file exists.
    void SetShippedDefaults();

    // From / to a file; both raise EQuorvantaError when the file cannot be read or written
    // (a failed save keeps the old file).
    void LoadFromFile(const std::string& filename);
    void SaveToFile(const std::string& filename) const;
    // "options.bin": read from the user's copy, else the shipped one; written to the user's folder.
    // Load returns false (and keeps the shipped defaults) when no readable file exists.
    // Save returns false when the file could not be written, after telling the user why.
    bool Load();
    bool Save() const;

    // The settings the readers take from the options (ReaderSettings); the main window
    // calls it at start-up and whenever the options change.
    void FillReaderSettings(TReaderSettings& settings) const;

    bool GetCurShowSpecialHints(int num) const;
    double GetStlTrianglesSizeAngs() const;
};

extern TOptionsData Options;

constexpr const char* OptionsFileName = "options.bin";
