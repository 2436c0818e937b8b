#pragma once
// Helpers of the editing and structure commands: the refusal box, the status line of the core, and
// the frames of the orientation commands.
#include "foundation/geometry.h"

#include <string>

class TMainWindowCore;

namespace structcmd {
// Message box captioned "Quorvanta".
void Refuse(const std::string& text);
void Status(const TMainWindowCore& core, const std::string& text);
// A point as x;y;z, each coordinate in angstrom to four decimals (a shown text).
std::string PointText(const TVect& p);
// Shift by -origin, then the rotation that turns dir onto +Z.
TTranslation FrameToZ(const TVect& origin, const TVect& dir);
} // namespace structcmd
