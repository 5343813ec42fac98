/*
 * Plain data for one kind of salvage, with defaults for whatever is not set, and a single list
 * that pairs each field with its content key.
 */
#pragma once
// FloatingItemDefinition: salvage drifting on the sea, and seabed loot.

#include <string>

#include "Core/Cost.h"

namespace game {

class FloatingItemDefinition {
public:
    std::string id;
    std::string displayName;
    std::string prefab;
    Cost reward;
    float weight = 10;  // spawn weight
    int minLevel = 1;   // lowest raft level it spawns at
    bool isSurvivor = false;
    bool isRare = false;
    bool isRelic = false;
    bool underwater = false;
    bool scalesWithLevel = true;
    float randomBonus = 1;
    std::string collectSound;

    // Passes the fields by reference, so a visitor may read or change them. A new field stays
    // unknown to visitors until it is listed here.
    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("displayName", displayName);
        v("prefab", prefab);
        v("reward", reward);
        v("weight", weight);
        v("minLevel", minLevel);
        v("isSurvivor", isSurvivor);
        v("isRare", isRare);
        v("isRelic", isRelic);
        v("underwater", underwater);
        v("scalesWithLevel", scalesWithLevel);
        v("randomBonus", randomBonus);
        v("collectSound", collectSound);
    }
};

}  // namespace game
