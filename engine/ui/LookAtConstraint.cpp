/*
 * Turns the object by the weighted mean of its sources' positions. LateUpdate calls Apply while
 * the constraint is active, and Apply reads the source list afresh each time.
 */
#include "engine/ui/LookAtConstraint.h"

namespace engine {

int LookAtConstraint::AddSource(ConstraintSource source) {
    sources_.push_back(source);
    return int(sources_.size()) - 1;
}

// An index out of range is ignored; sources after the removed one move down by one.
void LookAtConstraint::RemoveSource(int index) {
    if (index >= 0 && index < sourceCount())
        sources_.erase(sources_.begin() + index);
}

void LookAtConstraint::LateUpdate() {
    if (constraintActive)
        Apply();
}

void LookAtConstraint::Apply() {
    Vector3 sum;
    float total = 0;
    for (const ConstraintSource& s : sources_) {
        GameObject* go = s.sourceTransform.get();
        // Written as a negated test so that a NaN weight is skipped too.
        if (!go || !(s.weight > 0))
            continue;
        sum += go->transform().position() * s.weight;
        total += s.weight;
    }
    if (total <= 0)
        return;
    Vector3 away = transform().position() - sum / total;
    // Compares squared length: within a millionth of a unit there is no usable direction.
    if (away.SqrMagnitude() < 1e-12f)
        return;
    transform().SetRotation(Quaternion::LookRotation(away) * Quaternion::Euler(rotationOffset));
}

}  // namespace engine
