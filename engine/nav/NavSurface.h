#pragma once
// The walkable area of a scene: outline polygons on the ground with holes cut out for obstacles,
// built into a navigation graph when the surface wakes.
#include <vector>

#include "engine/core/Component.h"
#include "engine/nav/NavGraph.h"

namespace engine {

// A closed polygon, points in the surface object's local space; their y is not used.
struct NavPolygon {
    std::vector<Vector3> points;

    template <class V>
    void Fields(V& v) {
        v("points", points);
    }
};

class NavSurface : public Component {
public:
    // Wakes before ordinary components of its scene, so they can send agents off as they wake.
    static constexpr int EXECUTION_ORDER = -1000;

    std::vector<NavPolygon> outlines;
    std::vector<NavPolygon> holes;
    // Clearance kept from every wall and obstacle: the radius of the agents walking here.
    float agentRadius = 0.5f;

    // Rebuilds the graph from the fields and the object's placement (done when the surface wakes).
    void Build();

    // The walkable point nearest to `point`, at the surface's height. False when nothing is
    // walkable.
    bool SamplePosition(Vector3 point, Vector3& hit) const;
    // A shortest path from the walkable point nearest `from` to the one nearest `to`, corners first
    // to last at the surface's height. False (corners empty) when the two are not connected.
    bool CalculatePath(Vector3 from, Vector3 to, std::vector<Vector3>& corners);
    // The walkable area lies in the horizontal plane at this world height.
    float height() const { return height_; }
    const nav::NavGraph& graph() const { return graph_; }

    template <class V>
    void Fields(V& v) {
        v("outlines", outlines);
        v("holes", holes);
        v("agentRadius", agentRadius);
    }
    static void Operations(auto& r) { r("Build", &NavSurface::Build); }

protected:
    void Awake() override { Build(); }
    void OnEnable() override;
    void OnDisable() override;

private:
    Vector3 ToWorld(nav::Point p) const { return {float(p.x), height_, float(p.y)}; }

    nav::NavGraph graph_;
    float height_ = 0;
    std::vector<nav::Point> scratch_;
};

}  // namespace engine
