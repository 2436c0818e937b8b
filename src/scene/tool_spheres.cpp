#include "scene/tool_spheres.h"

#include "render/draw_frame.h"
#include "render/figure_factory.h"
#include "render/spheres.h"
#include "render/id_buffer.h"

#include <algorithm>
#include <memory>

std::vector<const TToolSphereSet*> ToolSphereSets;

void AddToolSphereSet(const TToolSphereSet* set) {
    if (set && std::find(ToolSphereSets.begin(), ToolSphereSets.end(), set) == ToolSphereSets.end())
        ToolSphereSets.push_back(set);
}

void RemoveToolSphereSet(const TToolSphereSet* set) {
    ToolSphereSets.erase(std::remove(ToolSphereSets.begin(), ToolSphereSets.end(), set), ToolSphereSets.end());
}

namespace toolspheresimpl {
// One map per set, kept for the figures of the last build.
std::vector<std::unique_ptr<TSphereMap>> maps;
} // namespace toolspheresimpl

void GenerateToolSpheres() {
    using namespace toolspheresimpl;
    maps.clear();
    for (const TToolSphereSet* set : ToolSphereSets) {
        if (!set || set->Items.empty()) continue;
        auto map = std::make_unique<TSphereMap>();
        GetSphereMapWithScheme(set->surf, nullptr, false, *map, false);
        for (const TToolSphere& s : set->Items)
            if (s.rad > 0) AddSphereToFigures(s.pos.x, s.pos.y, s.pos.z, s.rad, NewId(), set->surf, false, map.get(), nullptr, true, false);
        maps.push_back(std::move(map));
        CurPicture().fullzbuffering = true;
    }
}
