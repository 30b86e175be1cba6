/*
 * Switches on one randomly drawn effect object from the happy or the sad list, and logs an error
 * at wake-up for a list that is empty.
 */
#include "game/traffic/CarEmojiManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace game {

void CarEmojiManager::Awake() {
    const char* names[] = {"happyParticles", "sadParticles"};
    const std::vector<engine::Ref<engine::GameObject>>* lists[] = {&happyParticles, &sadParticles};
    for (int i = 0; i < 2; ++i)
        if (lists[i]->empty())
            engine::Log::Error(LogPrefix() + names[i] +
                               ": the list is empty; the effect shows nothing");
}

void CarEmojiManager::PlayHappyParticle() {
    PlayOne(happyParticles);
}

void CarEmojiManager::PlaySadParticle() {
    PlayOne(sadParticles);
}

void CarEmojiManager::PlayOne(const std::vector<engine::Ref<engine::GameObject>>& particles) {
    if (particles.empty())
        return;
    // Range leaves out its upper bound, so three entries give index 0, 1 or 2.
    if (engine::GameObject* effect =
            particles[size_t(engine::Random::Range(0, int(particles.size())))].get())
        effect->SetActive(true);
}

}  // namespace game
