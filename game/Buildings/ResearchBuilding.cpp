/*
 * Replaces the producer's payout with research points, while the inherited Update still times the
 * cycle. Produce does not call the base version, so nothing is added to the resource bank.
 */
#include "Buildings/ResearchBuilding.h"

#include <cmath>

#include "Buildings/BuildingFeedback.h"
#include "Core/GameManager.h"
#include "Core/ResearchManager.h"
#include "Raft/RaftGrid.h"
#include "Raft/RaftLinks.h"
#include "Raft/RaftTile.h"
#include "Util/Tween.h"
#include "engine/core/Format.h"

namespace game {

double ResearchBuilding::TechPerCycle(int level) const {
    if (!def_) return 0;
    const double bonus = 1.0 + static_cast<double>(RaftLinks::I().RelicBonus(RelicStat::AllProduction));
    // For example, 1.5 points at a level multiplier of 1.5 and a bonus of 1.1 make 2.475, which
    // rounds to 2.5.
    const double raw = def_->techPerCycle * static_cast<double>(LevelMulFor(level)) * bonus;
    // Tenths, ties to even (1.25 gives 1.2) under the default rounding mode.
    return std::nearbyint(raw * 10.0) / 10.0;
}

void ResearchBuilding::Produce() {
    const double amount = TechPerCycle(level_);
    GameManager* hub = GameManager::I();
    if (ResearchManager* research = hub ? hub->Research() : nullptr) research->AddPoints(amount);
    RaftGrid* grid = Grid();
    // Only the floating text depends on the layer being visible; the points have already been
    // added. Without a grid or tile the text is still shown.
    if (!grid || !tile_ || grid->IsLayerVisible(tile_->Layer()))
        BuildingFeedback::FloatText(engine::Format(kPointsText, amount), TopPosition(), {0.55f, 0.85f, 1.0f, 1.0f},
                                    0.8f);
    Tween::Punch(visual, 0.15f, 0.3f);
}

bool ResearchBuilding::TryGetRate(ResourceType& type, double& perSecond) const {
    type = ResourceType::Wood;
    perSecond = 0;
    return false;
}

std::string ResearchBuilding::StatsText(int level) const {
    if (!def_) return {};
    return engine::Format(kStatsText, def_->cycleSeconds, TechPerCycle(level)) + HabitText();
}

}  // namespace game
