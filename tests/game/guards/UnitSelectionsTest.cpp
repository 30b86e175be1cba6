// The guard registry: registration before the first frame, the list operations and freeing the
// nearest busy guard when every guard is busy.
#include <gtest/gtest.h>

#include "tests/game/GameplayTestSupport.h"

using game::SelectableUnit;
using game::UnitSelections;

namespace {

class UnitSelectionsTest : public game_testing::GameplayTest {
protected:
    // A registry and guards at the given x positions, registered by their first frame.
    void OpenUnits(std::vector<float> xs) {
        Open([xs](game_testing::GameplayScene& s) {
            s.AddRegistry();
            for (size_t i = 0; i < xs.size(); ++i) {
                engine::GameObject* go =
                    s.world.CreateGameObject("Unit " + std::to_string(i), s.scene);
                go->transform().SetPosition({xs[i], 0, 0});
                engine::GameObject* box = s.world.CreateGameObject("Box", &go->transform());
                go->AddComponent<SelectableUnit>()->selectBox = box;
            }
        });
        registry = UnitSelections::Instance();
        for (size_t i = 0; i < xs.size(); ++i)
            units.push_back(Find<SelectableUnit>(("Unit " + std::to_string(i)).c_str()));
    }
    using Units = std::vector<engine::Ref<SelectableUnit>>;
    Units List(const std::vector<int>& indices) const {
        Units out;
        for (int i : indices)
            out.push_back(units[size_t(i)]);
        return out;
    }

    UnitSelections* registry = nullptr;
    std::vector<SelectableUnit*> units;
};

struct BusyCase {
    const char* name;
    std::vector<float> xs;
    std::vector<int> busy;  // in order of assignment
    float hit;
    std::vector<int> empty, protecting;  // afterwards
};

class CheckSelectableStateTest : public UnitSelectionsTest,
                                 public ::testing::WithParamInterface<BusyCase> {};

}  // namespace

TEST_F(UnitSelectionsTest, GuardsRegisterAsFreeBeforeTheirFirstFrame) {
    OpenUnits({0, 1, 2});
    EXPECT_EQ(registry->unitList, List({0, 1, 2}));
    EXPECT_EQ(registry->unitListEmpty, List({0, 1, 2}));
    EXPECT_TRUE(registry->unitListProtecting.empty());
}

TEST_P(CheckSelectableStateTest, FreesTheNearestBusyGuardOnlyWhenAllAreBusy) {
    const BusyCase& c = GetParam();
    OpenUnits(c.xs);
    for (int i : c.busy)
        registry->AddProtecting(units[size_t(i)]);
    if (!c.busy.empty())
        registry->ClickSelect(units[size_t(c.busy.front())]);
    registry->CheckSelectableState({c.hit, 0, 0});
    EXPECT_EQ(registry->unitListEmpty, List(c.empty));
    EXPECT_EQ(registry->unitListProtecting, List(c.protecting));
    // A freed guard also leaves the selection.
    const bool freedTheSelected =
        c.protecting.size() < c.busy.size() && c.empty.back() == c.busy.front();
    EXPECT_EQ(registry->unitSelected.empty(), c.busy.empty() || freedTheSelected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CheckSelectableStateTest,
    ::testing::Values(BusyCase{"OneGuardFree", {0, 4, 9}, {1, 2}, 4, {0}, {1, 2}},
                      BusyCase{"NearestOfTwo", {1, 5}, {0, 1}, 4.5f, {1}, {0}},
                      // Both 4 away: the one assigned first goes, though it registered last.
                      BusyCase{"TieGoesToTheFirstAssigned", {0, 8}, {1, 0}, 4, {1}, {0}},
                      BusyCase{"NoGuards", {}, {}, 0, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UnitSelectionsTest, SelectionAndListEdits) {
    OpenUnits({0, 1});
    units[0]->Select();
    registry->ClickSelect(units[0]);
    registry->ClickSelect(units[0]);
    EXPECT_EQ(registry->unitSelected, List({0}));
    registry->DeSelectAll();
    EXPECT_TRUE(registry->unitSelected.empty());
    EXPECT_TRUE(units[0]->selectBox->activeSelf());  // boxes are the guard's business

    // A guard that is not free still joins the sent list.
    registry->AddProtecting(units[1]);
    registry->AddProtecting(units[1]);
    EXPECT_EQ(registry->unitListEmpty, List({0}));
    EXPECT_EQ(registry->unitListProtecting, List({1, 1}));
    registry->FinishTheStayingProcess(units[1]);
    EXPECT_EQ(registry->unitListEmpty, List({0, 1}));
    EXPECT_EQ(registry->unitListProtecting, List({1}));
}

TEST_F(UnitSelectionsTest, ADestroyedGuardLeavesTheFullListAndLaterTheSelection) {
    OpenUnits({0, 1});
    registry->ClickSelect(units[1]);
    engine::Destroy(&units[1]->gameObject());
    h.Step();
    EXPECT_EQ(registry->unitList, List({0}));
    EXPECT_EQ(registry->unitListEmpty.size(), 2u);  // kept: guards die only with their scene
    EXPECT_EQ(registry->unitSelected.size(), 1u);
    registry->ClickSelect(units[0]);
    EXPECT_EQ(registry->unitSelected, List({0}));
}
