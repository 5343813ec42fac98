#pragma once
// OceanFollow: keeps the water surface object under the wave centre.
//
// Runs in the late phase, last of all (after the frame's other work has
// moved the centre), and places its object at (centre.x, 0, centre.z).

#include "engine/core/Component.h"

namespace game {

class OceanFollow : public engine::Component {
public:
    // Last in every phase; it only has late work.
    int ExecutionOrder() const override { return 1000; }
    void LateUpdate() override;
};

}  // namespace game
