/*
 * Advances a cycle while the building is staffed and CanProduce agrees, then calls the virtual
 * Produce when progress reaches 1. Derived classes change the inputs and the yield through those
 * two hooks, while Update keeps the timing, particles and motion. AmountPerCycle feeds the payout,
 * the reported rate and the stats text, so the three follow one formula.
 */
#include "Buildings/ProducerBuilding.h"

#include <cmath>

#include "Buildings/BuildingFeedback.h"
#include "Core/GameManager.h"
#include "Core/NumberFormat.h"
#include "Core/ResourceBank.h"
#include "Data/ResourceInfo.h"
#include "Raft/RaftLinks.h"
#include "Util/Tween.h"
#include "engine/core/Format.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"

namespace game {

void ProducerBuilding::Init(const BuildingDefinition* def, RaftTile* tile, int level) {
    Building::Init(def, tile, level);
    if (animated) {
        // Each motion is applied to this rest pose, so no error builds up from frame to frame.
        animBasePos_ = animated->LocalPosition();
        animBaseRot_ = animated->LocalRotation();
    }
    progress_ = engine::Random::Value() * 0.5f;
}

float ProducerBuilding::CycleSeconds() const {
    // The finite test is needed because NaN would pass the <= 0 comparison and then spoil the
    // progress for good.
    if (!def_ || !std::isfinite(def_->cycleSeconds) || def_->cycleSeconds <= 0) return 0;
    return def_->cycleSeconds;
}

bool ProducerBuilding::IsWorking() { return IsStaffed() && CanProduce(); }

void ProducerBuilding::Update() {
    Building::Update();
    if (!GameManager::I() || !RaftLinks::I().Started() || !def_) return;
    // Progress is left alone while idle: a building that loses its worker at 0.7 resumes from 0.7.
    const bool working = IsWorking();
    if (workParticles) {
        if (!working) {
            if (workParticles->IsPlaying()) workParticles->Stop();
            return;
        }
        if (!workParticles->IsPlaying()) workParticles->Play();
    } else if (!working) {
        return;
    }
    Animate();
    const float cycle = CycleSeconds();
    if (cycle <= 0) return;
    // At 0.02 seconds per frame, a 10 second cycle and an efficiency of 1.5 add 0.003, so the
    // cycle takes about 6.7 seconds.
    progress_ += engine::Time::DeltaTime() / cycle * Efficiency();
    if (progress_ >= 1.0f) {
        // One cycle per frame at most; any remainder carries over.
        progress_ -= 1.0f;
        Produce();
    }
}

void ProducerBuilding::Animate() {
    if (!animated) return;
    // This clock runs only while the building works, so the part stops in place and continues
    // without a jump.
    animTime_ += engine::Time::DeltaTime() * animSpeed;
    switch (workAnim) {
        case WorkAnim::Spin:
            // One unit of animTime_ is a full turn, so an animSpeed of 0.5 takes two seconds per
            // turn.
            animated->SetLocalRotation(animBaseRot_ * engine::AngleAxis(animTime_ * 360.0f, spinAxis));
            break;
        case WorkAnim::Bob:
            animated->SetLocalPosition(animBasePos_ +
                                       glm::vec3(0.0f, std::abs(std::sin(3.14159265f * animTime_)) * 0.15f, 0.0f));
            break;
        case WorkAnim::Sway:
            // The two tilts run at different rates, which keeps the sway from repeating one simple
            // arc.
            animated->SetLocalRotation(animBaseRot_ * engine::Euler(6.0f * std::sin(2.0f * animTime_), 0.0f,
                                                                    6.0f * std::sin(1.7f * animTime_)));
            break;
        case WorkAnim::None: break;
    }
}

double ProducerBuilding::AmountPerCycle(int level) const {
    if (!def_) return 0;
    const RaftLinks& links = RaftLinks::I();
    GameManager* hub = GameManager::I();
    const double production = hub ? static_cast<double>(hub->ProductionMultiplier()) : 1.0;
    double bonus = 1.0 + static_cast<double>(links.RelicBonus(RelicStat::AllProduction));
    // Relic bonuses add up before multiplying: 0.1 for all production and 0.2 for food give 1.3,
    // not 1.32.
    if (def_->produces == ResourceType::Food) bonus += static_cast<double>(links.RelicBonus(RelicStat::FoodProduction));
    return std::ceil(def_->produceAmount * static_cast<double>(LevelMulFor(level)) * production * bonus);
}

// Reads def_ without a check; Update returns before this point when there is no definition.
void ProducerBuilding::Produce() {
    const double amount = AmountPerCycle(level_);
    if (ResourceBank* bank = RaftLinks::I().Bank()) bank->Add(def_->produces, amount);
    BuildingFeedback::FloatResource(def_->produces, amount, TopPosition(), 0.8f);
    Tween::Punch(visual, 0.18f, 0.3f);
}

bool ProducerBuilding::TryGetRate(ResourceType& type, double& perSecond) const {
    // Both outputs are written even when the result is false, with Wood standing in if there is no
    // definition.
    type = def_ ? def_->produces : ResourceType::Wood;
    perSecond = 0;
    const float cycle = CycleSeconds();
    if (cycle <= 0) return false;
    perSecond = AmountPerCycle(level_) / static_cast<double>(cycle) * static_cast<double>(Efficiency());
    return true;
}

std::string ProducerBuilding::StatsText(int level) const {
    if (!def_) return {};
    return engine::Format(kStatsText, def_->cycleSeconds, ResourceInfo::Key(def_->produces),
                          NumberFormat::Short(AmountPerCycle(level)), def_->needsWorker ? kNeedsWorker : "");
}

}  // namespace game
