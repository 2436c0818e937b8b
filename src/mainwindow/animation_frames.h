#pragma once
// Frame-by-frame animations: each frame a complete state of the picture (a copy of the
// molecule, the camera and zoom, the user vectors and optionally a remembered picture).
#include "foundation/geometry.h"
#include "render/scene_bitmap.h"

#include <memory>
#include <vector>

class TMolData;
class TMolecule;
class TShownVectors;
struct TPicture;
struct TScene;

class TShot {
public:
    TShot();
    ~TShot();
    TShot(const TShot&) = delete;
    TShot& operator=(const TShot&) = delete;

    std::unique_ptr<TMolData> Fmoldata;
    std::unique_ptr<TBitmap32> FBitmap; // remembered picture, or none
    TPosition FKamera;
    double FKamzx = 1, fkamzy = 1;
    std::unique_ptr<TShownVectors> FShownVectors;
};

class TAnimation {
public:
    std::vector<std::unique_ptr<TShot>> FShots; // FShotsCapacity allocated frames
    int FShotsCount = 0;
    int FShotsCapacity = 0;
    int FCurShot = 0;
    bool FCycled = false;

    TShot& Shot(int i) { return *FShots[static_cast<size_t>(i)]; }
    const TShot& Shot(int i) const { return *FShots[static_cast<size_t>(i)]; }

    void SetShotsCapacity(int newcapacity);
    void SetShotsCount(int newcount);
    void Grow();
    // A new last frame with the molecule and the picture's camera and zoom.
    void AddShot(TMolecule& mol, const TPicture& pic);
    void DeleteShot(int shotnum);
    void Clear();
    // The current frame takes the molecule, the picture's camera and zoom and the scene's
    // shown vectors.
    void UpdateCurShot(TMolecule& mol, const TPicture& pic, const TScene& scene);
    // The current frame becomes the molecule, the scene's vectors and the picture's camera
    // and zoom.
    void UpdateCurMolByShot(TMolecule& mol, TPicture& pic, TScene& scene);
    // Records frame k: makes it current and stores the picture state into it.
    void RecordShot(TMolecule& mol, int k, const TPicture& pic, const TScene& scene);
};
