#pragma once
// The user's overlay objects over the picture: at most MaxOverlayObjects,
// owned by the list and drawn with every frame.
#include "render/figures.h"

constexpr int MaxOverlayObjects = 1001;

// Adds the object; when the list is full the object is freed and false
// returned.
bool AddObject(TPutingFigure* newobject);
void ClearObjects();
int FindObject(const TPutingFigure* obj);
void RemoveObject(int objectnum);
void SaveDeleteObjects();
void RestoreSavedObjects();
class TPutingMovingLine;
TPutingMovingLine* AddLineToObjects(const TVect& pos1, const TVect& pos2, double r1, double r2, bool clickable);
TPutingMovingLine* AddBlackLineToObjects(const TVect& pos1, const TVect& pos2, double r1, double r2, bool clickable);
// Makes the frame pipeline draw this list (called once at start).
void InstallOverlayObjects();
