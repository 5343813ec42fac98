#pragma once
// AdPlacement: where a reward offer is made. The value is also the index
// into the save's cooldown list (SaveData::adCooldowns).

#include <cstdint>

namespace game {

enum class AdPlacement : int32_t {
    OfflineTriple = 0,
    DiveDouble = 1,
    DiveRefill = 2,  // the HUD's dive button while the oxygen tank refills
    RelicReroll = 3,
    LevelUpGift = 4,
    FreeSupply = 5,
    SupplyWood = 6,
    SupplyScrap = 7,
    SupplyGold = 8,
    ProductionBoost = 9,
    Interstitial = 10,
    FishRescue = 11,
    FishDouble = 12,
    FishLucky = 13,
    BaitPack = 14,
    ResearchFinish = 15,
    ExpeditionReturn = 16,
    ExpeditionDouble = 17,
    RecruitSurvivor = 18,
    FoodEmergency = 19,
    RodUpgrade = 20,  // the warehouse rod upgrade (1800 s cooldown)
    AchievementDouble = 21,
};

inline constexpr int kAdPlacementCount = 22;

}  // namespace game
