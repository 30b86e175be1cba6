// Switches, filled images, and widgets copied from templates.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/LookAtConstraint.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiFixture.h"

namespace ui_test {
namespace {

TEST(ImageTest, FillAmountStaysInRange) {
    struct Case {
        float set, read;
    };
    // Values outside 0 to 1 read back as the nearer end: -1 as 0, 2 and infinity as 1. NaN must
    // read as 0; it needs its own case because it fails every ordered comparison, so a plain clamp
    // would let it through.
    const Case CASES[] = {{0.25f, 0.25f}, {-1, 0}, {2, 1}, {1, 1}, {0, 0}, {NAN, 0}, {INFINITY, 1}};
    for (const Case& c : CASES) {
        Image image;
        image.SetFillAmount(c.set);
        EXPECT_EQ(image.fillAmount(), c.read) << c.set;
    }
}

class ToggleTest : public UiFixture {
protected:
    ToggleTest() {
        // The base constructor has already run, so `canvas` exists here. The 50 x 50 check sits in
        // the middle of the 200 x 100 switch, so a tap at the screen centre falls inside both.
        GameObject* go = MakeWidget("switch", *canvas, {0, 0}, {200, 100});
        check = MakeWidget("check", *go->GetComponent<RectTransform>(), {0, 0}, {50, 50})
                    ->GetComponent<Image>();
        toggle = go->AddComponent<Toggle>();
        toggle->graphic = check;
        toggle->onValueChanged.AddListener(nullptr, 0, [this](bool on) { changes.push_back(on); });
    }
    Toggle* toggle = nullptr;
    Image* check = nullptr;
    std::vector<bool> changes;
};

TEST_F(ToggleTest, AClickFlipsItAndTellsTheNewState) {
    EXPECT_TRUE(toggle->isOn());
    Tap({540, 960});
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(check->enabled());
    // The check image is disabled by now, so this tap has to work through the switch's own image.
    Tap({540, 960});
    EXPECT_TRUE(check->enabled());
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));

    // A toggle that is not interactable ignores the tap: it keeps its state and the listener is
    // not called, so the list stays at two entries.
    toggle->interactable = false;
    Tap({540, 960});
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(changes.size(), 2u);
}

TEST_F(ToggleTest, SettingTellsOnlyOfChangesAndWithoutNotifyNever) {
    // The toggle starts on, so this sets the state it already has and no listener runs.
    toggle->SetIsOn(true);
    EXPECT_TRUE(changes.empty());
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(check->enabled());
    EXPECT_TRUE(changes.empty());
    // The silent call above left the toggle off, so this is a real change and is the one entry in
    // the list.
    toggle->SetIsOn(true);
    EXPECT_EQ(changes, std::vector<bool>{true});
}

TEST_F(UiFixture, CopiesKeepTheirFieldsAndPointIntoThemselves) {
    GameObject* panel = MakeWidget("panel", *canvas, {0, 0}, {200, 100});
    GameObject* eye = h.world().CreateGameObject("eye", &panel->transform());
    auto* look = panel->AddComponent<LookAtConstraint>();
    look->AddSource({eye, 0.5f});
    Image* image = panel->GetComponent<Image>();
    image->type = ImageType::Filled;
    image->fillMethod = FillMethod::Radial360;
    image->SetFillAmount(0.3f);
    Button* button = panel->AddComponent<Button>();
    button->targetGraphic = image;
    button->interactable = false;

    // Plain values are carried over as they are, while references to objects inside the panel must
    // lead to their counterparts in the copy, not back to the original.
    GameObject* copy = Instantiate(*panel, &canvas->transform());
    Image* copiedImage = copy->GetComponent<Image>();
    EXPECT_EQ(copiedImage->type, ImageType::Filled);
    EXPECT_EQ(copiedImage->fillMethod, FillMethod::Radial360);
    EXPECT_EQ(copiedImage->fillAmount(), 0.3f);
    EXPECT_FALSE(copy->GetComponent<Button>()->interactable);
    EXPECT_EQ(copy->GetComponent<Button>()->targetGraphic, copiedImage);
    ConstraintSource source = copy->GetComponent<LookAtConstraint>()->GetSource(0);
    // The eye is the panel's only child, so its counterpart is child 0 of the copy.
    EXPECT_EQ(source.sourceTransform.get(), &copy->transform().GetChild(0)->gameObject());
    EXPECT_EQ(source.weight, 0.5f);
    EXPECT_EQ(copy->GetComponent<RectTransform>()->sizeDelta, (Vector2{200, 100}));
}

}  // namespace
}  // namespace ui_test
