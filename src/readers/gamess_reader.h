#pragma once
// Readers of GAMESS (US), Firefly and GAMESS-UK outputs and of GAMESS punch
// files: jobs, steps with their energies, populations and gradients, normal
// modes, SCF cycles and excited states.
//
// All searches go through TParserList: markers at 1-based columns, 0-based
// inclusive line ranges.
#include <string>

#include "results/file_kind_registry.h"
#include "results/job_data.h"

class TParserList;


// ---- GAMESS (US) and Firefly job reader
void ReadFromGamessList(TJobData& job, const TParserList& list, int begline, int lastline);
// Element of an effective-fragment or multipole label.
int GetEFPAtomType(std::string label, int nuclcharge, bool zeroallowed);

// ---- GAMESS step readers
// Layouts of the Angstrom reader: 0 an optimisation or scan step (also the
// final structure), 1 an older-layout IRC point, 2 the tail of an IRC point,
// 3 a newest-layout IRC point.
void FindReadFromGamessListAngs(TStepGeometry& step, const TParserList& list, int begline, int layout,
                                int lastline);
void FindReadFromGamessListBohr(TStepGeometry& step, const TParserList& list, int begline, int lastline);
// The start or final structure: the step reader, then WatchExisting.
void FindReadFromGamessListAngs(TMainGeometry& geom, const TParserList& list, int begline, int lastline);
void FindReadFromGamessListBohr(TMainGeometry& geom, const TParserList& list, int begline, int lastline);
bool FindReadPopFromGamessList(TStepGeometry& step, const TParserList& list, int& begline, int& lastline);
bool FindReadGradFromGamessList(TStepGeometry& step, const TParserList& list, int& begline, int& lastline);
void RecountGamessBondTypes(TStepGeometry& step);
// The line of the first total of the highest correlated level printed in begline..lastline
// (MP2 to MP4(SDTQ), the summaries of the CC programs, the coupled-cluster result the run
// names) and its energy; -1 without one. A level printed again (a summary) repeats it;
// later totals of a frequency run are those of displaced structures.
int FindGamessCorrelatedTotal(const TParserList& list, int begline, int lastline, double& energy);
void UpdateDataFromConspectGamess(TStepGeometry& step);

// ---- SCF cycles and excited states
// True when an iteration table was found: begline := its header, lastline := its end.
bool FindReadSCFCyclesFromGamessList(TStepGeometry& step, const TParserList& list, int& begline, int& lastline);
// True when a TDDFT, TDHF or CI table was read; the borders stay as they are.
bool FindReadTDDFTFromGamessList(TStepGeometry& step, const TParserList& list, int& begline, int& lastline);

// ---- GAMESS-UK
void ReadFromGamessUKList(TJobData& job, const TParserList& list, int begline, int lastline);
// Table kind 0: "nuclear coordinates"; 1: "atom     znuc       x". On success
// lastline := the table's last line.
bool FindReadCoordsFromGamessUKList(TStepGeometry& step, const TParserList& list, int tablekind, int& begline,
                                    int& lastline);
bool FindReadPopFromGamessUKList(TStepGeometry& step, const TParserList& list, int& begline, int& lastline);

// ---- GAMESS punch files
void ReadGamessPunch(TJobData& job, const TParserList& list, int begline, int lastline);

// The file kinds of GAMESS outputs, GAMESS-UK outputs and GAMESS punch files, and the three.
TFileKind GamessFileKind();
TFileKind GamessUKFileKind();
TFileKind GamessPunchFileKind();
std::vector<TFileKind> GamessFileKinds();

// How strongly a head says GAMESS: by a banner at its column (Firm), only by the word
// "GAMESS" in running text (Loose), or not at all.
enum class TGamessEvidence { None, Loose, Firm };
TGamessEvidence GamessEvidence(const TFileHead& head);
bool FileIsGamess(const TFileHead& head);
bool FileIsGamessUK(const TFileHead& head);
// "$DATA" as GAMESS writes it in a punch file.
bool FileIsGamPunch(const TFileHead& head);
