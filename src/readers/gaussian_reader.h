#pragma once
// Readers of Gaussian files: output logs (jobs, steps, energies, modes,
// thermochemistry, scans, populations, excited states, NBO), formatted
// checkpoints, frequency-check texts and input files.
//
// All searches go through TParserList: markers at 1-based columns, 0-based
// inclusive line ranges.
#include <string>
#include <string_view>
#include <vector>

#include "results/excited_states.h"
#include "results/file_kind_registry.h"
#include "results/job_data.h"
#include "results/nbo_analysis.h"

class TParserList;

// ---- Job reader (output log)
// Reads one job of a Gaussian output, the lines begline..lastline; then notes special
// hint 2 on the job's container (TResultData::NoteHint).
void ReadFromGaussList(TJobData& job, const TParserList& list, int begline, int lastline);

// Point group from a "Framework group" line; false for C1, KH and no group.
bool GetFrameGroup(std::string_view line, std::string& name);

// ---- Step reader
void FindReadFromGaussList(TStepGeometry& step, const TParserList& list, int begline, int lastline,
                           bool g09ircformat);
// The start or final structure: the step reader, then WatchExisting.
void FindReadFromGaussList(TMainGeometry& geom, const TParserList& list, int begline, int lastline,
                           bool g09ircformat);
void ReadCoordsFromGaussList(TStepGeometry& step, const TParserList& list, int orientline, int orient);
void FindReadGradFromGaussList(TStepGeometry& step, const TParserList& list, int begline, int lastline);
void FindReadRMSMaxForceDescrFromGaussList(TStepGeometry& step, const TParserList& list, int begline,
                                           int lastline);
void UpdateDataFromConspectGauss(TStepGeometry& step);

// ---- Step energies and SCF cycles
void FindReadEnergyFromGaussList(TStepGeometry& step, const TParserList& list, int begline, int lastline);

// ---- Populations, orbital energies, per-atom properties
void FindReadPopFromGaussList(TStepGeometry& step, const TParserList& list, int begline, int lastline);

// ---- Other Gaussian files
void ReadGaussFCH(TJobData& job, const TParserList& list);
void ReadGaussFreqChk(TJobData& job, const TParserList& list);
void ReadFromGaussGJFList(TJobData& job, const TParserList& list, int begline, int lastline);
void ReadOniomNumbersFromGaussList(TJobData& job, const TParserList& list, int begline, int lastline);

// The formchk run for a checkpoint ".chk": the arguments after the program
// (the checkpoint's name) and the ".fch" file that it leaves beside it.
std::vector<std::string> FormchkArguments(const std::string& chkfile);
std::string FormchkOutputFile(const std::string& chkfile);

// The kind of Gaussian outputs: one job per route line.
TFileKind GaussianFileKind();
// The Gaussian file kinds (outputs, xtb outputs in Gaussian form, input files, formatted
// checkpoints, frequency-check texts, checkpoints).
std::vector<TFileKind> GaussianFileKinds();

// Heads of xtb outputs in the Gaussian form and of Gaussian frequency checkpoint texts.
bool FileIsxtbGauss(const TFileHead& head);
bool FileIsGaussFreqChk(const TFileHead& head);
