// A warm pool creates and ends tweens without allocating; callables keep small captures inline.
#include <memory>

#include "tests/engine/tween/TweenFixture.h"
#include "tests/support/AllocationCount.h"

using namespace engine;

TEST(SmallFunction, KeepsSmallCapturesInlineAndStillTakesLargeOnes) {
    int a = 0, b = 0;
    long before = testing_support::AllocationCount();
    SmallFunction<void()> two([&a, &b] { ++a, ++b; });
    std::function<void()> wrapped = [&a] { ++a; };
    SmallFunction<void()> fn(std::move(wrapped));
    SmallFunction<void()> moved(std::move(two));
    EXPECT_EQ(testing_support::AllocationCount(), before);
    moved();
    fn();
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
    EXPECT_FALSE(two);
    EXPECT_FALSE(SmallFunction<void()>(std::function<void()>()));
    SmallFunction<void()> dropsItsResult([&a] { return ++a; });
    dropsItsResult();
    EXPECT_EQ(a, 3);

    // Too big for the buffer: on the heap, moved and freed with the callable.
    auto shared = std::make_shared<int>(5);
    struct Big {
        std::shared_ptr<int> p;
        char pad[64];
        int operator()() { return *p; }
    };
    SmallFunction<int()> big(Big{shared, {}});
    SmallFunction<int()> taken(std::move(big));
    EXPECT_EQ(taken(), 5);
    EXPECT_EQ(shared.use_count(), 2);
    taken.Reset();
    EXPECT_EQ(shared.use_count(), 1);
}

TEST_F(TweenTest, WarmPoolChurnsWithoutAllocating) {
    constexpr int PER_FRAME = 200;
    std::vector<GameObject*> cars;
    for (int i = 0; i < PER_FRAME; ++i)
        cars.push_back(h.world().CreateGameObject("car"));
    float wheel = 0;
    int completed = 0;
    // Every frame each car starts a look-at turn and a value tween with pointer-sized captures.
    auto churn = [&](int frames) {
        for (int f = 0; f < frames; ++f) {
            for (GameObject* car : cars) {
                Transform* t = &car->transform();
                Tweens::LookAt(*t, {1, 0, float(f)}, 0.1f).OnUpdate([t, &wheel] {
                    wheel = t->localEulerAngles().y;
                });
                Tweens::To([&wheel] { return wheel; }, [&wheel](float v) { wheel = v; }, 1, 0.05f)
                    .OnComplete([&completed] { ++completed; });
            }
            Tweens::DelayedCall(
                0.02f, [&completed] { ++completed; }, true);
            h.Step();
        }
    };
    churn(30);  // warms the pool
    long before = testing_support::AllocationCount();
    churn(30);
    EXPECT_EQ(testing_support::AllocationCount(), before);
    EXPECT_GT(completed, 0);
}
