#pragma once
// Reader of Priroda outputs: single points, optimisations, IRC runs and
// chains of constrained optimisations, the structures with their energies,
// orbitals printed in Molden form ("mos>" lines), additional points, normal
// modes and NMR shieldings.
#include "results/file_kind_registry.h"

class TJobData;
class TStepGeometry;
class TParserList;

// The whole Priroda output, the lines begline..lastline, into one job.
void ReadFromPrirodaList(TJobData& job, const TParserList& list, int begline, int lastline);

// The NMR shieldings of one structure. Raises EQuorvantaError for a shielding
// that is not a number.
void FindReadPropFromPrirodaList(TStepGeometry& step, const TParserList& list, int begline, int lastline);

// The file kind of Priroda outputs: its recognition and reader.
TFileKind PrirodaFileKind();
