/*
 * Copies the camera's rotation, so sprites lie parallel to the view plane rather than aim at its
 * position.
 */
#include "FX/Billboard.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace game {

void Billboard::LateUpdate() {
    if (!cam) cam.Reset(engine::Camera::Main());
    engine::Camera* c = cam.Get();
    if (!c) return;
    transform().SetRotation(c->transform().Rotation());
}

}  // namespace game
