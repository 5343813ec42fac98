#pragma once
// ItemDefinition: a stackable good (material, consumable, treasure) and the
// base of the fish, bait and rod definitions.
//
// Assets (icon, model) are names the engine's asset facilities resolve.
// Fields lists the authored keys in declaration order.

#include <string>

#include "Data/Enums.h"

namespace game {

class ItemDefinition {
public:
    virtual ~ItemDefinition() = default;

    std::string id;
    std::string displayName;
    std::string description;
    std::string icon;
    ItemCategory category = ItemCategory::Material;
    ItemQuality quality = ItemQuality::Common;
    double sellPrice = 0;  // gold
    std::string model;
    int sortOrder = 0;

    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("displayName", displayName);
        v("description", description);
        v("icon", icon);
        v("category", category);
        v("quality", quality);
        v("sellPrice", sellPrice);
        v("model", model);
        v("sortOrder", sortOrder);
    }
};

}  // namespace game
