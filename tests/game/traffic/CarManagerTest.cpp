// The spawner's settings: its defaults, opening the next area and the check of the area order.
#include <gtest/gtest.h>

#include "tests/game/GameplayTestSupport.h"

using game::CarManager;

namespace {

class CarManagerTest : public game_testing::GameplayTest {};

}  // namespace

TEST_F(CarManagerTest, ANewSpawnerHasEmptyListsAndTheDefaultSettings) {
    CarManager cars;
    EXPECT_TRUE(cars.carStandartPrefabs.empty());
    EXPECT_TRUE(cars.carElectricalPrefabs.empty());
    EXPECT_TRUE(cars.carBusPrefabs.empty());
    EXPECT_TRUE(cars.carParkAreas.empty());
    EXPECT_EQ(cars.carSpawnInterval, (engine::Vector2{0.5f, 3}));
    EXPECT_EQ(cars.rejectionRate, 30);
    EXPECT_FALSE(cars.itCanStart);
}

TEST_F(CarManagerTest, OpensTheAreaAfterTheGivenOneAndNothingPastTheList) {
    Open([](game_testing::GameplayScene& s) {
        s.AddLevel();
        s.AddCars();
        for (int id = 1; id <= 5; ++id)
            s.AddArea(id);
    });
    CarManager* cars = CarManager::Instance();
    ASSERT_EQ(cars->carParkAreas.size(), 5u);
    auto active = [&](int index) {
        return cars->carParkAreas[size_t(index)]->gameObject().activeSelf();
    };
    // Areas 1 and 2 are bought, 3 is for sale, 4 and 5 are hidden.
    EXPECT_TRUE(active(2));
    EXPECT_FALSE(active(3));
    EXPECT_FALSE(active(4));
    // carId 4 names the last area: there is none after it.
    for (int carId : {-1, 4, 5, 100})
        cars->OpenNextCarArea(carId);
    EXPECT_FALSE(active(3));
    EXPECT_FALSE(active(4));
    cars->OpenNextCarArea(2);
    EXPECT_TRUE(active(3));
    EXPECT_FALSE(active(4));
}

TEST_F(CarManagerTest, AreasOutOfNumberOrderAreReported) {
    Open([](game_testing::GameplayScene& s) {
        s.AddLevel();
        s.AddCars();
        s.AddArea(2);
        s.AddArea(1);
        s.cars->carParkAreas.push_back(nullptr);
    });
    EXPECT_TRUE(engine::Log::Contains(
        "CarManager on CarManager: carParkAreas[0] is area 2, not area 1; areas must be listed in "
        "number order"));
    EXPECT_TRUE(engine::Log::Contains("carParkAreas[2] names no parking area"));
}
