// The autoplay bot plays the end-to-end test game (tests/e2e/game: the boot scene and two level
// scenes with the full gameplay set-up) headless from a fresh data folder, through taps and
// clicks only, while the tests watch the record, the save file, the cars and the live objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/data/AssetRoot.h"
#include "engine/data/BuildList.h"
#include "engine/data/Json.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/HeadlessRunner.h"
#include "game/GameTypes.h"
#include "game/hud/UIManager.h"
#include "game/levels/GameManager.h"
#include "game/parking/CarParkAreaController.h"
#include "game/traffic/CarController.h"
#include "game/tutorial/TutorialManager.h"
#include "tests/support/Support.h"
#include "tools/autoplay/AutoPlayer.h"

namespace {

namespace fs = std::filesystem;

constexpr double STUCK_SECONDS = 60;  // a car lives about 25 s, a turned-away one at most 31 s

class AutoplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir = fs::temp_directory_path() /
                  ("carpark-e2e-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
        engine::DataFolder::SetOverride(dataDir.string());
        assetsBefore = engine::AssetRoot::Dir();
        engine::AssetRoot::Set("tests/e2e/game");
        engine::Random::InitState(11);
        engine::RegisterEngineTypes();
        game::RegisterGameTypes();
        world = std::make_unique<engine::World>();
        std::vector<engine::SceneSource> scenes;
        ASSERT_TRUE(engine::LoadBuildList("build.json", scenes));
        world->scenes().SetBuildList(std::move(scenes));
        ASSERT_TRUE(world->scenes().LoadSceneNow(0));
        bot = std::make_unique<autoplay::AutoPlayer>(*world);
        engine::Log::SetEcho(false);
    }
    void TearDown() override {
        bot.reset();
        world.reset();
        engine::Log::SetEcho(true);
        // Later tests in this program read the game's own assets and data folder.
        engine::AssetRoot::Set(assetsBefore);
        engine::DataFolder::SetOverride("");
        fs::remove_all(dataDir);
    }

    // Plays for `seconds` of game time; `check` runs before every frame and may stop the run.
    void Play(double seconds, const std::function<bool()>& check = nullptr) {
        engine::HeadlessRunner runner(*world);
        runner.SetBeforeFrame([&] {
            if (check && !check())
                return false;
            return bot->BeforeFrame();
        });
        runner.Run({seconds, -1});
    }
    static game::GameData* Record() {
        game::GameManager* level = game::GameManager::Instance();
        return level && level->gameData ? &*level->gameData : nullptr;
    }
    int SceneIndex() const {
        engine::Scene* scene = world->scenes().activeScene();
        return scene ? scene->buildIndex() : -1;
    }

    fs::path dataDir;
    std::string assetsBefore;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<autoplay::AutoPlayer> bot;
};

}  // namespace

TEST_F(AutoplayTest, TheTutorialEndsWithArea3BoughtAndTheUpgradePanelOpen) {
    Play(900, [] {
        game::GameData* record = Record();
        return !(record && record->isTutuorialDone);
    });
    game::GameData* record = Record();
    ASSERT_TRUE(record);
    ASSERT_TRUE(record->isTutuorialDone);
    EXPECT_TRUE(record->levelData[0].carParkObjects[2]->isBought);
    Play(world->clock().timeAsDouble() + 0.2);
    game::UIManager* hud = game::UIManager::Instance();
    ASSERT_TRUE(hud);
    EXPECT_TRUE(hud->gameobjects.UpgradePanel->activeInHierarchy());
    EXPECT_EQ(hud->gameobjects.UpgradePanel->GetComponent<engine::Animator>()->currentStateName(),
              "Open");
    EXPECT_GT(bot->stats().taps, 0);
    EXPECT_GT(bot->stats().clicks, 0);
}

// The bot keeps the world's areas between look-ups and reads again only which of them are active:
// areas switched off are left alone, and switched on again they are played.
TEST_F(AutoplayTest, AreasSwitchedOffAndOnAgainAreSeenAtTheNextLookUp) {
    Play(60, [] { return !Record(); });  // up to the level's first frame
    std::vector<game::CarParkAreaController*> areas;
    engine::FindObjectsOfType(areas);
    ASSERT_FALSE(areas.empty());
    for (game::CarParkAreaController* area : areas)
        area->gameObject().SetActive(false);
    const auto actions = [this] { return bot->stats().taps + bot->stats().clicks; };
    const int before = actions();
    Play(world->clock().timeAsDouble() + 10);
    EXPECT_EQ(actions(), before);
    for (game::CarParkAreaController* area : areas)
        area->gameObject().SetActive(true);
    const uint64_t version = engine::Transform::hierarchyVersion();
    Play(world->clock().timeAsDouble() + 0.5);  // 30 idle decisions: a look-up or two
    EXPECT_GT(actions(), before);
    EXPECT_EQ(engine::Transform::hierarchyVersion(), version) << "nothing but activity changed";
}

TEST_F(AutoplayTest, Level1IsCompletedAndLevel2Opens) {
    Play(3600, [this] { return SceneIndex() != 2; });
    ASSERT_EQ(SceneIndex(), 2);
    std::optional<std::string> events =
        engine::FileSystem::ReadFile((dataDir / "events.jsonl").string());
    ASSERT_TRUE(events);
    EXPECT_NE(events->find(R"({"event":"LevelCompleted","level":1,"customData":""})"),
              std::string::npos);
    game::GameData* record = Record();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->CurrentLevel, 2);
    EXPECT_EQ(record->dataFloatAndInts.stickmanCount, 1);  // the roster starts again
}

// Two hours of play: every change of the money is a payout or a listed price, every save holds
// the running total, no car outlives its road, and the live objects stay bounded.
TEST_F(AutoplayTest, TwoHoursOfPlayKeepTheBooksTheRoadsAndTheObjects) {
    double payouts = 0, purchases = 0, start = -1;
    float last = 0;
    std::vector<double> recentTotals;     // the running total over the last two seconds of frames
    std::map<uint64_t, double> carsSeen;  // handle -> game time first seen
    std::vector<game::CarController*> cars;
    size_t firstHourMax = 0, secondHourMax = 0;
    int saves = 0;
    std::string lastSave;
    const fs::path saveFile = dataDir / "GameDatax1.txt";
    Play(7200, [&] {
        const double now = world->clock().timeAsDouble();
        game::GameData* record = Record();
        if (!record)
            return true;
        const float money = record->dataFloatAndInts.totalMoney;
        if (start < 0) {
            start = money;
            last = money;
        }
        const float delta = money - last;
        if (delta > 0) {
            payouts += delta;
        } else if (delta < 0) {
            // A purchase, perhaps with a car's payout (the reward at some income level) landing
            // in the same frame.
            const game::DataLists& lists = record->dataLists;
            const float reward = float(record->dataFloatAndInts.carAreaMoneyReward);
            const auto explains = [&](float price) {
                const float paidMeanwhile = delta + price;
                if (std::abs(paidMeanwhile) < 1e-3f)
                    return true;
                for (float income : lists.incomeValueList)
                    for (int cars = 1; cars <= 2; ++cars)
                        if (std::abs(paidMeanwhile - cars * reward * income) < 1e-3f)
                            return true;
                return false;
            };
            std::vector<float> prices;
            for (const auto* list : {&lists.carAreaPriceList, &lists.stickmanPriceList,
                                     &lists.speedPriceList, &lists.incomePriceList})
                prices.insert(prices.end(), list->begin(), list->end());
            for (const game::LevelData& level : record->levelData)
                prices.push_back(float(level.nextLevelNeededMoney));
            const auto price = std::find_if(prices.begin(), prices.end(), explains);
            if (price == prices.end()) {
                ADD_FAILURE() << "money fell by " << -delta << " at " << now;
            } else {
                purchases += *price;
                payouts += delta + *price;
            }
        }
        last = money;
        recentTotals.push_back(start + payouts - purchases);
        if (recentTotals.size() > 120)
            recentTotals.erase(recentTotals.begin());
        EXPECT_NEAR(money, start + payouts - purchases, 0.01 + 1e-5 * std::abs(money));

        if (world->clock().frameCount() % 30 == 0) {
            std::optional<std::string> text = engine::FileSystem::ReadFile(saveFile.string());
            if (text && *text != lastSave) {
                lastSave = *text;
                ++saves;
                const double saved = engine::Json::parse(*text)["dataFloatAndInts"]["totalMoney"];
                bool matches = false;
                for (double total : recentTotals)
                    matches = matches || std::abs(total - saved) < 0.01 + 1e-5 * std::abs(total);
                EXPECT_TRUE(matches) << "saved " << saved << " at " << now;
            }
        }
        if (world->clock().frameCount() % 60 == 0) {
            cars.clear();
            engine::FindObjectsOfType(cars);
            for (game::CarController* car : cars) {
                const uint64_t key =
                    (uint64_t(car->handle().generation) << 32) | car->handle().index;
                auto [it, fresh] = carsSeen.emplace(key, now);
                EXPECT_LT(now - it->second, STUCK_SECONDS) << car->gameObject().path() << " stuck";
            }
            (now < 3600 ? firstHourMax : secondHourMax) =
                std::max(now < 3600 ? firstHourMax : secondHourMax, world->objectCount());
        }
        return !HasFailure();  // one broken frame is enough to look at
    });
    EXPECT_GT(saves, 100);
    EXPECT_GT(payouts, 0);
    EXPECT_GT(purchases, 0);
    EXPECT_LE(secondHourMax, firstHourMax + firstHourMax / 5);
}
