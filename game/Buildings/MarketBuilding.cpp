#include "Buildings/MarketBuilding.h"

#include <cmath>

#include "Core/NumberFormat.h"
#include "Core/ResourceBank.h"
#include "Raft/RaftLinks.h"
#include "engine/core/Format.h"

namespace game {

double MarketBuilding::FoodPerCycle(int level) const {
    if (!def_) return 0;
    return std::ceil(def_->consumeFood * static_cast<double>(LevelMulFor(level)));
}

bool MarketBuilding::CanProduce() {
    ResourceBank* bank = RaftLinks::I().Bank();
    return bank && bank->CanAfford(ResourceType::Food, FoodPerCycle(level_));
}

void MarketBuilding::Produce() {
    // The food is checked again at payment: another market may have sold
    // the last of it since this one's cycle began. No food, no gold.
    ResourceBank* bank = RaftLinks::I().Bank();
    const double food = FoodPerCycle(level_);
    if (!bank || !bank->CanAfford(ResourceType::Food, food)) return;
    bank->Add(ResourceType::Food, -food);
    ProducerBuilding::Produce();
}

std::string MarketBuilding::StatsText(int level) const {
    if (!def_) return {};
    return engine::Format(kStatsText, def_->cycleSeconds, NumberFormat::Short(FoodPerCycle(level)),
                          NumberFormat::Short(AmountPerCycle(level)));
}

}  // namespace game
