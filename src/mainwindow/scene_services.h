#pragma once
// The scene services the main window calls, in one place.
class TMolecule;
class TResultData;
struct TPicture;
struct TScene;

// Loads the display schemes (the picture draws with the marked one); false when none could be read.
bool MwReadSchemes(TPicture& pic, TScene& scene, TMolecule& mol);

// Gives the molecule the label rules of the display scheme, and connects the constructions of
// applied steps to the results: their hook acts on this scene and picture while it lives, and is
// empty after.
class TSceneServices {
public:
    TSceneServices(TMolecule& mol, TResultData& results, TScene& scene, TPicture& pic);
    ~TSceneServices();
    TSceneServices(const TSceneServices&) = delete;
    TSceneServices& operator=(const TSceneServices&) = delete;

private:
    TResultData& FResults;
};
