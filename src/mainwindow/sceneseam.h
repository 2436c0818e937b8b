#pragma once
// The scene services the main window calls, in one place.
// Rebuilds the scene figures from the current molecule.
void MwGenerateScene();
// Loads the display schemes; false when none could be read.
bool MwReadSchemes();
