/*
 * Keeps the water surface centred where OceanWaves measures its far fade, at height 0.
 */
#include "Ocean/OceanFollow.h"

#include "Ocean/OceanWaves.h"
#include "engine/core/Transform.h"

namespace game {

void OceanFollow::LateUpdate() {
    const glm::vec3& c = OceanWaves::Center();
    transform().SetPosition({c.x, 0.0f, c.z});
}

}  // namespace game
