#pragma once
// The points of the graphs of a job's scan points and of a section's steps: the values each graph
// draws, and whether any point has them, so that a graph is offered only where it has points.
#include <optional>

class TJobData;

// A scanned parameter's value that the file did not give.
constexpr double MissingScanParamValue = -111111;

// The jobs whose points the scan graphs draw: scans, non-relaxed scans and IRCs.
bool IsScanKind(const TJobData& job);

// The scanned parameter at scan point i, where the file gives it.
std::optional<double> ScanPointParameter(const TJobData& job, int i);
// What scan graph graphtype (0 energy, 1 RMS gradient, 2 max gradient) draws of scan point i.
std::optional<double> ScanPointValue(const TJobData& job, int i, int graphtype);
// Whether scan graph graphtype has a point with both its parameter and its value (an IRC's
// energies also at its start).
bool ScanGraphHasPoints(const TJobData& job, int graphtype);
// Whether the graphs of a parameter measured on the scan points' structures have a point: a
// scan of one parameter with a point that holds a structure (withenergy: and its energy).
bool ScanParameterGraphHasPoints(const TJobData& job, bool withenergy);

// Whether the structures of the job's trajectory (its start, main structure and steps) have an
// energy: the "Energy" graph of its trajectory analysis. Frames are not decoded for it.
bool TrajectoryHasEnergies(const TJobData& job);

// What step graph graphtype draws of step g: 0 energy, 1 max force, 2 RMS force, 3 to 6 lambda 1,
// lambda 2, lambda sc and lambda, 7 delta energy.
std::optional<double> StepGraphValue(const TJobData& job, int g, int graphtype);
// Whether step graph graphtype has a point among the steps of section scannum.
bool SectionGraphHasPoints(const TJobData& job, int scannum, int graphtype);
