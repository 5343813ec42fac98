#pragma once
// Light: the directional sun. It shines along its transform's +Z; colour
// and intensity scale the direct term; shadows come from a shadow map whose
// reach and size are render-quality settings (RenderQuality).

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

namespace engine {

class Light : public Component {
public:
    Light();
    ~Light() override;

    glm::vec4 color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 1.0f;
    bool shadows = true;
    float shadowStrength = 0.75f;  // 0: no darkening, 1: black shadow

    // Direction the light travels (world, unit length).
    glm::vec3 Direction() const;

    // The first active light of the current scene, or nullptr.
    static Light* Main();

private:
    size_t registryIndex_ = 0;
};

}  // namespace engine
