// Parking areas in a level scene: their states from the saved record, the reward, the buy button,
// the purchase at the end of the frame and the next area, the last area, and the flashes.
#include <gtest/gtest.h>

#include "engine/tween/Ease.h"
#include "tests/game/GameplayTestSupport.h"

using game::CarParkAreaController;
using game::CarType;

namespace {

// Clicks an area's buy button from its Update, as the pointer step would in that frame, and notes
// in LateUpdate whether the for-sale sign is still shown.
struct BuyProbe : engine::Component {
    // Set button and sign together before the next step, since sign is dereferenced without a
    // check. The button reference also marks the probe as armed.
    engine::Ref<engine::Button> button;
    engine::Ref<engine::GameObject> sign;
    bool clicked = false;
    bool signShownLaterInTheFrame = false;
    // The clicked flag limits the probe to one click, however many frames it lives.
    void Update() override {
        if (button && !clicked) {
            button->Click();
            clicked = true;
        }
    }
    // Runs after the frame's Update calls, so it sees the sign between the click and the end of
    // the frame. Clearing the button keeps this first reading from being overwritten in later
    // frames.
    void LateUpdate() override {
        if (clicked && button) {
            signShownLaterInTheFrame = sign->activeSelf();
            button = nullptr;
        }
    }
};

// Opens a level with numbered areas and reaches into them by object name. The helpers search the
// current world on each call, so they also work after a test opens a second scene.
class CarParkAreaTest : public game_testing::GameplayTest {
protected:
    // Areas 1..count of the given kinds (Standart when not given) with the spawner and roster.
    void OpenAreas(int count, std::vector<CarType> types = {}) {
        // Count and kinds are captured by value, so the scene builder does not depend on the
        // parameters of OpenAreas.
        Open([count, types](game_testing::GameplayScene& s) {
            s.AddLevel();
            s.AddRegistry();
            s.AddUpgrades();
            s.AddCars();
            // Ids start at 1 and the kinds at index 0. With two kinds given, area 3 has index 2,
            // which is not below 2, and becomes Standart.
            for (int id = 1; id <= count; ++id)
                s.AddArea(
                    id, size_t(id - 1) < types.size() ? types[size_t(id - 1)] : CarType::Standart);
        });
    }
    // Returns null when no object has that name. The tests dereference the result directly, so the
    // id must be one that the scene contains.
    static CarParkAreaController* Area(int id) {
        std::vector<CarParkAreaController*> all;
        // Hidden areas are inactive, so look at every object.
        for (const auto& go : engine::World::Current().objects())
            if (auto* a = go->GetComponent<CarParkAreaController>();
                a && go->name() == "Area " + std::to_string(id))
                return a;
        return nullptr;
    }
    // Passing true includes inactive children, which is needed for areas whose sign is hidden or
    // which are switched off themselves.
    static engine::Button& BuyButton(int id) {
        return *Area(id)->buyArea->GetComponentInChildren<engine::Button>(true);
    }
    static std::string& Price(int id) {
        return BuyButton(id).GetComponentInChildren<engine::Text>(true)->text;
    }
    // Reads the colour laid over the material for this one renderer, not the material's own
    // colour. It is clear once a flash has ended.
    static engine::Color Override(int id) {
        return Area(id)->GetComponent<engine::MeshRenderer>()->propertyBlock().GetColor("_Color");
    }
};

}  // namespace

TEST_F(CarParkAreaTest, StatesFollowTheSavedRecord) {
    // The built-in record has areas 1 and 2 bought. Area 3 is the first one not bought, so it
    // alone is for sale and the later ones stay hidden.
    OpenAreas(5);
    EXPECT_TRUE(Area(1)->gameObject().activeSelf());
    EXPECT_FALSE(Area(1)->buyArea->activeSelf());  // open
    EXPECT_FALSE(Area(2)->buyArea->activeSelf());
    EXPECT_TRUE(Area(3)->gameObject().activeSelf());
    EXPECT_TRUE(Area(3)->buyArea->activeSelf());  // for sale
    EXPECT_FALSE(Area(4)->gameObject().activeSelf());
    EXPECT_FALSE(Area(5)->gameObject().activeSelf());
    // Bound to the saved records themselves.
    EXPECT_EQ(Area(3)->carParkObjects, Data().levelData[0].carParkObjects[2]);
    // Hidden areas are registered as well, so the count is 5 although only three are visible.
    EXPECT_EQ(game::CarManager::Instance()->carParkAreas.size(), 5u);
}

// The level's records follow the scene: an area without a record gets one, not bought, and a
// record without an area goes, or the next-level sign would wait for it for ever.
TEST_F(CarParkAreaTest, TheLevelsRecordsAreFittedToTheScenesAreas) {
    // The built-in record holds five parking records, so areas 6 and 7 have to be given new ones.
    OpenAreas(7);
    ASSERT_EQ(Data().levelData[0].carParkObjects.size(), 7u);
    EXPECT_EQ(Area(7)->carParkObjects, Data().levelData[0].carParkObjects[6]);
    EXPECT_FALSE(Area(7)->carParkObjects->isBought);
    EXPECT_EQ(game::CarManager::Instance()->carParkAreas.size(), 7u);
    EXPECT_TRUE(engine::Log::Contains("levelData[0]: 5 parking records for 7 areas"));

    game::GameData record = game_testing::MakeRecord();
    for (auto& area : record.levelData[0].carParkObjects)
        area->isBought = true;
    // Written before the scene opens, because the level takes its record from the save file as it
    // loads.
    WriteSave(engine::WriteRecordJson(record));
    engine::Log::Clear();
    OpenAreas(3);  // all three bought; records 4 and 5 have no area
    EXPECT_EQ(Data().levelData[0].carParkObjects.size(), 3u);
    // Every remaining area is bought, so the next-level sign is up at once, without a purchase in
    // this run.
    EXPECT_TRUE(game::GameManager::Instance()->nextLevelArea->activeSelf());
    EXPECT_TRUE(engine::Log::Contains("levelData[0]: 5 parking records for 3 areas"));
}

TEST_F(CarParkAreaTest, TheRewardByKindAndIncome) {
    OpenAreas(3, {CarType::Standart, CarType::Electrical, CarType::Bus});
    const char* shown[] = {"$50", "$75", "$100"};
    for (int id = 1; id <= 3; ++id) {
        EXPECT_EQ(Area(id)->reservedAreaMoneyText->text, shown[id - 1]);
        EXPECT_FLOAT_EQ(Area(id)->rewardMoney, 50.0f * (id == 1 ? 1 : id == 2 ? 1.5f : 2));
    }
    // A guard or speed upgrade changes nothing; an income upgrade changes every enabled area.
    Counters().totalMoney = 10000;
    game::UpgradeManager::Instance()->BuyStickman();
    game::UpgradeManager::Instance()->UpgradeSpeed();
    EXPECT_EQ(Area(2)->reservedAreaMoneyText->text, "$75");
    Counters().carAreaMoneyReward = 55;
    // Index 1 is the entry that the first income upgrade moves to, so it has to be changed before
    // the upgrade is bought.
    Data().dataLists.incomeValueList[1] = 1.5f;
    game::UpgradeManager::Instance()->UpgradeIncome();
    // The new base and income give 55 × 1.5 = 82.5, shown as 83. Area 3 doubles the unrounded 82.5
    // to 165; doubling the shown 83 would have given 166, so rounding comes last.
    EXPECT_EQ(Area(1)->reservedAreaMoneyText->text, "$83");  // 82.5: halves away from zero
    EXPECT_EQ(Area(3)->reservedAreaMoneyText->text, "$165");
}

TEST_F(CarParkAreaTest, TheBuyButtonIsOnFromExactlyThePrice) {
    OpenAreas(5);
    // The amounts lie just below, at and just above the price of 100. The button follows the money
    // only when a frame runs, hence the step after each change.
    for (auto [money, on] : {std::pair{99.0f, false}, {100.0f, true}, {100.5f, true}}) {
        Counters().totalMoney = money;
        h.Step();
        EXPECT_EQ(BuyButton(3).interactable, on) << money;
        EXPECT_EQ(Price(3), "$100");
    }
    // Prices are indexed by id - 1, so index 2 belongs to area 3. A fraction is shown as it is,
    // unlike the rounded reward.
    Data().dataLists.carAreaPriceList[2] = 2.5f;
    h.Step();
    EXPECT_EQ(Price(3), "$2.5");
    // No price listed for the area: not for sale, and nothing breaks.
    Data().dataLists.carAreaPriceList.resize(2);
    // Two prices are left, at indexes 0 and 1, so area 3 has none.
    h.Step();
    EXPECT_FALSE(BuyButton(3).interactable);
    // Goes past the disabled button to check that the purchase itself refuses. The money is still
    // 100.5, so a lack of money for the old price is not the reason.
    Area(3)->BuyCarArea();
    h.Step();
    EXPECT_FALSE(Data().levelData[0].carParkObjects[2]->isBought);
    EXPECT_TRUE(Area(3)->buyArea->activeSelf());
}

TEST_F(CarParkAreaTest, APurchaseOpensTheAreaAtTheEndOfTheFrameAndTheNextOneGoesOnSale) {
    OpenAreas(5);
    Counters().totalMoney = 150;
    // Lets area 3 notice the money and switch its button on before the probe clicks it.
    h.Step();
    auto* probe = h.world().CreateGameObject("Probe")->AddComponent<BuyProbe>();
    probe->button = &BuyButton(3);
    probe->sign = Area(3)->buyArea;
    h.Step();
    // The sign outlasts the click until LateUpdate and is gone once the step has finished, which
    // places the opening at the end of the frame.
    EXPECT_TRUE(probe->signShownLaterInTheFrame);
    EXPECT_FALSE(Area(3)->buyArea->activeSelf());
    EXPECT_FLOAT_EQ(Counters().totalMoney, 50);
    EXPECT_TRUE(Data().levelData[0].carParkObjects[2]->isBought);
    EXPECT_EQ(Data().dataFloatAndInts.carAreaCount, 0);
    // Area 4 was hidden; now it is for sale, and area 5 stays hidden.
    EXPECT_TRUE(Area(4)->gameObject().activeSelf());
    EXPECT_TRUE(Area(4)->buyArea->activeSelf());
    EXPECT_EQ(Area(4)->reservedAreaMoneyText->text, "$50");
    EXPECT_FALSE(Area(5)->gameObject().activeSelf());
    EXPECT_FALSE(game::GameManager::Instance()->nextLevelArea->activeSelf());
    // The price text and button state of the newly opened area are filled in by its next frame.
    // The 50 left is below its price of 200, so the button stays off.
    h.Step();
    EXPECT_EQ(Price(4), "$200");
    EXPECT_FALSE(BuyButton(4).interactable);
}

TEST_F(CarParkAreaTest, BuyingTheLastAreaFiresTheHookOnceAndOpensNothing) {
    game::GameData record = game_testing::MakeRecord();
    // Indexes 2 and 3 are areas 3 and 4. With the first two already bought, only area 5 is left to
    // buy.
    for (int i = 2; i < 4; ++i)
        record.levelData[0].carParkObjects[size_t(i)]->isBought = true;
    // Has to come before the scene opens, since the level starts from the built-in record when
    // there is no save file.
    SetBuiltIn(record);
    OpenAreas(5);
    int fired = 0;
    game::GameManager::Instance()->OnAllAreaUnlocked.AddListener(nullptr, 1, [&] { ++fired; });
    Counters().totalMoney = 350;
    h.Step();
    ASSERT_TRUE(BuyButton(5).interactable);
    BuyButton(5).Click();
    // The hook has already fired inside the click, before any frame has run, whereas the sign is
    // checked only after the steps below.
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(game::GameManager::Instance()->nextLevelArea->activeSelf());
    // The end-of-frame part of the purchase runs in these frames and must not fire the hook a
    // second time.
    h.StepFrames(2);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(Area(5)->buyArea->activeSelf());
}

TEST_F(CarParkAreaTest, HoldingAndLeaving) {
    OpenAreas(2);
    game::StickmanController* guard =
        game::UpgradeManager::Instance()->stickmanControllers[0].get();
    Area(1)->ProtectTheArea(guard);
    EXPECT_EQ(Area(1)->holdingStickman, guard);
    EXPECT_FALSE(Area(1)->isEmpty);
    // Switched on by hand so that the check after leaving shows it being hidden.
    Area(1)->reservedArea->SetActive(true);
    Area(1)->LeaveFromTheArea(guard);
    EXPECT_EQ(Area(1)->holdingStickman, nullptr);
    EXPECT_FALSE(Area(1)->reservedArea->activeSelf());
    EXPECT_TRUE(Area(1)->isEmpty);
}

TEST_F(CarParkAreaTest, ListenersComeAndGoWithTheEnabledState) {
    OpenAreas(3);
    auto& upgrades = game::UpgradeManager::Instance()->OnAnyUpgrade;
    const int listening = upgrades.listenerCount();
    // One listener for each enabled area.
    EXPECT_EQ(listening, 3);
    EXPECT_EQ(BuyButton(3).onClick.listenerCount(), 1);
    Area(3)->gameObject().SetActive(false);
    EXPECT_EQ(upgrades.listenerCount(), 2);
    EXPECT_EQ(BuyButton(3).onClick.listenerCount(), 0);
    // Enabling again must bring back exactly one listener of each kind. A leftover from before
    // would make one click run the handler twice.
    Area(3)->gameObject().SetActive(true);
    EXPECT_EQ(upgrades.listenerCount(), 3);
    EXPECT_EQ(BuyButton(3).onClick.listenerCount(), 1);
}

TEST_F(CarParkAreaTest, AFlashEasesToItsColourAndBackToNothing) {
    // The library entry is set before the areas are created. With the Blend tint, a clear override
    // leaves the material's own colour visible, which the last check relies on.
    engine::MaterialLibrary::Set(
        game_testing::AREA_MATERIAL,
        {{0.3f, 0.3f, 0.8f, 1}, engine::Shading::Lit, engine::TintMode::Blend});
    OpenAreas(2);
    auto* mesh = Area(1)->GetComponent<engine::MeshRenderer>();
    const engine::Color material{0.3f, 0.3f, 0.8f, 1};
    EXPECT_FALSE(mesh->propertyBlock().HasColor("_Color"));
    EXPECT_EQ(mesh->EffectiveColor(), material);
    Area(1)->SetMaterialAvailable();
    // Half a second is part of the way through the one-second ease towards the flash colour. The
    // following half second reaches the peak.
    h.StepSeconds(0.5);
    EXPECT_NE(mesh->EffectiveColor(), material);
    h.StepSeconds(0.5);
    const engine::Color peak = Override(1);
    EXPECT_NEAR(peak.g, 1, 1e-3f);
    EXPECT_NEAR(peak.a, 0.8f, 1e-3f);
    // The way back also takes one second; the extra 0.05 s makes sure that the last frame of it
    // has run.
    h.StepSeconds(1.05);
    EXPECT_EQ(Override(1), engine::Color::clear());
    EXPECT_EQ(mesh->EffectiveColor(), material);
}

// Each flash lasts 2 s, one out and one back. The second starts at 0.5 s and so ends at 2.5 s, and
// the checks at 2, 2.45 and 2.55 s lie around these ends.
TEST_F(CarParkAreaTest, TwoRefusedTapsHalfASecondApartOverlap) {
    OpenAreas(2);
    Area(1)->SetMaterialUnAvailable();
    h.StepSeconds(0.5);
    Area(1)->SetMaterialUnAvailable();
    h.StepSeconds(1.5);  // 2 s: the first flash is over, the second is on its way back
    // Half way back from red under the default ease.
    EXPECT_NEAR(Override(1).r, 1 - engine::Evaluate(engine::DEFAULT_EASE, 0.5f), 0.02f);
    // At 2.45 s only the second flash can still be colouring the area, so the end of the first has
    // not cut it short.
    h.StepSeconds(0.45);
    EXPECT_GT(Override(1).a, 0);
    h.StepSeconds(0.1);  // 2.55 s
    EXPECT_EQ(Override(1), engine::Color::clear());
}

TEST_F(CarParkAreaTest, AnAreaWithoutItsRecordIsReported) {
    Open([](game_testing::GameplayScene& s) {
        s.AddLevel();
        s.AddCars();
        // The two areas fail in different ways: without a record only the component is disabled,
        // while an id below 1 leaves the whole object inactive.
        s.AddArea(1)->carParkObjects = nullptr;
        s.AddArea(2)->carParkObjects->carParkID = 0;
    });
    EXPECT_TRUE(engine::Log::Contains(
        "CarParkAreaController on Area 1: carParkObjects is not set; the area stays off"));
    EXPECT_TRUE(engine::Log::Contains(
        "CarParkAreaController on Area 2: carParkObjects.carParkID 0 is below 1"));
    EXPECT_FALSE(Area(1)->enabled());
    EXPECT_FALSE(Area(2)->gameObject().activeSelf());
    EXPECT_TRUE(game::CarManager::Instance()->carParkAreas.size() == 1);
    // A frame must still run with both faulty areas in the scene.
    h.Step();
}

TEST_F(CarParkAreaTest, StatesComeFromTheSaveFile) {
    game::GameData saved = game_testing::MakeRecord();
    // The built-in record has area 3 not bought, so finding it open, with area 4 next for sale,
    // proves that the file was used.
    saved.levelData[0].carParkObjects[2]->isBought = true;
    WriteSave(engine::WriteRecordJson(saved));
    OpenAreas(5);
    EXPECT_FALSE(Area(3)->buyArea->activeSelf());
    EXPECT_TRUE(Area(4)->gameObject().activeSelf());
    EXPECT_TRUE(Area(4)->buyArea->activeSelf());
    EXPECT_FALSE(Area(5)->gameObject().activeSelf());
}

TEST_F(CarParkAreaTest, AnAreaHiddenDuringAnUpgradeCatchesUpWhenItOpens) {
    OpenAreas(5);
    Counters().totalMoney = 1000;
    // The upgrade event reaches enabled areas only: area 3 recalculates 50 × 1.2 = 60, while
    // hidden area 4 keeps its empty text.
    game::UpgradeManager::Instance()->UpgradeIncome();  // income 1.2: $60
    EXPECT_EQ(Area(3)->reservedAreaMoneyText->text, "$60");
    EXPECT_EQ(Area(4)->reservedAreaMoneyText->text, "");
    Area(3)->BuyCarArea();
    h.Step();
    // Area 4 missed the event, so it must work out its reward from the current income when it is
    // enabled.
    EXPECT_EQ(Area(4)->reservedAreaMoneyText->text, "$60");
}
