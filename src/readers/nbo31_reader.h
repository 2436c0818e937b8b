#pragma once
// NBO basis files ("FILE31"): the coordinates and the basis set NBO writes
// for plotting orbitals, read into one job whose node stays hidden.
#include "results/file_kind_registry.h"

#include <string>
#include <vector>

class TJobData;
class TParserList;

void ReadFromNBO31List(TJobData& job, const TParserList& list, int begline, int lastline);

// Its file kind; the NBO plot files beside it are read as its companions.
TFileKind NBO31FileKind();
// Those files, the ones that exist in this order: the same base name with .32 ... .41, .43, .44
// and .nbo.
std::vector<std::string> NBOCompanionCandidates(const std::string& file31);
