/*
 * Holds one compile-time table of name and value pairs per enumeration, with two lookups that scan
 * it in either direction. The macro writes each table as a specialisation of EnumTable, and the
 * NamedEnum concept limits EnumName and ParseEnumName to enumerations that have one. Whether an
 * enumeration is a flag set is kept apart from its table, in kIsFlagEnum. The lookups handle one
 * member at a time, so splitting or joining a flag set is left to the caller.
 */
#pragma once
// EnumNames: the member names of the content enumerations.
//
// Authored content writes enumerations by member name ("Producer", "Rare")
// and flag sets as lists of names (["Dawn", "Night"]); the loader and the
// display tables use these tables to go between names and values.

#include <span>
#include <string_view>
#include <type_traits>
#include <utility>

#include "Data/Enums.h"

namespace game {

// One row of a table. The names are views of string literals, which live as long as the program,
// so a name returned by EnumName needs no copy to stay valid.
template <class E>
struct EnumMember {
    std::string_view name;
    E value;
};

// Specialised for every content enumeration; `kFlags` marks flag sets.
template <class E>
struct EnumTable;

// EnumTable is only declared in general, so an enumeration without a table fails this test and is
// turned away at the call, not with an error inside the lookup. Generic code can also branch on
// it.
template <class E>
concept NamedEnum = requires { EnumTable<E>::kMembers; };

// The member name of a value, "" when the value is no member.
template <NamedEnum E>
std::string_view EnumName(E value) {
    // Compares values and never indexes by them, so gaps in the numbering do no harm. A combined
    // flag value has a name only if some member equals it: Dawn | Night is 9 and gives "", while
    // all four times together are 15 and give "Any".
    for (const auto& m : EnumTable<E>::kMembers)
        if (m.value == value) return m.name;
    // The empty view has a null data pointer, so use it through its length and not as a C string.
    return {};
}

// The value of a member name (exact spelling); false when no member has it.
template <NamedEnum E>
bool ParseEnumName(std::string_view name, E& out) {
    for (const auto& m : EnumTable<E>::kMembers) {
        // Case counts: "rare" does not find "Rare".
        if (m.name == name) {
            out = m.value;
            return true;
        }
    }
    // The output is written only on a match, so after a failure the caller's earlier value, such
    // as a default, is still there.
    return false;
}

// False unless specialised, as at the end of this header. A new flag enumeration needs its own
// specialisation, placed before the first use of the constant for that type, or it counts as a
// single choice.
template <class E>
inline constexpr bool kIsFlagEnum = false;

// The commas inside the braced rows split them into many macro arguments, and __VA_ARGS__ joins
// them again unchanged. The semicolon that ends the struct comes from the place of use. Static
// constexpr members are implicitly inline, so many source files can include the tables.
#define BRINEVALE_ENUM_TABLE(E, ...)                                \
    template <>                                                     \
    struct EnumTable<E> {                                           \
        static constexpr EnumMember<E> kMembers[] = {__VA_ARGS__}; \
    }

// Rows are written by hand. A member added to Enums.h without a row has no name here and cannot be
// parsed from content.
BRINEVALE_ENUM_TABLE(ResourceType, {"Wood", ResourceType::Wood}, {"Scrap", ResourceType::Scrap},
                     {"Food", ResourceType::Food}, {"Gold", ResourceType::Gold});
BRINEVALE_ENUM_TABLE(ItemQuality, {"Common", ItemQuality::Common}, {"Uncommon", ItemQuality::Uncommon},
                     {"Rare", ItemQuality::Rare}, {"Epic", ItemQuality::Epic},
                     {"Legendary", ItemQuality::Legendary});
BRINEVALE_ENUM_TABLE(ItemCategory, {"Material", ItemCategory::Material}, {"Consumable", ItemCategory::Consumable},
                     {"Treasure", ItemCategory::Treasure}, {"Bait", ItemCategory::Bait},
                     {"Fish", ItemCategory::Fish}, {"Rod", ItemCategory::Rod});
// "Gold" is also a ResourceType, with value 3 there and 2 here. The template argument decides
// which table is searched.
BRINEVALE_ENUM_TABLE(RelicQuality, {"Blue", RelicQuality::Blue}, {"Purple", RelicQuality::Purple},
                     {"Gold", RelicQuality::Gold}, {"Red", RelicQuality::Red});
// Several names recur in UpgradeType with other numbers: HookRadius is 4 here and 0 there, so the
// two types cannot be cast into each other.
BRINEVALE_ENUM_TABLE(RelicStat, {"FoodProduction", RelicStat::FoodProduction},
                     {"AllProduction", RelicStat::AllProduction}, {"WorkerSpeed", RelicStat::WorkerSpeed},
                     {"FoodUpkeep", RelicStat::FoodUpkeep}, {"HookRadius", RelicStat::HookRadius},
                     {"ReelSpeed", RelicStat::ReelSpeed}, {"SpawnRate", RelicStat::SpawnRate},
                     {"ItemValue", RelicStat::ItemValue}, {"StormLoot", RelicStat::StormLoot},
                     {"EnemyDamage", RelicStat::EnemyDamage}, {"EnemyReward", RelicStat::EnemyReward},
                     {"DiveOxygen", RelicStat::DiveOxygen}, {"DiveLoot", RelicStat::DiveLoot},
                     {"RelicLuck", RelicStat::RelicLuck}, {"GoldPerMinute", RelicStat::GoldPerMinute},
                     {"AutoHook", RelicStat::AutoHook});
// None has the value 99 but sits in the seventh row, so a value must not be used as a row index.
BRINEVALE_ENUM_TABLE(Specialty, {"Farmer", Specialty::Farmer}, {"Fisher", Specialty::Fisher},
                     {"Crafter", Specialty::Crafter}, {"Scholar", Specialty::Scholar}, {"Guard", Specialty::Guard},
                     {"Cook", Specialty::Cook}, {"None", Specialty::None});
BRINEVALE_ENUM_TABLE(BuildingKind, {"Producer", BuildingKind::Producer}, {"Tent", BuildingKind::Tent},
                     {"Net", BuildingKind::Net}, {"Turret", BuildingKind::Turret},
                     {"Lighthouse", BuildingKind::Lighthouse}, {"Market", BuildingKind::Market},
                     {"Converter", BuildingKind::Converter}, {"Research", BuildingKind::Research},
                     {"Wall", BuildingKind::Wall}, {"Tower", BuildingKind::Tower},
                     {"Display", BuildingKind::Display}, {"Dock", BuildingKind::Dock},
                     {"Support", BuildingKind::Support});
BRINEVALE_ENUM_TABLE(BuildCategory, {"Production", BuildCategory::Production}, {"Living", BuildCategory::Living},
                     {"Defense", BuildCategory::Defense}, {"Industry", BuildCategory::Industry},
                     {"Transport", BuildCategory::Transport}, {"Decor", BuildCategory::Decor});
BRINEVALE_ENUM_TABLE(VehicleType, {"Sailboat", VehicleType::Sailboat}, {"Submarine", VehicleType::Submarine},
                     {"GiantShip", VehicleType::GiantShip});
BRINEVALE_ENUM_TABLE(UpgradeType, {"HookRadius", UpgradeType::HookRadius}, {"ReelSpeed", UpgradeType::ReelSpeed},
                     {"HookCount", UpgradeType::HookCount}, {"ItemValue", UpgradeType::ItemValue},
                     {"SpawnRate", UpgradeType::SpawnRate}, {"HookPower", UpgradeType::HookPower},
                     {"DiveOxygen", UpgradeType::DiveOxygen});
BRINEVALE_ENUM_TABLE(RodType, {"Bamboo", RodType::Bamboo}, {"CarbonLure", RodType::CarbonLure},
                     {"DeepSea", RodType::DeepSea}, {"Glow", RodType::Glow}, {"Lucky", RodType::Lucky});
BRINEVALE_ENUM_TABLE(AchCategory, {"Growth", AchCategory::Growth}, {"Salvage", AchCategory::Salvage},
                     {"Build", AchCategory::Build}, {"Crew", AchCategory::Crew}, {"Combat", AchCategory::Combat},
                     {"Explore", AchCategory::Explore}, {"Fishing", AchCategory::Fishing},
                     {"Science", AchCategory::Science});
// None and Any have rows of their own, so content can name the empty set and the full one
// directly.
BRINEVALE_ENUM_TABLE(DayTime, {"None", DayTime::None}, {"Dawn", DayTime::Dawn}, {"Day", DayTime::Day},
                     {"Dusk", DayTime::Dusk}, {"Night", DayTime::Night}, {"Any", DayTime::Any});
// The values are powers of two after None, not row numbers: Sonar is at index 9 and has the value
// 256.
BRINEVALE_ENUM_TABLE(TechFeature, {"None", TechFeature::None}, {"Layer2", TechFeature::Layer2},
                     {"Layer3", TechFeature::Layer3}, {"Layer4", TechFeature::Layer4},
                     {"FishAppraisal", TechFeature::FishAppraisal}, {"TackleUpgrade", TechFeature::TackleUpgrade},
                     {"Automation", TechFeature::Automation}, {"Training", TechFeature::Training},
                     {"RescueOps", TechFeature::RescueOps}, {"Sonar", TechFeature::Sonar},
                     {"AtlantisRoute", TechFeature::AtlantisRoute}, {"SteelDefense", TechFeature::SteelDefense},
                     {"Navigation", TechFeature::Navigation});
// Has a row for each of the 43 statistics. The static_assert in Enums.h guards the enumeration's
// count and not this table, so a new statistic must be added here as well.
BRINEVALE_ENUM_TABLE(AchStat, {"ItemsCaught", AchStat::ItemsCaught}, {"WoodCollected", AchStat::WoodCollected},
                     {"ScrapCollected", AchStat::ScrapCollected}, {"FoodCollected", AchStat::FoodCollected},
                     {"GoldEarned", AchStat::GoldEarned}, {"Tiles", AchStat::Tiles},
                     {"RaftLevel", AchStat::RaftLevel}, {"StoryChapters", AchStat::StoryChapters},
                     {"PlayMinutes", AchStat::PlayMinutes}, {"UpgradesBought", AchStat::UpgradesBought},
                     {"UpgradeLevels", AchStat::UpgradeLevels}, {"AdsWatched", AchStat::AdsWatched},
                     {"BuildingsPlaced", AchStat::BuildingsPlaced},
                     {"DistinctBuildings", AchStat::DistinctBuildings},
                     {"MaxBuildingLevel", AchStat::MaxBuildingLevel}, {"FloorTiles", AchStat::FloorTiles},
                     {"TowerHeight", AchStat::TowerHeight}, {"WallsBuilt", AchStat::WallsBuilt},
                     {"Habitability", AchStat::Habitability}, {"SurvivorsRescued", AchStat::SurvivorsRescued},
                     {"Population", AchStat::Population}, {"Kicked", AchStat::Kicked},
                     {"ManualAssign", AchStat::ManualAssign}, {"SharksKilled", AchStat::SharksKilled},
                     {"PiratesKilled", AchStat::PiratesKilled}, {"StormsSurvived", AchStat::StormsSurvived},
                     {"Dives", AchStat::Dives}, {"RelicsFound", AchStat::RelicsFound},
                     {"RelicsOwned", AchStat::RelicsOwned}, {"Expeditions", AchStat::Expeditions},
                     {"RegionsVisited", AchStat::RegionsVisited}, {"FishCaught", AchStat::FishCaught},
                     {"Codex", AchStat::Codex}, {"FishRare", AchStat::FishRare}, {"FishEpic", AchStat::FishEpic},
                     {"FishLegend", AchStat::FishLegend}, {"HeaviestFish", AchStat::HeaviestFish},
                     {"NightFish", AchStat::NightFish}, {"DawnFish", AchStat::DawnFish},
                     {"RodsOwned", AchStat::RodsOwned}, {"FishSold", AchStat::FishSold}, {"Techs", AchStat::Techs},
                     {"TechEarned", AchStat::TechEarned});

#undef BRINEVALE_ENUM_TABLE

// Lists of names combine by |, so ["Dawn", "Night"] stands for 1 | 8 = 9.
template <>
inline constexpr bool kIsFlagEnum<DayTime> = true;
template <>
inline constexpr bool kIsFlagEnum<TechFeature> = true;

}  // namespace game
