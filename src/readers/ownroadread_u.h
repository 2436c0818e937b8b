#pragma once
// Kinds that bypass the line list (big multi-structure files, GROMACS and GAMESS
// trajectories) read whole into a container, as the opening road reads them without a
// part choice; for the dump tool and tests.
#include "results/filetype_u.h"

#include <string>

class TResultData;

// False when the kind is not one of them. The container's FSourceFileSize must hold the
// file size; `gro` names the ".gro" file of a GROMACS trajectory (empty: none).
bool ReadOwnRoadKindWhole(TResultData& data, const std::string& file, TJobFileType kind, const std::string& gro);
