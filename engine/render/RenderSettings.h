#pragma once
// RenderSettings: the scene-wide look — ambient light, fog and the gradient
// sky. The lighting controller writes these every frame.
//
// Ambient is a two-colour hemisphere: surfaces facing up get `ambientSky`,
// facing down `ambientGround`. Fog is linear in view distance. The sky is
// a vertical gradient (bottom, horizon, top) with a sun disc in the light's
// direction; towards the horizon it melts into the fog colour, so the sea's
// far edge meets the sky without a seam.

#include "engine/core/MathUtil.h"

namespace engine {

struct RenderSettings {
    glm::vec4 ambientSky{0.62f, 0.76f, 0.98f, 1.0f};
    glm::vec4 ambientGround{0.38f, 0.48f, 0.55f, 1.0f};

    bool fog = true;
    glm::vec4 fogColor{0.68f, 0.85f, 0.96f, 1.0f};
    float fogStart = 60.0f;
    float fogEnd = 260.0f;

    glm::vec4 skyTop{0.18f, 0.45f, 0.85f, 1.0f};
    glm::vec4 skyHorizon{0.72f, 0.88f, 0.98f, 1.0f};
    glm::vec4 skyBottom{0.12f, 0.40f, 0.58f, 1.0f};
    glm::vec4 skySun{1.0f, 0.95f, 0.8f, 1.0f};
    float sunSize = 0.035f;  // angular radius of the disc, radians

    static RenderSettings& I();
    // Back to the defaults above (tests).
    static void Reset() { I() = RenderSettings{}; }
};

}  // namespace engine
