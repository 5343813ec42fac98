#pragma once
// GraphicsBoot: applies the player's graphics options when a scene starts.
//
// On the first scene of the process it runs GraphicsOptions::Boot() (load
// from the key-value store, then apply). On every later build of the scene
// (a progress reset reloads it) it applies the loaded options again: the
// hub caps the frame rate at 60 in its Awake, and without this the
// player's own cap would be lost until the next launch.
//
// It acts in Awake, after the hub's (order −100) and before any
// component's first-frame work.

#include "engine/core/Component.h"

namespace game {

class GraphicsBoot : public engine::Component {
public:
    int ExecutionOrder() const override { return -90; }
    void Awake() override;
};

}  // namespace game
