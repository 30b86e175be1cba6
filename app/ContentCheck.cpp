/*
 * Checks the game record, the level scenes and the loaded materials against each other, logs each
 * mismatch as an error and returns how many there were. CheckContent starts with the record by
 * itself, then builds the level scenes one by one and runs a LevelCheck on each. Run needs the
 * scene's level record first, because the areas are compared with it, and the areas in number
 * order are in turn what the spawner is compared with. Most checks go on after a problem, so one
 * pass can report many. The materials must be loaded beforehand, or their names would not be
 * found.
 */
#include "app/ContentCheck.h"

#include <set>
#include <string>
#include <vector>

#include "app/AssetPaths.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/AssetRoot.h"
#include "engine/data/Json.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/guards/UpgradeManager.h"
#include "game/hud/UIManager.h"
#include "game/levels/GameManager.h"
#include "game/parking/CarParkAreaController.h"
#include "game/state/RecordRepair.h"
#include "game/traffic/CarManager.h"

namespace app {
namespace {

// The scene files of the build list, by build index; the engine's loader already checked them.
std::vector<std::string> SceneFiles() {
    // The position in the result is the build index, so an entry that is not a string stays as an
    // empty name instead of being dropped. A file that cannot be read or parsed gives an empty
    // list, and the caller then names the scenes in another way.
    std::vector<std::string> files;
    std::optional<std::string> text =
        engine::FileSystem::ReadFile(engine::AssetRoot::Path(BUILD_LIST));
    if (!text)
        return files;
    engine::Json list = engine::Json::parse(*text, nullptr, false);
    if (list.is_object() && list.contains("scenes") && list["scenes"].is_array())
        for (const engine::Json& f : list["scenes"])
            files.push_back(f.is_string() ? f.get<std::string>() : std::string());
    return files;
}

template <class T>
std::vector<T*> AllOf(const engine::Scene& scene) {
    // One list is passed along for all roots, so this depends on GetComponentsInChildren adding to
    // it.
    std::vector<T*> out;
    for (engine::GameObject* root : scene.roots())
        root->GetComponentsInChildren<T>(out, true);
    return out;
}

// Checks a single level scene and counts its problems. It keeps references to the record and to
// the set of checked templates, so both must outlive it.
class LevelCheck {
public:
    LevelCheck(std::string file, const game::GameData& record,
               std::set<const engine::GameObject*>& checkedTemplates)
        : file_(std::move(file)), record_(record), checkedTemplates_(checkedTemplates) {}

    int problems() const { return problems_; }

    // Without a single GameManager and a valid level number there is nothing to compare the scene
    // with, so the rest is skipped after that one problem.
    void Run(const engine::Scene& scene) {
        const game::GameManager* found = TheOne<game::GameManager>(scene, "GameManager");
        if (!found)
            return;
        const game::GameManager& manager = *found;
        int32_t level = manager.usingLevelData;
        // Level numbers start at 1, so level 3 reads levelData[2]. Testing for less than 1 first
        // keeps a negative number from turning into a huge size_t.
        if (level < 1 || size_t(level) > record_.levelData.size()) {
            Problem(manager.gameObject().path(), "GameManager.usingLevelData",
                    std::to_string(level) + " has no level record (the record has " +
                        std::to_string(record_.levelData.size()) + ")");
            return;
        }
        const game::LevelData& levelRecord = record_.levelData[size_t(level - 1)];
        std::vector<game::CarParkAreaController*> areas = Areas(scene, levelRecord, level);
        Spawner(scene, areas);
        Roster(scene);
        // Called just for the problem it reports; the component itself is not needed.
        TheOne<game::UIManager>(scene, "UIManager");
        for (engine::GameObject* root : scene.roots())
            Materials(*root, "");
    }

private:
    // The scene's only component of type T; null, and a problem said, when it has none or more.
    template <class T>
    T* TheOne(const engine::Scene& scene, const char* type) {
        std::vector<T*> all = AllOf<T>(scene);
        if (all.size() == 1)
            return all.front();
        Problem("", type, "a level scene holds exactly one, not " + std::to_string(all.size()));
        return nullptr;
    }

    // Logging and counting are done together so that the count returned matches the errors shown.
    // An empty path is for problems of the scene as a whole, which no one object can be blamed
    // for.
    void Problem(const std::string& path, const std::string& field, const std::string& what) {
        engine::Log::Error(file_ + ": " + (path.empty() ? "" : path + ": ") + field + ": " + what);
        ++problems_;
    }

    // Areas numbered 1 to n, one per parking record of the level; the result is in number order.
    std::vector<game::CarParkAreaController*> Areas(const engine::Scene& scene,
                                                    const game::LevelData& levelRecord, int level) {
        // One slot per parking record, null until an area claims it. Slots can still be null in
        // the result, so callers must test them.
        const size_t count = levelRecord.carParkObjects.size();
        std::vector<game::CarParkAreaController*> byNumber(count, nullptr);
        for (game::CarParkAreaController* area : AllOf<game::CarParkAreaController>(scene)) {
            const std::string path = area->gameObject().path();
            if (!area->carParkObjects) {
                Problem(path, "CarParkAreaController.carParkObjects", "not set");
                continue;
            }
            // With 3 records and areas numbered 1, 2 and 2, the second 2 is reported as a
            // duplicate and the loop at the end reports 3 as missing: one wrong number, two
            // problems.
            int32_t id = area->carParkObjects->carParkID;
            if (id < 1 || size_t(id) > count) {
                Problem(path, "CarParkAreaController.carParkObjects.carParkID",
                        std::to_string(id) + " is outside 1 to " + std::to_string(count) +
                            " (level record " + std::to_string(level) + ")");
                continue;
            }
            // The first area found keeps the number; a later one is reported and left out.
            if (byNumber[size_t(id - 1)]) {
                Problem(path, "CarParkAreaController.carParkObjects.carParkID",
                        std::to_string(id) + " is also the number of " +
                            byNumber[size_t(id - 1)]->gameObject().path());
                continue;
            }
            byNumber[size_t(id - 1)] = area;
            // An area without a spline keeps its slot, since its number is right; otherwise it
            // would be reported as missing too.
            if (!area->spline)
                Problem(path, "CarParkAreaController.spline", "not set; cars have no road in");
        }
        for (size_t i = 0; i < count; ++i)
            if (!byNumber[i])
                Problem("", "CarParkAreaController",
                        "no area has number " + std::to_string(i + 1) + " (level record " +
                            std::to_string(level) + " has " + std::to_string(count) + ")");
        return byNumber;
    }

    void Spawner(const engine::Scene& scene,
                 const std::vector<game::CarParkAreaController*>& areas) {
        const game::CarManager* spawner = TheOne<game::CarManager>(scene, "CarManager");
        if (!spawner)
            return;
        const game::CarManager& cars = *spawner;
        const std::string path = cars.gameObject().path();
        // x is the minimum and y the maximum. Equal values pass, which gives a fixed interval.
        if (cars.carSpawnInterval.x > cars.carSpawnInterval.y || cars.carSpawnInterval.x < 0)
            Problem(path, "CarManager.carSpawnInterval",
                    "the minimum is above the maximum or below 0");
        // `areas` has the length of the level's parking records, so this compares the spawner's
        // list with the record and not with the number of areas found in the scene.
        if (cars.carParkAreas.size() != areas.size())
            Problem(path, "CarManager.carParkAreas",
                    "lists " + std::to_string(cars.carParkAreas.size()) + " areas, the level has " +
                        std::to_string(areas.size()));
        // The spawner's list must be in number order: entry 0 is area 1, entry 1 is area 2. The
        // loop ends with the shorter list, as a difference in length has just been reported.
        for (size_t i = 0; i < cars.carParkAreas.size() && i < areas.size(); ++i)
            if (areas[i] && cars.carParkAreas[i].get() != areas[i])  // a missing one is told
                Problem(path, "CarManager.carParkAreas[" + std::to_string(i) + "]",
                        "is not area number " + std::to_string(i + 1));
        // Holds a reference to the spawner's own list, so nothing is copied.
        struct Kind {
            game::CarType type;
            const char* field;
            const std::vector<engine::Ref<engine::GameObject>>& list;
        };
        const Kind kinds[] = {
            {game::CarType::Standart, "carStandartPrefabs", cars.carStandartPrefabs},
            {game::CarType::Electrical, "carElectricalPrefabs", cars.carElectricalPrefabs},
            {game::CarType::Bus, "carBusPrefabs", cars.carBusPrefabs}};
        for (const Kind& kind : kinds) {
            // The materials of every listed template are checked, even for a kind that this level
            // does not use.
            for (const auto& entry : kind.list)
                TemplateMaterials(entry.get());
            // A list has to be filled only if an area of the level takes that kind of car. A level
            // without a Bus area may leave carBusPrefabs empty, but with one, a single unset entry
            // is already a problem.
            bool used = false;
            for (const game::CarParkAreaController* area : areas)
                used = used || (area && area->carType == kind.type);
            bool empty = kind.list.empty();
            for (const auto& entry : kind.list)
                empty = empty || !entry;
            if (used && empty)
                Problem(path, std::string("CarManager.") + kind.field,
                        "empty or with an unset entry, but the level has areas of that kind");
        }
    }

    // Unlike GameManager, CarManager and UIManager, this one need not be there exactly once: a
    // scene without any passes, and if there are several, each is checked.
    void Roster(const engine::Scene& scene) {
        for (game::UpgradeManager* roster : AllOf<game::UpgradeManager>(scene)) {
            const std::string path = roster->gameObject().path();
            // May be null here; TemplateMaterials skips null, and the missing prefab is reported
            // just below.
            TemplateMaterials(roster->stickmanPrefab.get());
            if (!roster->stickmanPrefab)
                Problem(path, "UpgradeManager.stickmanPrefab", "not set");
            if (roster->stickmanSpawnPoints.empty())
                Problem(path, "UpgradeManager.stickmanSpawnPoints", "empty");
            // Compared with the largest guard count that the record's bounds name, not with the
            // current count, so that a roster that has grown to the full still finds a slot for
            // each guard.
            if (game::UpgradeManager::GridPointCount(roster->gridSize) <
                game::RecordBounds::MAX_STICKMAN_COUNT)
                Problem(path, "UpgradeManager.gridSize",
                        "fewer home slots than the " +
                            std::to_string(game::RecordBounds::MAX_STICKMAN_COUNT) + " guards");
        }
    }

    // Every mesh's material is in the materials file. `where` names a template, whose objects
    // have no path in the scene file.
    void Materials(const engine::GameObject& root, const std::string& where) {
        // Covers the whole tree below `root`. For objects of the scene itself `where` is empty,
        // and their path stands alone.
        std::vector<engine::MeshRenderer*> meshes;
        root.GetComponentsInChildren(meshes, true);
        for (const engine::MeshRenderer* mesh : meshes)
            if (!engine::MaterialLibrary::Has(mesh->material))
                Problem(where + mesh->gameObject().path(), "MeshRenderer.material",
                        "\"" + mesh->material + "\" is not in " + MATERIALS);
        std::vector<game::CarParkAreaController*> areas;
        root.GetComponentsInChildren(areas, true);
        for (const game::CarParkAreaController* area : areas) {
            // This name is a field of the area and not of a MeshRenderer, so the loop above does
            // not cover it.
            if (!engine::MaterialLibrary::Has(area->meshMaterial))
                Problem(where + area->gameObject().path(), "CarParkAreaController.meshMaterial",
                        "\"" + area->meshMaterial + "\" is not in " + MATERIALS);
            // The area's flash tints its first renderer and comes to rest on a clear colour,
            // which only a blending material shows as its own colour.
            const auto* bay = area->GetComponentInChildren<engine::MeshRenderer>(true);
            // Has comes before Get so that only a known material is looked up; an unknown one was
            // already reported by the first loop.
            if (bay && engine::MaterialLibrary::Has(bay->material) &&
                engine::MaterialLibrary::Get(bay->material).tintMode != engine::TintMode::Blend)
                Problem(where + bay->gameObject().path(), "MeshRenderer.material",
                        "\"" + bay->material +
                            "\" must tint by Blend: the area's flash ends on a clear colour");
        }
    }
    // The insert succeeds only the first time a template is seen, so one that several levels share
    // is checked once and its problems appear under the first of those levels.
    void TemplateMaterials(const engine::GameObject* root) {
        if (root && checkedTemplates_.insert(root).second)
            Materials(*root, "template " + root->name() + ": ");
    }

    std::string file_;
    const game::GameData& record_;
    // Belongs to CheckContent and is passed from one level's check to the next.
    std::set<const engine::GameObject*>& checkedTemplates_;
    int problems_ = 0;
};

}  // namespace

int CheckContent(engine::World& world, const game::GameData& record) {
    engine::SceneManager& scenes = world.scenes();
    // Build index 0 is not a level, so the levels are at 1 to `levels`, and the loop below
    // includes its upper end.
    const int levels = scenes.sceneCountInBuildSettings() - 1;
    int problems = 0;
    std::set<const engine::GameObject*> checkedTemplates;  // templates are shared between levels
    // These problems concern the record and not a scene, so they are logged and counted here,
    // outside LevelCheck.
    for (const std::string& problem : game::RecordRepair::Problems(record, levels)) {
        engine::Log::Error("data/GameData.json: " + problem);
        ++problems;
    }
    const std::vector<std::string> files = SceneFiles();
    for (int i = 1; i <= levels; ++i) {
        // If the build list could not be read again or is too short, the name of the scene's
        // source stands in for the file name in the messages.
        const std::string file =
            size_t(i) < files.size() ? files[size_t(i)] : scenes.source(i)->name;
        // The check runs only on a scene that was built. One that fails counts as a single
        // problem, and the loop goes on with the next level.
        const bool built = scenes.TryBuild(i, [&](const engine::Scene& scene) {
            LevelCheck check(file, record, checkedTemplates);
            check.Run(scene);
            problems += check.problems();
        });
        if (!built)
            ++problems;  // the loader said what is wrong
    }
    return problems;
}

}  // namespace app
