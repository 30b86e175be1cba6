/*
 * Holds the authored points and rebuilds the world-space curve lazily. Setters only store a value
 * and mark the curve dirty, so several edits in a row cost one rebuild at the next query. Junction
 * links are kept apart from the curve, sorted by control point, and changing them triggers no
 * rebuild.
 */
#include "engine/path/SplineComputer.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/path/Node.h"

namespace engine {

void SplineComputer::SetSpace(SplineSpace space) {
    space_ = space;
    dirty_ = true;
}

void SplineComputer::SetLinear(bool linear) {
    linear_ = linear;
    dirty_ = true;
}

void SplineComputer::SetClosed(bool closed) {
    closed_ = closed;
    dirty_ = true;
}

void SplineComputer::SetPoints(std::vector<SplinePoint> points) {
    points_ = std::move(points);
    dirty_ = true;
}

void SplineComputer::SetPointPosition(int i, Vector3 position) {
    if (i < 0 || i >= pointCount())
        return;
    points_[size_t(i)].position = position;
    dirty_ = true;
}

void SplineComputer::BuildCurve() const {
    const Transform& t = transform();
    if (space_ == SplineSpace::Local) {
        scratch_.resize(points_.size());
        for (size_t i = 0; i < points_.size(); ++i) {
            scratch_[i].position = t.TransformPoint(points_[i].position);
            scratch_[i].normal = t.TransformDirection(points_[i].normal);
        }
        curve_.Build(scratch_, linear_, closed_);
    } else {
        curve_.Build(points_, linear_, closed_);
    }
    // Lets curve() notice a later transform change for local points; world points ignore it.
    builtVersion_ = t.version();
    dirty_ = false;
}

void SplineComputer::AddNodeLink(int point, Node* node, int connection) {
    // upper_bound places a new link after those already on the same point, so equal points keep
    // their order of insertion.
    auto at = std::upper_bound(nodeLinks_.begin(), nodeLinks_.end(), point,
                               [](int p, const NodeLink& l) { return p < l.point; });
    nodeLinks_.insert(at, NodeLink{point, Ref<Node>(node), connection});
}

void SplineComputer::RemoveNodeLinks(const Node* node) {
    // Links whose node reads as null are dropped here as well.
    std::erase_if(nodeLinks_,
                  [node](const NodeLink& l) { return !l.node || l.node.get() == node; });
}

}  // namespace engine
