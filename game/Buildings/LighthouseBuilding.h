#pragma once
// LighthouseBuilding: turns its beam from the first frame (also on the
// title screen). Its effect is the raft's SpawnBonus, which the salvage
// spawner reads: (1 + 0.5 × (Level − 1)) × spawnBonus per lighthouse.

#include <string>

#include "Buildings/Building.h"

namespace game {

class LighthouseBuilding : public Building {
public:
    static constexpr const char* kStatsText = "漂浮物刷新速度 +{0:0}%\n稀有宝箱更容易出现";

    // --- Authored parts ---------------------------------------------------------
    engine::Transform* beam = nullptr;  // turns about its own vertical axis
    float beamSpeed = 50.0f;            // degrees per second

    void Update() override;
    std::string StatsText(int level) const override;
    // The salvage spawn bonus of one lighthouse at `level`.
    float SpawnBonusFor(int level) const;
};

}  // namespace game
