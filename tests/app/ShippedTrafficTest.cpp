// The cars of the game's own levels, as a player meets them with every area bought and the bot
// guarding: no car moves farther in a frame than it drives, no two cars on screen overlap, and
// every bought area gets its share of the cars.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/AssetPaths.h"
#include "app/Game.h"
#include "app/LevelRun.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/AssetStore.h"
#include "engine/data/RecordJson.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/HeadlessRunner.h"
#include "engine/render/Camera.h"
#include "game/guards/StickmanController.h"
#include "game/guards/UpgradeManager.h"
#include "game/levels/GameManager.h"
#include "game/parking/CarParkAreaController.h"
#include "game/state/SaveManager.h"
#include "game/traffic/CarController.h"
#include "tests/engine/platform/TempDataFolder.h"
#include "tools/autoplay/AutoPlayer.h"

namespace {

constexpr double FRAME = 1.0 / 60;
constexpr int FULL_ROSTER = 8;
constexpr int NEVER_AFFORDED = 1000000000;

struct CarSample {
    const game::CarController* car;
    uint64_t key;  // its handle: unlike its address, never that of a later car
    engine::WorldShape body;
    bool onScreen;
};

class ShippedTrafficTest : public engine::TempDataFolder,
                           public ::testing::WithParamInterface<int> {
protected:
    // The level from a save with every area bought and a full roster, the guide long done.
    void OpenFullLevel(int level, uint64_t seed) {
        bot.reset();
        world.reset();
        world = app::MakeGameWorld();
        ASSERT_TRUE(world);
        auto builtIn = world->Service<engine::AssetStore>().Load<game::GameData>(app::GAME_RECORD);
        ASSERT_TRUE(builtIn);
        game::GameData record = app::LevelStartRecord(*builtIn, level);
        record.dataBools.isFirstPlay = false;
        for (auto& area : record.levelData[size_t(level - 1)].carParkObjects)
            area->isBought = true;
        record.dataFloatAndInts.stickmanCount = FULL_ROSTER;
        // The next level out of reach: the bot stays on this one.
        record.levelData[size_t(level - 1)].nextLevelNeededMoney = NEVER_AFFORDED;
        ASSERT_TRUE(engine::FileSystem::WriteFileAtomic(In(game::SaveManager::FILE_NAME),
                                                        engine::WriteRecordJson(record)));
        engine::Random::InitState(seed);
        ASSERT_TRUE(world->scenes().LoadSceneNow(0));
        bot = std::make_unique<autoplay::AutoPlayer>(*world);
    }

    // Plays `seconds` of game time; `look` sees the cars between every two frames once the level
    // is up.
    void Play(double seconds, const std::function<void(const std::vector<CarSample>&)>& look) {
        engine::HeadlessRunner runner(*world);
        std::vector<game::CarController*> cars;
        std::vector<CarSample> samples;
        runner.SetBeforeFrame([&] {
            if (game::GameManager::Instance()) {
                cars.clear();
                engine::FindObjectsOfType(cars);
                samples.clear();
                for (const game::CarController* car : cars)
                    samples.push_back(Sample(*car));
                look(samples);
            }
            return bot->BeforeFrame();
        });
        runner.Run({seconds, -1});
        ASSERT_EQ(world->scenes().activeScene()->buildIndex(), GetParam());
    }

    static CarSample Sample(const game::CarController& car) {
        const engine::BoxCollider* box = car.Body();
        const engine::Camera* camera = engine::Camera::main();
        const engine::Vector3 at = car.transform().position();
        const engine::Handle handle = car.handle();
        CarSample sample{&car, uint64_t(handle.index) << 32 | handle.generation, {}, false};
        if (box)
            sample.body = engine::WorldShape::Place(box->Params(), box->transform());
        if (camera) {
            const engine::World& world = engine::World::Current();
            const engine::Vector3 s = camera->WorldToScreenPoint(at);
            sample.onScreen = s.z > 0 && s.x >= 0 && s.x <= float(world.screenWidth()) &&
                              s.y >= 0 && s.y <= float(world.screenHeight());
        }
        return sample;
    }

    // On its way in along the road, straight for at least `room` metres before its turn.
    static bool OnTheRoadFarFromItsTurn(const game::CarController& car, float room) {
        constexpr float TURN_BEFORE_BAY = 1.6f;
        const engine::Vector3 at = car.transform().position();
        return car.carState == game::CarState::Going && !car.IsRejected() &&
               car.isPassedTheBarrier && car.selectedPark && std::abs(at.z) < 0.1f &&
               car.Heading().x > 0 &&
               at.x + room < car.selectedPark->transform().position().x - TURN_BEFORE_BAY;
    }
    static int AreaOf(const game::CarController& car) {
        return car.selectedPark && car.selectedPark->carParkObjects
                   ? car.selectedPark->carParkObjects->carParkID
                   : 0;
    }
    // A turned-away car with one that is not leaving from its bay.
    static bool TurnedAwayMeetsOneNotLeaving(const game::CarController& a,
                                             const game::CarController& b) {
        return (a.IsRejected() && !b.IsLeaving()) || (b.IsRejected() && !a.IsLeaving());
    }
    static std::string Describe(const game::CarController& car) {
        const engine::Vector3 at = car.transform().position();
        return "the car for area " + std::to_string(AreaOf(car)) + " (state " +
               std::to_string(int(car.carState)) + (car.IsRejected() ? ", turned away" : "") +
               ", at " + std::to_string(at.x) + ", " + std::to_string(at.z) + ")";
    }

    std::unique_ptr<engine::World> world;
    std::unique_ptr<autoplay::AutoPlayer> bot;
};

// From its first place on its road to its removal a car moves at most its own speed (a turned-away
// car the free drive's), with a little room for the curves of the paths; and cars do leave.
TEST_P(ShippedTrafficTest, NoCarMovesFartherInAFrameThanItDrives) {
    OpenFullLevel(GetParam(), 3);
    std::map<uint64_t, engine::Vector3> last, now;
    std::set<uint64_t> left;
    int jumps = 0;
    Play(60, [&](const std::vector<CarSample>& cars) {
        now.clear();
        for (const CarSample& s : cars) {
            const engine::Vector3 at = s.car->transform().position();
            if (at.y > 100)
                continue;  // not yet on its road
            now[s.key] = at;
            if (s.car->carState == game::CarState::Leaving)
                left.insert(s.key);
            auto before = last.find(s.key);
            if (before == last.end())
                continue;
            const float step = (at - before->second).Magnitude();
            const float allowed =
                std::max(s.car->speed, game::CarController::REJECTED_SPEED) * float(FRAME) * 1.5f;
            if (step > allowed && ++jumps <= 3)
                ADD_FAILURE() << s.car->gameObject().path() << " for area " << AreaOf(*s.car)
                              << " moved " << step << " m in one frame at "
                              << world->clock().timeAsDouble() << " s (state "
                              << int(s.car->carState) << ")";
        }
        last.swap(now);
    });
    EXPECT_EQ(jumps, 0);
    EXPECT_GE(left.size(), 5u);
}

// With every area bought and the bot guarding, each bought area gets a fair share of the cars.
TEST_P(ShippedTrafficTest, EveryBoughtAreaGetsItsShareOfTheCars) {
    OpenFullLevel(GetParam(), 5);
    std::set<uint64_t> seen;
    std::map<int, int> perArea;
    Play(300, [&](const std::vector<CarSample>& cars) {
        for (const CarSample& s : cars)
            if (s.car->selectedPark && seen.insert(s.key).second)
                ++perArea[AreaOf(*s.car)];
    });
    const int areas = int(game::GameManager::Instance()
                              ->gameData->levelData[size_t(GetParam() - 1)]
                              .carParkObjects.size());
    const double mean = double(seen.size()) / areas;
    for (int id = 1; id <= areas; ++id)
        for (int id = 1; id <= areas; ++id)
            EXPECT_GE(perArea[id], 0.4 * mean) << "area " << id << " of " << areas << " got "
                                               << perArea[id] << " cars, the mean is " << mean;
}

// A few minutes of full traffic: no two cars on screen overlap (their bodies' boxes), and no car
// that has parked out its time waits long to leave. A turned-away car backs up along the road in
// and then drives off by itself; a car on its way in, or another turned-away one, may still meet
// it, which no wait of a leaving car can prevent, so such a pair is not counted.
TEST_P(ShippedTrafficTest, NoTwoCarsOnScreenOverlapAndNoneWaitsLongToLeave) {
    constexpr double LONGEST_WAIT = 120;  // a stuck car, not a slow road
    for (uint64_t seed : {1, 2, 3}) {
        OpenFullLevel(GetParam(), seed);
        int overlaps = 0;
        std::map<uint64_t, double> parkedOut;
        double longestWait = 0;
        Play(180, [&](const std::vector<CarSample>& cars) {
            const double now = world->clock().timeAsDouble();
            for (const CarSample& s : cars) {
                const bool waiting = s.car->carState == game::CarState::InPark &&
                                     s.car->fillImage &&
                                     !s.car->fillImage->gameObject().activeSelf();
                if (!waiting)
                    parkedOut.erase(s.key);
                else
                    longestWait =
                        std::max(longestWait, now - parkedOut.emplace(s.key, now).first->second);
            }
            for (size_t i = 0; i < cars.size(); ++i)
                for (size_t j = i + 1; j < cars.size(); ++j) {
                    const CarSample& a = cars[i];
                    const CarSample& b = cars[j];
                    if (!a.onScreen || !b.onScreen || !engine::Overlap(a.body, b.body) ||
                        TurnedAwayMeetsOneNotLeaving(*a.car, *b.car))
                        continue;
                    if (++overlaps <= 3)
                        ADD_FAILURE()
                            << "seed " << seed << " at " << now << " s: " << Describe(*a.car)
                            << " overlaps " << Describe(*b.car);
                }
        });
        EXPECT_EQ(overlaps, 0) << "seed " << seed;
        EXPECT_LT(longestWait, LONGEST_WAIT) << "seed " << seed;
    }
}

// A car on its way in stops for a guard walking across the road just ahead of it and drives on
// once the guard has passed; a guard standing in its way does not hold it up (it would for ever).
TEST_P(ShippedTrafficTest, ACarWaitsForAGuardWalkingAcrossItsWayButNotForOneStandingInIt) {
    OpenFullLevel(GetParam(), 5);
    constexpr float AHEAD = 2.8f;  // from the car's middle: about a metre in front of its nose
    constexpr float SIDE = 1.6f;   // the guard sets out from this far beside the road's middle
    enum class Step { FindCar, Walking, Standing, Done } step = Step::FindCar;
    game::CarController* car = nullptr;
    game::StickmanController* guard = nullptr;
    engine::Vector3 carAt, lastAt, ahead, across;
    double since = 0;
    double passedAt = -1;  // when the guard was clear of the car's way
    float stoppedFor = 0, movedAfterPass = 0, movedPastStanding = 0;
    std::vector<game::CarController*> cars;
    engine::HeadlessRunner runner(*world);
    runner.SetBeforeFrame([&] {
        if (!game::GameManager::Instance() || !game::UpgradeManager::Instance())
            return true;
        const double now = engine::Time::time();
        switch (step) {
            case Step::FindCar: {
                cars.clear();
                engine::FindObjectsOfType(cars);
                for (game::CarController* c : cars)
                    if (OnTheRoadFarFromItsTurn(*c, 2 * (AHEAD + 1))) {
                        car = c;
                        break;
                    }
                if (!car)
                    return true;
                guard = game::UpgradeManager::Instance()->stickmanControllers[0].get();
                carAt = lastAt = car->transform().position();
                ahead = carAt + engine::Vector3{AHEAD, 0, 0};
                across = {0, 0, 1};
                guard->Agent()->Warp(ahead - across * SIDE);
                guard->MoveToTarget(ahead + across * SIDE);
                step = Step::Walking;
                since = now;
                return true;
            }
            case Step::Walking: {
                const engine::Vector3 at = car->transform().position();
                const float guardSide =
                    engine::Vector3::Dot(guard->transform().position() - ahead, across);
                if (engine::Vector3::Distance(at, lastAt) < 1e-4f)
                    stoppedFor += engine::Time::deltaTime();
                lastAt = at;
                // The guard has crossed; a moment later the car is on its way again.
                if (guardSide > SIDE - 0.15f && passedAt < 0)
                    passedAt = now;
                if (passedAt >= 0 && now - passedAt > 1) {
                    movedAfterPass = engine::Vector3::Distance(at, carAt);
                    // Now one standing still right in front of it.
                    carAt = at;
                    guard->Agent()->Warp(at + car->Heading().Normalized() * AHEAD);
                    guard->Agent()->ResetPath();
                    step = Step::Standing;
                    since = now;
                }
                return now - since < 5;
            }
            case Step::Standing:
                movedPastStanding = engine::Vector3::Distance(car->transform().position(), carAt);
                if (now - since > game::CarController::WAIT_AHEAD_SECONDS + 1)
                    step = Step::Done;
                return step != Step::Done;
            case Step::Done:
                return false;
        }
        return false;
    });
    runner.Run({120, -1});
    ASSERT_TRUE(car) << "no car came along the road";
    EXPECT_GT(stoppedFor, 0.3f) << "the car drove on with a guard walking across its way";
    EXPECT_GT(movedAfterPass, 0.5f) << "the car did not drive on once the guard had passed";
    EXPECT_GT(movedPastStanding, 1.0f) << "a guard standing in its way held the car up";
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedTrafficTest, ::testing::Values(1, 2, 3));

}  // namespace
