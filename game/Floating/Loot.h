#pragma once
// Loot: turns a taken salvage item into its rewards, whoever took it.
//
// A hook arriving home, the net building's pull and a diver collecting
// seabed loot all end here. Grant pays the reward into the bank (scaled by
// the item-value multiplier when the item scales with the raft level, by
// the caller's multiplier, the storm bonus and the random bonus, rounded
// up per resource), rescues a castaway or pays gold when the raft is full,
// reveals relics, plays the feedback, counts the catch in the save and
// raises GameEvents::ItemCaught. Stateless; every manager it reaches is
// optional (see SeaLinks).

#include <optional>

#include "Data/Enums.h"
#include "Data/FloatingItemDefinition.h"
#include "engine/core/MathUtil.h"

namespace game {

class FloatingItem;

class Loot {
public:
    // Texts of the grant.
    static constexpr const char* kRescued = "幸存者 +1";
    static constexpr const char* kRaftFull = "人口已满，他留下谢礼离开了";
    // Chance that a "treasure" also reveals a relic (never Blue).
    static constexpr float kTreasureRelicChance = 0.45f;

    // Grants the item's definition with bonusMul (the hook's haul bonus, 1
    // for the net) and the quality of its relic crate, then despawns it.
    // fromHook is accepted for the callers' sake and changes nothing.
    static void Collect(FloatingItem* item, const glm::vec3& worldPos, bool fromHook, float bonusMul);
    // The grant itself (the dive calls it for seabed loot).
    static void Grant(const FloatingItemDefinition* d, const glm::vec3& worldPos, double valueMul,
                      std::optional<RelicQuality> relicQuality = std::nullopt);
    // Rolls a relic of quality q, grants it and shows it; nothing when no
    // relic comes back.
    static void RevealRelic(RelicQuality q, const glm::vec3& worldPos);

    // The haul bonus of an item caught in a haul of n: 1 + 0.1 × (n − 1).
    static double HaulBonus(int n);
    // A reward part rounded up to whole units. Products such as 3 × 2.0000001
    // (a float multiplier that is meant to be 2) count as 6, not 7.
    static double RoundUp(double amount);
};

}  // namespace game
