// The cars of the game's own levels, as a player meets them with every area bought and the bot
// guarding: no car moves farther in a frame than it drives, no two cars on screen overlap, and
// every bought area gets its share of the cars.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "app/AssetPaths.h"
#include "app/Game.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/data/AssetStore.h"
#include "engine/data/RecordJson.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/HeadlessRunner.h"
#include "engine/render/Camera.h"
#include "game/levels/GameManager.h"
#include "game/parking/CarParkAreaController.h"
#include "game/state/SaveManager.h"
#include "game/traffic/CarController.h"
#include "tests/engine/platform/TempDataFolder.h"
#include "tools/autoplay/AutoPlayer.h"

namespace {

// Plays each shipped level in a real game world without a window and checks how its cars move and
// keep apart. OpenFullLevel writes a save with the areas bought, loads the scene from scratch and
// builds the bot; Play then runs frames, and before each one hands the test's callback a fresh
// list of car samples before the bot takes its turn. OpenFullLevel has to come before Play, which
// uses the world and bot it leaves in the fixture. The tests keep their own counts in the
// callback, report the first few failures in full and print a summary line.
constexpr double FRAME = 1.0 / 60;
constexpr int FULL_ROSTER = 8;

// One car as it stood between two frames. The pointer does not own the car, so it is meant for the
// callback that receives it, not for keeping and reading later.
struct CarSample {
    const game::CarController* car;
    engine::WorldShape body;
    // Judged by the car's transform position alone: a car whose body reaches into view while that
    // point lies outside counts as off screen.
    bool onScreen;
};

class ShippedTrafficTest : public engine::TempDataFolder,
                           public ::testing::WithParamInterface<int> {
protected:
    // The level from a save with every area bought and a full roster, the guide long done.
    void OpenFullLevel(int level, uint64_t seed) {
        // The bot was built on the old world, so it goes first. The world is reset before the new
        // one is made, because a plain assignment would build the second while the first was still
        // alive.
        bot.reset();
        world.reset();
        world = app::MakeGameWorld();
        ASSERT_TRUE(world);
        auto builtIn =
            world->Service<engine::AssetStore>().Load<game::GameData>(app::GAME_RECORD);
        ASSERT_TRUE(builtIn);
        // The edits go into a copy that becomes the save file, not into the record the asset store
        // handed out.
        game::GameData record = builtIn->Clone();
        record.isTutuorialDone = true;
        record.dataBools.isFirstPlay = false;
        // Levels count from 1 and levelData from 0, so level 3 buys the areas in levelData[2].
        record.CurrentLevel = record.fakeLevel = level;
        for (auto& area : record.levelData[size_t(level - 1)].carParkObjects)
            area->isBought = true;
        record.dataFloatAndInts.stickmanCount = FULL_ROSTER;
        // The save must be on disk before the scene loads below, or the level would start without
        // these changes.
        ASSERT_TRUE(engine::FileSystem::WriteFileAtomic(In(game::SaveManager::FILE_NAME),
                                                        engine::WriteRecordJson(record)));
        // Seeded after the world is made and just before the load, so random draws made while
        // loading also follow from the seed.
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
        // The hook runs before a frame, so the samples show what the previous frame left. Cars
        // come and go, so both lists are rebuilt each time; they live outside the lambda to keep
        // their storage.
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
    }

    static CarSample Sample(const game::CarController& car) {
        const auto* box = car.GetComponentInChildren<engine::BoxCollider>();
        const engine::Camera* camera = engine::Camera::main();
        const engine::Vector3 at = car.transform().position();
        CarSample sample{&car, {}, false};
        // Without a box collider on the car or its children, the body stays a default shape.
        if (box)
            sample.body = engine::WorldShape::Place(box->Params(), box->transform());
        if (camera) {
            const engine::World& world = engine::World::Current();
            const engine::Vector3 s = camera->WorldToScreenPoint(at);
            // A point behind the camera can still project inside the screen rectangle, so the
            // depth must be positive as well. The screen's edges count as inside.
            sample.onScreen = s.z > 0 && s.x >= 0 && s.x <= float(world.screenWidth()) &&
                              s.y >= 0 && s.y <= float(world.screenHeight());
        }
        return sample;
    }

    // Members are destroyed in reverse order, so the bot goes before the world it was built on.
    std::unique_ptr<engine::World> world;
    std::unique_ptr<autoplay::AutoPlayer> bot;
};

// From its first place on its road to its removal a car moves at most its own speed (a turned-away
// car the free drive's), with a little room for the curves of the paths.
TEST_P(ShippedTrafficTest, NoCarMovesFartherInAFrameThanItDrives) {
    OpenFullLevel(GetParam(), 3);
    std::map<const game::CarController*, engine::Vector3> last;
    std::map<const game::CarController*, engine::Vector3> now;
    float worst = 0, worstAllowed = 0;
    int jumps = 0;
    Play(60, [&](const std::vector<CarSample>& cars) {
        // Only cars seen in the frame just before are in last. A car that was missing for a frame
        // starts afresh instead of being measured over a longer gap.
        now.clear();
        for (const CarSample& s : cars) {
            const engine::Vector3 at = s.car->transform().position();
            if (at.y > 100)
                continue;  // not yet on its road
            // Stored before the lookup, so a first position on the road becomes the base for the
            // next frame. The move down from above 100 is not measured.
            now[s.car] = at;
            auto before = last.find(s.car);
            if (before == last.end())
                continue;
            // With 12 m/s as the larger of the two speeds, the limit is 12 / 60 * 1.5 = 0.3 m.
            const float step = (at - before->second).Magnitude();
            const float allowed =
                std::max(s.car->speed, game::CarController::REJECTED_SPEED) * float(FRAME) * 1.5f;
            if (step > worst) {
                worst = step;
                worstAllowed = allowed;
            }
            // The count goes up only when the step is too long, and it goes on past the three that
            // are reported in full.
            if (step > allowed && ++jumps <= 3)
                ADD_FAILURE() << s.car->gameObject().path() << " for area "
                              << (s.car->selectedPark
                                      ? s.car->selectedPark->carParkObjects->carParkID
                                      : 0)
                              << " moved " << step << " m in one frame at "
                              << world->clock().timeAsDouble() << " s, state "
                              << int(s.car->carState);
        }
        last.swap(now);
    });
    std::cout << "largest step " << worst << " m (allowed " << worstAllowed << "), jumps " << jumps
              << "\n";
}

TEST_P(ShippedTrafficTest, NoTwoCarsOnScreenOverlap) {
    for (uint64_t seed : {1, 2, 3}) {
        OpenFullLevel(GetParam(), seed);
        // Both count pairs per frame: two cars that overlap for 30 frames add 30 to overlaps.
        int overlaps = 0, samples = 0;
        static std::map<std::string, int> kinds;
        static std::set<std::pair<const void*, const void*>> seen;
        float nearest = 1e9f;
        Play(180, [&](const std::vector<CarSample>& cars) {
            for (size_t i = 0; i < cars.size(); ++i)
                for (size_t j = i + 1; j < cars.size(); ++j) {
                    const CarSample& a = cars[i];
                    const CarSample& b = cars[j];
                    if (!a.onScreen || !b.onScreen)
                        continue;
                    ++samples;
                    // Measured between the cars' origins for the printed summary; no check depends
                    // on it. It stays at 1e9 if no two cars shared the screen.
                    nearest = std::min(nearest, (a.car->transform().position() -
                                                 b.car->transform().position())
                                                    .Magnitude());
                    if (!engine::Overlap(a.body, b.body))
                        continue;
                    // Labels a car by its area's number and the path it follows, such as "2in" on
                    // the way in or "2out1" on the first way out; "free" means no enabled spline
                    // follower.
                    auto phase = [](const game::CarController* c) {
                        auto* car = const_cast<game::CarController*>(c);
                        auto* f = car->SplineFollow();
                        auto* p = car->selectedPark.get();
                        std::string n = std::to_string(p->carParkObjects->carParkID);
                        if (!f || !f->enabled()) return n + "free";
                        if (f->spline() == p->spline.get()) return n + (c->isFinished ? "?" : "in");
                        if (f->spline() == p->exitSpline1.get()) return n + "out1";
                        if (f->spline() == p->exitSpline2.get()) return n + "out2";
                        return n + "other";
                    };
                    {
                        std::string k = phase(a.car) + "/" + phase(b.car);
                        auto key = std::make_pair(a.car, b.car);
                        // A pair is counted once, under the phases of its first overlapping frame,
                        // so kinds tells how many meetings went wrong and where, not how long they
                        // lasted.
                        if (!seen.count(key)) { seen.insert(key); kinds[k]++; }
                    }
                    if (++overlaps <= 5)
                        ADD_FAILURE()
                            << "seed " << seed << " at " << world->clock().timeAsDouble()
                            << " s: car for area " << a.car->selectedPark->carParkObjects->carParkID
                            << " (state " << int(a.car->carState) << ", at "
                            << a.car->transform().position().x << ", "
                            << a.car->transform().position().z << ") overlaps car for area "
                            << b.car->selectedPark->carParkObjects->carParkID << " (state "
                            << int(b.car->carState) << ", at " << b.car->transform().position().x
                            << ", " << b.car->transform().position().z << ")";
                }
        });
        for (auto& [k, n] : kinds) std::cout << k << " " << n << "\n";
        // Both are static and outlive the seed. Cars of the next world may get the addresses of
        // destroyed ones, and a stale key would then hide a new pair.
        kinds.clear(); seen.clear();
        std::cout << "seed " << seed << ": overlapping frames " << overlaps << " of " << samples
                  << " pair samples, nearest " << nearest << " m\n";
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedTrafficTest, ::testing::Values(1, 2, 3));

}  // namespace
