#pragma once
// ExpeditionRegion: a sea region expeditions sail to — its requirements,
// duration, rewards and the survivors it may bring back.

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "Core/Cost.h"
#include "Data/Enums.h"
#include "Data/LootRoll.h"

namespace game {

class ExpeditionRegion {
public:
    std::string id;
    std::string displayName;
    std::string description;
    glm::vec2 mapPosition = {0, 0};
    VehicleType minVehicle = VehicleType::Sailboat;
    TechFeature requiredFeature = TechFeature::None;
    int requiredRaftLevel = 6;
    float durationSeconds = 180;
    Cost resources;
    std::vector<LootRoll> loot;
    glm::ivec2 survivors = {1, 2};  // x = minimum, y = maximum, both included
    std::vector<float> rankWeights = {50, 35, 12, 3};
    float relicChance = 0;
    std::vector<std::string> logLines;

    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("displayName", displayName);
        v("description", description);
        v("mapPosition", mapPosition);
        v("minVehicle", minVehicle);
        v("requiredFeature", requiredFeature);
        v("requiredRaftLevel", requiredRaftLevel);
        v("durationSeconds", durationSeconds);
        v("resources", resources);
        v("loot", loot);
        v("survivors", survivors);
        v("rankWeights", rankWeights);
        v("relicChance", relicChance);
        v("logLines", logLines);
    }
};

}  // namespace game
