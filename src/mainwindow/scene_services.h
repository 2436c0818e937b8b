#pragma once
// The scene services the main window calls, in one place.
// Rebuilds the scene figures from the current molecule.
void MwGenerateScene();
// Loads the display schemes; false when none could be read.
bool MwReadSchemes();
struct TPicture;
struct TScene;
// Connects the sphere-map cache, the user vectors and the isosurface data to the current molecule,
// and makes the picture draw the scene's overlay objects.
void MwInstallSceneServices(TPicture& pic, TScene& scene);
