// Coverage of the rules by the shipped content, read through GameConfig:
// every enumeration member the rules act on appears, the fixed facts the
// tutorial, progression and defence rely on hold, and every material a
// price asks for can actually be obtained.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "ContentFiles.h"
#include "Data/BaitDefinition.h"
#include "Data/BuildingDefinition.h"
#include "Data/EnumNames.h"
#include "Data/ExpeditionRegion.h"
#include "Data/FishDefinition.h"
#include "Data/FloatingItemDefinition.h"
#include "Data/GameConfig.h"
#include "Data/ItemDefinition.h"
#include "Data/RelicDefinition.h"
#include "Data/RodDefinition.h"
#include "Data/TechDefinition.h"
#include "Data/UpgradeDefinition.h"

namespace content_test {
namespace {

using namespace game;

// Loads one GameConfig for the whole suite: gtest calls SetUpTestSuite before the first test and
// TearDownTestSuite after the last, so the content is not loaded again for each test. The tests
// reach it through Cfg(), which hands it out as const, so no test depends on another having run
// first. Cfg() dereferences cfg_ and is therefore valid only between those two calls.
class ContentCoverage : public ::testing::Test {
protected:
    static void SetUpTestSuite() { cfg_ = new GameConfig(GameConfig::Load(ContentFiles::Dir(), nullptr)); }
    static void TearDownTestSuite() {
        delete cfg_;
        cfg_ = nullptr;
    }
    static const GameConfig& Cfg() { return *cfg_; }
    // Records a failure for an unknown id and returns a default-constructed definition instead of
    // null. Callers can chain member access without a check, but one wrong id may also bring
    // follow-up failures about the default's fields.
    static const BuildingDefinition& Building(const std::string& id) {
        const BuildingDefinition* b = Cfg().GetBuilding(id);
        if (!b) {
            ADD_FAILURE() << "no building " << id;
            static const BuildingDefinition none;
            return none;
        }
        return *b;
    }
    static GameConfig* cfg_;
};
GameConfig* ContentCoverage::cfg_ = nullptr;

// Walks the enum's own member table instead of a handwritten list, so a kind added to that table
// fails here until some building uses it.
TEST_F(ContentCoverage, EveryBuildingKindAppears) {
    for (const auto& m : EnumTable<BuildingKind>::kMembers) {
        const bool found = std::any_of(Cfg().buildings.begin(), Cfg().buildings.end(),
                                       [&](const auto& b) { return b->kind == m.value; });
        EXPECT_TRUE(found) << "no building of kind " << m.name;
    }
}

TEST_F(ContentCoverage, EveryRelicStatAndQualityAppears) {
    std::set<RelicStat> stats;
    std::set<RelicQuality> qualities;
    for (const auto& r : Cfg().relics) {
        qualities.insert(r->quality);
        EXPECT_FALSE(r->effects.empty()) << r->id;
        for (const auto& e : r->effects) {
            // One effect that names a stat is enough to cover it; the perLevel check keeps that
            // effect from being zero or negative.
            stats.insert(e.stat);
            EXPECT_GT(e.perLevel, 0) << r->id;
        }
    }
    for (const auto& m : EnumTable<RelicStat>::kMembers) EXPECT_TRUE(stats.count(m.value)) << m.name;
    for (const auto& m : EnumTable<RelicQuality>::kMembers) EXPECT_TRUE(qualities.count(m.value)) << m.name;
}

TEST_F(ContentCoverage, EveryAchStatHasAnAchievement) {
    std::map<AchStat, int> perStat;
    for (const auto& a : Cfg().achievements.list) {
        ++perStat[a.stat];
        EXPECT_GT(a.target, 0) << a.id;
        EXPECT_FALSE(a.name.empty()) << a.id;
        // One of the three parts is enough: resources, tech points or a number of items.
        const bool pays = !a.reward.resources.IsZero() || a.reward.tech > 0 || a.reward.itemCount > 0;
        EXPECT_TRUE(pays) << a.id << " has no reward";
    }
    // Pins the number of stats, so adding or removing a member fails here until the number is
    // changed with it.
    EXPECT_EQ(std::size(EnumTable<AchStat>::kMembers), 43u);
    // operator[] inserts 0 for a stat that was never counted, so an uncovered stat fails as 0
    // against 1.
    for (const auto& m : EnumTable<AchStat>::kMembers) EXPECT_GE(perStat[m.value], 1) << m.name;
}

// Depends on the order of the achievement list: each entry is compared with the previous one of
// the same stat, and entries of other stats may sit in between. Targets must strictly rise while
// tiers may repeat, so targets 10 and 50 both at tier 1 pass, but a second target of 10 fails.
TEST_F(ContentCoverage, AchievementTiersOfOneStatRiseWithTheirTargets) {
    std::map<AchStat, std::pair<double, int>> last;  // target, tier
    for (const auto& a : Cfg().achievements.list) {
        auto it = last.find(a.stat);
        if (it != last.end()) {
            EXPECT_GT(a.target, it->second.first) << a.id;
            EXPECT_GE(a.tier, it->second.second) << a.id;
        }
        // Stored after the comparison, so the next entry of this stat is measured against this one
        // and not against the first.
        last[a.stat] = {a.target, a.tier};
    }
}

TEST_F(ContentCoverage, AchievementTargetsAreReachable) {
    // Collection goals can never exceed what the catalogues hold.
    int maxBuildingLevel = 0;
    for (const auto& b : Cfg().buildings) maxBuildingLevel = std::max(maxBuildingLevel, b->maxLevel);
    float heaviest = 0;
    for (const auto& f : Cfg().fish) heaviest = std::max(heaviest, f->maxWeight);
    const auto* tower = Cfg().GetBuilding("tower");
    // Ends the test here because the table below reads tower->maxLevel.
    ASSERT_NE(tower, nullptr);
    // Ceilings come from the loaded content, so removing a record also lowers what an achievement
    // may ask for. With 20 fish, a Codex target of 20 passes and 21 fails. The chapter count is
    // the exception to the config: it is read from the raw story file.
    const std::map<AchStat, double> limit = {
        {AchStat::RaftLevel, static_cast<double>(Cfg().levels.size())},
        {AchStat::StoryChapters, static_cast<double>(ContentFiles::Read("story.json")["chapters"].size())},
        {AchStat::DistinctBuildings, static_cast<double>(Cfg().buildings.size())},
        {AchStat::MaxBuildingLevel, static_cast<double>(maxBuildingLevel)},
        {AchStat::TowerHeight, static_cast<double>(tower->maxLevel)},
        {AchStat::RelicsOwned, static_cast<double>(Cfg().relics.size())},
        {AchStat::RegionsVisited, static_cast<double>(Cfg().regions.size())},
        {AchStat::Codex, static_cast<double>(Cfg().fish.size())},
        {AchStat::HeaviestFish, static_cast<double>(heaviest)},
        {AchStat::RodsOwned, static_cast<double>(Cfg().rods.size())},
        {AchStat::Techs, static_cast<double>(Cfg().techs.size())},
    };
    for (const auto& a : Cfg().achievements.list) {
        auto it = limit.find(a.stat);
        // A stat without an entry has no catalogue ceiling and is skipped; a new collection stat
        // needs its own row above to be checked.
        if (it != limit.end()) {
            EXPECT_LE(a.target, it->second) << a.id << " can never be reached";
        }
    }
}

TEST_F(ContentCoverage, AtLeastTwoFishPerQualityWithMixedTimes) {
    std::map<ItemQuality, int> perQuality;
    std::set<DayTime> times;
    for (const auto& f : Cfg().fish) {
        ++perQuality[f->quality];
        times.insert(f->activeTime);
        EXPECT_EQ(f->category, ItemCategory::Fish) << f->id;
        EXPECT_GT(f->sellPrice, 0) << f->id;
        // Strictly greater, so a fish with one fixed weight fails as well as one with its bounds
        // swapped.
        EXPECT_GT(f->maxWeight, f->minWeight) << f->id;
        EXPECT_GT(f->minWeight, 0) << f->id;
        EXPECT_NE(f->activeTime, DayTime::None) << f->id << " would never bite";
    }
    for (const auto& m : EnumTable<ItemQuality>::kMembers) EXPECT_GE(perQuality[m.value], 2) << m.name;
    EXPECT_GE(times.size(), 4u);
    // Better fish are worth more: the cheapest of a quality beats the dearest of the one below.
    for (int q = 1; q <= 4; ++q) {
        // The starting values lose to the first matching fish. A quality without fish would keep
        // 1e18 and pass, so it is the count of two per quality above that catches an empty one.
        double minHere = 1e18, maxBelow = 0;
        for (const auto& f : Cfg().fish) {
            if (static_cast<int>(f->quality) == q) minHere = std::min(minHere, f->sellPrice);
            if (static_cast<int>(f->quality) == q - 1) maxBelow = std::max(maxBelow, f->sellPrice);
        }
        EXPECT_GT(minHere, maxBelow) << "quality " << q;
    }
}

TEST_F(ContentCoverage, EveryUpgradeTypeIsDefinedAndNeverNeutralised) {
    for (const auto& m : EnumTable<UpgradeType>::kMembers) {
        const UpgradeDefinition* u = Cfg().GetUpgrade(m.value);
        // Stops at the first missing upgrade, since u is dereferenced next and the two lookups
        // after the loop use their result unchecked.
        ASSERT_NE(u, nullptr) << m.name;
        EXPECT_GT(u->maxLevel, 0) << m.name;
        EXPECT_GT(u->valuePerLevel, 0) << m.name;
        // Dive oxygen is added to the base tank; every other value multiplies or counts, so 0 would disable it.
        if (m.value != UpgradeType::DiveOxygen) {
            EXPECT_GT(u->ValueAt(0), 0) << m.name;
        }
    }
    // At level 0 the item value factor has to be exactly neutral, whereas the hook count may start
    // at one or more.
    EXPECT_FLOAT_EQ(Cfg().GetUpgrade(UpgradeType::ItemValue)->ValueAt(0), 1.0f);
    EXPECT_GE(Cfg().GetUpgrade(UpgradeType::HookCount)->ValueAt(0), 1.0f);
}

TEST_F(ContentCoverage, EveryTechFeatureIsSwitchedOnByATech) {
    for (const auto& m : EnumTable<TechFeature>::kMembers) {
        if (m.value == TechFeature::None) continue;
        const bool found = std::any_of(Cfg().techs.begin(), Cfg().techs.end(), [&](const auto& t) {
            // Features form a bit mask, so one tech can cover several members: a mask of 6 covers
            // both the member with value 2 and the one with value 4.
            return (static_cast<int32_t>(t->features) & static_cast<int32_t>(m.value)) != 0;
        });
        EXPECT_TRUE(found) << "no tech switches on " << m.name;
    }
    // The storey refusals name these techs; the docks need navigation.
    const std::map<TechFeature, std::string> named = {
        {TechFeature::Layer2, "高层建筑"}, {TechFeature::Layer3, "立体结构"},
        {TechFeature::Layer4, "天际塔楼"}, {TechFeature::Navigation, "航海术"}};
    for (const auto& [feature, name] : named) {
        // Matches the whole mask, unlike the bit test above, so a tech that combines one of these
        // features with another is not found. The name is then compared exactly; renaming such a
        // tech means changing it here and in the refusal text too.
        const auto it = std::find_if(Cfg().techs.begin(), Cfg().techs.end(),
                                     [&](const auto& t) { return t->features == feature; });
        ASSERT_NE(it, Cfg().techs.end()) << name;
        EXPECT_EQ((*it)->displayName, name);
    }
}

TEST_F(ContentCoverage, TechTreeIsPlaceableAndReachable) {
    std::set<std::pair<int, int>> cells;
    for (const auto& t : Cfg().techs) {
        // insert returns false in second when the column and row pair is already taken, which
        // reports the later of the two techs.
        EXPECT_TRUE(cells.insert({t->column, t->row}).second) << t->id << " shares its tree cell";
        EXPECT_LE(t->requiredRaftLevel, static_cast<int>(Cfg().levels.size())) << t->id;
        // A tech may not state a level below the one that opens research, and the check before it
        // keeps the level within the ones that exist.
        EXPECT_GE(t->requiredRaftLevel, Cfg().researchUnlockLevel) << t->id;
        EXPECT_GT(t->techCost, 0) << t->id;
        for (const TechDefinition* p : t->prerequisites) {
            ASSERT_NE(p, nullptr) << t->id;
            // Strictly growing columns along each link also rule out cycles: a chain leading back
            // to its start would need a column smaller than itself.
            EXPECT_LT(p->column, t->column) << t->id << " sits left of its prerequisite " << p->id;
            // A prerequisite with a higher raft level would hold this tech back beyond the level
            // it states itself.
            EXPECT_LE(p->requiredRaftLevel, t->requiredRaftLevel) << t->id;
        }
    }
}

// Compares each level with the one before it, then checks the growth of the tile steps. Those
// steps may be equal but not shrink, and the first one, from level 1 to level 2, is exempt.
// Thresholds 0, 12, 20, 30 pass because 10 is at least 8, although the first step was 12.
TEST_F(ContentCoverage, LevelsRiseStepByStep) {
    const auto& L = Cfg().levels;
    // Ends the test on a short list, because the first two levels are indexed below without
    // another check.
    ASSERT_GE(L.size(), 10u);
    // Tiles of a square that reaches startRadius out from its centre: radius 1 gives 3 by 3, so 9
    // tiles. The second level must ask for more than that, or a new raft would already meet its
    // threshold.
    const int startTiles = (2 * Cfg().startRadius + 1) * (2 * Cfg().startRadius + 1);
    EXPECT_EQ(L[0].tileThreshold, 0);
    EXPECT_GT(L[1].tileThreshold, startTiles);
    bool pirates = false, storms = false;
    for (size_t i = 0; i < L.size(); ++i) {
        EXPECT_FALSE(L[i].name.empty()) << "level " << i + 1;
        pirates |= L[i].pirates;
        storms |= L[i].storms;
        // The first level has no predecessor, and i is unsigned, so i - 1 would wrap to a huge
        // index.
        if (i == 0) continue;
        EXPECT_GT(L[i].tileThreshold, L[i - 1].tileThreshold) << "level " << i + 1;
        EXPECT_GE(L[i].itemValueMul, L[i - 1].itemValueMul) << "level " << i + 1;
        EXPECT_GE(L[i].enemyHpMul, L[i - 1].enemyHpMul) << "level " << i + 1;
        EXPECT_GE(L[i].tileSkin, L[i - 1].tileSkin) << "level " << i + 1;
        // The one value that runs the other way: the interval may stay or shrink as levels rise,
        // never grow.
        EXPECT_LE(L[i].spawnInterval, L[i - 1].spawnInterval) << "level " << i + 1;
        // Once pirates or storms arrive they stay: the banner announces them only once.
        if (L[i - 1].pirates) {
            EXPECT_TRUE(L[i].pirates) << "level " << i + 1;
        }
        if (L[i - 1].storms) {
            EXPECT_TRUE(L[i].storms) << "level " << i + 1;
        }
    }
    EXPECT_TRUE(pirates);
    EXPECT_TRUE(storms);
    // The loop accepts equal neighbours for these three values, so a completely flat table would
    // pass it. Comparing the two ends demands a real rise somewhere.
    EXPECT_GT(L.back().itemValueMul, L.front().itemValueMul);
    EXPECT_GT(L.back().enemyHpMul, L.front().enemyHpMul);
    EXPECT_GT(L.back().tileSkin, L.front().tileSkin);
    // Each level asks for more tiles than the one before it did.
    for (size_t i = 3; i < L.size(); ++i)
        EXPECT_GE(L[i].tileThreshold - L[i - 1].tileThreshold, L[i - 1].tileThreshold - L[i - 2].tileThreshold)
            << "level " << i + 1;
}

TEST_F(ContentCoverage, TutorialBuildingsAreAffordableFromTheStart) {
    // Step 2 buys one tile, step 3 builds the planter; the sawmill follows after a few catches.
    const auto& planter = Building("planter");
    const auto& sawmill = Building("sawmill");
    EXPECT_EQ(planter.unlockLevel, 1);
    EXPECT_EQ(sawmill.unlockLevel, 1);
    EXPECT_EQ(planter.requiredTech, nullptr);
    EXPECT_EQ(sawmill.requiredTech, nullptr);
    EXPECT_TRUE(planter.itemCost.empty());
    EXPECT_FALSE(planter.needsWorker) << "the planter comes before the first survivor";
    EXPECT_TRUE(sawmill.needsWorker) << "step 5 says survivors go to work there";
    const Cost tile = Cfg().TileCost(0, 1);
    // Adds both purchases because the player makes them one after the other from the same starting
    // wood. A tile of 10 and a planter of 25 would need at least 35; raising any of the three
    // figures can break the opening steps.
    EXPECT_LE(tile.wood + planter.cost.wood, Cfg().startResources.wood);
    EXPECT_EQ(planter.cost.scrap + planter.cost.gold, 0);
    EXPECT_EQ(sawmill.cost.scrap + sawmill.cost.gold, 0);
    EXPECT_EQ(planter.produces, ResourceType::Food);
    EXPECT_EQ(sawmill.produces, ResourceType::Wood);
}

// Checks named buildings first, then walks the catalogue once to gather which features occur and
// to test each building by its kind. The gathered flags are asserted at the end, so a missing
// feature is reported only after every building has been looked at.
TEST_F(ContentCoverage, BuildingFactsTheRulesRelyOn) {
    const auto& tower = Building("tower");
    EXPECT_EQ(tower.kind, BuildingKind::Tower);
    EXPECT_TRUE(tower.unique);
    EXPECT_TRUE(tower.groundOnly);
    EXPECT_GE(tower.maxLevel, 5) << "storey 4 needs a tower of level 5";
    EXPECT_EQ(Building("harbor").kind, BuildingKind::Dock);
    EXPECT_LT(Building("harbor").unlockLevel, Cfg().expeditionUnlockLevel) << "the harbor is the early unlock";
    EXPECT_EQ(Building("clinic").kind, BuildingKind::Support);
    for (const char* id : {"kitchen", "watchtower", "wind_turbine"}) {
        EXPECT_EQ(Building(id).kind, BuildingKind::Support) << id;
        EXPECT_GT(Building(id).auraStrength, 0) << id;
    }
    EXPECT_TRUE(Building("kitchen").needsWorker);
    EXPECT_TRUE(Building("watchtower").needsWorker);
    EXPECT_EQ(Building("cannon").kind, BuildingKind::Turret);
    EXPECT_EQ(Building("harpoon").kind, BuildingKind::Turret);
    EXPECT_GT(Building("cannon").range, Building("harpoon").range);
    // Compares definition pointers, not ids, so the building's output and the catalogue lookup
    // must resolve to the same object.
    EXPECT_EQ(Building("smelter").outputItem, Cfg().GetAnyItem("steel_plate"));
    EXPECT_EQ(Building("concrete_mixer").outputItem, Cfg().GetAnyItem("coral_concrete"));

    std::map<VehicleType, int> docks;
    std::set<ResourceType> produced;
    bool unique = false, edge = false, ground = false, tall = false, habPlus = false, habMinus = false;
    bool items = false, tech = false, specialtyProducer = false, market = false, research = false, display = false;
    bool tent = false, lighthouse = false, net = false, wall = false;
    const TechDefinition* navigation = nullptr;
    // Finds the tech whose mask is exactly Navigation; the dock check below compares each dock's
    // requiredTech with this pointer.
    for (const auto& t : Cfg().techs)
        if (t->features == TechFeature::Navigation) navigation = t.get();
    for (const auto& b : Cfg().buildings) {
        unique |= b->unique;
        edge |= b->edgeOnly;
        ground |= b->groundOnly;
        tall |= b->heightLayers >= 2;
        habPlus |= b->habitability > 0;
        habMinus |= b->habitability < 0;
        items |= !b->itemCost.empty();
        tech |= b->requiredTech != nullptr;
        if (b->kind == BuildingKind::Producer) {
            produced.insert(b->produces);
            // Needs both parts on the same building: a specialty on a producer that takes no
            // worker does not count.
            specialtyProducer |= b->needsWorker && b->workerSpecialty != Specialty::None;
            EXPECT_GT(b->produceAmount, 0) << b->id;
        }
        if (b->kind == BuildingKind::Dock) {
            ++docks[b->vehicle];
            EXPECT_EQ(b->requiredTech, navigation) << b->id << " must need 航海术";
        }
        if (b->kind == BuildingKind::Converter) {
            EXPECT_NE(b->outputItem, nullptr) << b->id;
            // Fails only when both inputs are missing; a converter may live on resources alone or
            // on items alone.
            EXPECT_FALSE(b->inputResources.IsZero() && b->inputItems.empty()) << b->id << " converts nothing";
        }
        // A market counts only if it takes food and yields gold, so the kind by itself is not
        // enough. The flags below likewise pair most kinds with the value that gives them an
        // effect.
        market |= b->kind == BuildingKind::Market && b->consumeFood > 0 && b->produces == ResourceType::Gold;
        research |= b->kind == BuildingKind::Research && b->techPerCycle > 0;
        display |= b->kind == BuildingKind::Display;
        tent |= b->kind == BuildingKind::Tent && b->popBonus > 0;
        lighthouse |= b->kind == BuildingKind::Lighthouse && b->spawnBonus > 0;
        net |= b->kind == BuildingKind::Net && b->range > 0;
        wall |= b->kind == BuildingKind::Wall && b->defense > 0;
        EXPECT_GE(b->unlockLevel, 1) << b->id;
        // Unlock levels count from 1, so the number of levels is also the highest one a raft can
        // reach; a building above it could never be unlocked.
        EXPECT_LE(b->unlockLevel, static_cast<int>(Cfg().levels.size())) << b->id;
        if (b->requiredTech) {
            EXPECT_LE(b->requiredTech->requiredRaftLevel, static_cast<int>(Cfg().levels.size()));
        }
    }
    for (ResourceType r : {ResourceType::Wood, ResourceType::Scrap, ResourceType::Food, ResourceType::Gold})
        EXPECT_TRUE(produced.count(r)) << "no producer of " << EnumName(r);
    // Exactly one dock per vehicle: none would leave the vehicle without a dock, and a second one
    // fails as well.
    for (VehicleType v : {VehicleType::Sailboat, VehicleType::Submarine, VehicleType::GiantShip})
        EXPECT_EQ(docks[v], 1) << EnumName(v);
    // The flags are joined into one expression, so a failure does not say which is missing; look
    // for the flag that no building sets.
    EXPECT_TRUE(unique && edge && ground && tall && habPlus && habMinus && items && tech);
    EXPECT_TRUE(specialtyProducer && market && research && display && tent && lighthouse && net && wall);
}

// Matches display names character by character, so renaming one of these buildings needs the same
// change in the specialty text and in this list.
TEST_F(ContentCoverage, SpecialtyTextsNameRealBuildings) {
    // SpecialtyInfo's descriptions point the player at these buildings by name.
    std::set<std::string> names;
    for (const auto& b : Cfg().buildings) names.insert(b->displayName);
    for (const char* n : {"种植箱", "温室", "钓鱼台", "锯木台", "回收站", "炼钢炉", "工坊", "研究所", "核心组装台",
                          "瞭望塔", "交易站", "厨房"})
        EXPECT_TRUE(names.count(n)) << n;
}

TEST_F(ContentCoverage, FloatingItemsCoverEverySalvageRule) {
    const auto& f = Cfg().floatingItems;
    ASSERT_FALSE(f.empty());
    const FloatingItemDefinition& first = *f.front();
    // The fallback must be an ordinary surface item that is available from level 1, so none of the
    // special flags may be set on whatever entry is moved to the front.
    EXPECT_FALSE(first.isSurvivor || first.isRare || first.isRelic || first.underwater) << "first entry is the fallback";
    EXPECT_GT(first.weight, 0);
    EXPECT_EQ(first.minLevel, 1);
    const auto* survivor = Cfg().GetItem("survivor");
    ASSERT_NE(survivor, nullptr);
    EXPECT_TRUE(survivor->isSurvivor);
    const auto* crate = Cfg().GetItem("relic_crate");
    ASSERT_NE(crate, nullptr);
    EXPECT_TRUE(crate->isRelic);
    // The two relic items differ in where they are found: the crate floats on the surface, the
    // deep relic lies underwater.
    EXPECT_FALSE(crate->underwater);
    const auto* deep = Cfg().GetItem("deep_relic");
    ASSERT_NE(deep, nullptr);
    EXPECT_TRUE(deep->isRelic);
    EXPECT_TRUE(deep->underwater);
    EXPECT_NE(Cfg().GetItem("treasure"), nullptr);

    bool wood = false, scrap = false, bonus = false, rare = false, later = false, pieces = false;
    for (const auto& d : f) {
        // All conditions must hold for the same item: a wood reward on one entry and level scaling
        // on another do not add up to coverage.
        wood |= d->reward.wood > 0 && d->scalesWithLevel && !d->underwater;
        scrap |= d->reward.scrap > 0 && d->scalesWithLevel && !d->underwater;
        bonus |= d->randomBonus > 1;
        rare |= d->isRare && d->weight > 0 && !d->underwater;
        later |= d->minLevel > 1;
        // The dive needs seabed loot that is not a relic and is there from the dive's unlock level.
        pieces |= d->underwater && !d->isRelic && d->weight > 0 && d->minLevel <= Cfg().diveUnlockLevel;
        // Survivors and relics are left out because their flag marks what they bring, so they may
        // carry an empty reward.
        if (!d->isSurvivor && !d->isRelic) {
            EXPECT_FALSE(d->reward.IsZero()) << d->id << " pays nothing";
        }
    }
    EXPECT_TRUE(wood && scrap && bonus && rare && later && pieces);
}

TEST_F(ContentCoverage, RodsAndBaitsMakeAShop) {
    const auto& rods = Cfg().rods;
    ASSERT_GE(rods.size(), 3u);
    EXPECT_EQ(rods.front()->tier, 0) << "the first rod is the starter";
    EXPECT_EQ(rods.front()->goldPrice, 0);
    bool luck = false, night = false, price = false, trade = false;
    for (const auto& r : rods) {
        EXPECT_EQ(r->category, ItemCategory::Rod) << r->id;
        luck |= r->luck > 0;
        night |= r->nightLuck > 0;
        price |= r->priceBonus > 0;
        // Splits the rods by how they are obtained. Tier 2 and above need a trade count, while a
        // lower rod needs a gold price unless it is the starter, which was checked as free above.
        // A second rod of tier 0 would therefore still need a price.
        if (r->tier >= 2) {
            // Traded for fish: a trade of nothing would give the rod away.
            EXPECT_GT(r->tradeCount, 0) << r->id;
            trade = true;
        } else if (r.get() != rods.front().get()) {
            EXPECT_GT(r->goldPrice, 0) << r->id;
        }
    }
    EXPECT_TRUE(luck && night && price && trade);
    EXPECT_GT(Cfg().GetRod("rod_glow_3")->tier, Cfg().GetRod("rod_glow_2")->tier);

    ASSERT_NE(Cfg().GetBait("glow_bait"), nullptr);
    bool timed = false;
    for (const auto& b : Cfg().baits) {
        EXPECT_EQ(b->category, ItemCategory::Bait) << b->id;
        EXPECT_GT(b->goldPrice, 0) << b->id;
        EXPECT_GT(b->packSize, 0) << b->id;
        EXPECT_GT(b->luck, 0) << b->id;
        EXPECT_GT(b->biteWait, 0) << b->id;
        // At least one bait has to favour a particular time of day; a shop with only all-day baits
        // fails.
        timed |= b->bonusTime != DayTime::Any;
    }
    EXPECT_TRUE(timed);
}

TEST_F(ContentCoverage, RegionsAreReachableWithTheirVehicles) {
    std::set<VehicleType> vehicles;
    std::set<TechFeature> features;
    // Stores each tech's mask whole, so a region's required feature is found only if some tech has
    // exactly that mask. A tech that combines it with another feature would not count here.
    for (const auto& t : Cfg().techs) features.insert(t->features);
    for (const auto& r : Cfg().regions) {
        vehicles.insert(r->minVehicle);
        EXPECT_GT(r->durationSeconds, 0) << r->id;
        EXPECT_FALSE(r->loot.empty()) << r->id;
        EXPECT_FALSE(r->logLines.empty()) << r->id;
        // x is the lower and y the upper bound of the survivor range; equal bounds are allowed.
        EXPECT_LE(r->survivors.x, r->survivors.y) << r->id;
        // A relic chance of 0 is valid, meaning no relic there, whereas a loot entry below must
        // have a chance above 0, as it could otherwise never drop.
        EXPECT_GE(r->relicChance, 0) << r->id;
        EXPECT_LE(r->relicChance, 1) << r->id;
        // Map positions are fractions of the map from 0 to 1, edges included, not pixels.
        EXPECT_GE(r->mapPosition.x, 0) << r->id;
        EXPECT_LE(r->mapPosition.x, 1) << r->id;
        EXPECT_GE(r->mapPosition.y, 0) << r->id;
        EXPECT_LE(r->mapPosition.y, 1) << r->id;
        EXPECT_LE(r->requiredRaftLevel, static_cast<int>(Cfg().levels.size())) << r->id;
        if (r->requiredFeature != TechFeature::None) {
            EXPECT_TRUE(features.count(r->requiredFeature)) << r->id << " needs a feature no tech gives";
        }
        for (const auto& l : r->loot) {
            EXPECT_NE(l.item, nullptr) << r->id;
            EXPECT_LE(l.min, l.max) << r->id;
            EXPECT_GT(l.chance, 0) << r->id;
            EXPECT_LE(l.chance, 1) << r->id;
        }
    }
    // Counts distinct minimum vehicles over all regions, so it fails if one of the three is no
    // region's minimum.
    EXPECT_EQ(vehicles.size(), 3u) << "every vessel should have somewhere only it can go";
    const auto* coral = Cfg().GetRegion("coral_isles");
    ASSERT_NE(coral, nullptr);
    EXPECT_EQ(coral->minVehicle, VehicleType::Sailboat) << "the tours send the sailboat there";
}

// Collects every item that something yields, then looks up each price in that set by pointer. It
// proves that a source exists, not that it unlocks early enough for the price.
TEST_F(ContentCoverage, EveryMaterialAPriceAsksForCanBeObtained) {
    // Sources: converter outputs, expedition loot and achievement rewards.
    std::set<const ItemDefinition*> sources;
    for (const auto& b : Cfg().buildings)
        if (b->outputItem) sources.insert(b->outputItem);
    for (const auto& r : Cfg().regions)
        for (const auto& l : r->loot) sources.insert(l.item);
    // An achievement whose reward names no known item yields null here and adds no source.
    for (const auto& a : Cfg().achievements.list)
        if (const auto* i = Cfg().GetAnyItem(a.reward.itemId)) sources.insert(i);
    // An ASSERT inside the lambda leaves only the lambda, so a null item ends the check of that
    // one list and the remaining buildings and techs are still examined.
    auto check = [&](const std::vector<ItemAmount>& list, const std::string& who) {
        for (const auto& a : list) {
            ASSERT_NE(a.item, nullptr) << who;
            EXPECT_TRUE(sources.count(a.item)) << who << " asks for " << a.item->id << ", which nothing yields";
        }
    };
    for (const auto& b : Cfg().buildings) {
        check(b->itemCost, b->id);
        check(b->inputItems, b->id);
    }
    for (const auto& t : Cfg().techs) check(t->items, t->id);
    // Storeys and the tower's growth ask for these two by id.
    EXPECT_TRUE(sources.count(Cfg().GetAnyItem("steel_plate")));
    EXPECT_TRUE(sources.count(Cfg().GetAnyItem("coral_concrete")));
}

TEST_F(ContentCoverage, ItemsFillTheWarehouseTabs) {
    std::map<ItemCategory, int> perCategory;
    for (const auto& i : Cfg().items) {
        ++perCategory[i->category];
        // Only treasures must have a sell price; the description check below applies to every
        // item.
        if (i->category == ItemCategory::Treasure) {
            EXPECT_GT(i->sellPrice, 0) << i->id;
        }
        EXPECT_FALSE(i->description.empty()) << i->id;
    }
    EXPECT_GE(perCategory[ItemCategory::Material], 2);
    EXPECT_GE(perCategory[ItemCategory::Consumable], 3);
    EXPECT_GE(perCategory[ItemCategory::Treasure], 2);
    // These ids are looked up and dereferenced directly, so removing or renaming one in the
    // content means changing this list in the same step.
    for (const char* id : {"hourglass", "lucky_charm", "flare", "energy_can", "treasure_map"})
        EXPECT_EQ(Cfg().GetAnyItem(id)->category, ItemCategory::Consumable) << id;
}

}  // namespace
}  // namespace content_test
