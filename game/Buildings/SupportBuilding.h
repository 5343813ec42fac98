#pragma once
// SupportBuilding: kitchen, watchtower, wind turbine, clinic and the decor
// pieces. They run no cycle; while staffed their animated part spins and
// bobs. Their effects are applied elsewhere by definition id:
//   "kitchen"       lowers the survivors' food use (RaftGrid::AuraTotal)
//   "watchtower"    raises every turret's damage (RaftGrid::AuraTotal)
//   "wind_turbine"  raises the efficiency of buildings within its radius
//                   (RaftGrid::AuraAt, read by Building::Efficiency)
//   "clinic"        keeps hungry survivors from leaving (RaftGrid::HasBuilding)

#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "Buildings/Building.h"

namespace game {

class SupportBuilding : public Building {
public:
    // --- Authored parts (any may be missing) -------------------------------
    engine::Transform* animated = nullptr;
    glm::vec3 spinAxis{0.0f, 0.0f, 1.0f};
    float spinSpeed = 0;  // degrees per second
    float bobAmount = 0;  // metres

    void Init(const BuildingDefinition* def, RaftTile* tile, int level) override;
    void Update() override;
    std::string StatsText(int level) const override;

private:
    glm::quat baseRot_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 basePos_{0.0f};
};

}  // namespace game
