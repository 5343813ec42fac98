#pragma once
// The enumerations of the game's content, with their fixed values.
//
// The numbers are part of the save file and of list indexing
// (SaveData::upgradeLevels by UpgradeType, SaveData::achStats by AchStat),
// so they never change. DayTime and TechFeature are flag sets: members
// combine with | and are tested with HasAll.

#include <cstdint>

namespace game {

// The four resources, in the order of every walk over them.
enum class ResourceType : int32_t { Wood = 0, Scrap = 1, Food = 2, Gold = 3 };

enum class ItemQuality : int32_t { Common = 0, Uncommon = 1, Rare = 2, Epic = 3, Legendary = 4 };

enum class ItemCategory : int32_t { Material = 0, Consumable = 1, Treasure = 2, Bait = 3, Fish = 4, Rod = 5 };

enum class RelicQuality : int32_t { Blue = 0, Purple = 1, Gold = 2, Red = 3 };

// The bonus kinds a relic raises.
enum class RelicStat : int32_t {
    FoodProduction = 0,
    AllProduction = 1,
    WorkerSpeed = 2,
    FoodUpkeep = 3,
    HookRadius = 4,
    ReelSpeed = 5,
    SpawnRate = 6,
    ItemValue = 7,
    StormLoot = 8,
    EnemyDamage = 9,
    EnemyReward = 10,
    DiveOxygen = 11,
    DiveLoot = 12,
    RelicLuck = 13,
    GoldPerMinute = 14,
    AutoHook = 15,
};

// A survivor's trade. None (99, not 6) is a job without trade requirement.
enum class Specialty : int32_t { Farmer = 0, Fisher = 1, Crafter = 2, Scholar = 3, Guard = 4, Cook = 5, None = 99 };

// The behaviour family of a building definition.
enum class BuildingKind : int32_t {
    Producer = 0,
    Tent = 1,
    Net = 2,
    Turret = 3,
    Lighthouse = 4,
    Market = 5,
    Converter = 6,
    Research = 7,
    Wall = 8,
    Tower = 9,
    Display = 10,
    Dock = 11,
    Support = 12,
};

// The build panel's tabs.
enum class BuildCategory : int32_t { Production = 0, Living = 1, Defense = 2, Industry = 3, Transport = 4, Decor = 5 };

// Expedition vehicles, weakest first: a region's minVehicle admits that
// vehicle and every higher one.
enum class VehicleType : int32_t { Sailboat = 0, Submarine = 1, GiantShip = 2 };

// The global upgrades (index into SaveData::upgradeLevels).
enum class UpgradeType : int32_t {
    HookRadius = 0,
    ReelSpeed = 1,
    HookCount = 2,
    ItemValue = 3,
    SpawnRate = 4,
    HookPower = 5,
    DiveOxygen = 6,
};

enum class RodType : int32_t { Bamboo = 0, CarbonLure = 1, DeepSea = 2, Glow = 3, Lucky = 4 };

enum class AchCategory : int32_t {
    Growth = 0,
    Salvage = 1,
    Build = 2,
    Crew = 3,
    Combat = 4,
    Explore = 5,
    Fishing = 6,
    Science = 7,
};

// Times of day (flags). None matches no time, Any all four.
enum class DayTime : int32_t { None = 0, Dawn = 1, Day = 2, Dusk = 4, Night = 8, Any = 15 };

// Features that completed techs switch on (flags).
enum class TechFeature : int32_t {
    None = 0,
    Layer2 = 1,
    Layer3 = 2,
    Layer4 = 4,
    FishAppraisal = 8,
    TackleUpgrade = 16,
    Automation = 32,
    Training = 64,
    RescueOps = 128,
    Sonar = 256,
    AtlantisRoute = 512,
    SteelDefense = 1024,
    Navigation = 2048,
};

// The achievement statistics, also the index into SaveData::achStats.
enum class AchStat : int32_t {
    ItemsCaught = 0,
    WoodCollected,
    ScrapCollected,
    FoodCollected,
    GoldEarned,
    Tiles,
    RaftLevel,
    StoryChapters,
    PlayMinutes,
    UpgradesBought,
    UpgradeLevels,
    AdsWatched,
    BuildingsPlaced,
    DistinctBuildings,
    MaxBuildingLevel,
    FloorTiles,
    TowerHeight,
    WallsBuilt,
    Habitability,
    SurvivorsRescued,
    Population,
    Kicked,
    ManualAssign,
    SharksKilled,
    PiratesKilled,
    StormsSurvived,
    Dives,
    RelicsFound,
    RelicsOwned,
    Expeditions,
    RegionsVisited,
    FishCaught,
    Codex,
    FishRare,
    FishEpic,
    FishLegend,
    HeaviestFish,
    NightFish,
    DawnFish,
    RodsOwned,
    FishSold,
    Techs,
    TechEarned,
};
inline constexpr int kAchStatCount = 43;
static_assert(static_cast<int>(AchStat::TechEarned) == kAchStatCount - 1);

// Flag arithmetic for DayTime and TechFeature.
inline constexpr DayTime operator|(DayTime a, DayTime b) {
    return static_cast<DayTime>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
inline constexpr DayTime operator&(DayTime a, DayTime b) {
    return static_cast<DayTime>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
}
inline constexpr TechFeature operator|(TechFeature a, TechFeature b) {
    return static_cast<TechFeature>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
inline constexpr TechFeature operator&(TechFeature a, TechFeature b) {
    return static_cast<TechFeature>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
}

// True when every bit of `wanted` is set in `set` (a feature of None is
// always present; a time of None is never matched by Matches).
inline constexpr bool HasAll(TechFeature set, TechFeature wanted) { return (set & wanted) == wanted; }
// True when the time-of-day set shares a time with `now` (None matches nothing).
inline constexpr bool Matches(DayTime set, DayTime now) { return static_cast<int32_t>(set & now) != 0; }

}  // namespace game
