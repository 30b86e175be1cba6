/*
 * Runs authored bindings in list order, skipping those with no target, no resolved operation or an
 * inactive object. The component's own enabled flag isn't checked.
 */
#include "engine/core/Event.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {

void InvokePersistentCalls(const std::vector<PersistentCall>& calls, const OpArg& arg) {
    for (const PersistentCall& call : calls) {
        Component* target = call.target.get();
        if (!target || !call.op || !target->gameObject().activeInHierarchy())
            continue;
        call.op->invoke(*target, call.op->arg == ArgKind::None ? OpArg{} : arg);
    }
}

}  // namespace engine
