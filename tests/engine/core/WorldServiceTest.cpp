// World services: one per type and world, made on first use, gone with their world.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"

using namespace engine;

namespace {

std::vector<std::string> g_log;

struct Counter : WorldService {
    explicit Counter(World&) { g_log.push_back("Counter made"); }
    ~Counter() override { g_log.push_back("Counter gone"); }
    int value = 0;
};

// Asks for another service while it is being made.
struct Dependent : WorldService {
    explicit Dependent(World& w) : counter(w.Service<Counter>()) {
        g_log.push_back("Dependent made");
    }
    ~Dependent() override { g_log.push_back("Dependent gone"); }
    Counter& counter;
};

}  // namespace

TEST(WorldServiceTest, OnePerTypeAndWorldMadeOnFirstUseAndGoneWithTheWorld) {
    g_log.clear();
    {
        auto world = std::make_unique<World>();
        Dependent& dependent = world->Service<Dependent>();
        EXPECT_EQ(&dependent.counter, &world->Service<Counter>());
        EXPECT_EQ(&dependent, &world->Service<Dependent>());
        world->Service<Counter>().value = 7;
        EXPECT_EQ(g_log, (std::vector<std::string>{"Counter made", "Dependent made"}));
    }
    EXPECT_EQ(g_log.size(), 4u);  // both destroyed with their world
    g_log.clear();
    auto next = std::make_unique<World>();
    EXPECT_EQ(next->Service<Counter>().value, 0);  // a new world starts afresh
    EXPECT_EQ(g_log, (std::vector<std::string>{"Counter made"}));
}
