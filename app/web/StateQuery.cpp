/*
 * Answers a text query about a running game with JSON text, built afresh on each call. QueryState
 * picks one builder by the query's wording and turns its result into text. The object queries
 * share one test of what counts as live and one step that adds the screen point, so both judge an
 * object alike. The state query also goes outside the world: it loads the game record through the
 * asset store and looks into the data folder for the save and the event file.
 */
#include "app/web/StateQuery.h"

#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/data/AssetStore.h"
#include "engine/data/Json.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/Camera.h"
#include "engine/ui/HudLayout.h"
#include "game/kit/PublisherKit.h"
#include "game/state/GameData.h"
#include "game/state/SaveManager.h"

namespace app {
namespace {

constexpr const char* GAME_RECORD = "data/GameData.json";
// The trailing space is part of the prefix: it keeps "objects" from matching and leaves just the
// name after it, so "object Gate" looks for "Gate".
constexpr std::string_view OBJECT_QUERY = "object ";

// Counts by plain text search without parsing the events, so the file's layout does not matter.
// The quotes are part of the search text, which keeps longer names that merely contain it out of
// the count. With no path or no readable file the answer is 0.
int CountLevelStarts() {
    std::optional<std::string> path =
        engine::DataFolder::Join(game::PublisherKit::EVENTS_FILE_NAME);
    std::optional<std::string> text = path ? engine::FileSystem::ReadFile(*path) : std::nullopt;
    if (!text)
        return 0;
    int count = 0;
    // Searching on from one past the last hit is what ends the loop; from the hit itself it would
    // find the same place forever.
    for (size_t at = text->find("\"LevelStarted\""); at != std::string::npos;
         at = text->find("\"LevelStarted\"", at + 1))
        ++count;
    return count;
}

engine::Json State(engine::World& world) {
    engine::Json out = engine::Json::object();
    engine::Scene* scene = world.scenes().activeScene();
    // Without an active scene the fields stay, with -1 and an empty name, so a reader need not
    // test for them.
    out["scene"] = {{"buildIndex", scene ? scene->buildIndex() : -1},
                    {"name", scene ? scene->name() : ""}};
    out["frames"] = world.clock().frameCount();
    out["screen"] = {{"width", world.screenWidth()}, {"height", world.screenHeight()}};
    const engine::InputState& input = world.input();
    out["pointer"] = {{"x", input.pointerPosition().x},
                      {"y", input.pointerPosition().y},
                      {"held", input.pointerHeld()}};
    out["camera"] = engine::Camera::main() != nullptr;
    // When the record does not load, the whole "record" field is left out rather than filled with
    // zeros.
    if (auto record = world.Service<engine::AssetStore>().Load<game::GameData>(GAME_RECORD))
        out["record"] = {{"money", record->dataFloatAndInts.totalMoney},
                         {"guards", record->dataFloatAndInts.stickmanCount},
                         {"currentLevel", record->CurrentLevel},
                         {"fakeLevel", record->fakeLevel},
                         {"tutorialDone", record->isTutuorialDone}};
    // Join may give no path; the check before FileExists then makes the answer false instead of
    // reading an empty optional.
    std::optional<std::string> save = engine::DataFolder::Join(game::SaveManager::FILE_NAME);
    out["saveFile"] = save && engine::FileSystem::FileExists(*save);
    out["levelsStarted"] = CountLevelStarts();
    return out;
}

// The scene pointer is tested before it is used, so an object that belongs to no scene counts as
// not live.
bool IsLive(const engine::GameObject& object) {
    return object.activeInHierarchy() && object.scene() && object.scene()->live();
}

// Without a main camera nothing is added, so both "screen" and "onScreen" are missing from the
// entry.
void AddScreenPoint(engine::World& world, const engine::GameObject& object, engine::Json& out) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera)
        return;
    engine::Vector3 p = camera->WorldToScreenPoint(object.transform().position());
    out["screen"] = {{"x", p.x}, {"y", p.y}, {"z", p.z}};
    // A point behind the camera can still land within the screen's x and y, hence the test on z.
    // The far edges are outside: at a width of 800, x = 799.5 is on screen and x = 800 is not.
    out["onScreen"] = p.z > 0 && p.x >= 0 && p.y >= 0 && p.x < float(world.screenWidth()) &&
                      p.y < float(world.screenHeight());
}

// Among objects of the same name the first in the world's order wins; asking by path tells them
// apart. An object that is not live is passed over, and "found" stays false if no other matches.
engine::Json ObjectOnScreen(engine::World& world, std::string_view name) {
    engine::Json out = {{"name", std::string(name)}, {"found", false}};
    for (const auto& object : world.objects())
        if (IsLive(*object) && (object->name() == name || object->path() == name)) {
            out["found"] = true;
            AddScreenPoint(world, *object, out);
            break;
        }
    return out;
}

engine::Json Objects(engine::World& world) {
    engine::Json list = engine::Json::array();
    for (const auto& object : world.objects())
        if (IsLive(*object)) {
            engine::Json types = engine::Json::array();
            for (const auto& component : object->components())
                types.push_back(component->type().name);
            engine::Json entry = {{"path", object->path()}, {"components", std::move(types)}};
            AddScreenPoint(world, *object, entry);
            list.push_back(std::move(entry));
        }
    return {{"objects", std::move(list)}};
}

const char* KindName(engine::HudElementKind kind) {
    switch (kind) {
        case engine::HudElementKind::Target:
            return "target";
        case engine::HudElementKind::Text:
            return "text";
        case engine::HudElementKind::Image:
            break;
    }
    // Reached by Image and by any kind the switch does not list, so a new kind reads as "image"
    // until it gets its own case.
    return "image";
}

engine::Json Hud(engine::World& world) {
    const engine::ScreenInsets& in = world.safeAreaInsets();
    engine::Json list = engine::Json::array();
    // The rectangles are worked out for the same screen size and insets that are reported beside
    // them, so a reader can compare them directly.
    for (const engine::HudElement& e :
         engine::HudElementRects(world, world.screenWidth(), world.screenHeight(), in)) {
        engine::Json entry = {
            {"path", e.path},           {"kind", KindName(e.kind)}, {"worldSpace", e.worldSpace},
            {"x", e.screen.x},          {"y", e.screen.y},          {"width", e.screen.width},
            {"height", e.screen.height}};
        if (e.kind == engine::HudElementKind::Text)
            entry["textHeight"] = e.textHeight;
        list.push_back(std::move(entry));
    }
    return {{"screen", {{"width", world.screenWidth()}, {"height", world.screenHeight()}}},
            {"insets",
             {{"left", in.left}, {"right", in.right}, {"top", in.top}, {"bottom", in.bottom}}},
            {"elements", std::move(list)}};
}

}  // namespace

// The null test comes first because the later branches dereference the world. An empty query means
// "state".
std::string QueryState(engine::World* world, std::string_view what) {
    engine::Json out;
    if (!world)
        out = {{"error", "the game has not started"}};
    else if (what.empty() || what == "state")
        out = State(*world);
    else if (what == "objects")
        out = Objects(*world);
    else if (what == "hud")
        out = Hud(*world);
    else if (what.starts_with(OBJECT_QUERY))
        out = ObjectOnScreen(*world, what.substr(OBJECT_QUERY.size()));
    else
        out = {
            {"error", "unknown query; ask for \"state\", \"objects\", \"hud\" or \"object NAME\""}};
    return engine::DumpJson(out);
}

}  // namespace app
