#pragma once
// The navigation structure of a walkable area: a visibility graph over the corners that a path can
// bend around, placed at the agent's clearance from the walls.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/nav/NavGeometry.h"

namespace engine::nav {

class NavGraph {
public:
    // Outlines bound the walkable area, holes cut obstacles out of it; either orientation. Rings
    // with fewer than three distinct points, no area or non-finite points are left out (counted in
    // droppedRings). `radius` is the clearance kept from every wall (at least MIN_RADIUS).
    void Build(std::vector<std::vector<Point>> outlines, std::vector<std::vector<Point>> holes,
               double radius);

    // Inside an outline, outside every hole and at least the clearance from every wall.
    bool IsWalkable(Point p) const;
    // The walkable point nearest to p (exact against single walls and corners; near a meeting of
    // two walls' clearances it may pick a slightly farther point). False when nothing is walkable.
    bool Nearest(Point p, Point& out) const;
    // A shortest path between two walkable points, corners from start to goal. False when the goal
    // cannot be reached from the start; `corners` is then empty.
    bool FindPath(Point start, Point goal, std::vector<Point>& corners);
    // A straight walk from a to b keeps the clearance from every wall.
    bool Visible(Point a, Point b) const;

    double radius() const { return radius_; }
    size_t nodeCount() const { return nodes_.size(); }
    // Links between nodes that a shortest path may use.
    size_t linkCount() const { return links_.size(); }
    int droppedRings() const { return droppedRings_; }

    static constexpr double MIN_RADIUS = 0.01;

private:
    struct Wall {
        Point a, b;
        double minX, minY, maxX, maxY;
    };
    // A corner node, with the directions of the clearance outline arriving at it and leaving it.
    struct Node {
        Point at, in, out;
    };
    struct Link {
        uint32_t to;
        double length;
    };
    void AddRing(std::vector<Point> ring, bool hole);
    void AddCornerNodes(const std::vector<Point>& ring);
    double Clearance(Point p) const;
    // A straight walk along `direction` may bend at the node: it only touches the outline there.
    static bool Tangent(const Node& node, Point direction);
    bool InsideRegion(Point p) const;

    std::vector<std::vector<Point>> outlines_,
        holes_;                // outlines counter-clockwise, holes clockwise
    std::vector<Wall> walls_;  // free space on the left of each
    std::vector<Node> nodes_;
    std::vector<uint32_t>
        firstLink_;  // node i's links are links_[firstLink_[i], firstLink_[i + 1])
    std::vector<Link> links_;
    double radius_ = MIN_RADIUS;
    int droppedRings_ = 0;

    // Search scratch, kept so that queries do not allocate once warm.
    std::vector<double> cost_;
    std::vector<int32_t> from_;
    std::vector<uint8_t> closed_;
    struct Step {
        double estimate, cost;  // estimate = cost + straight distance left
        uint32_t node;
        int32_t via;     // -1: the start
        bool unchecked;  // visibility from `via` not yet tested
        bool operator>(const Step& o) const { return estimate > o.estimate; }
    };
    std::vector<Step> open_;
    mutable std::vector<std::pair<double, Point>> candidates_;
};

}  // namespace engine::nav
