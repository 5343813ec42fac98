#pragma once
// ExpeditionSave: an expedition at sea (region, vehicle as its integer,
// wall-clock start and end, crew survivor ids, loot seed).

#include <cstdint>
#include <string>
#include <vector>

#include "Data/Enums.h"

namespace game {

struct ExpeditionSave {
    std::string regionId;
    VehicleType vehicle = VehicleType::Sailboat;
    int64_t startUnix = 0;
    int64_t endUnix = 0;
    std::vector<int> crew;
    int seed = 0;
    bool doubled = false;

    template <class V>
    void Fields(V& v) {
        v("regionId", regionId);
        v("vehicle", vehicle);
        v("startUnix", startUnix);
        v("endUnix", endUnix);
        v("crew", crew);
        v("seed", seed);
        v("doubled", doubled);
    }
};

}  // namespace game
