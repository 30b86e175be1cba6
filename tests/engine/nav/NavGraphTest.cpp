// Paths, clearance and snapping of the walkable-area graph, checked against geometry worked out
// independently (exact detours, a conservative grid search).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <queue>
#include <random>

#include "engine/nav/NavGraph.h"

using engine::nav::NavGraph;
using engine::nav::Point;

namespace {

using Ring = std::vector<Point>;

// Corners run from the minimum corner, with the maximum corner at index 2. BoxDistance reads
// exactly those two, so the order must stay.
Ring Box(double x0, double y0, double x1, double y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

double PathLength(const std::vector<Point>& corners) {
    double length = 0;
    for (size_t i = 1; i < corners.size(); ++i)
        length += std::hypot(corners[i].x - corners[i - 1].x, corners[i].y - corners[i - 1].y);
    return length;
}

// Distance from p to an axis-aligned box (0 inside).
double BoxDistance(Point p, const Ring& box) {
    // At most one of the outer terms is positive on each axis. For a box from -1 to 1 and p.x = 3
    // the terms are -4, 0 and 2, giving 2; between the sides the 0 wins.
    double dx = std::max({box[0].x - p.x, 0.0, p.x - box[2].x});
    double dy = std::max({box[0].y - p.y, 0.0, p.y - box[2].y});
    return std::hypot(dx, dy);
}

// Smallest distance from the segment ab to the box, sampled finely.
double SegmentBoxDistance(Point a, Point b, const Ring& box) {
    double best = std::numeric_limits<double>::infinity();
    // Takes 401 samples, both ends included. The result can lie slightly above the true minimum
    // but not below it, by at most half the sample spacing: 0.025 for a segment 20 long.
    for (int i = 0; i <= 400; ++i) {
        double t = i / 400.0;
        best = std::min(best, BoxDistance({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}, box));
    }
    return best;
}

TEST(NavGraphPaths, DetourAroundSquareObstacleIsNearOptimalAndKeepsClearance) {
    const double r = 0.25;
    Ring hole = Box(-1, -1, 1, 1);
    NavGraph g;
    g.Build({Box(-10, -10, 10, 10)}, {hole}, r);
    std::vector<Point> path;
    ASSERT_TRUE(g.FindPath({-5, 0.1}, {5, 0.1}, path));
    // Start, two bends and goal make four points.
    ASSERT_GE(path.size(), 4u) << "bends around both near corners";
    // Shortest around the bare square, and around the square grown by r with square corners: the
    // true shortest detour at clearance r lies between.
    double bare = std::hypot(4, 0.9) + 2 + std::hypot(4, 0.9);
    // The grown square has its corner at (-1.25, 1.25), so each leg spans 3.75 by 1.15 and the top
    // is 2.5 long, about 10.345 in all.
    double grown = 2 * std::hypot(4 - r, 1 + r - 0.1) + 2 + 2 * r;
    double length = PathLength(path);
    EXPECT_GT(length, bare);
    EXPECT_LE(length, grown + 1e-6);
    for (size_t i = 1; i < path.size(); ++i)
        EXPECT_GE(SegmentBoxDistance(path[i - 1], path[i], hole), r - 1e-4);
}

TEST(NavGraphPaths, DetourAroundSharpTipHugsTheTip) {
    // A thin spike; passing over its tip at twice the clearance is a walk that keeps the clearance,
    // so the shortest one is no longer.
    const double r = 0.25;
    NavGraph g;
    g.Build({Box(-10, -10, 10, 10)}, {{{-0.5, -10}, {0.5, -10}, {0, 0}}}, r);
    std::vector<Point> path;
    ASSERT_TRUE(g.FindPath({-5, -5}, {5, -5}, path));
    double length = PathLength(path);
    // The upper bound is the walk over (0, 0.5), two legs of 5 by 5.5, about 14.87. The lower
    // bound touches the bare tip at (0, 0), two legs of 5 by 5, about 14.14.
    EXPECT_LE(length, 2 * std::hypot(5, 5 + 2 * r));
    EXPECT_GT(length, 2 * std::hypot(5, 5));
}

TEST(NavGraphPaths, BendsAtInnerCornerOfConcaveOutline) {
    // An L: the way from the bottom arm into the right arm turns at the inner corner (2, 2).
    Ring ell{{0, 0}, {10, 0}, {10, 2}, {2, 2}, {2, 10}, {0, 10}};
    NavGraph g;
    g.Build({ell}, {}, 0.5);
    std::vector<Point> path;
    ASSERT_TRUE(g.FindPath({1, 9}, {9, 1}, path));
    ASSERT_EQ(path.size(), 3u);
    // The bend lies where the two walls, each moved inward by 0.5, meet. That is 0.5 from both
    // wall lines and about 0.71 from the corner itself, so the path turns at a square corner, not
    // along an arc.
    EXPECT_NEAR(path[1].x, 1.5, 1e-6);
    EXPECT_NEAR(path[1].y, 1.5, 1e-6);
}

TEST(NavGraphPaths, GapNarrowerThanTheAgentIsClosed) {
    // A wall across the area with a doorway; the agent needs twice its radius to pass.
    auto build = [](double doorway) {
        NavGraph g;
        double half = doorway / 2;
        g.Build({Box(0, 0, 20, 20)}, {Box(9, 0, 11, 10 - half), Box(9, 10 + half, 11, 20)}, 0.5);
        std::vector<Point> path;
        bool found = g.FindPath({2, 10}, {18, 10}, path);
        return found ? PathLength(path) : -1.0;
    };
    // With radius 0.5 the agent needs a width of 1. A doorway of 0.9 is shut, while 1.2 leaves a
    // lane 0.2 wide around y = 10, enough for the straight walk from x = 2 to x = 18.
    EXPECT_EQ(build(0.9), -1.0);
    EXPECT_NEAR(build(1.2), 16.0, 1e-6);
}

TEST(NavGraphPaths, SeparateIslandsAreUnreachable) {
    NavGraph g;
    g.Build({Box(0, 0, 5, 5), Box(10, 0, 15, 5)}, {}, 0.5);
    // Starts with a point in it to show that a failed search empties the caller's path and does
    // not leave old corners behind.
    std::vector<Point> path{{1, 1}};
    EXPECT_FALSE(g.FindPath({2, 2}, {12, 2}, path));
    EXPECT_TRUE(path.empty());
    // Shows that the second island is walkable in itself, so the failure above comes from the gap
    // between the two.
    EXPECT_TRUE(g.FindPath({12, 2}, {13, 3}, path));
}

// Shortest 8-neighbour grid path between two cell centres over cells with at least `clearance`
// from every obstacle box and the outline; each grid step then keeps `clearance` - 0.71 cell.
double GridPathLength(const std::vector<Ring>& boxes, double size, double cell, double clearance,
                      Point from, Point to) {
    int n = int(size / cell);
    std::vector<bool> openCells(size_t(n * n));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            Point p{(i + 0.5) * cell, (j + 0.5) * cell};
            // Clearance is measured at the cell centre only, starting with the distance to the
            // four sides of the outline, which runs from 0 to size on both axes.
            double c = std::min({p.x, p.y, size - p.x, size - p.y});
            for (const Ring& b : boxes)
                c = std::min(c, BoxDistance(p, b));
            openCells[size_t(i * n + j)] = c >= clearance;
        }
    auto free = [&](int i, int j) { return openCells[size_t(i * n + j)]; };
    std::vector<double> dist(size_t(n * n), std::numeric_limits<double>::infinity());
    using Item = std::pair<double, int>;
    // std::greater turns the queue into a min-heap, so the cell with the shortest distance so far
    // comes out first.
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    // A cell is stored as i * n + j with i along x; the loop below undoes this with division and
    // remainder.
    int start = int(from.x / cell) * n + int(from.y / cell),
        goal = int(to.x / cell) * n + int(to.y / cell);
    dist[size_t(start)] = 0;
    open.push({0, start});
    while (!open.empty()) {
        auto [d, u] = open.top();
        open.pop();
        // Step costs are positive, so the first time the goal is taken out its distance is final.
        if (u == goal)
            return d;
        // A cell is pushed again whenever its distance improves, and older entries stay in the
        // queue. This skips them.
        if (d > dist[size_t(u)])
            continue;
        for (int di = -1; di <= 1; ++di)
            for (int dj = -1; dj <= 1; ++dj) {
                int i = u / n + di, j = u % n + dj;
                // The bounds are tested before free(), which would otherwise index outside the
                // grid. The start cell is not tested for being open, but any other cell is, so a
                // closed goal ends in -1 unless it is also the start.
                if ((di || dj) && i >= 0 && j >= 0 && i < n && j < n && free(i, j)) {
                    double nd = d + cell * std::hypot(di, dj);
                    if (nd < dist[size_t(i * n + j)]) {
                        dist[size_t(i * n + j)] = nd;
                        open.push({nd, i * n + j});
                    }
                }
            }
    }
    return -1;
}

TEST(NavGraphPaths, RandomObstacleFieldsGiveClearPathsNoLongerThanAGridSearch) {
    std::mt19937 rng(7);
    // Boxes may overlap one another and may reach past the outline, since a corner near 38 plus a
    // side near 4 goes beyond 40.
    std::uniform_real_distribution<double> at(2, 38), side(0.5, 4);
    const double size = 40, r = 0.3, cell = 0.25;
    int compared = 0;
    for (int layout = 0; layout < 8; ++layout) {
        std::vector<Ring> boxes;
        for (int k = 0; k < 25; ++k) {
            double x = at(rng), y = at(rng);
            boxes.push_back(Box(x, y, x + side(rng), y + side(rng)));
        }
        NavGraph g;
        g.Build({Box(0, 0, size, size)}, boxes, r);
        // Both ends sit on cell centres, so the grid search measures between the very same points
        // as the graph: 1.125 is (4 + 0.5) * 0.25 and 38.875 is (155 + 0.5) * 0.25.
        Point from{(int(at(rng) / cell) + 0.5) * cell, 1.125},
            to{(int(at(rng) / cell) + 0.5) * cell, 38.875};
        if (!g.IsWalkable(from) || !g.IsWalkable(to))
            continue;
        // The grid asks for 1.5 * 0.3 + 0.25 = 0.7 at the centres. A step between open cells
        // strays at most about 0.18 from a centre, leaving over 0.52, which also clears a square
        // corner offset by 0.3 (about 0.42). A route on the grid is therefore open to the agent
        // too.
        double grid = GridPathLength(boxes, size, cell, 1.5 * r + cell, from, to);
        std::vector<Point> path;
        bool found = g.FindPath(from, to, path);
        // The demand goes one way only. The grid is stricter than the agent's radius, so the graph
        // may find a path where the grid has none.
        if (grid > 0) {
            ASSERT_TRUE(found) << "layout " << layout;
        }
        if (!found)
            continue;
        double length = PathLength(path);
        // No path can be shorter than the straight line between its ends.
        EXPECT_GE(length, std::hypot(to.x - from.x, to.y - from.y) - 1e-9);
        if (grid > 0) {
            EXPECT_LE(length, grid + 1e-6) << "layout " << layout;
            ++compared;
        }
        for (size_t i = 1; i < path.size(); ++i)
            for (const Ring& b : boxes)
                ASSERT_GE(SegmentBoxDistance(path[i - 1], path[i], b), r - 1e-3)
                    << "layout " << layout;
    }
    // Layouts with a blocked end or no grid route are skipped, so this makes sure that at least
    // five of the eight were really compared.
    EXPECT_GE(compared, 5);
}

struct NearestCase {
    const char* what;
    Point query, expected;
};

// Edges push a point straight out by the radius, as with 4.2 going to 4 - 0.5 = 3.5. Past an
// obstacle's corner the nearest point lies on a circle around that corner: (6.2, 6.1) is offset by
// (0.2, 0.1), which scaled to length 0.5 gives about (6.447, 6.224).
TEST(NavGraphSnapping, OffAreaPointsGoToTheNearestWalkablePoint) {
    NavGraph g;
    g.Build({Box(0, 0, 10, 10)}, {Box(4, 4, 6, 6)}, 0.5);
    const NearestCase cases[] = {
        {"walkable stays", {2, 2}, {2, 2}},
        {"beyond an edge", {5, -3}, {5, 0.5}},
        {"beyond a corner", {-2, -3}, {0.5, 0.5}},
        {"too close to the wall", {9.8, 3}, {9.5, 3}},
        {"inside the obstacle", {4.2, 5}, {3.5, 5}},
        {"by the obstacle's corner",
         {6.2, 6.1},
         {6 + 0.5 * 0.2 / std::hypot(0.2, 0.1), 6 + 0.5 * 0.1 / std::hypot(0.2, 0.1)}},
    };
    for (const auto& c : cases) {
        Point out;
        ASSERT_TRUE(g.Nearest(c.query, out)) << c.what;
        EXPECT_NEAR(out.x, c.expected.x, 1e-6) << c.what;
        EXPECT_NEAR(out.y, c.expected.y, 1e-6) << c.what;
        // The snapped point lies right on the limit of the walkable area, so rounding must not
        // make the graph reject its own answer.
        EXPECT_TRUE(g.IsWalkable(out)) << c.what;
    }
}

struct DegenerateCase {
    const char* what;
    std::vector<Ring> outlines, holes;
    double radius;
    // Counts rings that Build refuses as shapes. A valid ring that merely leaves no walkable area,
    // such as a hole covering everything, counts as 0.
    int dropped;
};

TEST(NavGraphInput, DegenerateShapesNeverBreakQueries) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const DegenerateCase cases[] = {
        {"nothing", {}, {}, 0.5, 0},
        {"two points", {{{0, 0}, {1, 1}}}, {}, 0.5, 1},
        {"repeated points", {{{0, 0}, {0, 0}, {1, 0}, {1, 0}}}, {}, 0.5, 1},
        {"collinear", {{{0, 0}, {1, 0}, {2, 0}}}, {}, 0.5, 1},
        {"not a number", {{{0, 0}, {nan, 0}, {1, 1}}}, {}, 0.5, 1},
        {"hole covers all", {Box(0, 0, 5, 5)}, {Box(-1, -1, 6, 6)}, 0.5, 0},
        {"area thinner than the agent", {Box(0, 0, 5, 0.5)}, {}, 0.5, 0},
        {"self-crossing", {{{0, 0}, {4, 4}, {4, 0}, {0, 3}}}, {}, 0.3, 0},
        {"bad radius", {Box(0, 0, 5, 5)}, {}, nan, 0},
        {"negative radius", {Box(0, 0, 5, 5)}, {Box(2, 2, 3, 3)}, -1, 0},
    };
    for (const auto& c : cases) {
        NavGraph g;
        g.Build(c.outlines, c.holes, c.radius);
        EXPECT_EQ(g.droppedRings(), c.dropped) << c.what;
        // A comparison with NaN is false, so this also fails if a NaN radius was kept.
        EXPECT_GE(g.radius(), NavGraph::MIN_RADIUS) << c.what;
        for (Point q : {Point{1, 1}, Point{-3, 2}, Point{nan, 0}, Point{2.5, 2.5}}) {
            Point a;
            // Having no answer is acceptable here, for an empty area or a NaN query; a wrong
            // answer is not.
            if (!g.Nearest(q, a))
                continue;
            EXPECT_TRUE(g.IsWalkable(a)) << c.what;
            Point b;
            std::vector<Point> path;
            if (g.Nearest({4, 4}, b) && g.FindPath(a, b, path)) {
                // Start and goal are both listed, even when the two points coincide.
                EXPECT_GE(path.size(), 2u) << c.what;
            }
        }
    }
}

}  // namespace

namespace {

// Random point soups, self-crossing and overlapping rings included: whatever comes out is
// consistent (snapped points walkable, paths made of clear straight walks from start to goal).
TEST(NavGraphInput, RandomShapesGiveConsistentAnswers) {
    std::mt19937 rng(21);
    std::uniform_real_distribution<double> coord(-6, 6), radius(0, 0.8);
    std::uniform_int_distribution<int> count(0, 7), rings(0, 4);
    // Draws 0 to 7 points, so empty and two-point rings occur. Rounding x to whole numbers makes
    // vertical edges and shared x values frequent, while y stays arbitrary.
    auto ring = [&] {
        Ring r;
        for (int i = count(rng); i > 0; --i)
            r.push_back({std::round(coord(rng)), coord(rng)});
        return r;
    };
    int paths = 0;
    for (int round = 0; round < 150; ++round) {
        std::vector<Ring> outlines{Box(-6, -6, 6, 6), ring()}, holes;
        for (int i = rings(rng); i > 0; --i)
            holes.push_back(ring());
        NavGraph g;
        g.Build(outlines, holes, radius(rng));
        for (int q = 0; q < 6; ++q) {
            Point a, b;
            // Queries reach 9 in each direction while the box ends at 6, so many start outside and
            // have to be snapped.
            if (!g.Nearest({coord(rng) * 1.5, coord(rng) * 1.5}, a) ||
                !g.Nearest({coord(rng) * 1.5, coord(rng) * 1.5}, b))
                continue;
            ASSERT_TRUE(g.IsWalkable(a) && g.IsWalkable(b)) << "round " << round;
            std::vector<Point> path;
            // Holes may cut the area into separate parts, so a missing path is no error by itself;
            // the count at the end catches a graph that fails too often.
            if (!g.FindPath(a, b, path))
                continue;
            ++paths;
            ASSERT_GE(path.size(), 2u);
            // The ends are compared without tolerance: the path must carry the points it was
            // given, not recomputed ones.
            EXPECT_EQ(path.front().x, a.x);
            EXPECT_EQ(path.back().y, b.y);
            for (size_t i = 1; i < path.size(); ++i)
                ASSERT_TRUE(g.Visible(path[i - 1], path[i])) << "round " << round;
        }
    }
    // At most 150 * 6 = 900 paths are possible, so over a third of the queries must lead to one.
    EXPECT_GT(paths, 300);
}

}  // namespace
