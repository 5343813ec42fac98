/*
 * Keeps two fractions, the true one and a trailing one, and turns each into the scale and position
 * of a mesh. Set moves the first and shows the bar, Update lets the second catch up, and
 * LateUpdate turns the bar to the camera.
 */
#include "Combat/HealthBar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace game {

namespace {

void Place(engine::Transform* bar, float value, float width) {
    if (!bar) return;
    glm::vec3 s = bar->LocalScale();
    // Kept just above zero so that the scale never collapses to 0.
    s.x = std::max(0.0001f, value * width);
    bar->SetLocalScale(s);
    glm::vec3 p = bar->LocalPosition();
    // Holds the left end still while the mesh scales about its centre: width 1.2 at value 0.5
    // gives length 0.6 centred on -0.3, so it spans -0.6 to 0.
    p.x = -0.5f * width + 0.5f * value * width;
    bar->SetLocalPosition(p);
}

}  // namespace

void HealthBar::Awake() {
    ResetBar();
}

void HealthBar::ResetBar() {
    fill_ = 1.0f;
    lag_ = 1.0f;
    Apply();
    SetAlpha(0.0f);
}

void HealthBar::Set(float fraction) {
    // Clamping does not cure NaN, so non-finite input counts as empty.
    if (!std::isfinite(fraction)) fraction = 0.0f;
    fill_ = engine::Clamp01(fraction);
    if (lag_ < fill_ || lagSmoothing <= 0.0f) lag_ = fill_;
    Apply();
    SetAlpha(1.0f);
}

void HealthBar::Hide() { SetAlpha(0.0f); }

void HealthBar::SetAlpha(float a) {
    alpha_ = a;
    for (engine::Renderer* r : group)
        if (r) r->SetVisible(a > 0.0f);
}

void HealthBar::Apply() {
    Place(fill, fill_, width);
    Place(lag, lag_, width);
}

void HealthBar::Update() {
    if (lag_ == fill_) return;
    lag_ = engine::MoveTowards(lag_, fill_, lagSmoothing * engine::Time::UnscaledDeltaTime());
    Apply();
}

void HealthBar::LateUpdate() {
    // The main camera is looked up each frame rather than kept, so a
    // camera replaced by a reload is never used after its end.
    engine::Camera* c = cam ? cam : engine::Camera::Main();
    if (c) transform().SetRotation(c->transform().Rotation());
}

}  // namespace game
