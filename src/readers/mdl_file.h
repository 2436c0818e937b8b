#pragma once
// MDL molfiles: V2000 and V3000 connection tables and the looser atom-table
// molfile, each read into a single-structure job; V2000 and V3000 written.
#include "results/file_kind_registry.h"
#include <optional>
#include <string>
#include <vector>

class TJobData;
class TMolData;
struct TConnectionTable;
class TMolfileBonds;
class TParserList;

void ReadMDL(TJobData& job, const TParserList& list, int begline, int lastline);
void ReadMDL3000(TJobData& job, const TParserList& list, int begline, int lastline);
void ReadMDLMol(TJobData& job, const TParserList& list, int begline, int lastline);

// The V2000 block whose counts line is countsline (atoms in columns 1-3, bonds in
// 4-6), read no further than lastline; returns the line after the bond block.
int ReadV2000Block(const TParserList& list, int countsline, int lastline, TMolData& mol, TMolfileBonds& bonds,
                   std::vector<int>& sourcelines);
// The V3000 block of atoms and bonds between begline and lastline; false without
// "BEGIN ATOM". Returns the line after the bond block (or the atom block) in endline.
bool ReadV3000Block(const TParserList& list, int begline, int lastline, TMolData& mol, TMolfileBonds& bonds,
                    std::vector<int>& sourcelines, int& endline);
// The counts line of a connection table starting at begline: the line holding
// "V2000" or "V3000" among its first lines; -1 when there is none.
int FindMolfileCountsLine(const TParserList& list, int begline, int lastline, bool& v3000);

bool FileIsMDL3000Mol(const TFileHead& head);
bool FileIsMDLMol(const TFileHead& head);
// The file kinds of MDL molfiles (V2000, V3000, and atom tables without counts line): their
// recognition and readers.
TFileKind MDLFileKind();
TFileKind MDL3000FileKind();
TFileKind MDLMolFileKind();

// Writers of V2000 and V3000 molfiles; a molecule of more than 999 atoms or bonds, which a V2000
// table cannot hold, is written as V3000; with the molecule's total charge its atoms carry it
// (ConnectionTableOf). Each writer raises EQuorvantaError when its file cannot be written.
std::vector<std::string> MDLStrings(const TMolData& mol, std::optional<int> charge = std::nullopt);
std::vector<std::string> MDL3000Strings(const TMolData& mol, std::optional<int> charge = std::nullopt);
void SaveToMDLFile(const TMolData& mol, const std::string& filename, std::optional<int> charge = std::nullopt);
void SaveToMDL3000File(const TMolData& mol, const std::string& filename, std::optional<int> charge = std::nullopt);

namespace molwrite {
// The atom, bond and charge lines of a V2000 connection table: the bonds and charges of the
// molecule's table (ConnectionTableOf: no H-bonds, no atom above its valence, aromatic bonds as a
// Kekulé structure), the charges as "M  CHG" lines.
std::string V2000AtomLine(const TMolData& mol, int i);
std::string V2000BondLine(const TMolData& mol, int b, int order);
std::vector<std::string> V2000BondLines(const TMolData& mol, const TConnectionTable& table);
std::vector<std::string> V2000ChargeLines(const TConnectionTable& table);
// A V2000 table holds at most 999 atoms and 999 bonds (three columns each).
bool FitsV2000(const TMolData& mol);
// The V3000 counts line and connection table, up to "M  V30 END CTAB".
std::vector<std::string> V3000Table(const TMolData& mol, const TConnectionTable& table);
} // namespace molwrite
