#pragma once
// TowerBuilding: the raft's central tower. It grows one storey per level
// and its height gates the upper floors (RaftGrid::MaxFloorLayer).
//
// The tower fills its own storey and the Level − 1 above it, so an upgrade
// needs the place just above its top to be free (RaftGrid::CanGrow), and
// every step past level 1 takes steel plates (and from level 3 on coral
// concrete) besides resources. Its model grows by storeys instead of the
// 7 % per level other buildings get. After each upgrade the grid's
// structure is refreshed, since the tower now covers one more storey.

#include <string>
#include <vector>

#include "Buildings/Building.h"

namespace game {

class TowerBuilding : public Building {
public:
    static constexpr const char* kHeightText = "塔楼 {0} 层高";
    static constexpr const char* kStatsText = "塔楼高度：{0} 层\n{1}\n视图工具「旋转」以塔楼为中心";
    static constexpr const char* kSteelPlate = "steel_plate";
    static constexpr const char* kCoralConcrete = "coral_concrete";

    // --- Authored parts (any may be missing) -------------------------------
    // One tower segment per level; segment i shows from level i + 1.
    std::vector<engine::GameObject*> storeys;
    // The light on top, kept one storey height × Level above the base.
    engine::Transform* beacon = nullptr;

    // --- Building ------------------------------------------------------------
    int HeightLayers() const override { return level_; }
    int HabitabilityContribution() const override { return level_ + 2; }
    // For the step from level L: L × 4 steel plates, and from L = 3 on also
    // 2L − 4 coral concrete; an item the content does not define is left out.
    std::vector<ItemAmount> UpgradeItems() const override;
    bool CanUpgradeStructurally() const override;
    void ApplyLevelVisual() override;
    void OnLevelChanged() override;
    std::string StatsText(int level) const override;
};

}  // namespace game
