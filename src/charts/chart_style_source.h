#pragma once
// Readable text form of a chart style, from which the shipped style files are
// generated at build time. One field a line, "Name = value", '#' starts a comment:
//   ChartColor = $FFFFFF                      colours: $BBGGRR, or a decimal TColor
//   ChartName = Spectrum                      texts: the rest of the line
//   LeftAxis.LabelsDigNum = 3                 axis fields: LeftAxis. or BottomAxis.
//   LinePen = color $000000, width 1, style 0, mode 4
//   MarksFont = name Arial, size 8, style bold italic, color $000000, charset 1, pitch 0, ppi 96
//   LineVisible = yes                         yes/no
// Field names are those of TChartPrefs without their "F". Every field must be
// given once; a font's height follows from its size and pixels per inch.
#include "charts/chart_style.h"

#include <string>

// Raises EQuorvantaError naming the line for an unknown, repeated or missing field or a bad value.
// The same for any list of style fields (every field given once).
void ReadStyleSourceFields(const std::string& text, const std::vector<TStyleField>& fields);
std::string WriteStyleSourceFields(const std::vector<TStyleField>& fields);
void ReadChartStyleSource(const std::string& text, TChartPrefs& prefs);
std::string WriteChartStyleSource(const TChartPrefs& prefs);
