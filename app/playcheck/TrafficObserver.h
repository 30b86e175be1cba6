#pragma once
// Watches the flow of cars: each bought area gets its share of the cars, no car outlives the
// longest honest life of a car, and in steady play the live objects do not keep growing.
#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

#include "app/playcheck/PlayFinding.h"
#include "app/playcheck/PlayScene.h"

namespace engine {
class World;
}

namespace app {

class TrafficObserver {
public:
    // A bought area gets at least this share of the mean cars per bought area...
    static constexpr double LEAST_SHARE = 0.4;
    // ...judged on the areas bought at least this long before the end.
    static constexpr double SHARE_SECONDS = 60;
    // The longest honest life, worked out from the roads, times this, plus the seconds below.
    static constexpr double LIFE_SLACK = 1.25;
    static constexpr double LIFE_ALLOWANCE_SECONDS = 5;
    // A car that waits for its way (out of its bay, or ahead on the road) lives longer by that
    // wait, up to this many seconds: longer, it is stuck.
    static constexpr double MOST_WAIT_SECONDS = 120;
    // Steady play: the most objects of the second half may exceed the first half's by this share.
    static constexpr double GROWTH_SHARE = 0.25;
    static constexpr double OBJECT_SAMPLE_SECONDS = 5;

    // `steady`: the run starts with everything bought, so the number of objects should level off.
    explicit TrafficObserver(bool steady) : steady_(steady) {}
    void Observe(engine::World& world, const PlayScene& scene, double time, PlayFindings& findings);
    // At the end of the run: the shares and the growth.
    void Finish(double time, PlayFindings& findings) const;

private:
    struct Car {
        double born = 0;
        double seen = 0;  // when last looked at
        double waited = 0;
        double longestLife = 0;
        bool reported = false;
    };
    struct Area {
        std::string path;
        double boughtAt = -1;
        int cars = 0;
    };
    static double LongestLife(const game::CarController& car);

    bool steady_;
    std::unordered_map<uint64_t, Car> cars_;
    std::map<int, Area> areas_;  // by area number
    std::vector<std::pair<double, size_t>> objectCounts_;
    double nextSample_ = 0;
};

}  // namespace app
