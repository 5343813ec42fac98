#pragma once
// FishSchool: a decorative school circling its starting point in the dive
// set; its children are the fish, each wiggling about its own offset.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

namespace engine {
class Transform;
}

namespace game {

class FishSchool : public engine::Component {
public:
    float radius = 12;
    float speed = 0.25f;  // radians per second; the sign sets the direction
    float heightWave = 1.5f;

    void Awake() override;
    void Update() override;

private:
    glm::vec3 centre_{0.0f};
    float angle_ = 0;
    std::vector<engine::Transform*> fish_;
    std::vector<glm::vec3> offsets_;
};

}  // namespace game
