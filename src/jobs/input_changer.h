#pragma once
// Changing many Gaussian (.gjf) or ORCA (.inp) input files in one run: the parts of an
// input file, the template taken from a first file, and the four actions.
#include <string>
#include <vector>

#include "results/result_data_hooks.h"

enum class TInputKind { Gaussian, Orca };

// Line indexes (0-based) of an input's parts; -1 where not found.
struct TInputPositions {
    int RouteBeg = -1, RouteEnd = -1;
    int TitleBeg = -1, TitleEnd = -1;
    int ChargeLine = -1;
    int CoordBeg = -1, CoordEnd = -1;
    bool HasCoords() const { return CoordEnd >= 0; }
};

// The message shown for an input whose coordinate block is not found.
inline constexpr const char* kInputNotRecognized = "Can't recognize the text of input file.";

// Recognises the parts of a Gaussian input (route, title, charge line, coordinates);
// with showmessage, a file without coordinates says kInputNotRecognized.
TInputPositions DeterminePositionsInFile(const std::vector<std::string>& lines, bool showmessage);
// The same for an ORCA input: route "!", the "* xyz" charge line, the block up to its closing "*".
TInputPositions DetermineOrcaPositionsInFile(const std::vector<std::string>& lines, bool showmessage);
TInputPositions DeterminePositions(TInputKind kind, const std::vector<std::string>& lines, bool showmessage);

// The template made from an input: its lines around the charge line and the coordinates, with
// placeholder lines in between. False (template unchanged) when the input has no coordinates.
bool TemplateFromInput(TInputKind kind, const std::vector<std::string>& lines, std::vector<std::string>& templ);

// Actions of a run (combo indexes).
enum TChangerAction { caRewriteFromTemplate = 0, caMinEnergyGeometry = 1, caFinalGeometry = 2, caDeleteOutputs = 3 };

struct TChangerRun {
    TInputKind Kind = TInputKind::Gaussian;
    int Action = caRewriteFromTemplate;
    std::vector<std::string> Files;    // one path per list line, blank lines included
    std::vector<std::string> Template; // action 0
    std::string OutExt = "out";        // extension of the output files, without the dot
    bool DeleteOutputs = false;        // actions 1 and 2
};

struct TChangerReport {
    int Modified = 0, Deleted = 0, NoCoords = 0, MissingOutputs = 0, NoGeometries = 0;
    // The messages to show, in order (each captioned "Quorvanta").
    std::vector<std::string> Messages;
    // The readers' hints of the outputs read, for the window to show.
    std::vector<TReadNote> Notes;
};

// Performs the action on every listed file. Files are saved through the safe-save helper;
// special hints of the readers are suppressed while it runs.
TChangerReport PerformChangerAction(const TChangerRun& run);

// The files a run deletes beside an ORCA input: same folder, the input's base name followed by
// "." or "_", any extension but ".inp".
std::vector<std::string> OrcaJobFiles(const std::string& inpfile);
