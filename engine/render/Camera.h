#pragma once
// Camera: a perspective view of the scene.
//
// The camera looks along its transform's +Z with +Y up; +X is on the right
// of the screen. Screen points are in pixels of the current screen
// (Input::ScreenSize), origin bottom left, y up. Main() is the active
// camera tagged "MainCamera", or else the first active camera.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

namespace engine {

class Camera : public Component {
public:
    Camera();
    ~Camera() override;

    // Projection.
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    // Background where nothing is drawn (the game sets it to the fog colour).
    glm::vec4 backgroundColor{0.68f, 0.85f, 0.96f, 1.0f};
    // Draw the gradient sky (RenderSettings) behind the scene instead of the
    // flat background colour.
    bool drawSky = true;
    // Layers (GameObject::Layer) this camera draws; bit n = layer n.
    uint32_t cullingMask = 0xFFFFFFFFu;
    // Post-processing (grade, depth of field, ambient occlusion) for this camera.
    bool postProcessing = true;

    static Camera* Main();
    static const std::vector<Camera*>& All();

    // Matrices (GL clip space) for a viewport of the given aspect.
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix(float aspect) const;
    glm::mat4 ViewProjection(float aspect) const { return ProjectionMatrix(aspect) * ViewMatrix(); }
    float Aspect() const;

    // Screen point (pixels, origin bottom left) to a world ray from the
    // near plane.
    Ray ScreenPointToRay(const glm::vec2& screen) const;
    // World point to screen: x, y in pixels (origin bottom left), z the
    // distance in front of the camera along its view axis. Points behind the
    // camera set *behind (z is then negative and x, y mirror).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world, bool* behind = nullptr) const;
    // Same with an explicit screen size (offscreen captures, tests).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world, const glm::vec2& screen, bool* behind = nullptr) const;
    Ray ScreenPointToRay(const glm::vec2& point, const glm::vec2& screen) const;

private:
    size_t registryIndex_ = 0;
};

}  // namespace engine
