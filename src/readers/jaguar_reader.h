#pragma once
// Readers of Jaguar outputs: atoms, input and symmetrized orientations,
// optimisation steps, the final structure and harmonic frequencies; per
// structure the coordinates, SCF iterations, energy, forces, dipole and
// atomic charges.
#include "results/file_kind_registry.h"

class TJobData;
class TStepGeometry;
class TParserList;

// The whole Jaguar output, the lines begline..lastline, into one job.
void ReadFromJaguarList(TJobData& job, const TParserList& list, int begline, int lastline);

// One structure of a Jaguar output. Raises EQuorvantaError for a coordinate
// or force that is not a number.
void FindReadFromJaguarList(TStepGeometry& step, const TParserList& list, int begline, int lastline);

// The file kind of Jaguar outputs: its recognition, reader and job splitting.
TFileKind JaguarFileKind();
