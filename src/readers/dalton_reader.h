#pragma once
// Readers of Dalton outputs: the whole file is one job (atoms from the
// coordinate table or the echoed molecule input, single point or
// optimisation, normal coordinates and the frequency table) and the
// structures it prints (coordinates in four layouts, SCF iterations, final
// energy, dipole, coupled-cluster summaries, shieldings, gradient).
#include "results/file_kind_registry.h"

class TJobData;
class TStepGeometry;
class TParserList;

// The Dalton output, lines begline..lastline.
void ReadFromDaltonList(TJobData& job, const TParserList& list, int begline, int lastline);

// One structure of a Dalton output; optgeom selects the layouts of the
// optimisation's geometries. Raises EQuorvantaError when a coordinate or a
// gradient component does not convert.
void FindReadFromDaltonList(TStepGeometry& step, const TParserList& list, int begline, int lastline, bool optgeom);

// The properties of one structure from begline on.
void FindReadPropFromDaltonList(TStepGeometry& step, const TParserList& list, int begline, int lastline);

// The step's energy from the lines copied into its description.
void UpdateDataFromConspectDalton(TStepGeometry& step);

// Its file kind: reader and job splitting.
TFileKind DaltonFileKind();
