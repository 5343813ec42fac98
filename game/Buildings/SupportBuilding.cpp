/*
 * Moves a decorative part while the building is staffed, and describes the building's effect in
 * text chosen by definition id. The aura figures here are for display; this code applies no effect
 * itself.
 */
#include "Buildings/SupportBuilding.h"

#include <cmath>

#include "Core/GameManager.h"
#include "Data/SpecialtyInfo.h"
#include "engine/core/Format.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

void SupportBuilding::Init(const BuildingDefinition* def, RaftTile* tile, int level) {
    Building::Init(def, tile, level);
    if (animated) {
        baseRot_ = animated->LocalRotation();
        basePos_ = animated->LocalPosition();
    }
}

void SupportBuilding::Update() {
    Building::Update();
    if (!animated || !GameManager::I() || !IsStaffed()) return;
    const float t = static_cast<float>(engine::Time::TimeSinceStart());
    // The angle comes from the global clock, not from a running sum, so a part that was idle jumps
    // to the current angle when staff return.
    if (spinSpeed != 0) animated->SetLocalRotation(baseRot_ * engine::AngleAxis(t * spinSpeed, spinAxis));
    if (bobAmount != 0)
        animated->SetLocalPosition(basePos_ + glm::vec3(0.0f, std::abs(std::sin(3.0f * t)) * bobAmount, 0.0f));
}

std::string SupportBuilding::StatsText(int level) const {
    if (!def_) return {};
    // A multiplier of 1.5 and an auraStrength of 0.1 give 15, already in percent for the formats
    // below.
    const double p = static_cast<double>(LevelMulFor(level)) * static_cast<double>(def_->auraStrength) * 100.0;
    std::string text;
    // A definition id without a branch here falls back to the definition's own description.
    if (def_->id == "kitchen")
        text = engine::Format("全员粮食消耗 -{0:0}%", p);
    else if (def_->id == "watchtower")
        text = engine::Format("所有炮塔伤害 +{0:0}%", p);
    else if (def_->id == "wind_turbine")
        text = engine::Format("周围 {0} 格内建筑效率 +{1:0}%", def_->auraRadius, p);
    else if (def_->id == "clinic")
        text = "饥饿时不会有人离开";
    else
        text = def_->description;
    if (def_->needsWorker) text += "\n需要 1 名工人（" + SpecialtyInfo::Name(def_->workerSpecialty) + "最佳）";
    return text + HabitText();
}

}  // namespace game
