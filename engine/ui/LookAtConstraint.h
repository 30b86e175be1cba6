#pragma once
// Turns its object every LateUpdate so that its front faces the weighted position of its sources.
//
// Front means the side an interface panel shows: the object's +Z ends up pointing away from the
// sources, along the line from them through the object. A world-space panel with the camera as its
// source thus reads correctly, not mirrored. Up stays as close to world up as it can.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {

struct ConstraintSource {
    Ref<GameObject> sourceTransform;  // the object whose position is looked at
    float weight = 1;

    template <class V>
    void Fields(V& v) {
        v("sourceTransform", sourceTransform);
        v("weight", weight);
    }
};

class LookAtConstraint : public Component {
public:
    bool constraintActive = true;
    Vector3 rotationOffset;  // Euler degrees, applied in the object's own frame after facing

    int sourceCount() const { return int(sources_.size()); }
    // The index of the new source.
    int AddSource(ConstraintSource source);
    ConstraintSource GetSource(int index) const { return sources_[size_t(index)]; }
    void SetSource(int index, ConstraintSource source) { sources_[size_t(index)] = source; }
    void RemoveSource(int index);

    // Turns the object now. Sources that are gone or weigh nothing count for nothing; with none
    // left, or with the sources at the object's own position, the rotation stays.
    void Apply();

    template <class V>
    void Fields(V& v) {
        v("constraintActive", constraintActive);
        v("rotationOffset", rotationOffset);
        v("sources", sources_);
    }

protected:
    void LateUpdate() override;

private:
    std::vector<ConstraintSource> sources_;
};

}  // namespace engine
