#pragma once
// UnderwaterVolume: marks the post-processing volume used under water, so
// the lighting can find it and the camera's depth-of-field search skips it.

#include "engine/core/Component.h"

namespace game {

class UnderwaterVolume : public engine::Component {};

}  // namespace game
