/*
 * Projects local polygons onto the world's x, z plane, builds the graph from them and converts
 * queries between 3D points and that plane. graph_ and height_ are snapshots, so Build has to run
 * again after the object moves or the fields change. Enabling and disabling only list or unlist
 * the surface with NavService; the graph stays.
 */
#include "engine/nav/NavSurface.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/nav/NavService.h"

namespace engine {

namespace {
nav::Point Planar(Vector3 p) {
    return {p.x, p.z};
}
}  // namespace

void NavSurface::Build() {
    const Transform& t = transform();
    height_ = t.position().y;
    auto rings = [&t](const std::vector<NavPolygon>& polygons) {
        std::vector<std::vector<nav::Point>> out;
        for (const NavPolygon& polygon : polygons) {
            auto& ring = out.emplace_back();
            // The whole transform applies but the resulting world y is dropped, so a tilted object
            // gives a foreshortened ring at height_.
            for (Vector3 p : polygon.points)
                ring.push_back(Planar(t.TransformPoint({p.x, 0, p.z})));
        }
        return out;
    };
    graph_.Build(rings(outlines), rings(holes), agentRadius);
    if (graph_.droppedRings() > 0)
        Log::Warning("NavSurface '" + gameObject().path() +
                     "': " + std::to_string(graph_.droppedRings()) +
                     " polygon(s) left out (fewer than 3 distinct points, no area or bad numbers)");
}

bool NavSurface::SamplePosition(Vector3 point, Vector3& hit) const {
    nav::Point p;
    if (!graph_.Nearest(Planar(point), p))
        return false;
    hit = ToWorld(p);
    return true;
}

bool NavSurface::CalculatePath(Vector3 from, Vector3 to, std::vector<Vector3>& corners) {
    corners.clear();
    nav::Point a, b;
    // Both ends are snapped first because FindPath works between walkable points.
    if (!graph_.Nearest(Planar(from), a) || !graph_.Nearest(Planar(to), b))
        return false;
    if (!graph_.FindPath(a, b, scratch_))
        return false;
    for (nav::Point p : scratch_)
        corners.push_back(ToWorld(p));
    return true;
}

void NavSurface::OnEnable() {
    World::Current().Service<NavService>().Add(*this);
}

void NavSurface::OnDisable() {
    World::Current().Service<NavService>().Remove(*this);
}

}  // namespace engine
