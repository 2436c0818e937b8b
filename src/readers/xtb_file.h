#pragma once
// xtb's files. Its text output holds nothing the program reads: the job stays
// empty and the opening road points the user to xtb's result files. Its XYZ
// trajectories are recognised here; the XYZ file xtb is given is written here.
#include "results/file_kind_registry.h"

#include <string>
#include <vector>

class TJobData;
class TMolData;
class TParserList;

void ReadFromxtbOutList(TJobData& job, const TParserList& list, int begline, int lastline);

bool FileIsxtbMultXYZ(const TFileHead& head);
// The file kind of xtb outputs: its recognition (that of xtb trajectories too), reader and job splitting.
TFileKind XtbOutFileKind();
// The result files xtb writes beside its text output (xtbopt.xyz, g98.out, molden.input) that
// exist in that output's folder.
std::vector<std::string> XtbResultFilesBeside(const std::string& xtbout);
// What the opening road says after an xtb text output, which holds no structure.
std::string XtbOutputMessage(const std::string& xtbout);

// The XYZ file xtb is given (element numbers); the file writer raises EQuorvantaError when
// the file cannot be written.
std::vector<std::string> XtbXYZStrings(const TMolData& mol);
void SaveToxtbXYZFile(const TMolData& mol, const std::string& filename);
