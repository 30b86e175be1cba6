// The game's own levels with every area bought and a full roster. Every guard, sent by a tap from
// its home slot to each area, from area to area along the row and back home, never walks through
// a turned-away car's waypoint volume, and holds its area (with the held sign up) only while it
// stands in that area's parking volume. Cars turned away at held areas keep to the road through
// their waypoints and are gone once out of sight.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/AssetRoot.h"
#include "engine/data/BuildList.h"
#include "engine/data/Json.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "game/GameTypes.h"
#include "game/guards/SelectableUnit.h"
#include "game/guards/StickmanController.h"
#include "game/guards/UnitSelections.h"
#include "game/guards/UpgradeManager.h"
#include "game/parking/CarParkAreaController.h"
#include "game/state/SaveManager.h"
#include "game/traffic/CarController.h"
#include "game/traffic/CarManager.h"
#include "tests/support/ShippedGame.h"
#include "tests/support/Support.h"
#include "tests/support/Touching.h"

namespace {

constexpr int FULL_ROSTER = 8;
// A turned-away car is removed this long after its free drive began if it never got out of sight
// past its last waypoint; one that does leaves within a few seconds.
constexpr float REJECTED_SAFETY_NET = game::CarController::REJECTED_LIFETIME;
constexpr float LEAVES_WITHIN = 10;
// Where a car stands parked in its bay: the biggest car's footprint (the bus, 1.8 x 3.9 m).
constexpr engine::Vector3 PARKED_HALF_EXTENTS{0.9f, 0.5f, 1.95f};

// The first of a kind of fault, and how often it was seen.
struct Faults {
    int count = 0;
    std::string first;
    void Add(const std::string& what) {
        if (count++ == 0)
            first = what;
    }
};

class HoldingAndWaypointsTest : public ::testing::TestWithParam<int>,
                                protected testing_support::ShippedGame {
protected:
    void SetUp() override { OpenShippedGame("carpark-guards"); }
    void TearDown() override { CloseShippedGame(); }

    // A save on `level` past the guide, every area of it bought, eight guards.
    static void SaveEverythingBought(int level) {
        std::optional<std::string> text =
            engine::FileSystem::ReadFile(engine::AssetRoot::Path("data/GameData.json"));
        ASSERT_TRUE(text);
        engine::Json record = engine::Json::parse(*text);
        record["CurrentLevel"] = level;
        record["isTutuorialDone"] = true;
        record["dataFloatAndInts"]["stickmanCount"] = FULL_ROSTER;
        for (engine::Json& area : record["levelData"][size_t(level - 1)]["carParkObjects"])
            area["isBought"] = true;
        std::optional<std::string> file = engine::DataFolder::Join(game::SaveManager::FILE_NAME);
        ASSERT_TRUE(file);
        ASSERT_TRUE(engine::FileSystem::WriteFileAtomic(*file, record.dump()));
    }

    engine::Scene& Active() { return *harness.world().scenes().activeScene(); }

    // The level without traffic, its guards home.
    void OpenLevel() {
        SaveEverythingBought(GetParam());
        engine::Random::InitState(13);
        ASSERT_TRUE(harness.world().scenes().LoadSceneNow(GetParam()));
        engine::GameObject* spawner = Active().Find("CarManager");
        ASSERT_TRUE(spawner);
        spawner->SetActive(false);  // a car would call the guards back
        for (engine::GameObject* root : Active().roots())
            root->GetComponentsInChildren(areas, true);
        ASSERT_FALSE(areas.empty());
        for (game::CarParkAreaController* area : areas)
            for (const engine::Ref<engine::GameObject>& point : area->rejectPoints) {
                ASSERT_TRUE(point) << area->gameObject().path();
                auto* box = point->GetComponent<engine::BoxCollider>();
                ASSERT_TRUE(box) << point->path();
                waypoints.push_back(box);
                // They stand still: placed once.
                waypointShapes.push_back(
                    engine::WorldShape::Place(box->Params(), box->transform()));
            }
        harness.StepFrames(1);
        ASSERT_TRUE(game::UpgradeManager::Instance());
        for (const engine::Ref<game::StickmanController>& guard :
             game::UpgradeManager::Instance()->stickmanControllers)
            guards.push_back(guard.get());
        ASSERT_EQ(guards.size(), size_t(FULL_ROSTER));
        ASSERT_TRUE(StepUntil([&] {
            for (game::StickmanController* guard : guards)
                if (!IsHome(*guard))
                    return false;
            return true;
        }));
    }

    // Within the agent's stopping distance and the arrival slack.
    static bool IsAt(const game::StickmanController& guard, engine::Vector3 place) {
        return (guard.transform().position() - place).SqrMagnitude() < 0.4f * 0.4f;
    }
    static bool IsHome(const game::StickmanController& guard) {
        return IsAt(guard, guard.startPos);
    }
    static engine::BoxCollider& ParkingVolume(const game::CarParkAreaController& area) {
        return *area.transform().Find("Coll")->gameObject().GetComponent<engine::BoxCollider>();
    }

    static engine::WorldShape ParkedCar(const game::CarParkAreaController& area) {
        engine::WorldShape box;
        box.kind = engine::ShapeKind::Box;
        box.center = ParkingVolume(area).transform().position();
        box.axes[0] = {1, 0, 0};
        box.axes[1] = {0, 1, 0};
        box.axes[2] = {0, 0, 1};
        box.halfExtents = PARKED_HALF_EXTENTS;
        return box;
    }

    // Checks every guard and area on this frame.
    void Watch() {
        for (game::StickmanController* guard : guards) {
            auto* body = guard->GetComponent<engine::Collider>();
            const engine::WorldShape shape =
                engine::WorldShape::Place(body->Params(), body->transform());
            auto where = [guard] {
                const engine::Vector3 at = guard->transform().position();
                std::ostringstream out;
                out << guard->gameObject().name() << " at (" << at.x << ", " << at.z << ") after "
                    << engine::Time::time() << " s";
                return out.str();
            };
            for (size_t k = 0; k < waypoints.size(); ++k)
                if (engine::Overlap(shape, waypointShapes[k]))
                    onWaypoint.Add(where() + " in " + waypoints[k]->gameObject().path());
            game::CarParkAreaController* area = guard->protectingCarParkArea.get();
            // The bay it walks out of and the one it walks into; any other may hold a parked car.
            Walk& walk = walks[guard];
            if (area && area != walk.to)
                walk = {walk.to, area};
            for (game::CarParkAreaController* bay : areas)
                if (bay != walk.from && bay != walk.to && engine::Overlap(shape, ParkedCar(*bay)))
                    overParkedCar.Add(where() + " over the parked car of " +
                                      bay->gameObject().path());
            if (guard->isReachedThePark &&
                (!area || !testing_support::Touching(*body, ParkingVolume(*area))))
                heldOutside.Add(where() + " holds " +
                                (area ? area->gameObject().path() : "nothing") +
                                " outside its parking volume");
        }
        for (game::CarParkAreaController* area : areas) {
            game::StickmanController* holder = area->holdingStickman.get();
            if (area->reservedArea->activeSelf() && !(holder && holder->isReachedThePark))
                signWithoutHolder.Add(area->gameObject().path() + " shows its held sign after " +
                                      std::to_string(engine::Time::time()) +
                                      " s with no guard standing in it");
        }
    }
    // Steps and watches until `done`, at most 30 s.
    bool StepUntil(const std::function<bool()>& done) {
        for (int frame = 0; frame < 30 * 60; ++frame) {
            if (done())
                return true;
            harness.Step();
            Watch();
        }
        return done();
    }

    // A press and release on the screen point of `area`'s parking volume, then one frame.
    void Tap(const game::CarParkAreaController& area) {
        const engine::Vector3 s =
            engine::Camera::main()->WorldToScreenPoint(ParkingVolume(area).transform().position());
        harness.world().input().Queue({engine::PointerAction::Press, {s.x, s.y}});
        harness.world().input().Queue({engine::PointerAction::Release, {s.x, s.y}});
        harness.Step();
    }
    // A tap on `area` that only `guard` can answer: for that frame the registry lists it alone,
    // so the tap sends it when it is free and pulls it over when it is busy. Then the guard walks
    // until it holds and on until it stands at the area.
    void Send(game::StickmanController& guard, game::CarParkAreaController& area) {
        game::UnitSelections* registry = game::UnitSelections::Instance();
        auto* unit = guard.GetComponent<game::SelectableUnit>();
        const std::vector<engine::Ref<game::SelectableUnit>> everyone = registry->unitList;
        std::vector<engine::Ref<game::SelectableUnit>> others;
        for (const engine::Ref<game::SelectableUnit>& free : registry->unitListEmpty)
            if (free.get() != unit)
                others.push_back(free);
        ASSERT_EQ(registry->unitListProtecting.size(), guard.protectingCarParkArea ? 1u : 0u);
        registry->unitList = {unit};
        registry->unitListEmpty.clear();
        if (!guard.protectingCarParkArea)
            registry->unitListEmpty.push_back(unit);
        Tap(area);
        registry->unitList = everyone;
        registry->unitListEmpty.insert(registry->unitListEmpty.end(), others.begin(), others.end());
        Watch();
        ASSERT_EQ(area.holdingStickman.get(), &guard) << area.gameObject().path();
        ASSERT_TRUE(StepUntil([&] { return guard.isReachedThePark; }))
            << guard.gameObject().name() << " never holds " << area.gameObject().path();
        ASSERT_TRUE(StepUntil([&] { return IsAt(guard, guard.targetPos); }));
    }
    // The give-up, as when a car reaches the area first: the guard walks home.
    void SendHome(game::StickmanController& guard) {
        guard.CancelGoTheProtecting();
        ASSERT_TRUE(StepUntil([&] { return IsHome(guard); })) << guard.gameObject().name();
    }

    std::vector<game::CarParkAreaController*> areas;
    std::vector<engine::BoxCollider*> waypoints;
    std::vector<engine::WorldShape> waypointShapes;
    std::vector<game::StickmanController*> guards;
    Faults onWaypoint, heldOutside, signWithoutHolder, overParkedCar;
    struct Walk {
        game::CarParkAreaController* from = nullptr;
        game::CarParkAreaController* to = nullptr;
    };
    std::map<const game::StickmanController*, Walk> walks;  // each guard's latest
};

TEST_P(HoldingAndWaypointsTest,
       GuardsKeepOffTheWaypointsAndOtherBaysAndHoldOnlyInTheirParkingVolume) {
    OpenLevel();
    for (game::StickmanController* guard : guards)
        for (game::CarParkAreaController* area : areas) {
            Send(*guard, *area);
            SendHome(*guard);
        }
    // Along the areas in their order (over the road between the rows) and back: the same walks
    // whichever guard makes them.
    game::StickmanController& guard = *guards[0];
    for (game::CarParkAreaController* area : areas)
        Send(guard, *area);
    for (auto area = areas.rbegin() + 1; area != areas.rend(); ++area)
        Send(guard, **area);
    SendHome(guard);
    EXPECT_EQ(onWaypoint.count, 0) << onWaypoint.first;
    EXPECT_EQ(heldOutside.count, 0) << heldOutside.first;
    EXPECT_EQ(signWithoutHolder.count, 0) << signWithoutHolder.first;
    EXPECT_EQ(overParkedCar.count, 0) << overParkedCar.first;
}

TEST_P(HoldingAndWaypointsTest, TurnedAwayCarsKeepToTheRoadAndLeaveTheScreen) {
    OpenLevel();
    // A car takes any waypoint volume at the place of its own first or second point for that
    // point, and volumes are switched off and on under cars as other cars are turned away: a
    // volume of another area there would turn a car round.
    for (game::CarParkAreaController* area : areas)
        for (size_t k = 0; k < 2; ++k) {
            const engine::Vector3 turn = area->rejectPoints[k]->transform().position();
            for (game::CarParkAreaController* other : areas)
                for (const engine::Ref<engine::GameObject>& point : other->rejectPoints)
                    EXPECT_TRUE(other == area ||
                                (point->transform().position() - turn).SqrMagnitude() > 0.01f)
                        << point->path() << " stands at " << area->rejectPoints[k]->path();
        }
    for (game::CarParkAreaController* area : areas)
        Tap(*area);  // the nearest free guard goes
    ASSERT_TRUE(StepUntil([&] {
        for (game::CarParkAreaController* area : areas)
            if (!area->holdingStickman || !area->holdingStickman->isReachedThePark)
                return false;
        return true;
    }));
    auto* road = Active().Find("Road")->GetComponent<engine::MeshFilter>();
    ASSERT_TRUE(road);
    const float roadZ = road->transform().position().z, halfWidth = road->size.z / 2;
    engine::GameObject* spawnerObject = Active().Find("CarManager");
    auto* spawner = spawnerObject->GetComponent<game::CarManager>();
    spawner->rejectionRate = 100;
    spawner->itCanStart = true;
    spawnerObject->SetActive(true);

    struct Drive {
        engine::Ref<game::CarController> car;
        float start = 0;
    };
    std::vector<Drive> driving;
    std::vector<game::CarController*> cars;
    int gone = 0;
    Faults offRoad, lingering;
    for (int frame = 0; frame < 60 * 60; ++frame) {
        harness.Step();
        const float now = engine::Time::time();
        cars.clear();
        for (engine::GameObject* root : Active().roots())
            root->GetComponentsInChildren(cars);
        // A car drives on its own, off the paths, from the moment its body stops being kinematic.
        for (game::CarController* car : cars) {
            auto* body = car->GetComponent<engine::Rigidbody>();
            bool known = false;
            for (const Drive& d : driving)
                known = known || d.car.get() == car;
            if (body && !body->isKinematic && !known)
                driving.push_back({car, now});
        }
        std::erase_if(driving, [&](const Drive& d) {
            game::CarController* car = d.car.get();
            if (!car) {
                ++gone;
                return true;
            }
            const engine::Vector3 at = car->transform().position();
            std::ostringstream what;
            what << car->gameObject().name() << " turned away at "
                 << car->rejectPoints[0]->transform().parent()->gameObject().path() << ", "
                 << now - d.start << " s into its drive, at (" << at.x << ", " << at.z << ")";
            if (std::abs(at.z - roadZ) > halfWidth)
                offRoad.Add(what.str());
            if (now - d.start > LEAVES_WITHIN)
                lingering.Add(what.str());
            return false;
        });
    }
    EXPECT_GE(gone, 10);
    EXPECT_EQ(offRoad.count, 0) << offRoad.first;
    EXPECT_EQ(lingering.count, 0) << lingering.first << " (the safety net takes it at "
                                  << REJECTED_SAFETY_NET << " s)";
}

INSTANTIATE_TEST_SUITE_P(Levels, HoldingAndWaypointsTest, ::testing::Values(1, 2, 3));

}  // namespace
