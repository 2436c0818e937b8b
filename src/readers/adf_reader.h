#pragma once
// Readers of ADF outputs, in the older layouts and those of the AMS driver:
// one job per run (single points, optimisations, transition states, linear
// transits, IRC, frequencies) and the per-structure properties (charge
// analyses, potential at the nuclei, dipole, NMR shieldings, TDDFT bands).
#include "results/file_kind_registry.h"

class TIntArray;
class TJobData;
class TStepGeometry;
class TParserList;

// One run of an ADF output, the lines begline..lastline.
void ReadFromADFList(TJobData& job, const TParserList& list, int begline, int lastline);

// The properties printed for one structure in begline..lastline; atomorder is the atom
// of each row of the fragment list (the Hirshfeld table is read only with it). Never
// raises; the result is always false.
bool FindReadPropFromADFList(TStepGeometry& step, const TParserList& list, int begline, int lastline,
                             const TIntArray& atomorder);

// The ADF file kind: its reader and its runs as jobs.
TFileKind ADFFileKind();
