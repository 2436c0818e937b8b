#pragma once
// The "$molecule" section of a Q-Chem job's input echo: the charge and multiplicity of the
// system on its first line ("-1 3"), those of each fragment on the line after each "--",
// or "read" for the molecule of the job before.
#include <optional>

#include "results/job_data.h"

class TParserList;

// Those of the first section within from..to; a section that reads the molecule of the job
// before takes those of the nearest section above it that states them. None without a section.
std::optional<TChargeMultRec> QChemChargeMult(const TParserList& list, int from, int to);

// Those of fragment k (from 1) of the first section within from..to; none without it.
std::optional<TChargeMultRec> QChemFragmentChargeMult(const TParserList& list, int from, int to, int k);
