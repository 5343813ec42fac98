#pragma once
// ResearchBuilding: yields tech points for the research tree on the
// producer's cycle (the research lab). Tech points ignore the production
// multiplier; only the level and the AllProduction relic bonus scale them.
// It reports no rate, so nothing accrues while the game is closed.

#include <string>

#include "Buildings/ProducerBuilding.h"

namespace game {

class ResearchBuilding : public ProducerBuilding {
public:
    static constexpr const char* kPointsText = "+<sprite name=\"tech\">{0:0.#}";
    static constexpr const char* kStatsText = "每 {0:0.#} 秒产出 <sprite name=\"tech\">{1:0.#} 科技值\n需要 1 名工人（学者最佳）";

    bool TryGetRate(ResourceType& type, double& perSecond) const override;
    std::string StatsText(int level) const override;
    void Produce() override;
    // techPerCycle × LevelMulFor(level) × (1 + AllProduction bonus), rounded
    // to one decimal place, half to even.
    double TechPerCycle(int level) const;
};

}  // namespace game
