#pragma once
// One entry of the object pool: the template it copies, how many copies are made in advance, and
// the copies themselves in the order they were made.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace game {

struct SourceObjects {
    std::string ID;
    engine::Ref<engine::GameObject> SourcePrefab;  // a template root
    int32_t MinNumberOfObject = 0;                 // 0: the pool's DefaultCount
    bool AllowGrow = true;                         // a copy may be added when all are in use
    bool AutoDestroy = true;                       // copies carry a PoolObject
    std::vector<engine::Ref<engine::GameObject>> clones;

    template <class V>
    void Fields(V& v) {
        v("ID", ID);
        v("SourcePrefab", SourcePrefab);
        v("MinNumberOfObject", MinNumberOfObject);
        v("AllowGrow", AllowGrow);
        v("AutoDestroy", AutoDestroy);
        v("clones", clones);
    }
};

}  // namespace game
