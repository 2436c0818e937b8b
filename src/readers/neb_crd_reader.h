#pragma once
// Nudged-elastic-band path files of Quantum ESPRESSO (.crd): every image a step of one
// job; the energies of the images come from the run's output when it is read beside it.
#include "results/file_kind_registry.h"

#include <string>
#include <vector>

class TJobData;
class TParserList;

void ReadFromNEBCRDList(TJobData& job, const TParserList& list, int begline, int lastline);
// The image energies of a neb.x output (its last "image energy (eV)" table) into the
// steps of a path job read by ReadFromNEBCRDList; nothing when the counts differ.
void AddDataFromNEBOutList(TJobData& job, const TParserList& list);

// Its file kind; the NEB output beside it is read as its companion into the last job.
TFileKind NEBCrdFileKind();
// That output: the ".out" file of the same name, when it exists.
std::vector<std::string> NEBCompanionCandidates(const std::string& crdfile);
