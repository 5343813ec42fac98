/*
 * Represents a tower's level as visible storeys instead of a larger model, and sets the extra
 * items and grid approval an upgrade needs. A level change animates the visual, has the grid
 * refresh its structure and floats the new height.
 */
#include "Buildings/TowerBuilding.h"

#include "Buildings/BuildingFeedback.h"
#include "Data/GameConfig.h"
#include "Raft/RaftGrid.h"
#include "Raft/RaftLinks.h"
#include "Util/Tween.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace game {

std::vector<ItemAmount> TowerBuilding::UpgradeItems() const {
    const GameConfig& config = RaftLinks::I().Config();
    std::vector<ItemAmount> items;
    // Items the config does not know are left out of the cost. Level 3 asks for 12 steel and 2
    // coral, level 4 for 16 and 4.
    if (const ItemDefinition* steel = config.GetAnyItem(kSteelPlate)) items.emplace_back(steel, level_ * 4);
    if (level_ >= 3)
        if (const ItemDefinition* coral = config.GetAnyItem(kCoralConcrete)) items.emplace_back(coral, 2 * level_ - 4);
    return items;
}

bool TowerBuilding::CanUpgradeStructurally() const {
    const RaftGrid* grid = Grid();
    return grid && grid->CanGrow(this);
}

void TowerBuilding::ApplyLevelVisual() {
    Building::ApplyLevelVisual();
    // Runs after the base call so that a scale of 1 is what remains.
    if (visual) visual->SetLocalScale(glm::vec3(1.0f));
    // Level 3 shows storeys 0 to 2 and hides the rest; empty slots are skipped.
    for (size_t i = 0; i < storeys.size(); ++i)
        if (storeys[i]) storeys[i]->SetActive(static_cast<int>(i) < level_);
    // Sits 0.4 above the top storey: level 3 with a layerHeight of 2.5 gives 7.9.
    if (beacon)
        beacon->SetLocalPosition({0.0f, static_cast<float>(level_) * RaftLinks::I().Config().layerHeight + 0.4f, 0.0f});
}

void TowerBuilding::OnLevelChanged() {
    // The upgrade's pop grows the visual toward VisualScale; the tower's
    // scale stays 1, so its own pop replaces it (a scale tween stops the
    // visual's other tweens).
    if (visual) Tween::Scale(visual, glm::vec3(0.6f), glm::vec3(1.0f), 0.5f, Ease::OutElastic);
    if (RaftGrid* grid = Grid()) grid->RefreshStructure();
    BuildingFeedback::FloatText(engine::Format(kHeightText, level_),
                                TopPosition() + glm::vec3(0.0f, 2.0f * static_cast<float>(level_), 0.0f),
                                {0.7f, 0.95f, 1.0f, 1.0f}, 1.1f);
}

std::string TowerBuilding::StatsText(int level) const {
    std::string floors;
    // Tested from the highest level down, so the last branch sees levels below 3, and level 1
    // reports 2 more to go.
    if (level >= 5)
        floors = "可建造第 2-4 层";
    else if (level == 4)
        floors = "可建造第 2-3 层（研究后）";
    else if (level == 3)
        floors = "可建造第 2 层（研究后）";
    else
        floors = engine::Format("再升 {0} 级可建第 2 层", 3 - level);
    return engine::Format(kStatsText, level, floors) + HabitText();
}

}  // namespace game
