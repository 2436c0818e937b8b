#include "scene/tool_spheres.h"

#include "render/draw_frame.h"
#include "render/figure_factory.h"
#include "render/spheres.h"
#include "render/id_buffer.h"
#include "scene/scene.h"

#include <algorithm>
#include <memory>

void AddToolSphereSet(TScene& scene, const TToolSphereSet* set) {
    std::vector<const TToolSphereSet*>& sets = scene.ToolSphereSets;
    if (set && std::find(sets.begin(), sets.end(), set) == sets.end()) sets.push_back(set);
}

void RemoveToolSphereSet(TScene& scene, const TToolSphereSet* set) {
    std::vector<const TToolSphereSet*>& sets = scene.ToolSphereSets;
    sets.erase(std::remove(sets.begin(), sets.end(), set), sets.end());
}

void GenerateToolSpheres(TPicture& pic, TScene& scene) {
    std::vector<std::unique_ptr<TSphereMap>>& maps = scene.ToolSphereMaps;
    maps.clear();
    for (const TToolSphereSet* set : scene.ToolSphereSets) {
        if (!set || set->Items.empty()) continue;
        auto map = std::make_unique<TSphereMap>();
        GetSphereMapWithScheme(pic, set->surf, nullptr, false, *map, false);
        for (const TToolSphere& s : set->Items)
            if (s.rad > 0) AddSphereToFigures(pic, s.pos.x, s.pos.y, s.pos.z, s.rad, NewId(pic), set->surf, false, map.get(), nullptr, true, false);
        maps.push_back(std::move(map));
        pic.fullzbuffering = true;
    }
}
