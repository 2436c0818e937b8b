#pragma once
// Readers of Turbomole outputs (job.last, dscf, escf, aoforce, ricc2,
// mpshift): atoms, start, single or optimised structure, normal modes with IR
// intensities; per structure the coordinates, SCF iterations, energy and
// dipole lines, NMR shieldings and an excitation spectrum.
#include "results/file_kind_registry.h"

class TJobData;
class TStepGeometry;
class TParserList;

// One Turbomole output, the lines begline..lastline, into one job.
void ReadFromTurbomoleList(TJobData& job, const TParserList& list, int begline, int lastline);

// One structure. geomtype 1: coordinates under "CARTESIAN COORDINATES",
// 0: under "atomic coordinates". Raises EQuorvantaError for a coordinate that
// is not a number.
void FindReadFromTurbomoleList(TStepGeometry& step, const TParserList& list, int begline, int lastline, int geomtype);

// The file kind of Turbomole outputs: its recognition, reader and job splitting.
TFileKind TurbomoleFileKind();
