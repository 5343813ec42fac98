/*
 * Moves a gull along a bobbing circle around the raft, working out the whole pose afresh from the
 * flown time each frame.
 */
#include "FX/GullFlight.h"

#include <cmath>

#include "Core/GameManager.h"
#include "Core/IHubRaft.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

void GullFlight::PoseAt(float theta, const glm::vec3& c, float r, float h, float spd, glm::vec3& pos,
                        glm::quat& rot) {
    pos = glm::vec3(c.x + r * std::cos(theta), c.y + h + kBobHeight * std::sin(3.0f * theta), c.z + r * std::sin(theta));
    const float s = spd >= 0.0f ? 1.0f : -1.0f;
    // The circle's derivative, flipped for negative speed: at theta 0 the gull faces +Z, or -Z
    // when flying the other way round.
    const glm::vec3 along = s * glm::vec3(-std::sin(theta), 0.0f, std::cos(theta));
    rot = engine::LookRotation(along, glm::vec3(0, 1, 0)) * engine::AngleAxis(-kBankDegrees * s, glm::vec3(0, 0, 1));
}

void GullFlight::Update() {
    flown_ += engine::Time::DeltaTime();
    // At the default 0.25 radians per second a full circle takes about 25 seconds, with three
    // bobs.
    const float theta = static_cast<float>(flown_) * speed + phase;
    glm::vec3 centre(0.0f);
    float r = radius;
    if (GameManager* hub = GameManager::I())
        if (IHubRaft* raft = hub->RaftLink()) {
            centre = raft->RootPosition();
            r += raft->Radius();
        }
    glm::vec3 pos;
    glm::quat rot;
    PoseAt(theta, centre, r, height, speed, pos, rot);
    transform().SetPositionAndRotation(pos, rot);
}

}  // namespace game
