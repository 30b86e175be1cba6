#pragma once
// A holder of the main camera and two layer masks for the scene's guard input.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/render/Camera.h"

namespace game {

class UnitClick : public engine::Component {
public:
    engine::Ref<engine::Camera> myCam;  // the main camera, taken before the first frame
    int32_t clickable = 0;              // layer masks
    int32_t ground = 0;

    template <class V>
    void Fields(V& v) {
        v("clickable", clickable);
        v("ground", ground);
    }

protected:
    void Start() override { myCam = engine::Camera::main(); }
};

}  // namespace game
