#pragma once
// MarketBuilding: sells food for gold on the producer's cycle.
//
// A cycle runs only while the bank holds FoodPerCycle(Level) food; a
// finished cycle takes that food and pays the producer's amount of the
// definition's `produces` resource (gold). Its rate is the producer's; the
// raft subtracts the market's food use from its production separately.

#include <string>

#include "Buildings/ProducerBuilding.h"

namespace game {

class MarketBuilding : public ProducerBuilding {
public:
    static constexpr const char* kStatsText =
        "每 {0:0.#} 秒消耗 <sprite name=\"food\">{1}\n换取 <sprite name=\"gold\">{2}\n需要 1 名工人";

    std::string StatsText(int level) const override;
    bool CanProduce() override;
    void Produce() override;
    // ceil(consumeFood × LevelMulFor(level)).
    double FoodPerCycle(int level) const;
};

}  // namespace game
