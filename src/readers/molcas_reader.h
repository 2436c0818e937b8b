#pragma once
// Readers of Molcas and OpenMolcas outputs: atoms, single points,
// optimisations grouped into constrained-scan points, IRC runs, the final
// structure and harmonic frequencies; per structure the coordinates, SCF or
// CASSCF iterations, energies, Mulliken charges and bond orders.
#include "results/file_kind_registry.h"

class TJobData;
class TStepGeometry;
class TParserList;

// The whole Molcas output, the lines begline..lastline, into one job.
void ReadFromMolcasList(TJobData& job, const TParserList& list, int begline, int lastline);

// One structure of a Molcas output. Raises EQuorvantaError for a coordinate or
// iteration energy that is not a number; charges and bond orders that are not
// numbers are left out and mark the job.
void FindReadFromMolcasList(TStepGeometry& step, const TParserList& list, int begline, int lastline);

// The file kind of Molcas outputs: its recognition and reader.
TFileKind MolcasFileKind();
