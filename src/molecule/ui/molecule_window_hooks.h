#pragma once
// What the previews of the structure-editing windows need from the main window: its renderer.
// The main window installs the hook; without it previews stay blank. (The running preview and
// its end are molecule/scene_preview.h; the windows' insertions and status texts go through the
// molecule's changes, and the main window hands its picture's clicks to the insertion windows
// itself.)
#include <QImage>

#include <functional>

// The main window's renderer, installed by its edit commands.
struct TMoleculeWindowHooks {
    // Draws the current molecule into an image of the given size with the main renderer.
    std::function<QImage(int w, int h)> PreviewRender;
};
extern TMoleculeWindowHooks MoleculeWindowHooks;
