#pragma once
// The Coord view's texts of the molecule in the ten coordinate formats.
#include <optional>
#include <string>
#include <vector>

#include "results/job_data.h"

class TMolecule;
class TResultData;

struct TCoordViewSwitches {
    bool inbohr = false;      // "Bohrs" chosen
    bool showseq = false;     // "Show sequence"
    bool showbonds = false;   // "Show bonding data"
};

// Lines of the molecule in format 0..9; jobstate is the charge and multiplicity of the job whose
// structure is shown, where its file says them (the ORCA format writes them).
std::vector<std::string> CoordTextInFormat(TMolecule& mol, int format, const TCoordViewSwitches& sw,
                                           const std::optional<TChargeMultRec>& jobstate = std::nullopt);
// The job's charge and multiplicity, where it has them (none for a job number out of range).
std::optional<TChargeMultRec> JobChargeMult(const TResultData& results, int jobnum);
// The charge and multiplicity for an input of the molecule: the job's where they fit its electrons,
// else the job's charge (or 0) with the lowest multiplicity the electron count allows.
TChargeMultRec ChargeMultForInput(const TMolecule& mol, const std::optional<TChargeMultRec>& jobstate);
// Whether a format's text is read back on leaving the view.
inline bool CoordFormatCanConvertBack(int format) { return format == 0 || format == 1; }

// Reading the view's text back into the molecule.
enum class TCoordReadBack { NotConvertible, Unchanged, Converted, ConvertedWithProblems };
TCoordReadBack UpdateCoordMol(TMolecule& mol, const std::vector<std::string>& lines, bool canconvert, bool inbohr);

constexpr const char* CoordCantConvertText = "The coordinates can be converted into structure only in the first coords format.";
constexpr const char* CoordConvertedText = "Text converted to molecular coordinates";
constexpr const char* CoordProblemsText = "Had problems converting text to coordinates";
