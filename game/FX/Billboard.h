#pragma once
// Billboard: turns a sprite to face the camera.
//
// Runs last in the late phase, after every other per-frame move (the
// camera's included), and copies the main camera's world rotation onto its
// object. The camera is found lazily and found again when it goes away.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
}

namespace game {

class Billboard : public engine::Component {
public:
    // The camera to face; the main camera when none is set.
    engine::Weak<engine::Camera> cam;

    int ExecutionOrder() const override { return 1000; }
    void LateUpdate() override;
};

}  // namespace game
