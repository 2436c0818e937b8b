#pragma once
// The user's overlay objects over the picture: at most MaxOverlayObjects,
// owned by the list and drawn with every frame.
#include "render/figures.h"

#include <span>

constexpr int MaxOverlayObjects = 1001;

struct TScene;

// Adds the object; when the list is full the object is freed and false
// returned.
bool AddObject(TScene& scene, TPutingFigure* newobject);
void ClearObjects(TPicture& pic, TScene& scene);
int FindObject(const TScene& scene, const TPutingFigure* obj);
void RemoveObject(TPicture& pic, TScene& scene, int objectnum);
void SaveDeleteObjects(TPicture& pic, TScene& scene);
void RestoreSavedObjects(TPicture& pic, TScene& scene);
class TPutingMovingLine;
TPutingMovingLine* AddLineToObjects(TScene& scene, const TVect& pos1, const TVect& pos2, double r1, double r2, bool clickable);
TPutingMovingLine* AddBlackLineToObjects(TScene& scene, const TVect& pos1, const TVect& pos2, double r1, double r2, bool clickable);
// The user's objects of the scene, which the frames drawn of it put over the figures.
std::span<TPutingFigure* const> UserObjects(const TScene& scene);
// The picture's overlay list with the scene's user objects.
void UniteOverlays(TPicture& pic, const TScene& scene);
