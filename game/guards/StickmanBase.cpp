#include "game/guards/StickmanBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/guards/StickmanAnimationController.h"
#include "game/levels/GameManager.h"

namespace game {

void StickmanBase::Awake() {
    if (!Agent())
        engine::Log::Error(type().name + " on " + gameObject().path() +
                           ": agent: no NavMeshAgent on the guard; it cannot walk");
}

engine::Rigidbody* StickmanBase::Rb() {
    if (!rb)
        rb = GetComponent<engine::Rigidbody>();
    return rb.get();
}

engine::NavMeshAgent* StickmanBase::Agent() {
    if (!agent)
        agent = GetComponent<engine::NavMeshAgent>();
    return agent.get();
}

void StickmanBase::Initialize(engine::Vector3 initPos) {
    startPos = initPos;
    animator = GetComponent<StickmanAnimationController>();
    MoveToTarget(startPos);
}

void StickmanBase::SetSpeed() {
    GameManager* manager = GameManager::Instance();
    engine::NavMeshAgent* walker = Agent();
    if (!manager || !manager->gameData || !walker)
        return;
    walker->speed =
        agentSpeed + SPEED_PER_LEVEL * float(manager->gameData->dataFloatAndInts.speedLevel);
}

void StickmanBase::MoveToTarget(engine::Vector3 target) {
    targetPos = target;
    if (animator)
        animator->SetWalkState(1);
    if (engine::NavMeshAgent* walker = Agent())
        walker->SetDestination(target);
}

void StickmanBase::Update() {
    engine::NavMeshAgent* walker = Agent();
    if (!animator || !walker)
        return;  // not initialized yet
    if (walker->remainingDistance() <= walker->stoppingDistance + ARRIVAL_SLACK &&
        !walker->pathPending() && (!walker->hasPath() || walker->velocity().SqrMagnitude() == 0))
        animator->SetWalkState(0);
}

}  // namespace game
