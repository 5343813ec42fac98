/*
 * Turns the beam by a step proportional to frame time, and scales the definition's spawn bonus by
 * level.
 */
#include "Buildings/LighthouseBuilding.h"

#include "engine/core/Format.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

void LighthouseBuilding::Update() {
    Building::Update();
    if (beam)
        beam->SetLocalRotation(beam->LocalRotation() *
                               engine::AngleAxis(beamSpeed * engine::Time::DeltaTime(), {0.0f, 1.0f, 0.0f}));
}

float LighthouseBuilding::SpawnBonusFor(int level) const {
    if (!def_) return 0;
    // With a spawnBonus of 0.1, level 3 gives (1 + 0.5 × 2) × 0.1 = 0.2, which StatsText shows as
    // 20%.
    return (1.0f + 0.5f * static_cast<float>(level - 1)) * def_->spawnBonus;
}

std::string LighthouseBuilding::StatsText(int level) const {
    return engine::Format(kStatsText, static_cast<double>(SpawnBonusFor(level)) * 100.0);
}

}  // namespace game
