#pragma once
// The happy and sad effects beneath a car: one of each kind is switched on when the car is served
// or turned away.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

class CarEmojiManager : public engine::Component {
public:
    void PlayHappyParticle();
    void PlaySadParticle();

    template <class V>
    void Fields(V& v) {
        v("happyParticles", happyParticles);
        v("sadParticles", sadParticles);
    }
    static void Operations(auto& r) {
        r("PlayHappyParticle", &CarEmojiManager::PlayHappyParticle);
        r("PlaySadParticle", &CarEmojiManager::PlaySadParticle);
    }

protected:
    void Awake() override;

private:
    // Switches on one live entry at random; an empty list or a destroyed entry shows nothing.
    static void PlayOne(const std::vector<engine::Ref<engine::GameObject>>& particles);

    std::vector<engine::Ref<engine::GameObject>> happyParticles;
    std::vector<engine::Ref<engine::GameObject>> sadParticles;
};

}  // namespace game
