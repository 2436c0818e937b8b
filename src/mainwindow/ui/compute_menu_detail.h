#pragma once
// Helpers shared by the Compute menu's commands.
#include <functional>
#include <string>

#include "render/work_counts.h"
#include "results/job_data.h"
#include "tools/xtb_driver.h"

class TMainForm;

namespace computecmds {

int OptCrit();
TProgComputator& Comp();
void Message(const std::string& text);
// The structure computed so far shown as a pass of the computation's points, with the events
// that came meanwhile.
void ShowComputedPoint(TMainForm* form, TLoopRun& points);
// The results window with the last job, and the views of a computed structure.
void Finish(TMainForm* form);
void MarkChargeMult(TJobData& job, const TChargeMultRec& cm);
void Guarded(const std::function<void()>& fn);

} // namespace computecmds
