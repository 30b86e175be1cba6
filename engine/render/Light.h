#pragma once
// A directional light (it shines along its object's forward), and the scene's ambient and
// background.
#include "engine/core/Component.h"

namespace engine {

class Light : public Component {
public:
    Color color = Color::white();
    float intensity = 1;
    float shadowStrength = 0.6f;  // how much of the direct light a shadow takes; 0: no shadows

    template <class V>
    void Fields(V& v) {
        v("color", color);
        v("intensity", intensity);
        v("shadowStrength", shadowStrength);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
};

class RenderSettings : public Component {
public:
    // What a surface turned from the light, or in full shadow, is multiplied by: a cool shade.
    Color ambientColor{0.62f, 0.66f, 0.78f, 1};
    Color backgroundColor{0.49f, 0.78f, 0.33f, 1};

    template <class V>
    void Fields(V& v) {
        v("ambientColor", ambientColor);
        v("backgroundColor", backgroundColor);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
