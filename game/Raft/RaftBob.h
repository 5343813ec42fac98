#pragma once
// RaftBob: sits on the raft root and lets the whole raft heave and tilt
// with the waves. After every other per-frame work it samples the ocean at
// four points 2.5 m around the centre and eases the root's height and tilt
// towards them. Cells keep their raft-local positions, so everything on
// the raft rides along. With scaled time stopped the raft holds its pose.

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace game {

class RaftBob : public engine::Component {
public:
    // Authored tuning (construction values are the defaults).
    float heave = 0.55f;       // share of the mean wave height the raft follows
    float tilt = 0.35f;        // share of the mean wave normal it leans by
    float smoothing = 3.0f;    // per-second approach rate
    float baseHeight = 0.05f;  // rest height of the root above the water

    const glm::vec3& SmoothedNormal() const { return smoothedNormal_; }
    float SmoothedHeight() const { return smoothedHeight_; }

    // Runs after the game's other components.
    int ExecutionOrder() const override { return 1000; }
    void LateUpdate() override;

private:
    glm::vec3 smoothedNormal_{0.0f, 1.0f, 0.0f};
    float smoothedHeight_ = 0.0f;
};

}  // namespace game
