/*
 * Keeps inactive copies of prefabs and idle audio sources under its own object and hands them out
 * again instead of creating new ones. Start fills both pools; the InstantiateAPS overloads go
 * through Take, which wakes a free copy or grows the entry, and DestroyAPS puts a copy back to
 * sleep. Whether a copy is free is not recorded anywhere: it is read from the copy's active state,
 * just as a source is free when it is not playing. Both lists hold references that may go null
 * when someone destroys the object.
 */
#include "game/framework/PoolingSystem.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/framework/IPoolable.h"
#include "game/framework/PoolObject.h"

namespace game {

void PoolingSystem::Start() {
    InitilizeGameObjects();
    InitilizeAudioSources();
}

// Does the same work as Start without clearing anything, so each call adds a further set of copies
// and sources to the lists.
void PoolingSystem::InitilizePool() {
    InitilizeGameObjects();
    InitilizeAudioSources();
}

void PoolingSystem::InitilizeGameObjects() {
    // By index: a copy's Awake may reach the pool and change the lists.
    for (size_t i = 0; i < SourceObjects.size(); ++i) {
        const engine::GameObject* prefab = SourceObjects[i].SourcePrefab.get();
        if (!prefab) {
            engine::Log::Error(LogPrefix() + "entry " + std::to_string(i) + " (\"" +
                               SourceObjects[i].ID + "\") has no SourcePrefab; it gets no copies");
            continue;
        }
        // Zero stands for the default: with MinNumberOfObject 0 and DefaultCount 10, ten copies
        // are made.
        const int count = SourceObjects[i].MinNumberOfObject != 0
                              ? SourceObjects[i].MinNumberOfObject
                              : DefaultCount;
        for (int n = 0; n < count; ++n) {
            engine::GameObject* copy = engine::Instantiate(*prefab, &transform());
            // Inactive is what marks a copy as free for Take.
            copy->SetActive(false);
            if (SourceObjects[i].AutoDestroy)
                copy->AddComponent<PoolObject>();
            // The entry is looked up again after Instantiate, since a reference taken before it
            // could dangle if the list changed.
            SourceObjects[i].clones.emplace_back(copy);
        }
    }
}

void PoolingSystem::InitilizeAudioSources() {
    engine::Transform& holder = MakeAudioHolder();
    for (int n = 0; n < AUDIO_SOURCE_COUNT; ++n)
        pooledAudioSources.emplace_back(AddPooledSource(holder));
}

engine::Transform& PoolingSystem::MakeAudioHolder() {
    engine::GameObject* holder =
        engine::World::Current().CreateGameObject(AUDIO_HOLDER_NAME, &transform());
    // World position, so the holder sits at the origin wherever the pool is placed.
    holder->transform().SetPosition({0, 0, 0});
    return holder->transform();
}

engine::Transform& PoolingSystem::AudioHolder() {
    engine::Transform* holder = transform().Find(AUDIO_HOLDER_NAME);
    // Someone removed it (or the pools were never built): a source still needs a home.
    return holder ? *holder : MakeAudioHolder();
}

engine::AudioSource* PoolingSystem::AddPooledSource(engine::Transform& holder) {
    engine::GameObject* object =
        engine::World::Current().CreateGameObject(POOLED_SOURCE_NAME, &holder);
    object->transform().SetPosition({0, 0, 0});
    auto* source = object->AddComponent<engine::AudioSource>();
    // A pooled source must stay silent until its taker plays it, and a looping one would not
    // become free by itself.
    source->playOnAwake = false;
    source->loop = false;
    return source;
}

// Taking a source does not reserve it: until it plays, the next call returns the same one. When
// none is idle the pool grows by one, without a limit.
engine::AudioSource* PoolingSystem::GetAudioSource() {
    for (const auto& pooled : pooledAudioSources)
        if (engine::AudioSource* source = pooled.get(); source && !source->isPlaying())
            return source;
    engine::AudioSource* source = AddPooledSource(AudioHolder());
    pooledAudioSources.emplace_back(source);
    return source;
}

// Exactly one of the two keys is used: the identifier when id is given, else the prefab. A null
// prefab matches nothing, so entries without a prefab are not picked by accident.
engine::GameObject* PoolingSystem::Take(const std::string* id,
                                        const engine::GameObject* sourcePrefab) {
    const bool byId = id != nullptr;
    for (size_t i = 0; i < SourceObjects.size(); ++i) {
        const bool matches = byId ? SourceObjects[i].ID == *id
                                  : sourcePrefab && SourceObjects[i].SourcePrefab == sourcePrefab;
        if (!matches)
            continue;
        for (const auto& clone : SourceObjects[i].clones) {
            engine::GameObject* copy = clone.get();
            if (!copy || copy->activeInHierarchy())
                continue;  // destroyed by someone else, or in use
            // Activation comes before Initilize, so the component is told on an active copy.
            // Returning straight after also means the list is not walked further once outside code
            // has run.
            copy->SetActive(true);
            if (IPoolable* poolable = byId ? copy->GetComponent<IPoolable>() : nullptr)
                poolable->Initilize();
            return copy;
        }
        const engine::GameObject* prefab = SourceObjects[i].SourcePrefab.get();
        if (!SourceObjects[i].AllowGrow || !prefab)
            continue;  // a later entry with the same identifier may still give one
        // A grown copy is not deactivated, because it goes straight to the caller; it joins the
        // list so it can be reused once returned.
        engine::GameObject* copy = engine::Instantiate(*prefab, &transform());
        SourceObjects[i].clones.emplace_back(copy);
        if (byId) {
            if (IPoolable* poolable = copy->GetComponent<IPoolable>())
                poolable->Initilize();
            if (SourceObjects[i].AutoDestroy)
                copy->AddComponent<PoolObject>();
        }
        return copy;
    }
    // Reached when no entry matches, or when those that match have no free copy and cannot grow.
    // Callers must expect null.
    return nullptr;
}

engine::GameObject* PoolingSystem::InstantiateAPS(const std::string& Id) {
    return Take(&Id, nullptr);
}

engine::GameObject* PoolingSystem::InstantiateAPS(const std::string& iD, engine::Vector3 position) {
    // The copy is already active and initialised when it is moved, so Initilize does not yet see
    // the requested position.
    engine::GameObject* copy = Take(&iD, nullptr);
    if (copy)
        copy->transform().SetPosition(position);
    return copy;
}

engine::GameObject* PoolingSystem::InstantiateAPS(const std::string& iD, engine::Vector3 position,
                                                  engine::Quaternion rotation) {
    engine::GameObject* copy = InstantiateAPS(iD, position);
    if (copy)
        copy->transform().SetRotation(rotation);
    return copy;
}

engine::GameObject* PoolingSystem::InstantiateAPS(const engine::GameObject* sourcePrefab) {
    return Take(nullptr, sourcePrefab);
}

engine::GameObject* PoolingSystem::InstantiateAPS(const engine::GameObject* sourcePrefab,
                                                  engine::Vector3 position) {
    engine::GameObject* copy = Take(nullptr, sourcePrefab);
    if (copy)
        copy->transform().SetPosition(position);
    return copy;
}

void PoolingSystem::DestroyAPS(engine::GameObject* clone) {
    if (!clone)
        return;
    // The copy takes the pool's place and parent again, whatever its user did with it.
    clone->transform().SetPositionAndRotation(transform().position(), transform().rotation());
    clone->transform().SetParent(&transform());
    // Dispose runs while the copy has not yet been switched off here; SetActive(false) then makes
    // it free for Take.
    if (IPoolable* poolable = clone->GetComponent<IPoolable>())
        poolable->Dispose();
    clone->SetActive(false);
}

void PoolingSystem::DestroyAPS(engine::GameObject* clone, float waitTime) {
    StartCoroutine(DestroyLater(clone, waitTime));
}

// The reference is taken by value so that it lives in the coroutine across the wait; a raw pointer
// could dangle by then. The copy stays in use until the wait ends.
engine::Coroutine PoolingSystem::DestroyLater(engine::Ref<engine::GameObject> clone,
                                              float waitTime) {
    co_await engine::WaitForSeconds{waitTime};
    DestroyAPS(clone.get());  // none when the copy was destroyed meanwhile
}

}  // namespace game
