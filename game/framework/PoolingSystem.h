#pragma once
// Reusable copies of template objects and a set of reusable sound sources. Copies are made before
// the first frame, handed out by identifier or by template and taken back instead of destroyed. A
// copy is free while it is inactive and in use while it is active; the pool keeps no other record.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/framework/Singleton.h"
#include "game/framework/SourceObjects.h"

namespace game {

class PoolingSystem : public Singleton<PoolingSystem> {
public:
    static constexpr int AUDIO_SOURCE_COUNT = 20;
    static constexpr const char* AUDIO_HOLDER_NAME = "AudioHolder";
    static constexpr const char* POOLED_SOURCE_NAME = "PooledSource";

    std::vector<game::SourceObjects> SourceObjects;  // in priority order
    std::vector<engine::Ref<engine::AudioSource>> pooledAudioSources;
    int32_t DefaultCount = 10;  // copies of an entry whose MinNumberOfObject is 0

    template <class V>
    void Fields(V& v) {
        v("SourceObjects", SourceObjects);
        v("pooledAudioSources", pooledAudioSources);
        v("DefaultCount", DefaultCount);
    }
    static void Operations(auto& r) { r("InitilizePool", &PoolingSystem::InitilizePool); }

    // Builds both pools (again: a second call adds a second set of copies and sources).
    void InitilizePool();
    void InitilizeGameObjects();
    void InitilizeAudioSources();

    // A free copy of the first entry with this identifier that has or may make one, else null. A
    // copy handed out by identifier has its IPoolable told.
    engine::GameObject* InstantiateAPS(const std::string& Id);
    engine::GameObject* InstantiateAPS(const std::string& iD, engine::Vector3 position);
    engine::GameObject* InstantiateAPS(const std::string& iD, engine::Vector3 position,
                                       engine::Quaternion rotation);
    // A copy of the entry whose SourcePrefab is this very object, else null. No IPoolable call, and
    // a copy made by growth gets no PoolObject.
    engine::GameObject* InstantiateAPS(const engine::GameObject* sourcePrefab);
    engine::GameObject* InstantiateAPS(const engine::GameObject* sourcePrefab,
                                       engine::Vector3 position);

    // A source that is not playing; a new one when all play. Never null.
    engine::AudioSource* GetAudioSource();

    // Takes a copy back at once: to the pool's place, under the pool, told, inactive. Any object is
    // accepted; one that is in no entry is never handed out.
    void DestroyAPS(engine::GameObject* clone);
    // The same after `waitTime` seconds of game time.
    void DestroyAPS(engine::GameObject* clone, float waitTime);

protected:
    void Start() override;

private:
    // The walk shared by both kinds of request: by identifier when `id` is set, else by template.
    engine::GameObject* Take(const std::string* id, const engine::GameObject* sourcePrefab);
    engine::Transform& AudioHolder();
    engine::Transform& MakeAudioHolder();
    engine::AudioSource* AddPooledSource(engine::Transform& holder);
    engine::Coroutine DestroyLater(engine::Ref<engine::GameObject> clone, float waitTime);
};

}  // namespace game
