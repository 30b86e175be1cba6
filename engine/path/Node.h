#pragma once
// A junction: control points of one or more paths that meet here, and optional switch settings that
// tell a tracer which connection to move to.
#include <vector>

#include "engine/core/Component.h"
#include "engine/path/Spline.h"

namespace engine {

class SplineComputer;

class Node : public Component {
public:
    struct Connection {
        Ref<SplineComputer> spline;
        int32_t pointIndex = 0;

        template <class V>
        void Fields(V& v) {
            v("spline", spline);
            v("pointIndex", pointIndex);
        }
    };

    // A tracer on connection a travelling in aToBDirection moves to connection b, and one on b
    // travelling in bToADirection moves to a.
    struct Bridge {
        bool active = true;
        int32_t a = 0;
        int32_t b = 1;
        SplineDirection aToBDirection = SplineDirection::Forward;
        SplineDirection bToADirection = SplineDirection::Forward;

        template <class V>
        void Fields(V& v) {
            v("active", active);
            v("a", a);
            v("b", b);
            v("aToBDirection", aToBDirection);
            v("bToADirection", bToADirection);
        }
    };

    // Switch settings: read by whoever handles the junction. Without them (hasSwitch false) the
    // node only reports passages.
    bool hasSwitch = false;
    std::vector<Bridge> bridges;

    const std::vector<Connection>& connections() const { return connections_; }
    // Adds a connection; it counts for passages at once when the node is enabled.
    void AddConnection(SplineComputer* spline, int pointIndex);

    template <class V>
    void Fields(V& v) {
        v("connections", connections_);
        v("hasSwitch", hasSwitch);
        v("bridges", bridges);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Link(int connection);

    std::vector<Connection> connections_;
};

}  // namespace engine
