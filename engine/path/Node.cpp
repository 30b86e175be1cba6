/*
 * Ties the node's connections to spline points while it is enabled: enabling links the whole list,
 * disabling removes the links, and a connection added in between is linked at once.
 */
#include "engine/path/Node.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/path/SplineComputer.h"

namespace engine {

void Node::AddConnection(SplineComputer* spline, int pointIndex) {
    connections_.push_back({Ref<SplineComputer>(spline), pointIndex});
    // A disabled node leaves this to OnEnable, which goes through the whole list.
    if (isActiveAndEnabled())
        Link(int(connections_.size()) - 1);
}

void Node::Link(int connection) {
    const Connection& c = connections_[size_t(connection)];
    SplineComputer* spline = c.spline.get();
    if (!spline)
        return;
    // This only reports: an index past the end is still linked below, while a negative one is not.
    // A spline with 4 points accepts 0 to 3 without an error.
    if (c.pointIndex < 0 || c.pointIndex >= spline->pointCount())
        Log::Error("Node " + gameObject().path() + ": connection " + std::to_string(connection) +
                   " names point " + std::to_string(c.pointIndex) + " of " +
                   spline->gameObject().path() + ", which has " +
                   std::to_string(spline->pointCount()) +
                   " points; no passage is reported there while it has no such point");
    if (c.pointIndex >= 0)
        spline->AddNodeLink(c.pointIndex, this, connection);
}

void Node::OnEnable() {
    for (int i = 0; i < int(connections_.size()); ++i)
        Link(i);
}

void Node::OnDisable() {
    for (const Connection& c : connections_)
        if (SplineComputer* spline = c.spline.get())
            spline->RemoveNodeLinks(this);
}

}  // namespace engine
