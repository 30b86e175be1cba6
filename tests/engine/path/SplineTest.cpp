// Curves: arc-length fractions, lengths, travel, control points, rebuilding.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/path/PathTestSupport.h"

using namespace engine;
using path_test::ExpectNear;
using path_test::Points;

namespace {

constexpr double PI = 3.14159265358979323846;

// Runs from (radius, 0, 0) over (0, 0, radius) to (-radius, 0, 0) at equal angles. It needs at
// least two points, because the angle is divided by points - 1.
Spline Semicircle(float radius, int points) {
    std::vector<SplinePoint> pts;
    for (int i = 0; i < points; ++i) {
        double a = PI * i / (points - 1);
        pts.push_back(
            {{float(radius * std::cos(a)), 0, float(radius * std::sin(a))}, Vector3::up()});
    }
    Spline s;
    s.Build(pts, false, false);
    return s;
}

}  // namespace

TEST(Spline, StraightLinearPathMeasuresAndTravelsExactly) {
    Spline s;
    auto pts = Points({{0, 0, 0}, {10, 0, 0}, {30, 0, 0}});
    s.Build(pts, true, false);
    EXPECT_NEAR(s.length(), 30, 1e-4);
    // Point 1 is 10 units along a path of 30, so its fraction is 1/3 although it is the middle one
    // of three points.
    EXPECT_NEAR(s.GetPointPercent(1), 1.0 / 3.0, 1e-6);
    EXPECT_DOUBLE_EQ(s.GetPointPercent(2), 1.0);
    ExpectNear(s.EvaluatePosition(0.5), {15, 0, 0}, 1e-4f);
    ExpectNear(s.Evaluate(0.1).forward, {1, 0, 0}, 1e-5f);
    ExpectNear(s.Evaluate(0.9).up, {0, 1, 0}, 1e-5f);

    EXPECT_NEAR(s.CalculateLength(0.2, 0.7), 15, 1e-4);
    EXPECT_NEAR(s.CalculateLength(0.7, 0.2), 15, 1e-4);  // either order: the stretch between
    // Fractions outside 0 to 1 are held at the ends, so this is the whole path.
    EXPECT_NEAR(s.CalculateLength(-1, 2), 30, 1e-4);

    struct Case {
        double from, distance;
        SplineDirection dir;
        double expected;
    };
    // 6 units of 30 are 0.2 of the path. A negative distance goes against the given direction, a
    // distance too long stops at the end it runs into, and zero stays where it is.
    const Case CASES[] = {
        {0.5, 6, SplineDirection::Forward, 0.7},    {0.5, 6, SplineDirection::Backward, 0.3},
        {0.5, -6, SplineDirection::Forward, 0.3},   {0.9, 100, SplineDirection::Forward, 1.0},
        {0.1, 100, SplineDirection::Backward, 0.0}, {1.0, 0, SplineDirection::Backward, 1.0},
    };
    for (const Case& c : CASES)
        EXPECT_NEAR(s.Travel(c.from, c.distance, c.dir), c.expected, 1e-6)
            << "from " << c.from << " by " << c.distance;
}

TEST(Spline, SmoothCurveThroughASemicircleHasItsLength) {
    const float r = 10;
    // 17 points give 16 segments of 11.25 degrees each.
    Spline s = Semicircle(r, 17);
    EXPECT_NEAR(s.length(), PI * r, PI * r * 0.002);
    // Arc-length fractions: the middle of the length is the top of the arc, a quarter is 45
    // degrees.
    ExpectNear(s.EvaluatePosition(0.5), {0, 0, r}, 0.02f);
    float c = r * float(std::sqrt(0.5));
    ExpectNear(s.EvaluatePosition(0.25), {c, 0, c}, 0.05f);
    EXPECT_NEAR(s.CalculateLength(0.25, 0.75), PI * r / 2, PI * r * 0.002);
    // The curve hugs the circle and its tangent is at right angles to the radius (away from the
    // end segments, whose end tangents run along the first and last chords).
    for (int i = 0; i <= 100; ++i) {
        // Runs from 1/16 to 15/16, which leaves out exactly the first and the last of the 16
        // segments.
        SplineSample smp = s.Evaluate(1.0 / 16 + i / 100.0 * 14 / 16);
        EXPECT_NEAR(smp.position.Magnitude(), r, 0.02f) << i;
        // The circle is centred on the origin, so the position itself is the radius that the
        // tangent must be square to.
        EXPECT_NEAR(Vector3::Dot(smp.forward, smp.position.Normalized()), 0, 0.02f) << i;
        EXPECT_NEAR(Vector3::Dot(smp.forward, smp.up), 0, 1e-4f) << i;
    }
    // Travel by a quarter of the arc from the start lands at 45 degrees.
    ExpectNear(s.EvaluatePosition(s.Travel(0, PI * r / 4, SplineDirection::Forward)), {c, 0, c},
               0.05f);
}

TEST(Spline, UnevenlySpacedPointsGiveNoLoopsBack) {
    // A uniform Catmull-Rom overshoots between crowded and sparse points; this one must not.
    Spline s;
    // The gaps are 1, 0.1, 8.9 and 0.2, so a very short segment lies right beside a very long one.
    auto pts = Points({{0, 0, 0}, {1, 0, 0}, {1.1f, 0, 0}, {10, 0, 0}, {10.2f, 0, 0}});
    s.Build(pts, false, false);
    // All points lie on one line, so the length equals the 10.2 between the ends only if the curve
    // does not turn back anywhere; each loop would be counted twice more.
    EXPECT_NEAR(s.length(), 10.2, 1e-3);
    float last = -1;
    for (int i = 0; i <= 400; ++i) {
        Vector3 p = s.EvaluatePosition(i / 400.0);
        // x may not fall from one sample to the next, apart from float rounding.
        EXPECT_GE(p.x, last - 1e-4f) << i;
        EXPECT_NEAR(p.y, 0, 1e-5f);
        last = p.x;
    }
}

TEST(Spline, ClosedLinearSquareReturnsToItsStart) {
    Spline s;
    auto pts = Points({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}});
    s.Build(pts, true, true);
    // The fourth side, from the last point back to the first, is not in the list; closing the path
    // adds it and makes 30 into 40.
    EXPECT_NEAR(s.length(), 40, 1e-4);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(s.GetPointPercent(i), i * 0.25, 1e-6);
    ExpectNear(s.EvaluatePosition(1), {0, 0, 0}, 1e-4f);
    // 0.875 of 40 is 35: three sides take 30, and the other 5 go down the closing side from z = 10
    // to z = 5, facing -Z.
    ExpectNear(s.EvaluatePosition(0.875), {0, 0, 5}, 1e-4f);
    ExpectNear(s.Evaluate(0.875).forward, {0, 0, -1}, 1e-5f);
}

TEST(Spline, DegenerateInputStaysFinite) {
    struct Case {
        const char* name;
        std::vector<SplinePoint> points;
        double length;
    };
    // In the last case the repeated point makes a segment of length 0, which must add nothing to
    // the 10 and must not upset its neighbours.
    const Case CASES[] = {
        {"no points", {}, 0},
        {"one point", Points({{1, 2, 3}}), 0},
        {"coincident points", Points({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}), 0},
        {"repeated point inside", Points({{0, 0, 0}, {5, 0, 0}, {5, 0, 0}, {10, 0, 0}}), 10},
    };
    for (const Case& c : CASES) {
        for (bool linear : {true, false}) {
            Spline s;
            s.Build(c.points, linear, false);
            EXPECT_NEAR(s.length(), c.length, 1e-3) << c.name;
            // NaN fails every ordering comparison and can slip through a simple clamp, so it is
            // tried beside the values outside the range. Its sample must still carry a fraction
            // from 0 to 1.
            for (double p : {-1.0, 0.0, 0.3, 0.5, 1.0, 2.0, std::nan("")}) {
                SplineSample smp = s.Evaluate(p);
                EXPECT_TRUE(std::isfinite(smp.position.x) && std::isfinite(smp.forward.x) &&
                            std::isfinite(smp.up.y))
                    << c.name << " at " << p;
                // The facing must have unit length even where the points give no direction at all,
                // since rotations are made from it.
                EXPECT_NEAR(smp.forward.Magnitude(), 1, 1e-4f) << c.name;
                EXPECT_TRUE(smp.percent >= 0 && smp.percent <= 1) << c.name;
            }
            EXPECT_TRUE(std::isfinite(s.Travel(0.5, 3, SplineDirection::Forward))) << c.name;
            // An index past the last point counts as the end of the path. A path without length
            // has only the fraction 0.
            EXPECT_DOUBLE_EQ(s.GetPointPercent(99), c.length > 0 ? 1.0 : 0.0) << c.name;
        }
    }
    Spline single;
    auto pts = Points({{1, 2, 3}});
    single.Build(pts, false, false);
    ExpectNear(single.EvaluatePosition(0.7), {1, 2, 3}, 0);
}

using SplineComputerTest = path_test::PathWorld;

TEST_F(SplineComputerTest, LocalPointsFollowTheirObjectAndEditsRebuild) {
    SplineComputer* s = MakePath({{0, 0, 0}, {0, 0, 10}});
    EXPECT_EQ(s->space(), SplineSpace::Local);
    ExpectNear(s->EvaluatePosition(1), {0, 0, 10}, 1e-4f);

    s->transform().SetPosition({5, 0, 0});
    // No rebuild is asked for. The local end (0, 0, 10) turns to (10, 0, 0) and the object's
    // position adds 5, which gives x = 15.
    s->transform().SetRotation(Quaternion::Euler(0, 90, 0));  // +Z turns to +X
    ExpectNear(s->EvaluatePosition(1), {15, 0, 0}, 1e-4f);
    ExpectNear(s->GetPointDirection(0), {1, 0, 0}, 1e-4f);

    // The position is given in the object's own space, so the length is 30 wherever the object
    // stands and however it is turned.
    s->SetPointPosition(1, {0, 0, 30});
    EXPECT_NEAR(s->CalculateLength(), 30, 1e-3);
    s->SetPoints(Points({{0, 0, 0}, {0, 0, 4}, {0, 0, 8}}));
    EXPECT_NEAR(s->GetPointPercent(1), 0.5, 1e-6);

    s->SetSpace(SplineSpace::World);  // the same numbers now read as world positions
    ExpectNear(s->EvaluatePosition(1), {0, 0, 8}, 1e-4f);
    // In world space the object's transform plays no part, so moving it must leave the curve where
    // it was.
    s->transform().SetPosition({100, 0, 0});
    ExpectNear(s->EvaluatePosition(1), {0, 0, 8}, 1e-4f);
}

TEST_F(SplineComputerTest, ACopyCarriesItsPointsAndFlags) {
    SplineComputer* s = MakePath({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}});
    // Closed and world space are both set away from what MakePath leaves, so a copy that fell back
    // to the defaults would show.
    s->SetClosed(true);
    s->SetSpace(SplineSpace::World);
    GameObject* copy = h.world().Instantiate(s->gameObject());
    auto* c = copy->GetComponent<SplineComputer>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->pointCount(), 3);
    EXPECT_TRUE(c->linear());
    EXPECT_TRUE(c->closed());
    EXPECT_EQ(c->space(), SplineSpace::World);
    // Needs the copy to have built its own curve with the flags in place: 10 + 10 plus the closing
    // side of about 14.14.
    EXPECT_NEAR(c->CalculateLength(), s->CalculateLength(), 1e-6);
}
