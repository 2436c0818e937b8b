#pragma once
// Multi-structure XYZ files: an atom-count line, a caption line and one line
// per atom, structure after structure. Read from a loaded line list, or
// forward through the big-file parser with an optional choice of structures.
#include <cstdint>
#include <string>
#include <string_view>

#include "results/trajectory_filter.h"
#include "results/file_kind_registry.h"

class TResultData;
class TParserList;

// The structures of a loaded file: one job with steps when every structure has the
// elements of the first (or always, with autoselectsinglemultiplejobs off), else one
// job per structure. Raises for an unknown element or a coordinate that does not convert.
void AddMultXYZFromList(TResultData& data, const TParserList& list, bool autoselectsinglemultiplejobs);
// The dispatch form (the whole list, the choice on).
void AddMultXYZFromListReader(TResultData& data, const TParserList& list, int begline, int lastline);

// The same forward through the big-file parser; the container's FSourceFileSize holds the
// file size. showsource := whether the whole file was held in memory. Stop in the progress
// window keeps what was read.
void AddMultXYZFromBigFile(TResultData& data, const std::string& filename, bool& showsource,
                           const TTrajectoryFilter& filter);

// Every job whose main geometry has no energy takes the number at the last "." of that
// geometry's name.
void TryGetEnergiesFromMultXYZFileCaptions(TResultData& data);

// The energy in a caption: the number at the first (forward) or last "." of the text;
// false when the caption has no "." (a step number is no energy).
bool CaptionEnergy(std::string_view caption, bool forwardsearch, double& energy);

// Its file kind: read from loaded lines, or from the file itself on the opening road.
TFileKind MultiXyzFileKind();
