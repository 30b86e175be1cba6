// The object pool: copies made before the first frame, hand-out by identifier and by template,
// growth, take-back (at once and later), and the pooled sound sources.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClips.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/SceneFile.h"
#include "game/framework/IPoolable.h"
#include "game/framework/PoolObject.h"
#include "game/framework/PoolingSystem.h"
#include "tests/engine/audio/WavFiles.h"
#include "tests/game/GameTestSupport.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using game::PoolingSystem;
using game::SourceObjects;

namespace {

// Counts how often the pool tells a copy that it was handed out or taken back.
struct Poolable : engine::Component, game::IPoolable {
    int initilized = 0;
    int disposed = 0;
    bool activeWhenDisposed = false;
    void Initilize() override { ++initilized; }
    void Dispose() override {
        ++disposed;
        // Recorded at the moment of the call, so a test can tell whether the copy was told before
        // or after it was made inactive.
        activeWhenDisposed = gameObject().activeSelf();
    }
};

class PoolingSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Before any AddComponent, which would name the types after their C++ names.
        engine::RegisterEngineTypes();
        game::RegisterGameTypes();
        engine::Log::SetEcho(false);
        engine::Log::Clear();
        h.SetScenes({[](engine::Scene&) {}});
        h.world().scenes().LoadSceneNow(0);
        // The pool starts without entries. It builds its copies in Start, so tests add their
        // entries before the first Step.
        pool = h.world().CreateGameObject("Pool")->AddComponent<PoolingSystem>();
        // The pool is moved and turned away from the origin so that mixing up local and world
        // coordinates changes the result.
        pool->transform().SetPosition({5, 1, -2});
        pool->transform().SetRotation(Quaternion::Euler({0, 90, 0}));
    }
    // A template root with a Poolable, never live.
    GameObject* Template(const std::string& name) {
        // Templates go into the template scene, apart from the live objects; the pool makes its
        // copies from them.
        GameObject* t = h.world().CreateGameObject(name, h.world().scenes().templateScene());
        t->AddComponent<Poolable>();
        return t;
    }
    // The reference points into the pool's vector, so adding another entry may invalidate it.
    // Tests with several entries index the vector instead.
    SourceObjects& Entry(const std::string& id, GameObject* prefab, int min = 0, bool grow = true,
                         bool autoDestroy = true) {
        SourceObjects e;
        e.ID = id;
        e.SourcePrefab = prefab;
        e.MinNumberOfObject = min;
        e.AllowGrow = grow;
        e.AutoDestroy = autoDestroy;
        pool->SourceObjects.push_back(e);
        return pool->SourceObjects.back();
    }
    // Hands out every free copy of the entry by identifier.
    void TakeAll(const std::string& id, int n) {
        // The assertion leaves only this helper; the test that called it goes on.
        for (int i = 0; i < n; ++i)
            ASSERT_NE(pool->InstantiateAPS(id), nullptr);
    }
    static int Initilized(GameObject* o) { return o->GetComponent<Poolable>()->initilized; }
    // Under the pool's rotated transform, world positions come back within float rounding.
    static void ExpectAt(const engine::Transform& t, Vector3 at) {
        EXPECT_LT(Vector3::Distance(t.position(), at), 1e-4f);
    }

    testing_support::WorldHarness h;
    PoolingSystem* pool = nullptr;
};

}  // namespace

TEST_F(PoolingSystemTest, StartMakesInactiveCopiesPerEntryCountAndTwentySources) {
    struct Case {
        int min;
        bool autoDestroy;
        size_t copies;
    };
    // A count of 0 falls back to the pool's default of 10, a positive count is used as it is, and
    // a negative one gives no copies.
    const Case cases[] = {{0, true, 10}, {3, false, 3}, {-2, true, 0}};
    for (const Case& c : cases)
        Entry("E" + std::to_string(c.min), Template("T"), c.min, true, c.autoDestroy);
    h.Step();  // Start

    for (size_t i = 0; i < std::size(cases); ++i) {
        const SourceObjects& e = pool->SourceObjects[i];
        // The entries were added in the order of the cases, so one index serves both.
        ASSERT_EQ(e.clones.size(), cases[i].copies) << e.ID;
        for (const auto& clone : e.clones) {
            EXPECT_FALSE(clone->activeSelf());
            EXPECT_EQ(clone->transform().parent(), &pool->transform());
            // Copies carry a PoolObject exactly when their entry has AutoDestroy set.
            EXPECT_EQ(clone->GetComponent<game::PoolObject>() != nullptr, cases[i].autoDestroy);
        }
    }
    engine::Transform* holder = pool->transform().Find(PoolingSystem::AUDIO_HOLDER_NAME);
    ASSERT_NE(holder, nullptr);
    // The holder is a child of the moved pool and yet lies at the world origin, as do its sources.
    ExpectAt(*holder, {0, 0, 0});
    ASSERT_EQ(pool->pooledAudioSources.size(), 20u);
    ASSERT_EQ(holder->childCount(), 20);
    for (const auto& source : pool->pooledAudioSources) {
        EXPECT_EQ(source->gameObject().name(), "PooledSource");
        EXPECT_EQ(source->transform().parent(), holder);
        ExpectAt(source->transform(), {0, 0, 0});
        EXPECT_FALSE(source->playOnAwake);
        EXPECT_FALSE(source->loop);
    }
    EXPECT_EQ(PoolingSystem::Instance(), pool);
}

TEST_F(PoolingSystemTest, ByIdentifierReusesFreeCopiesThenGrows) {
    SourceObjects& e = Entry("Box", Template("Box"));
    h.Step();
    GameObject* first = pool->InstantiateAPS("Box");
    // The search takes the first free copy, so the first request gets the copy at index 0.
    ASSERT_EQ(first, pool->SourceObjects[0].clones[0].get());
    EXPECT_TRUE(first->activeSelf());
    EXPECT_EQ(Initilized(first), 1);
    EXPECT_EQ(pool->InstantiateAPS("box"), nullptr) << "identifiers are compared exactly";

    // Nine more use up the default ten, so the next request has to grow the entry.
    TakeAll("Box", 9);
    GameObject* eleventh = pool->InstantiateAPS("Box");
    ASSERT_NE(eleventh, nullptr);
    // The reference is still valid: the growth was in the copies of this entry, not in the list of
    // entries.
    ASSERT_EQ(e.clones.size(), 11u);
    EXPECT_EQ(e.clones.back().get(), eleventh);
    // A grown copy must match those made in Start: same parent, told once, and with a PoolObject.
    EXPECT_EQ(eleventh->transform().parent(), &pool->transform());
    EXPECT_EQ(Initilized(eleventh), 1);
    EXPECT_NE(eleventh->GetComponent<game::PoolObject>(), nullptr);

    // Another code's SetActive(false) frees a copy: it is the next one handed out.
    first->SetActive(false);
    EXPECT_EQ(pool->InstantiateAPS("Box"), first);
    // The copy is told on each hand-out, not just on its first.
    EXPECT_EQ(Initilized(first), 2);
    EXPECT_EQ(pool->InstantiateAPS("Nothing"), nullptr);
}

TEST_F(PoolingSystemTest, AFullEntryThatMayNotGrowLeavesTheRequestToALaterEntry) {
    GameObject* red = Template("Red");
    GameObject* blue = Template("Blue");
    // Both entries share one identifier but have different templates, so the copy handed out shows
    // which entry served the request.
    Entry("Box", red, 2, false);
    Entry("Box", blue, 1, false);
    h.Step();
    TakeAll("Box", 2);
    // The first entry is used up and may not grow, so the search goes on to the second instead of
    // giving up.
    GameObject* third = pool->InstantiateAPS("Box");
    EXPECT_EQ(third, pool->SourceObjects[1].clones[0].get());
    EXPECT_EQ(pool->InstantiateAPS("Box"), nullptr) << "both full, neither grows";
    EXPECT_EQ(pool->SourceObjects[0].clones.size(), 2u);
}

TEST_F(PoolingSystemTest, ByTemplateMatchesTheVeryObjectAndTellsNobody) {
    GameObject* box = Template("Box");
    // Same name and same component as the registered template, but another object.
    GameObject* lookAlike = Template("Box");
    Entry("Box", box, 1);
    h.Step();
    EXPECT_EQ(pool->InstantiateAPS(lookAlike), nullptr) << "equal contents are not the template";
    // The cast picks the overload that takes a template rather than an identifier.
    EXPECT_EQ(pool->InstantiateAPS(static_cast<const GameObject*>(nullptr)), nullptr);

    GameObject* reused = pool->InstantiateAPS(box, Vector3{1, 2, 3});
    ASSERT_EQ(reused, pool->SourceObjects[0].clones[0].get());
    EXPECT_TRUE(reused->activeSelf());
    // Handing out by template does not call Initilize, unlike handing out by identifier.
    EXPECT_EQ(Initilized(reused), 0);
    ExpectAt(reused->transform(), {1, 2, 3});

    GameObject* grown = pool->InstantiateAPS(box);
    ASSERT_EQ(pool->SourceObjects[0].clones.size(), 2u);
    EXPECT_EQ(pool->SourceObjects[0].clones[1].get(), grown);
    EXPECT_EQ(Initilized(grown), 0);
    // The entry has AutoDestroy set, yet a copy grown through the template form gets no
    // PoolObject; one grown by identifier does.
    EXPECT_EQ(grown->GetComponent<game::PoolObject>(), nullptr);
}

TEST_F(PoolingSystemTest, PositionAndRotationFormsPlaceTheCopyInTheWorld) {
    Entry("Box", Template("Box"), 1, false);
    h.Step();
    // The 45 degrees differ from the pool's own 90, so a rotation wrongly taken as local to the
    // pool would show.
    const Quaternion turn = Quaternion::Euler({0, 45, 0});
    GameObject* copy = pool->InstantiateAPS("Box", Vector3{4, 0, 4}, turn);
    ASSERT_NE(copy, nullptr);
    ExpectAt(copy->transform(), {4, 0, 4});
    EXPECT_NEAR(std::abs(Quaternion::Dot(copy->transform().rotation(), turn)), 1, 1e-5);
    // The placing forms must pass on the null of a full entry without trying to move it.
    EXPECT_EQ(pool->InstantiateAPS("Box", Vector3{1, 1, 1}), nullptr) << "full: none, no crash";
}

TEST_F(PoolingSystemTest, TakingBackRestoresPlaceParentAndInactivityAfterTheWait) {
    Entry("Box", Template("Box"), 1);
    h.Step();
    GameObject* copy = pool->InstantiateAPS("Box", Vector3{9, 9, 9});
    GameObject* elsewhere = h.world().CreateGameObject("Elsewhere");
    // Moved under another parent first, so that the checks below prove the pool takes the copy
    // back under itself.
    copy->transform().SetParent(&elsewhere->transform());

    pool->DestroyAPS(copy, 0.5f);
    h.StepSeconds(0.45);
    EXPECT_TRUE(copy->activeSelf()) << "still in use before 0.5 s";
    // 0.45 + 0.1 = 0.55 s, just past the wait of 0.5 s.
    h.StepSeconds(0.1);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(copy->transform().parent(), &pool->transform());
    ExpectAt(copy->transform(), pool->transform().position());
    EXPECT_NEAR(
        std::abs(Quaternion::Dot(copy->transform().rotation(), pool->transform().rotation())), 1,
        1e-5);
    const Poolable* p = copy->GetComponent<Poolable>();
    EXPECT_EQ(p->disposed, 1);
    EXPECT_TRUE(p->activeWhenDisposed) << "told before it goes inactive";
    EXPECT_EQ(pool->InstantiateAPS("Box"), copy) << "free again";

    // A copy destroyed while its take-back waits is simply gone; a stranger is parked, not pooled.
    pool->DestroyAPS(copy, 0.2f);
    // Destroyed during the 0.2 s wait; the frames that follow run past the due time and must cope
    // with the missing copy.
    engine::Destroy(copy);
    h.StepSeconds(0.3);
    // Without a wait the object is taken back at once, so no step is needed before the checks.
    pool->DestroyAPS(elsewhere);
    EXPECT_FALSE(elsewhere->activeSelf());
    EXPECT_EQ(elsewhere->transform().parent(), &pool->transform());
    // A null object must be accepted quietly.
    pool->DestroyAPS(nullptr);
    // The stranger is inactive under the pool but belongs to no entry, so it is not handed out.
    // The count of 1 marks a new copy, since the old one had been told more than once.
    EXPECT_EQ(pool->InstantiateAPS("Box")->GetComponent<Poolable>()->initilized, 1)
        << "a new copy grew in place of the destroyed one";
}

TEST_F(PoolingSystemTest, AnEntryWithoutTemplateIsReportedAndGivesNothing) {
    // The entry asks for two copies and may grow, but without a template neither Start nor a
    // request can make one.
    Entry("Ghost", nullptr, 2);
    h.Step();
    EXPECT_TRUE(engine::Log::Contains("\"Ghost\") has no SourcePrefab"));
    EXPECT_TRUE(pool->SourceObjects[0].clones.empty());
    EXPECT_EQ(pool->InstantiateAPS("Ghost"), nullptr);
}

TEST_F(PoolingSystemTest, ASecondBuildAddsASecondSetOfCopiesAndSources) {
    Entry("Box", Template("Box"), 3);
    h.Step();
    // Start has already built the pool once. This second call adds to what is there: 3 + 3 copies
    // and 20 + 20 sources.
    pool->InitilizePool();
    EXPECT_EQ(pool->SourceObjects[0].clones.size(), 6u);
    EXPECT_EQ(pool->pooledAudioSources.size(), 40u);
    int holders = 0;
    // Find would return a single holder, so the children are counted by name.
    for (engine::Transform* child : pool->transform().children())
        holders += child->gameObject().name() == PoolingSystem::AUDIO_HOLDER_NAME;
    EXPECT_EQ(holders, 2);
}

TEST_F(PoolingSystemTest, ATwentyFirstSourceComesOnlyWhenTwentyPlay) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("carpark_pool_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    // A full second of sound keeps the earlier voices going while the remaining sources are
    // requested.
    wav_files::WriteFile(folder / "Beep.wav", wav_files::Wav({}, 1000));  // 1 s
    engine::AudioClips::SetFolder(folder.string());
    // The clip folder and the backend are set before the first step, in which the pool makes its
    // sources.
    engine::Audio::UseSilentBackend();
    h.Step();
    const auto beep = engine::AudioClips::Load("Beep");
    ASSERT_TRUE(beep);

    // Each source starts playing before the next is requested, so every request has to find
    // another silent one: 19 become busy.
    for (int i = 0; i < 19; ++i)
        pool->GetAudioSource()->PlayOneShot(beep);
    engine::AudioSource* last = pool->GetAudioSource();
    EXPECT_EQ(last, pool->pooledAudioSources[19].get()) << "one still silent";
    last->PlayOneShot(beep);
    EXPECT_EQ(pool->pooledAudioSources.size(), 20u);

    // With all twenty playing, the pool adds a source under the same holder. It is returned
    // silent, and the caller starts it.
    engine::AudioSource* extra = pool->GetAudioSource();
    ASSERT_EQ(pool->pooledAudioSources.size(), 21u);
    EXPECT_EQ(pool->pooledAudioSources.back().get(), extra);
    EXPECT_EQ(extra->transform().parent(),
              pool->transform().Find(PoolingSystem::AUDIO_HOLDER_NAME));
    EXPECT_FALSE(extra->isPlaying());

    // 1.2 s outlasts the one-second clip, so all sources are silent again and the search from the
    // front returns the first.
    h.StepSeconds(1.2);
    EXPECT_EQ(pool->GetAudioSource(), pool->pooledAudioSources[0].get()) << "ended voices free";
    // The clip folder is a static setting, so the usual path is restored for later tests.
    engine::AudioClips::SetFolder("assets/sounds");
    std::filesystem::remove_all(folder);
}

// The entries as a scene file writes them: nested records with a template reference.
class AuthoredPoolTest : public game_testing::DataFolderTest {};

TEST_F(AuthoredPoolTest, EntriesReadFromASceneFileBuildFromTheirTemplate) {
    // The template file must exist before the scene is loaded, because the entry refers to it by
    // path.
    std::filesystem::create_directories(assets + "/templates");
    ASSERT_TRUE(engine::FileSystem::WriteFileAtomic(
        assets + "/templates/box.json", R"({"objects": [{"name": "Box", "active": true}]})"));
    testing_support::WorldHarness h;
    h.SetScenes({[](engine::Scene& s) {
        std::string error;
        // MinNumberOfObject is 0, so the pool's DefaultCount of 4, set in the same text, decides
        // the number of copies.
        EXPECT_TRUE(engine::LoadSceneText(R"({"objects": [{"name": "Pool", "components": [
            {"type": "PoolingSystem", "fields": {"DefaultCount": 4, "SourceObjects": [
              {"ID": "Box", "SourcePrefab": {"template": "templates/box.json"},
               "MinNumberOfObject": 0, "AllowGrow": false, "AutoDestroy": false}]}}]}]})",
                                          "pool.json", s, error))
            << error;
    }});
    ASSERT_TRUE(h.world().scenes().LoadSceneNow(0));
    h.Step();
    PoolingSystem* pool = PoolingSystem::Instance();
    ASSERT_NE(pool, nullptr);
    ASSERT_EQ(pool->SourceObjects.size(), 1u);
    const SourceObjects& e = pool->SourceObjects[0];
    ASSERT_TRUE(e.SourcePrefab);
    // The reference was resolved to an object in the template scene, not to a live one.
    EXPECT_EQ(e.SourcePrefab->scene(), &h.world().scenes().templateScene());
    ASSERT_EQ(e.clones.size(), 4u);
    EXPECT_EQ(e.clones[0]->GetComponent<game::PoolObject>(), nullptr);
    // All four copies can be taken by the loaded template; the fifth request gets null because
    // AllowGrow is false.
    for (int i = 0; i < 4; ++i)
        EXPECT_NE(pool->InstantiateAPS(e.SourcePrefab.get()), nullptr);
    EXPECT_EQ(pool->InstantiateAPS(e.SourcePrefab.get()), nullptr) << "may not grow";
}
