#pragma once
// TechDefinition: a node of the tech tree — its place, prerequisites,
// price, research time and the features it switches on.

#include <string>
#include <vector>

#include "Core/Cost.h"
#include "Data/Enums.h"
#include "Data/ItemAmount.h"

namespace game {

class TechDefinition {
public:
    std::string id;
    std::string displayName;
    std::string description;
    std::string icon;
    int column = 0;
    int row = 0;
    std::vector<const TechDefinition*> prerequisites;  // entries may be none
    int requiredRaftLevel = 4;
    double techCost = 0;  // research points
    Cost resources;
    std::vector<ItemAmount> items;
    float researchSeconds = 60;
    TechFeature features = TechFeature::None;
    std::string unlockText;

    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("displayName", displayName);
        v("description", description);
        v("icon", icon);
        v("column", column);
        v("row", row);
        v("prerequisites", prerequisites);
        v("requiredRaftLevel", requiredRaftLevel);
        v("techCost", techCost);
        v("resources", resources);
        v("items", items);
        v("researchSeconds", researchSeconds);
        v("features", features);
        v("unlockText", unlockText);
    }
};

}  // namespace game
