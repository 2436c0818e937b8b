#pragma once
// Text and pen strokes drawn with the canvas onto the scene bitmap, with the
// covered area recorded for erasing, picking and presentation.
#include "foundation/geometry.h"
#include "platform/canvas.h"

#include <cstdint>
#include <string>

struct TPicture;

void PutString(TPicture& pic, const std::string& str, const TFont& font, TPoint pos, bool fillbefore, std::uint16_t id);
void PutStandardLine(TPicture& pic, TPoint pos1, TPoint pos2, const TPen& pen);
void PutStandardLine(TPicture& pic, TPoint pos1, TPoint pos2, const TPen& pen, std::uint16_t id);
void PutStandardEllipse(TPicture& pic, int x1, int y1, int x2, int y2, const TPen& pen);
void PutStandardArc(TPicture& pic, int x1, int y1, int x2, int y2, int sx, int sy, int ex, int ey, const TPen& pen);
// Scene point to canvas pixel (y downward).
TPoint SceneToCanvas(const TPicture& pic, TPoint p);
