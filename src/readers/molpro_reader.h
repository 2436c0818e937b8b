#pragma once
// Readers of Molpro outputs: one job per part cut at the data-set summaries
// (atoms, single points, optimisations from coordinates or from the
// optimiser's variable tables, normal modes) and the structures they print
// (coordinates, SCF cycles, state energies with dipoles, populations).
class TJobData;
class TStepGeometry;
class TParserList;

// One job of a Molpro output, the lines begline..lastline.
void ReadFromMolproList(TJobData& job, const TParserList& list, int begline, int lastline);

// One structure of a Molpro output from its coordinate header on. Raises
// EQuorvantaError when a coordinate does not convert.
void FindReadFromMolproList(TStepGeometry& step, const TParserList& list, int begline, int lastline);

// Installs the Molpro reader in the results dispatch.
void RegisterMolproReaders();
