#pragma once
// MFJ multi-structure files: a short header, then coordinate sets of the same
// atoms with masses and optionally one per-atom property as the charge column.
// Their text, and the result container's jobs read from and saved to them.
#include "foundation/geometry.h"
#include "results/file_kind_registry.h"

#include <string>
#include <vector>

class TResultData;
class TParserList;
class TBasGeomsTrajectory;

struct TMFJStructure {
    std::string name;
    std::vector<int> atoms;          // element indices
    std::vector<TVect> coords;       // angstrom
    std::vector<double> charges;     // per atom, empty when none
};

// The text of one MFJ file holding all structures; the property column is
// written when every structure has one value per atom and saveprops is set.
// Raises EQuorvantaError "The atoms in all structures must be identical"
// when the element lists differ.
std::vector<std::string> MFJLines(const std::vector<TMFJStructure>& structs, bool saveprops);
// Header lines of an MFJ file holding one structure without property.
std::vector<std::string> MFJSingleLines(const TMFJStructure& s);
// One atom line.
std::string MFJAtomLine(int element, const TVect& pos, bool withprop, double prop);

// Reads the structures of an MFJ text; stops (keeping what was read) at the
// first field that does not convert or at the end of the text.
std::vector<TMFJStructure> ReadMFJStructures(const std::vector<std::string>& lines);

// One job per structure of an MFJ text.
void AddMFJStructuresFromList(TResultData& data, const TParserList& list, int begline, int lastline);
// The main geometries of the jobs into one MFJ file, leaving out those that hold no atoms (an IRC
// point the output gives without its structure); false when nothing was written, with *refusal for
// the caller to show: "The atoms in all structures must be identical" when the atoms differ, or
// NoMainStructuresText when no structure is left. Raises EQuorvantaError when the file cannot be
// written.
bool SaveAllToMFJFormat(const TResultData& data, const std::string& filename, bool saveprops, int propnum,
                        std::string* refusal = nullptr);
// The names SaveToManyMFJFiles writes: with ownnames the folder of the template
// and each frame's own name with the extension ".mfj" (a name that is empty or
// already taken falls back to the numbered form), else the template with "_"
// and the zero-padded frame number before its extension.
std::vector<std::string> ManyMFJFilesNames(const TBasGeomsTrajectory& traj, const std::string& filetemplate,
                                           bool ownnames);
// One MFJ file per frame (raises EQuorvantaError when a file cannot be written).
void SaveToManyMFJFiles(const TBasGeomsTrajectory& traj, const std::string& filetemplate, bool ownnames);

// The names SaveAllToMultipleMFJFiles would write (one name when saveprops is set).
std::vector<std::string> MultipleMFJFilesNames(const TResultData& data, const std::string& filename,
                                               bool useorignames, bool saveprops);
// With saveprops the single file of SaveAllToMFJFormat (and its refusal); otherwise one file per
// structure. False when nothing was written (with NoMainStructuresText as the refusal when no
// structure holds atoms).
bool SaveAllToMultipleMFJFiles(const TResultData& data, const std::string& filename, bool useorignames,
                               bool saveprops, int propnum, std::string* refusal = nullptr);

// The file kind of MFJ files: its extension and reader.
TFileKind MfjFileKind();
