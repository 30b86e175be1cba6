#include "engine/nav/NavGraph.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::nav {

namespace {
// Slack for points placed exactly at the clearance (corner nodes, snapped points).
constexpr double TOLERANCE = 1e-6;
constexpr double PI = 3.14159265358979323846;
constexpr double INF = std::numeric_limits<double>::infinity();

std::vector<Point> CleanRing(std::vector<Point> ring) {
    std::vector<Point> out;
    out.reserve(ring.size());
    for (Point p : ring) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return {};
        if (out.empty() || Distance(out.back(), p) > 1e-9)
            out.push_back(p);
    }
    while (out.size() > 1 && Distance(out.front(), out.back()) <= 1e-9)
        out.pop_back();
    return out;
}
}  // namespace

void NavGraph::Build(std::vector<std::vector<Point>> outlines,
                     std::vector<std::vector<Point>> holes, double radius) {
    outlines_.clear();
    holes_.clear();
    walls_.clear();
    nodes_.clear();
    links_.clear();
    firstLink_.clear();
    droppedRings_ = 0;
    radius_ = std::isfinite(radius) ? std::max(radius, MIN_RADIUS) : MIN_RADIUS;
    for (auto& ring : outlines)
        AddRing(std::move(ring), false);
    for (auto& ring : holes)
        AddRing(std::move(ring), true);
    for (const auto& ring : outlines_)
        AddCornerNodes(ring);
    for (const auto& ring : holes_)
        AddCornerNodes(ring);

    // Corners inside another wall's clearance are never on a shortest path.
    std::erase_if(nodes_, [this](const Node& n) { return !IsWalkable(n.at); });

    std::vector<std::vector<Link>> adjacency(nodes_.size());
    for (uint32_t i = 0; i < nodes_.size(); ++i)
        for (uint32_t j = i + 1; j < nodes_.size(); ++j) {
            Point a = nodes_[i].at, b = nodes_[j].at;
            if (Tangent(nodes_[i], b - a) && Tangent(nodes_[j], b - a) && Visible(a, b)) {
                double d = Distance(a, b);
                adjacency[i].push_back({j, d});
                adjacency[j].push_back({i, d});
            }
        }
    firstLink_.push_back(0);
    for (const auto& list : adjacency) {
        links_.insert(links_.end(), list.begin(), list.end());
        firstLink_.push_back(uint32_t(links_.size()));
    }
}

void NavGraph::AddRing(std::vector<Point> raw, bool hole) {
    std::vector<Point> ring = CleanRing(std::move(raw));
    double area = ring.size() >= 3 ? SignedArea2(ring) : 0;
    if (std::abs(area) < 1e-9) {
        ++droppedRings_;
        return;
    }
    if ((area < 0) != hole)
        std::reverse(ring.begin(), ring.end());
    for (size_t i = 0, n = ring.size(); i < n; ++i) {
        Point a = ring[i], b = ring[(i + 1) % n];
        walls_.push_back(
            {a, b, std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)});
    }
    (hole ? holes_ : outlines_).push_back(std::move(ring));
}

// A path bends only where the free space wraps around a corner (a right turn with free space on the
// left). There the clearance disc's arc is replaced by a circumscribed polyline of at most
// quarter-turn steps, whose corners become nodes: every chord stays exactly at the clearance.
void NavGraph::AddCornerNodes(const std::vector<Point>& ring) {
    for (size_t i = 0, n = ring.size(); i < n; ++i) {
        Point prev = ring[(i + n - 1) % n], v = ring[i], next = ring[(i + 1) % n];
        Point d1 = Normalized(v - prev), d2 = Normalized(next - v);
        if (Cross(d1, d2) > -1e-9)
            continue;
        Point n1 = LeftNormal(d1);
        double turn = std::atan2(std::abs(Cross(d1, d2)), Dot(d1, d2));
        int steps = std::max(1, int(std::ceil(turn / (PI / 2) - 1e-9)));
        double step = turn / steps;
        double reach = radius_ / std::cos(step / 2);
        // Clockwise from n1 towards n2; the outline arrives along d1 turned by s steps.
        auto turned = [](Point p, double angle) {
            return Point{p.x * std::cos(angle) + p.y * std::sin(angle),
                         -p.x * std::sin(angle) + p.y * std::cos(angle)};
        };
        for (int s = 0; s < steps; ++s)
            nodes_.push_back({v + turned(n1, (s + 0.5) * step) * reach, turned(d1, s * step),
                              turned(d1, (s + 1) * step)});
    }
}

bool NavGraph::Tangent(const Node& node, Point direction) {
    // The outline turns clockwise from `in` to `out`; a supporting line runs between the two, in
    // either sense.
    double a = Cross(node.in, direction), b = Cross(direction, node.out);
    const double e = 1e-9 * Length(direction);
    return (a <= e && b <= e) || (a >= -e && b >= -e);
}

double NavGraph::Clearance(Point p) const {
    double best = INF;
    for (const Wall& w : walls_)
        best = std::min(best, Distance(p, ClosestOnSegment(p, w.a, w.b)));
    return best;
}

bool NavGraph::InsideRegion(Point p) const {
    bool inside = std::any_of(outlines_.begin(), outlines_.end(),
                              [p](const auto& ring) { return InsideRing(p, ring); });
    return inside && std::none_of(holes_.begin(), holes_.end(),
                                  [p](const auto& ring) { return InsideRing(p, ring); });
}

bool NavGraph::IsWalkable(Point p) const {
    return std::isfinite(p.x) && std::isfinite(p.y) && InsideRegion(p) &&
           Clearance(p) >= radius_ - TOLERANCE;
}

bool NavGraph::Visible(Point a, Point b) const {
    double r = radius_ - TOLERANCE;
    double minX = std::min(a.x, b.x) - r, maxX = std::max(a.x, b.x) + r;
    double minY = std::min(a.y, b.y) - r, maxY = std::max(a.y, b.y) + r;
    for (const Wall& w : walls_) {
        if (w.maxX < minX || w.minX > maxX || w.maxY < minY || w.minY > maxY)
            continue;
        if (SegmentsCloserThan(a, b, w.a, w.b, r))
            return false;
    }
    return true;
}

bool NavGraph::Nearest(Point p, Point& out) const {
    if (!std::isfinite(p.x) || !std::isfinite(p.y))
        return false;
    if (IsWalkable(p)) {
        out = p;
        return true;
    }
    // The nearest walkable point lies on a wall pushed out by the clearance, on the clearance arc
    // of a corner, or where two pushed-out walls of one corner meet.
    candidates_.clear();
    auto add = [&](Point c) { candidates_.push_back({Distance(p, c), c}); };
    for (size_t i = 0; i < walls_.size(); ++i) {
        const Wall& w = walls_[i];
        Point n = LeftNormal(Normalized(w.b - w.a));
        add(ClosestOnSegment(p, w.a, w.b) + n * radius_);
        Point toP = Normalized(p - w.a);
        if (Length(toP) > 0)
            add(w.a + toP * radius_);
    }
    for (const auto* rings : {&outlines_, &holes_})
        for (const auto& ring : *rings)
            for (size_t i = 0, n = ring.size(); i < n; ++i) {
                Point v = ring[i];
                Point n1 = LeftNormal(Normalized(v - ring[(i + n - 1) % n]));
                Point n2 = LeftNormal(Normalized(ring[(i + 1) % n] - v));
                Point bisector = Normalized(n1 + n2);
                double c = Dot(bisector, n1);
                if (c > 0.2)
                    add(v + bisector * (radius_ / c));
            }
    for (const Node& node : nodes_)
        add(node.at);
    // Nearest first; usually one of the first few is walkable, so a heap beats a full sort.
    auto farther = [](const auto& x, const auto& y) { return x.first > y.first; };
    std::make_heap(candidates_.begin(), candidates_.end(), farther);
    for (auto end = candidates_.end(); end != candidates_.begin(); --end) {
        std::pop_heap(candidates_.begin(), end, farther);
        if (IsWalkable((end - 1)->second)) {
            out = (end - 1)->second;
            return true;
        }
    }
    return false;
}

bool NavGraph::FindPath(Point start, Point goal, std::vector<Point>& corners) {
    corners.clear();
    if (Visible(start, goal)) {
        corners = {start, goal};
        return true;
    }
    const uint32_t goalIndex = uint32_t(nodes_.size());  // the goal takes the last slot
    cost_.assign(goalIndex + 1, INF);
    from_.assign(goalIndex + 1, -1);
    closed_.assign(goalIndex + 1, 0);
    open_.clear();
    auto push = [&](uint32_t to, double cost, int32_t via, bool unchecked) {
        if (cost >= cost_[to])
            return;
        // An unchecked step may turn out blocked, so it must not hide a dearer checked one.
        if (!unchecked)
            cost_[to] = cost;
        double h = to == goalIndex ? 0 : Distance(nodes_[to].at, goal);
        open_.push_back({cost + h, cost, to, via, unchecked});
        std::push_heap(open_.begin(), open_.end(), std::greater<>());
    };
    // Steps from the start and to the goal are checked only when A* reaches them, which spares
    // testing most of them against the walls.
    for (uint32_t i = 0; i < goalIndex; ++i) {
        Point at = nodes_[i].at;
        if (Tangent(nodes_[i], at - start))
            push(i, Distance(start, at), -1, true);
    }
    while (!open_.empty()) {
        std::pop_heap(open_.begin(), open_.end(), std::greater<>());
        Step step = open_.back();
        open_.pop_back();
        uint32_t u = step.node;
        if (closed_[u])
            continue;
        if (step.unchecked && !Visible(step.via < 0 ? start : nodes_[size_t(step.via)].at,
                                       u == goalIndex ? goal : nodes_[u].at))
            continue;
        closed_[u] = 1;
        cost_[u] = step.cost;
        from_[u] = step.via;
        if (u == goalIndex)
            break;
        Point at = nodes_[u].at;
        if (Tangent(nodes_[u], goal - at))
            push(goalIndex, step.cost + Distance(at, goal), int32_t(u), true);
        for (uint32_t k = firstLink_[u]; k < firstLink_[u + 1]; ++k)
            if (!closed_[links_[k].to])
                push(links_[k].to, step.cost + links_[k].length, int32_t(u), false);
    }
    if (!closed_[goalIndex])
        return false;
    corners.push_back(goal);
    for (int32_t i = from_[goalIndex]; i >= 0; i = from_[size_t(i)])
        corners.push_back(nodes_[size_t(i)].at);
    corners.push_back(start);
    std::reverse(corners.begin(), corners.end());
    return true;
}

}  // namespace engine::nav
