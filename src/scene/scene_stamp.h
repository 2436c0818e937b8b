#pragma once
// The stamp of what a scene is built from: the molecule as the picture shows it, what the scene
// holds beside it (shown vectors, surfaces, tool spheres, the user's overlay objects), the
// schemes and the picture's switches the build reads. The build keeps the stamp of what it built
// from (TScene::BuiltFrom, and TPicture::SceneStamp for the frame); while it equals the stamp of
// the document the scene is the one a fresh build would make.
#include <cstdint>

class TIsoData;
class TMolecule;
class TStamp;
struct TPicture;
struct TScene;

std::uint64_t SceneSourceStamp(const TPicture& pic, const TScene& scene, const TMolecule& mol);
// Whether the scene was built from what it would be built from now.
bool SceneIsCurrent(const TPicture& pic, const TScene& scene, const TMolecule& mol);
