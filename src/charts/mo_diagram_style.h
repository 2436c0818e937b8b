#pragma once
// The look of the MO energy diagram: levels, electron arrows, labels, legend
// and energy axes, with its small binary file.
#include "charts/chart.h"
#include "foundation/graphics_records.h"

#include <string>
#include <vector>

class TStream;

struct TMODiagramStyle {
    TColor Background = 0xFFFFFF;
    std::string Title = "MO energy levels";
    TFontData TitleFont;
    TColor TitleBackColor = 0xFFFFFF;
    bool ShowArrows = false;
    double ArrowsDistance = 0.15;   // fraction of the unit width
    TColor ArrowsColor = 0;
    int ArrowsWidth = 2;
    int ArrowsLength = 20;
    std::string AlphaMOsTitle = "Alpha MOs";
    TColor AlphaOccColor = 220;
    TColor AlphaUnOccColor = 0x14C8FF;
    std::string BetaMOsTitle = "Beta MOs";
    TColor BetaOccColor = 0xDC0000;
    TColor BetaUnOccColor = 0xFFC814;
    TColor ROHFSingleColor = 0x00FF00;
    int HorizWidth = 2;
    double HorizLength = 1.0;
    double albethorintersection = 0.4;
    bool ShowLegend = true;
    TFontData LegendFont;
    TColor LegendBackColor = 0xFFFFFF;
    bool ShowLabels = true;
    int ShownLabelsType = 0;        // 0 numbers, 1 numbers+occupancies, 2 symmetries, 3 numbers+symmetries
    TFontData LabelsFont;
    TColor LabelsBackCol = 0x80FFFF;
    TColor LabelsBorderCol = 0;
    bool ShowAxes = true;
    bool UseCustomAxisIncrement = false;
    double CustomAxisIncrement = 0;
    TFontData YAxisFont;
    bool FixedXScale = true;

    bool operator==(const TMODiagramStyle&) const = default;
};
using PMODiagramStyle = TMODiagramStyle*;

// The record's fields in file order (for the readable source of the shipped style).
std::vector<struct TStyleField> MoDiagramStyleFields(TMODiagramStyle& m);
// The defaults (fonts "Tahoma"; legend and label fonts black).
TMODiagramStyle CreateMoDiagramStyle();
// The record in file order after the build number.
void WriteMoDiagramStyle(TStream& s, const TMODiagramStyle& modstyle, int buildnum);
// Reads over a copy and assigns only a complete, sound record; raises EQuorvantaError for a
// cut file or values no diagram can use (a width of 0 or less, a fraction that is no number).
void ReadMoDiagramStyle(TStream& s, TMODiagramStyle& modstyle);
// False with the record unchanged when the file does not exist or cannot be used (said once).
bool LoadMoDiagramStyle(TMODiagramStyle& modstyle, const std::string& filename);
void SaveMoDiagramStyle(const TMODiagramStyle& modstyle, const std::string& filename);

constexpr const char* MoDiagramStyleFileName = "modiagramstyle1.bin";
// The user's copy when there is one, else the shipped one.
std::string MoDiagramStyleReadPath();
std::string MoDiagramStyleSavePath();
