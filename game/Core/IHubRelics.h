#pragma once
// IHubRelics: the relic bonuses the hub's multipliers read.
//
// Implemented by the relic manager; the hub finds it by type. Without one
// every bonus is 0.

#include "Data/Enums.h"

namespace game {

class IHubRelics {
public:
    virtual ~IHubRelics() = default;
    // Summed bonus of the owned relics for a stat (0.1 = +10%).
    virtual float Bonus(RelicStat stat) const = 0;
};

}  // namespace game
