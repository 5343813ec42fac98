#pragma once
// ConverterBuilding: turns input resources and items into an output item
// on the producer's cycle (the smelter, the concrete mixer, ...).
//
// A cycle runs only while the bank holds InputCost and the inventory holds
// the input items; otherwise the building stays idle and, while staffed
// on a shown storey, floats a shortage warning at once and then every 6 s.
// A finished cycle pays the resources, then the items — should the items
// fail after the resources went, the resources are handed back — and adds
// the output item. A definition without an output item never runs, so its
// inputs are never taken for nothing. Converters report no rate: they pay
// nothing while the game is closed.

#include <string>

#include "Buildings/ProducerBuilding.h"

namespace game {

class ConverterBuilding : public ProducerBuilding {
public:
    static constexpr const char* kShortage = "原料不足";
    static constexpr const char* kOutputText = "+{0}×{1}";
    static constexpr const char* kStatsText = "每 {0:0.#} 秒：{1} → {2}×{3}";
    static constexpr float kWarnInterval = 6.0f;

    // --- Building ------------------------------------------------------------
    void Update() override;
    bool TryGetRate(ResourceType& type, double& perSecond) const override;
    std::string StatsText(int level) const override;

    // --- The cycle -------------------------------------------------------------
    bool CanProduce() override;
    void Produce() override;
    // inputResources scaled by LevelMul, each part rounded up.
    Cost InputCost() const;
    // Items one cycle yields at `level`: max(1, round-half-even((1 + 0.5 ×
    // (level − 1)) × outputAmount)).
    int OutputCount(int level) const;
    // The last input test failed.
    bool MissingInputs() const { return missingInputs_; }
    float WarnTimer() const { return warnTimer_; }

private:
    bool missingInputs_ = false;
    float warnTimer_ = 0;
};

}  // namespace game
