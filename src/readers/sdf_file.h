#pragma once
// SD files: one record (V2000 or V3000 connection table with data items) read
// into a job; a molecule or a job's main geometry written as one record.
#include "results/file_kind_registry.h"

#include <optional>
#include <string>
#include <vector>

class TJobData;
class TMolData;
class TResultData;
class TParserList;

void ReadFromSDFList(TJobData& job, const TParserList& list, int begline, int lastline);

// Its file kind: one job per record.
TFileKind SDFFileKind();

// One SDF record (a V3000 table above 999 atoms or bonds), ended by its "$$$$" line so that files
// joined read as their records; with values (one per atom) the property data item follows
// "M  END"; with the molecule's total charge its atoms carry it (ConnectionTableOf). The file
// writer raises EQuorvantaError when the file cannot be written.
std::vector<std::string> SDFStrings(const TMolData& mol, const std::string& jobname, const std::string& propname,
                                    const std::vector<double>* values, std::optional<int> charge = std::nullopt);
void SaveToSDFFile(const TMolData& mol, const std::string& filename, const std::string& jobname,
                   const std::string& propname, const std::vector<double>* values,
                   std::optional<int> charge = std::nullopt);

// One SD file of job jobnum's main geometry with the bonds its file gave (FFileBonds), else its
// perceived bonds, the job's total charge where the file gave it, and, with saveprops, property
// propnum of that geometry. False when nothing was written; *refusal then says why where the
// structure holds no atoms (MainStructureRefusal).
bool SaveToSDFFormat(const TResultData& data, const std::string& filename, int jobnum, bool saveprops, int propnum,
                     std::string* refusal = nullptr);
