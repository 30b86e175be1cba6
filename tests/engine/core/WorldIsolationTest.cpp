// Each world keeps its own objects, hierarchy count and random stream: a handle, a count or a
// draw of one world never shows in another, whether they follow each other or run side by side.
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Random.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

TEST(WorldIsolation, AHandleOfAWorldThatWentReadsAsNoneInTheNext) {
    Handle kept;
    Ref<GameObject> keptRef;
    {
        World first;
        GameObject* go = first.CreateGameObject("first");
        kept = go->handle();
        keptRef = go;
    }
    World second;
    GameObject* go = second.CreateGameObject("second");
    // The new world hands out the same slot and generation: only the world tells them apart.
    ASSERT_EQ(go->handle().index, kept.index);
    ASSERT_EQ(go->handle().generation, kept.generation);
    EXPECT_EQ(ObjectTable::Get(kept), nullptr);
    EXPECT_FALSE(keptRef);
    EXPECT_EQ(ObjectTable::Get(go->handle()), go);
}

TEST(WorldIsolation, WorldsOnTwoThreadsSeeOnlyTheirOwnObjectsCountsAndDraws) {
    World here;
    Random::InitState(3);
    GameObject* mine = here.CreateGameObject("mine");
    const uint64_t versionBefore = Transform::hierarchyVersion();
    std::vector<int> drawsHere;
    for (int i = 0; i < 8; ++i)
        drawsHere.push_back(Random::Range(0, 1000));

    Object* seenThere = mine;
    std::vector<int> drawsThere;
    bool ownFound = false;
    std::thread([&] {
        World there;
        Random::InitState(3);
        seenThere = ObjectTable::Get(mine->handle());
        GameObject* parent = there.CreateGameObject("parent");
        GameObject* child = there.CreateGameObject("child");
        child->transform().SetParent(&parent->transform());
        ownFound = ObjectTable::Get(child->handle()) == child;
        for (int i = 0; i < 8; ++i)
            drawsThere.push_back(Random::Range(0, 1000));
    }).join();

    EXPECT_EQ(seenThere, nullptr);
    EXPECT_TRUE(ownFound);
    EXPECT_EQ(Transform::hierarchyVersion(), versionBefore);
    EXPECT_EQ(drawsThere, drawsHere);
    EXPECT_EQ(ObjectTable::Get(mine->handle()), mine);
}

}  // namespace
