#include "mainwindow/animation_frames.h"

#include "molecule/mol_data.h"
#include "molecule/current_molecule.h"
#include "render/camera_lighting.h"
#include "scene/scene.h"
#include "scene/shown_vectors.h"

#include <algorithm>

TShot::TShot() : Fmoldata(std::make_unique<TMolData>()), FShownVectors(std::make_unique<TShownVectors>()) {}
TShot::~TShot() = default;

void TAnimation::SetShotsCapacity(int newcapacity) {
    newcapacity = std::max(0, newcapacity);
    FShots.resize(static_cast<size_t>(newcapacity));
    for (auto& s : FShots)
        if (!s) s = std::make_unique<TShot>();
    FShotsCapacity = newcapacity;
    FShotsCount = std::min(FShotsCount, FShotsCapacity);
}

void TAnimation::SetShotsCount(int newcount) {
    newcount = std::max(0, newcount);
    if (newcount > FShotsCapacity) SetShotsCapacity(newcount);
    FShotsCount = newcount;
}

void TAnimation::Grow() { SetShotsCapacity(FShotsCapacity * 3 + 100); }

void TAnimation::AddShot(TMolecule& mol, const TPicture& pic) {
    while (FShotsCount + 1 > FShotsCapacity) Grow();
    ++FShotsCount;
    TShot& s = Shot(FShotsCount - 1);
    s.Fmoldata = mol.GetCurMolData();
    s.FKamera = pic.Kamera;
    s.FKamzx = pic.kamzx;
    s.fkamzy = pic.kamzy;
}

void TAnimation::DeleteShot(int shotnum) {
    if (shotnum < 0 || shotnum >= FShotsCount) return;
    FShots.erase(FShots.begin() + shotnum);
    --FShotsCount;
    --FShotsCapacity;
}

void TAnimation::Clear() {
    FShots.clear();
    FShotsCount = 0;
    FShotsCapacity = 0;
}

void TAnimation::UpdateCurShot(TMolecule& mol, const TPicture& pic, const TScene& scene) {
    if (FShotsCount <= 0 || FCurShot < 0 || FCurShot >= FShotsCount) return;
    TShot& s = Shot(FCurShot);
    s.Fmoldata = mol.GetCurMolData();
    s.FKamera = pic.Kamera;
    s.FKamzx = pic.kamzx;
    s.fkamzy = pic.kamzy;
    s.FShownVectors->Assign(scene.ShownVectors);
}

void TAnimation::UpdateCurMolByShot(TMolecule& mol, TPicture& pic, TScene& scene) {
    if (FShotsCount <= 0 || FCurShot < 0 || FCurShot >= FShotsCount) return;
    const TShot& s = Shot(FCurShot);
    mol.ApplyMolData(*s.Fmoldata);
    scene.ShownVectors.Assign(*s.FShownVectors);
    pic.Kamera = s.FKamera;
    pic.kamzx = s.FKamzx;
    pic.kamzy = s.fkamzy;
}

void TAnimation::RecordShot(TMolecule& mol, int k, const TPicture& pic, const TScene& scene) {
    if (k >= FShotsCapacity) SetShotsCapacity(std::max(k + 1, FShotsCapacity * 2));
    if (k >= FShotsCount) FShotsCount = k + 1;
    FCurShot = k;
    UpdateCurShot(mol, pic, scene);
}
